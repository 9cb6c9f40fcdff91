// One whole board frame of the largest generated level: the frame update, then the background
// (the first chapter's, with the most layers), board, panel and particles drawn into the
// offscreen frame, finished with a one-pixel read-back so the GPU's work is counted. The CPU
// column is the whole process's: a software rasteriser fills the pixels on threads of its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../tests/board/BoardDrawWorld.h"
#include "base/GameRand.h"
#include "base/Paths.h"
#include "base/Random.h"
#include "base/WideText.h"
#include "board/BoardRender.h"
#include "board/LevelFile.h"
#include "platform/Files.h"
#include "platform/SpriteBatch.h"
#include "screens/Back.h"

namespace {

std::filesystem::path ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

void BM_BoardFrame(benchmark::State& state) {
    SLevelFile level;
    int ordinal = 0;
    if (!boardtest::LargestLevel(ProgramFolder(), level, ordinal)) {
        state.SkipWithError("no level files beside the program");
        return;
    }
    CPlayground board;
    g_random.Seed(4357);
    GameSRand(1);
    board.ApplyLevelSettings(static_cast<int>(state.range(0)), ordinal);
    board.BuildLevel(level, ordinal);
    boardtest::BoardDrawWorld world(board, ProgramFolder());
    if (!world.Ok()) {
        state.SkipWithError("no OpenGL or no board art here");
        return;
    }
    WStrCopy(g_dataFolder, MAX_PATH_CHARS, boardtest::GamePath(ProgramFolder() / "Data").c_str());
    g_back.OnCreateDevice(&world.Device());
    if (FAILED(g_back.ChangeState(BACK_GAME_BACKGROUND, 0, 0))) {
        g_back.OnDestroyDevice();
        g_back.Release();
        state.SkipWithError("no chapter background beside the program");
        return;
    }
    // Past the fade-in, so the whole board and panel are drawn at full strength.
    float t = 0;
    for (int i = 0; i < 200; ++i, t += 0.02f) board.FrameMove(0.02f, t);
    // The second argument 0 draws without the renderer's shortcuts (what opaque quads cover is
    // drawn too, every change of texture is a draw, the whole frame goes over at its end), as
    // the reference picture does: the same program then measures both ways.
    world.Device().SetShortcuts(state.range(1) != 0);
    g_pSprite->SetJoinsRuns(state.range(1) != 0);
    uint32_t pixel = 0;
    for (auto _ : state) {
        board.FrameMove(1.0f / 60, t);
        t += 1.0f / 60;
        world.Draw();
        world.Device().ReadFramePixel(512, 384, pixel);
        benchmark::DoNotOptimize(pixel);
    }
    world.Device().ResetCounters();
    world.Draw();
    state.counters["draws"] = static_cast<double>(world.Device().DrawCallCount());
    state.counters["triangles"] = static_cast<double>(world.Device().PrimitiveCount());
    state.counters["pieces"] = static_cast<double>((board.m_width - 2) * (board.m_height - 2));
    world.Device().SetShortcuts(true);
    g_pSprite->SetJoinsRuns(true);
    g_back.OnDestroyDevice();
    g_back.Release();
    g_dataFolder[0] = 0;
}
BENCHMARK(BM_BoardFrame)
    ->ArgsProduct({{MODE_SWAP, MODE_CHAIN}, {1, 0}})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
