// Every kit level played to its end in both modes by the headless player, with its table: each
// must be won within its time limit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include "HeadlessPlayer.h"

namespace {

using namespace boardtest;

// The sanitizer build plays a fixed subset: the whole set there would take minutes.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLevelStep = 12;
#else
constexpr int kLevelStep = 1;
#endif

const char* ModeName(int mode) { return mode == MODE_CHAIN ? "chain" : "swap"; }

TEST(HeadlessPlayer, WinsEveryKitLevelInBothModes) {
    const auto start = std::chrono::steady_clock::now();
    int won[2] = {0, 0}, played[2] = {0, 0};
    for (int o = 0; o < datakit::kBoardLevelCount; o += kLevelStep)
        for (int mode : {MODE_SWAP, MODE_CHAIN}) {
            CPlayground board;
            HeadlessPlayer player(board);
            const PlayResult r = player.Play(mode, o);
            ++played[mode];
            won[mode] += r.won;
            std::printf("level %2d  %-5s  %-4s  moves %4d  time left %6.1f  stars %d\n", o, ModeName(mode),
                        r.won ? "won" : "lost", r.moves, r.timeLeft, r.stars);
            EXPECT_TRUE(r.won) << "level " << o << " " << ModeName(mode);
            if (r.won) {
                EXPECT_GE(r.stars, 2) << "level " << o << ": the time bonus earns a second star";
                continue;
            }
            // Where a lost game went: how far it came and what the player waited for.
            const PlayStats& s = r.stats;
            std::printf("    %.1f %% (%d tiles left); frames waiting: phase %d, busy %d, moving %d, tool %d, "
                        "flight %d; no move %d (%d with a hint shown)\n",
                        r.percent, r.tilesLeft, s.waitPhase, s.waitBusy, s.waitUnsettled, s.waitTool, s.waitEffect,
                        s.noMove, s.noMoveWithHint);
        }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("won: swap %d of %d, chain %d of %d; %.1f s\n", won[MODE_SWAP], played[MODE_SWAP], won[MODE_CHAIN],
                played[MODE_CHAIN], seconds);
    EXPECT_EQ(played[MODE_SWAP], (datakit::kBoardLevelCount + kLevelStep - 1) / kLevelStep);
}

// A caller with its own frame loop: the level loaded first, then one input per frame until the
// player is finished, the frame run by the caller.
TEST(HeadlessPlayer, PlaysALoadedLevelThroughTheCallersFrames) {
    for (int mode : {MODE_SWAP, MODE_CHAIN}) {
        CPlayground board;
        g_levelIndex = 0;
        board.ApplyLevelSettings(mode, 0);
        board.BuildLevel(datakit::GenerateLevel(0), 0);
        HeadlessPlayer player(board);
        int frames = 0, presses = 0;
        const PlayResult r = player.PlayLoaded([&](const PlayerInput& in) {
            ++frames;
            presses += in.button == BUTTON_PRESSED;
            HeadlessPlayer::RunFrame(board, in);
        });
        g_leftButton = BUTTON_UP;
        EXPECT_TRUE(r.won) << ModeName(mode);
        EXPECT_EQ(board.m_phase, PHASE_RESULTS);
        EXPECT_GE(presses, r.moves);
        EXPECT_GT(frames, 0);
    }
}

} // namespace
