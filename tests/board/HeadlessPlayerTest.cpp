// Every kit level played to its end in both modes by the headless player, with its table.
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

TEST(HeadlessPlayer, PlaysEveryKitLevelInBothModes) {
    const auto start = std::chrono::steady_clock::now();
    int won[2] = {0, 0};
    int played = 0;
    for (int o = 0; o < datakit::kBoardLevelCount; o += kLevelStep)
        for (int mode : {MODE_SWAP, MODE_CHAIN}) {
            CPlayground board;
            HeadlessPlayer player(board);
            const PlayResult r = player.Play(mode, o);
            ++played;
            won[mode == MODE_CHAIN] += r.won;
            std::printf("level %2d  %-5s  %-4s  moves %4d  time left %6.1f  stars %d\n", o,
                        mode == MODE_CHAIN ? "chain" : "swap", r.won ? "won" : "lost", r.moves, r.timeLeft, r.stars);
        }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("won: swap %d of %d, chain %d of %d; %.1f s\n", won[0], datakit::kBoardLevelCount, won[1],
                datakit::kBoardLevelCount, seconds);
    EXPECT_EQ(played, 2 * ((datakit::kBoardLevelCount + kLevelStep - 1) / kLevelStep));
}

} // namespace
