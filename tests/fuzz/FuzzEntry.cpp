// The libFuzzer entry of one target's program; the build names the target. In the regression
// program (no target named) this file is empty and CorpusTest.cpp runs every target instead.
#include "fuzz/FuzzTargets.h"

#ifdef TOLVAREN_FUZZ_TARGET
#define TOLVAREN_FUZZ_CALL2(name) fuzz::Fuzz_##name
#define TOLVAREN_FUZZ_CALL(name) TOLVAREN_FUZZ_CALL2(name)
// One empty input before the run: what a target writes once (the kit's content for the
// interfaces, the backgrounds for the levels) is made here, outside the per-input time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TOLVAREN_FUZZ_CALL(TOLVAREN_FUZZ_TARGET)(nullptr, 0);
    return 0;
}
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return TOLVAREN_FUZZ_CALL(TOLVAREN_FUZZ_TARGET)(data, size);
}
#endif
