// One frame of the book while it opens: the screen layer, then the covers drawn lit and depth
// tested into the offscreen frame, finished by a one-texel read-back so that the GPU's work is
// counted. The content is the kit's, beside the benchmark program.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "../tests/book/BookWorld.h"
#include "platform/Texture.h"

namespace {

void BM_BookFrameOpening(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    booktest::BookWorld world(folder);
    if (!world.Ok()) {
        state.SkipWithError("no OpenGL here, or no book content beside the program");
        return;
    }
    world.book.FrameMove(0.0f, 0.0f, true);
    plat::Texture probe(1, 1);
    const plat::RectI one{0, 0, 1, 1};
    float T = 1.0f;
    for (auto _ : state) {
        world.Draw(IL_OPENING, 0, T);
        world.Device().CopyFrameToTexture(&probe, one, one);
        T = T > 0.05f ? T - 0.02f : 1.0f;
    }
    state.counters["draw_calls_per_frame"] =
        static_cast<double>(world.Device().DrawCallCount()) / static_cast<double>(state.iterations());
    world.Device().ResetCounters();
}
// Process CPU time counts the rasteriser threads too: load on the machine stretches the wall
// time but adds no work to it.
BENCHMARK(BM_BookFrameOpening)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

BENCHMARK_MAIN();
