// The board's pure loading steps and its move search on the largest generated level (read from
// the content beside the program): reading and checking the file, building the grid with its
// passes, and one FindPossibleMove over the whole grid in each mode, once with a move to find
// and once on a board that has none (the search runs to its end). Beside the parse of bytes in
// memory stands the load a player waits for: the level's file read, its sprite textures and the
// chapter background, up to the first frame drawn.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/board/BoardDrawWorld.h"
#include "base/ErrorLog.h"
#include "base/Paths.h"
#include "base/GameRand.h"
#include "base/Random.h"
#include "base/WideText.h"
#include "board/LevelFile.h"
#include "board/Playground.h"
#include "platform/Files.h"
#include "screens/Back.h"

namespace {

std::vector<uint8_t> LargestLevel() {
    std::vector<uint8_t> best;
    for (int o = 0; o < 84; ++o) {
        char16_t path[520] = {};
        GetExeFolder(path, 260);
        const std::u16string name = u"Data\\levels\\rect\\rect" + FromUtf8(std::to_string(o)) + u".grd";
        WStrAppend(path, 520, name.c_str());
        std::vector<uint8_t> bytes;
        if (SUCCEEDED(plat::ReadWholeFile(path, bytes)) && bytes.size() > best.size()) best = bytes;
    }
    return best;
}

const std::vector<uint8_t>& Level() {
    static const std::vector<uint8_t> bytes = LargestLevel();
    return bytes;
}

// The largest level built in a mode from fixed seeds; false when no level files are there.
bool BuildLargest(CPlayground& board, int mode, benchmark::State& state) {
    const std::vector<uint8_t>& bytes = Level();
    if (bytes.empty()) {
        state.SkipWithError("no level files beside the program");
        return false;
    }
    SLevelFile file;
    std::string why;
    ParseLevelFile(bytes.data(), bytes.size(), file, why);
    g_random.Seed(4357);
    GameSRand(1);
    board.ApplyLevelSettings(mode, 83);
    board.BuildLevel(file, 83);
    return true;
}

void BM_LoadLargestLevel(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = Level();
    if (bytes.empty()) {
        state.SkipWithError("no level files beside the program");
        return;
    }
    CPlayground board;
    for (auto _ : state) {
        SLevelFile file;
        std::string why;
        ParseLevelFile(bytes.data(), bytes.size(), file, why);
        board.ApplyLevelSettings(static_cast<int>(state.range(0)), 83);
        board.BuildLevel(file, 83);
        benchmark::DoNotOptimize(board.m_tilesTotal);
    }
}
BENCHMARK(BM_LoadLargestLevel)->Arg(MODE_SWAP)->Arg(MODE_CHAIN)->Unit(benchmark::kMicrosecond);

// Entering the largest level as the game does: the board's two sprite collections and the level
// from their files, the chapter background, and the first frame, which decodes and uploads the
// pictures it shows.
void BM_EnterLargestLevel(benchmark::State& state) {
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    SLevelFile largest;
    int ordinal = 0;
    if (!boardtest::LargestLevel(program, largest, ordinal)) {
        state.SkipWithError("no level files beside the program");
        return;
    }
    CPlayground board;
    boardtest::BoardDrawWorld world(board, program);
    if (!world.Ok()) {
        state.SkipWithError("no OpenGL or no board art here");
        return;
    }
    WStrCopy(g_dataFolder, MAX_PATH_CHARS, boardtest::GamePath(program / "Data").c_str());
    g_back.OnCreateDevice(&world.Device());
    const std::u16string tiles = boardtest::GamePath(program / "Data" / "levels" / "tiles1.bsx");
    const std::u16string panel = boardtest::GamePath(program / "Data" / "interfaces" / "igminterface.bsx");
    uint32_t pixel = 0;
    for (auto _ : state) {
        board.UnloadLevel();
        board.OnDestroyDevice();
        board.m_tiles.Release();
        board.m_igmSprites.Release();
        if (FAILED(board.LoadSprites(tiles.c_str(), panel.c_str())) || FAILED(board.OnCreateDevice(&world.Device())) ||
            FAILED(board.LoadLevel(static_cast<int>(state.range(0)), ordinal))) {
            state.SkipWithError("the level did not load");
            break;
        }
        world.Draw();
        world.Device().ReadFramePixel(512, 384, pixel);
        benchmark::DoNotOptimize(pixel);
    }
    board.UnloadLevel();
    g_back.OnDestroyDevice();
    g_back.Release();
    g_dataFolder[0] = 0;
}
BENCHMARK(BM_EnterLargestLevel)
    ->Arg(MODE_SWAP)
    ->Arg(MODE_CHAIN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_FindPossibleMove(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const bool noMove = state.range(1) != 0;
    CPlayground board;
    if (!BuildLargest(board, mode, state)) return;
    for (int x = 0; x < board.m_width; ++x)
        for (int y = 0; y < board.m_height; ++y) {
            CBoardPiece* p = board.PieceAt(x, y);
            if (!p) continue;
            p->m_scale = 1.0f;
            // Diagonal stripes of all the colours: no swap and no chain of three anywhere.
            if (noMove && p->m_kind <= KIND_JOKER) p->m_kind = board.m_kinds[static_cast<size_t>((x + 2 * y) % board.m_colourCount)];
        }
    board.m_viewWindow = {0, -1, board.m_width - 1, board.m_height};
    for (auto _ : state) {
        const int r = board.FindPossibleMove();
        if (mode == MODE_CHAIN) board.ClearHint();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_FindPossibleMove)
    ->Args({MODE_SWAP, 0})->Args({MODE_SWAP, 1})->Args({MODE_CHAIN, 0})->Args({MODE_CHAIN, 1})
    ->Unit(benchmark::kMicrosecond);

// One frame of play on the largest level in the middle of a cascade: a row of pieces removed,
// the columns falling and refilling, effects and particles live.
void BM_FrameMidCascade(benchmark::State& state) {
    CPlayground board;
    if (!BuildLargest(board, MODE_SWAP, state)) return;
    board.m_phase = PHASE_PLAY;
    board.m_phaseTimer = 0;
    for (int i = 0; i < 120; ++i) board.FrameMove(1.0f / 60.0f, 0);   // grown in and settled
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0) {
            state.PauseTiming();
            const int y = board.m_viewWindow.y0 + 3;
            for (int x = board.m_viewWindow.x0; x <= board.m_viewWindow.x1; ++x)
                if (CBoardPiece* p = board.PieceAt(x, y); p && p->m_kind <= KIND_JOKER && p->m_state == PIECE_IDLE)
                    p->m_state = PIECE_MARKED;
            board.AddEffect(EFFECT_CHARGE_ORB, 400, 400, 878, 372, 0, 0, 0);
            state.ResumeTiming();
        }
        board.FrameMove(1.0f / 60.0f, 0);
    }
}
BENCHMARK(BM_FrameMidCascade)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
