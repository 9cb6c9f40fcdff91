// Every fuzz target over every file of its corpus: the kit's own files cut small, and each input
// a fuzzing run found harmful. A crash, a sanitizer report or a hang (the test's time limit)
// fails here, in the optimised and the sanitizer build alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace {
namespace fs = std::filesystem;

struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};

#define TOLVAREN_FUZZ_ROW(name) Target{#name, &fuzz::Fuzz_##name},
const Target kTargets[] = {TOLVAREN_FUZZ_TARGETS(TOLVAREN_FUZZ_ROW)};
#undef TOLVAREN_FUZZ_ROW

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

fs::path CorpusRoot() { return fs::path(TOLVAREN_SOURCE_DIR) / "tests" / "fuzz" / "corpus"; }

std::vector<uint8_t> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class CorpusTest : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusTest, EveryInputLoadsOrIsRefusedCleanly) {
    const fs::path folder = CorpusRoot() / GetParam().name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no seeds in " << folder;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<uint8_t> bytes = ReadAll(file);
        // libFuzzer hands over a null pointer for an empty input; so does this.
        EXPECT_EQ(GetParam().run(bytes.empty() ? nullptr : bytes.data(), bytes.size()), 0);
    }
}

// A corpus folder without a target (or the reverse) would be a loader nobody fuzzes.
TEST(CorpusFolders, EachBelongsToATarget) {
    for (const auto& entry : fs::directory_iterator(CorpusRoot())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(std::any_of(std::begin(kTargets), std::end(kTargets),
                                [&](const Target& t) { return name == t.name; }))
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusTest, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

} // namespace
