// The whole entry run inside the test: start-up, a few turns of the real loop on the virtual
// clock, a posted quit, shut-down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "GameProcess.h"
#include "InProcessGame.h"
#include "platform/Framework.h"
#include "platform/System.h"
#include "shell/GameStates.h"
#include "shell/Startup.h"

namespace {

namespace fs = std::filesystem;

uint64_t s_lastTurn = 0;

TEST(GameInProcess, RunsTurnsUntilTheQuitMessageAndEndsWithZero) {
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    s_lastTurn = 0;
    const e2e::InProcessRun run = e2e::RunGameInProcess("tolvaren-run", [](uint64_t turn) {
        s_lastTurn = turn;
        if (turn == 5) plat::PostQuit(0);
    });
    EXPECT_EQ(run.result, 0);
    const fs::path world = run.world;
    EXPECT_GE(s_lastTurn, 5u);
    EXPECT_EQ(g_gameState, GAME_STATE_SPLASHES);
    const fs::path user = world / "share" / "Brenvik" / "Tolvaren";
    EXPECT_TRUE(fs::exists(user / "settings.dat"));
    EXPECT_EQ(e2e::ReadText(user / "error.log"), "");

    std::error_code ec;
    fs::remove_all(world, ec);
}

} // namespace
