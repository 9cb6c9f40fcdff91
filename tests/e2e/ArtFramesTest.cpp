// Every painted scene as the real game shows it, in-process and headless, kept under
// frames/art/ so that each can be looked at: the main menu once it has settled, every picture
// of the intro and of the ending as it is revealed, each chapter's background as a level shows
// it, and each chapter's hidden-object search at its start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ChapterBackgroundShot.h"
#include "FrameFiles.h"
#include "GameProcess.h"
#include "InProcessGame.h"
#include "TestPlayer.h"
#include "base/GameStateRequests.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "base/content/SaveWords.h"
#include "media/ParticleManager.h"
#include "platform/Framework.h"
#include "platform/GfxDevice.h"
#include "screens/Back.h"
#include "shell/GameStates.h"
#include "ui/ControlsManager.h"

namespace {

enum class Step { ToMenu, Menu, Intro, Ending, ToBackgrounds, Backgrounds, Searches, Done };

struct Shot { std::string name; double spread = 0; };

struct Watcher {
    Step step = Step::ToMenu;
    uint64_t since = 0;
    bool buttonDown = false;
    int lastPage = 0, lastFrame = -1;
    int chapter = 0;
    bool entered = false;
    std::vector<Shot> kept;
};
Watcher s_w;

// How much the frame's brightness varies: a missing picture leaves one flat colour.
double Spread(const std::vector<uint32_t>& argb) {
    double sum = 0, sq = 0;
    size_t n = 0;
    for (size_t i = 0; i < argb.size(); i += 97) {
        const uint32_t p = argb[i];
        const double l = 0.3 * ((p >> 16) & 0xFF) + 0.59 * ((p >> 8) & 0xFF) + 0.11 * (p & 0xFF);
        sum += l;
        sq += l * l;
        ++n;
    }
    const double mean = sum / static_cast<double>(n);
    return std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean));
}

void Keep(const std::string& name) {
    std::vector<uint32_t> argb;
    plat::Device* device = plat::GetDevice();
    if (device && device->ReadFramePixels(argb) && e2e::KeepFrame("art", name, argb)) s_w.kept.push_back({name, Spread(argb)});
}

void Press(int x, int y) {
    plat::InjectMouseMove(x, y);
    plat::InjectMouseButton(0, true);
    s_w.buttonDown = true;
}

// Each story picture once it has faded in: kept, then pressed on.
void StoryStep(int backState, const char* name) {
    if (g_back.m_state == backState && g_back.m_phase == 0 && g_back.m_timer >= 1.0f && !g_transitionActive &&
        (g_back.m_page != s_w.lastPage || g_back.m_frame != s_w.lastFrame)) {
        s_w.lastPage = g_back.m_page;
        s_w.lastFrame = g_back.m_frame;
        Keep(std::string("story-") + name + std::to_string(g_back.m_page) + "-" + std::to_string(g_back.m_frame));
        Press(1000, 760);
    }
}

void Watch(uint64_t turn) {
    if (s_w.buttonDown) {
        plat::InjectMouseButton(0, false);
        s_w.buttonDown = false;
        return;
    }
    const uint64_t waited = turn - s_w.since;
    auto next = [&](Step step) {
        s_w.step = step;
        s_w.since = turn;
        s_w.entered = false;
    };
    switch (s_w.step) {
    case Step::ToMenu:
        if (g_gameState == GAME_STATE_MAINMENU && !g_transitionActive) {
            e2e::EnsureCurrentPlayer(u"Artist");
            g_controlsManager.CloseAllLayers(true);
            // No first-time hints or story dialogs over the searches.
            for (int w = WORD_HINT_HIDDEN; w <= WORD_HINT_SWAP_TILES; ++w) g_saveData.Word(w) = 1;
            for (int w = WORD_DIALOG1; w <= WORD_DIALOG7; ++w) g_saveData.Word(w) = 1;
            next(Step::Menu);
        }
        break;
    case Step::Menu:
        // Away from the hot spots, once the zoom of the entry has settled.
        if (waited < 90) plat::InjectMouseMove(60, 400);
        if (waited == 90) {
            Keep("menu");
            SetGameState(GAME_STATE_INTRO, 0, 0);
            s_w.lastPage = 0;
            s_w.lastFrame = -1;
            next(Step::Intro);
        }
        break;
    case Step::Intro:
        if (g_gameState == GAME_STATE_BOOK || (waited > 20 && g_gameState != GAME_STATE_INTRO)) {
            SetGameState(GAME_STATE_ENDING, 0, 0);
            s_w.lastPage = 0;
            s_w.lastFrame = -1;
            next(Step::Ending);
            break;
        }
        StoryStep(BACK_INTRO, "intro");
        break;
    case Step::Ending:
        if (waited > 20 && g_gameState != GAME_STATE_ENDING) {
            next(Step::ToBackgrounds);
            break;
        }
        StoryStep(BACK_ENDING, "ending");
        break;
    case Step::ToBackgrounds:
        if (waited == 1) SetGameState(GAME_STATE_MAINMENU, 0, 0);
        if (waited == 20) next(Step::Backgrounds);
        break;
    case Step::Backgrounds:
        if (e2e::ChapterBackgroundReady(waited, s_w.chapter)) {
            Keep("background-chapter" + std::to_string(s_w.chapter + 1));
            if (++s_w.chapter == 7) {
                s_w.chapter = 0;
                SetGameState(GAME_STATE_MAINMENU, 0, 0);
                next(Step::Searches);
            } else {
                s_w.since = turn;
            }
        }
        break;
    case Step::Searches:
        // Entered as the book enters it, from the menu; kept once its panel has come in.
        if (!s_w.entered) {
            if (waited < 10 || g_transitionActive) break;
            g_controlsManager.CloseAllLayers(true);
            SetGameState(GAME_STATE_HIDDEN_OBJECTS, s_w.chapter, 10);
            s_w.entered = true;
            s_w.since = turn;
            break;
        }
        if (waited == 40) {
            Keep("hidden-objects-chapter" + std::to_string(s_w.chapter + 1));
            SetGameState(GAME_STATE_MAINMENU, 0, 0);
            if (++s_w.chapter == 7) next(Step::Done);
            else next(Step::Searches);
        }
        break;
    case Step::Done: plat::PostQuit(0); break;
    }
    if (turn > 9000) plat::PostQuit(0);
}

TEST(ArtFrames, EveryPaintedSceneIsShownAndKept) {
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    s_w = Watcher{};
    const e2e::InProcessRun run = e2e::RunGameInProcess("tolvaren-art", Watch, 1.0 / 30.0);
    EXPECT_EQ(run.result, 0);
    const std::string log = e2e::ReadText(run.UserFolder() / "error.log");
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos) << log;
    EXPECT_EQ(log.find("Could not load"), std::string::npos) << log;
    EXPECT_EQ(s_w.step, Step::Done) << log;
    std::map<std::string, int> kinds;
    for (const Shot& shot : s_w.kept) {
        ++kinds[shot.name.substr(0, shot.name.find_first_of("0123456789"))];
        // A painted scene has light and dark in it, not one colour over the screen.
        EXPECT_GT(shot.spread, 12.0) << shot.name;
    }
    EXPECT_EQ(kinds["menu"], 1);
    EXPECT_EQ(kinds["story-intro"], 11) << "every picture of the five intro pages";
    EXPECT_EQ(kinds["story-ending"], 8) << "every picture of the three ending pages";
    EXPECT_EQ(kinds["background-chapter"], 7);
    EXPECT_EQ(kinds["hidden-objects-chapter"], 7);
    ClearUsers();
    g_currentUser = -1;
    std::printf("scene frames kept in %s\n", e2e::FramesFolder("art").string().c_str());
}

} // namespace
