// The real game, in-process, plays one of each mini-game to its end with the injected mouse:
// the tile swap of the first chapter, the tile rotate of the second and a hidden-object search,
// each entered from the main menu as the book enters it. Frames of the start, the middle and
// the win of each are kept under frames/minigames/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameFiles.h"
#include "GameProcess.h"
#include "InProcessGame.h"
#include "TestPlayer.h"
#include "MiniGamePlays.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "base/InputState.h"
#include "platform/Framework.h"
#include "screens/Back.h"
#include "screens/MiniGames.h"
#include "shell/GameStates.h"
#include "ui/ControlsManager.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kTurnLimit = 12000;

struct Game { int state, chapter, arg, level; const char* name; };
const Game kGames[] = {
    {GAME_STATE_ROTATE_TILES, 1, 0, 15, "rotate"},
    {GAME_STATE_HIDDEN_OBJECTS, 0, 10, 7, "hidden-objects"},
    {GAME_STATE_SWAP_TILES, 0, 0, 0, "swap"},
};
// Under the sanitizers every frame costs many times more: there the first game stands for all.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kGamesPlayed = 1;
#else
constexpr size_t kGamesPlayed = std::size(kGames);
#endif

struct Play {
    size_t game = 0;
    bool started = false;
    uint64_t enteredTurn = 0;
    e2e::MiniGameAutoPlay player;
    bool tookStart = false, tookMiddle = false, tookWin = false;
    std::vector<std::string> won;
    std::vector<int> resultWords, levelWords;
};
Play s_play;

void Keep(const std::string& name) {
    std::vector<uint32_t> frame;
    plat::Device* device = plat::GetDevice();
    if (device && device->ReadFramePixels(frame)) e2e::KeepFrame("minigames", name, frame);
}

void Drive(uint64_t turn) {
    Play& p = s_play;
    if (turn > kTurnLimit) {
        plat::PostQuit(0);
        return;
    }
    if (p.player.LetGo()) return;
    if (p.game >= kGamesPlayed) {
        plat::PostQuit(0);
        return;
    }
    const Game& game = kGames[p.game];
    if (!p.started) {
        // The main menu, or wherever a won game led: the next game is entered from there.
        const bool inMiniGame = g_gameState >= GAME_STATE_HIDDEN_OBJECTS && g_gameState <= GAME_STATE_ROTATE_TILES;
        if (g_transitionActive || g_gameState < GAME_STATE_MAINMENU || inMiniGame) return;
        e2e::EnsureCurrentPlayer(u"Player");
        // The menu asks a first start for a name in a blocking layer; the player made above
        // answers it, and the book, which normally leads into the games, would close it.
        g_controlsManager.CloseAllLayers(true);
        for (int w = 67; w <= 70; ++w) g_saveData.Word(w) = 1;
        for (int w : {81, 84, 85, 86, 87}) g_saveData.Word(w) = 1;
        g_levelIndex = game.level;
        SetGameState(game.state, game.chapter, game.arg);
        p.started = true;
        p.enteredTurn = turn;
        p.player.Start(30);
        p.tookStart = p.tookMiddle = p.tookWin = false;
        return;
    }
    if (g_gameState != game.state) {
        // The win's transition has left the game.
        p.won.push_back(game.name);
        p.resultWords.push_back(g_saveData.Word(101 + game.level));
        p.levelWords.push_back(g_levelIndex);
        p.started = false;
        ++p.game;
        return;
    }
    if (!p.tookStart && turn >= p.enteredTurn + 25) {
        Keep(std::string(game.name) + "-1-start");
        p.tookStart = true;
    }
    if (g_back.m_phase >= 1) {
        if (!p.tookWin && g_back.m_timer > 0.6f) {
            Keep(std::string(game.name) + "-3-win");
            p.tookWin = true;
        }
        return;
    }
    if (p.player.Waiting()) return;
    if (!p.tookMiddle && p.player.Moves() >= (game.state == GAME_STATE_HIDDEN_OBJECTS ? game.arg / 2 : 12)) {
        Keep(std::string(game.name) + "-2-middle");
        p.tookMiddle = true;
    }
    p.player.Move(game.state);
}

TEST(MiniGamesPlay, EachKindIsPlayedToItsWinThroughTheRealGame) {
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    s_play = Play{};
    const e2e::InProcessRun run = e2e::RunGameInProcess("tolvaren-minigames", Drive, 0.04);
    EXPECT_EQ(run.result, 0);
    const std::string log = e2e::ReadText(run.UserFolder() / "error.log");
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos) << log;
    ASSERT_EQ(s_play.won.size(), kGamesPlayed) << log;
    for (size_t i = 0; i < kGamesPlayed; ++i) {
        SCOPED_TRACE(kGames[i].name);
        EXPECT_EQ(s_play.resultWords[i], 1);
        EXPECT_EQ(s_play.levelWords[i], kGames[i].level + 1);
    }
    EXPECT_TRUE(fs::exists(run.UserFolder() / "Player.sav"));
    ClearUsers();
    g_currentUser = -1;
}

} // namespace
