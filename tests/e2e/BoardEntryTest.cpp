// The real game, in-process, enters the first board level of each mode as the book enters it,
// lets it appear and plays for a few seconds with the mouse resting on the board: the level
// loads its art, draws and runs without a critical error. Frames go under frames/board/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFiles.h"
#include "GameProcess.h"
#include "InProcessGame.h"
#include "TestPlayer.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "board/Playground.h"
#include "platform/Framework.h"
#include "shell/GameStates.h"
#include "ui/ControlsManager.h"

namespace {

struct Entry {
    int mode = 0;
    bool entered = false;
    uint64_t since = 0;
    std::vector<int> phasesSeen;
    int modesPlayed = 0;
};
Entry s_entry;

void Keep(const std::string& name) {
    std::vector<uint32_t> frame;
    plat::Device* device = plat::GetDevice();
    if (device && device->ReadFramePixels(frame)) e2e::KeepFrame("board", name, frame);
}

void Drive(uint64_t turn) {
    Entry& e = s_entry;
    if (turn > 6000 || e.modesPlayed == 2) {
        plat::PostQuit(0);
        return;
    }
    if (!e.entered) {
        if (g_transitionActive || g_gameState != GAME_STATE_MAINMENU) return;
        e2e::EnsureCurrentPlayer(u"Player");
        g_controlsManager.CloseAllLayers(true);
        g_levelIndex = 1;
        g_gameMode = e.mode;
        SetGameState(GAME_STATE_BOARD, e.mode, 0);
        e.entered = true;
        e.since = turn;
        plat::InjectMouseMove(400, 400);
        return;
    }
    if (e.phasesSeen.empty() || e.phasesSeen.back() != g_playground.m_phase) e.phasesSeen.push_back(g_playground.m_phase);
    const uint64_t t = turn - e.since;
    const std::string mode = e.mode == 0 ? "swap" : "chain";
    if (t == 20) Keep(mode + "-1-appearing");
    // The first level of a mode introduces it in a dialog; a click a page closes it.
    if (t >= 40 && t <= 110 && t % 10 == 0) {
        plat::InjectMouseMove(512, 740);
        plat::InjectMouseButton(0, true);
    }
    if (t >= 41 && t <= 111 && t % 10 == 1) plat::InjectMouseButton(0, false);
    if (t == 150) Keep(mode + "-2-playing");
    if (t == 160) {
        ++e.modesPlayed;
        e.mode = 1;
        e.entered = false;
        SetGameState(GAME_STATE_MAINMENU, 0, 0);
    }
}

TEST(BoardEntry, TheFirstLevelLoadsDrawsAndPlaysInBothModes) {
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    s_entry = Entry{};
    const e2e::InProcessRun run = e2e::RunGameInProcess("tolvaren-board", Drive, 0.04);
    EXPECT_EQ(run.result, 0);
    const std::string log = e2e::ReadText(run.UserFolder() / "error.log");
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos) << log;
    EXPECT_EQ(s_entry.modesPlayed, 2) << log;
    // The level appears, then is played.
    ASSERT_GE(s_entry.phasesSeen.size(), 2u);
    EXPECT_EQ(s_entry.phasesSeen[0], PHASE_APPEAR);
    EXPECT_EQ(s_entry.phasesSeen[1], PHASE_PLAY);
    ClearUsers();
    g_currentUser = -1;
}

} // namespace
