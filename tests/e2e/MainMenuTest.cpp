// The main menu and the story as a player meets them on a first start, in-process and
// headless: the menu settles, Play opens the intro, every picture of it is clicked through,
// the book is asked for, and the way back leads to the menu. Then each chapter's background is
// shown as the board would show it. Frames are kept under frames/screens/.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ChapterBackgroundShot.h"
#include "FrameFiles.h"
#include "GameProcess.h"
#include "InProcessGame.h"
#include "base/GameStateRequests.h"
#include "base/SaveData.h"
#include "media/ParticleManager.h"
#include "platform/Framework.h"
#include "platform/GfxDevice.h"
#include "screens/Back.h"
#include "ui/ControlsManager.h"
#include "base/Profiles.h"

namespace {

namespace fs = std::filesystem;

enum class Step { ToMenu, NamePlayer, MenuSettles, PressPlay, Story, Book, BackInMenu, Backgrounds, Done };

struct Watcher {
    Step step = Step::ToMenu;
    uint64_t since = 0;
    bool buttonDown = false;
    bool named = false;
    int storyShots = 0;
    int lastPage = 0, lastFrame = -1;
    int chapter = 0;
    std::vector<std::string> kept;
    std::vector<int> statesSeen;
    bool introSeenAtBook = false;
    std::map<std::string, uint32_t> centrePixel;
};
Watcher s_w;

std::vector<uint32_t> ReadFrame() {
    std::vector<uint32_t> argb;
    if (plat::Device* device = plat::GetDevice()) device->ReadFramePixels(argb);
    return argb;
}

void Keep(const std::string& area, const std::string& name) {
    const std::vector<uint32_t> argb = ReadFrame();
    if (e2e::KeepFrame(area, name, argb)) {
        s_w.kept.push_back(area + "/" + name);
        s_w.centrePixel[name] = argb[static_cast<size_t>(384) * plat::kFrameWidth + 512];
    }
}

void Press(int x, int y) {
    plat::InjectMouseMove(x, y);
    plat::InjectMouseButton(0, true);
    s_w.buttonDown = true;
}

void Watch(uint64_t turn) {
    // A press lasts one turn, so the next press is a new edge.
    if (s_w.buttonDown) {
        plat::InjectMouseButton(0, false);
        s_w.buttonDown = false;
        return;
    }
    if (s_w.statesSeen.empty() || s_w.statesSeen.back() != g_gameState) s_w.statesSeen.push_back(g_gameState);
    const uint64_t waited = turn - s_w.since;
    auto next = [&](Step step) {
        s_w.step = step;
        s_w.since = turn;
    };
    switch (s_w.step) {
    case Step::ToMenu:
        if (g_gameState == GAME_STATE_MAINMENU && !g_transitionActive) next(Step::NamePlayer);
        break;
    case Step::NamePlayer:
        // A first start asks for the player's name before the menu can be used.
        if (waited == 30) {
            Keep("screens", "menu-0-new-player");
            plat::InjectText("Mira");
        }
        if (waited == 32) plat::InjectKey(13, true);
        if (waited == 33) plat::InjectKey(13, false);
        if (waited > 33 && g_controlsManager.m_openLayers.empty()) {
            s_w.named = !g_users.empty();
            next(Step::MenuSettles);
        }
        if (waited > 400) next(Step::MenuSettles);
        break;
    case Step::MenuSettles:
        if (waited < 60) plat::InjectMouseMove(300, 400);
        if (waited == 60) {
            Keep("screens", "menu-1-main");
            plat::InjectMouseMove(512, 610);   // over Play: it lights up
        }
        if (waited == 75) Keep("screens", "menu-2-play-lit");
        if (waited == 80) next(Step::PressPlay);
        break;
    case Step::PressPlay:
        if (g_gameState == GAME_STATE_INTRO && !g_transitionActive) {
            next(Step::Story);
            break;
        }
        if (waited == 1) Press(512, 610);
        break;
    case Step::Story:
        if (g_gameState == GAME_STATE_BOOK) {
            s_w.introSeenAtBook = g_saveData.m_introSeen != 0;
            next(Step::Book);
            break;
        }
        // Each picture once it has faded in: keep it, then press on.
        if (g_back.m_state == BACK_INTRO && g_back.m_phase == 0 && g_back.m_timer >= 1.0f && !g_transitionActive &&
            (g_back.m_page != s_w.lastPage || g_back.m_frame != s_w.lastFrame)) {
            s_w.lastPage = g_back.m_page;
            s_w.lastFrame = g_back.m_frame;
            Keep("screens", "story-intro" + std::to_string(g_back.m_page) + "-" + std::to_string(g_back.m_frame));
            ++s_w.storyShots;
            Press(500, 300);
        }
        break;
    case Step::Book:
        // The book leads on to the levels; from it the way home is the main menu.
        if (waited == 10) RequestGameState(GAME_STATE_MAINMENU, 0, 0, TRANSITION_FADE);
        if (waited > 10 && g_gameState == GAME_STATE_MAINMENU && !g_transitionActive) next(Step::BackInMenu);
        break;
    case Step::BackInMenu:
        if (waited == 40) {
            Keep("screens", "menu-3-back-in-menu");
            next(Step::Backgrounds);
        }
        break;
    case Step::Backgrounds:
        if (e2e::ChapterBackgroundReady(waited, s_w.chapter)) {
            Keep("screens", "background-chapter" + std::to_string(s_w.chapter + 1));
            if (++s_w.chapter == 7) next(Step::Done);
            else s_w.since = turn;
        }
        break;
    case Step::Done: plat::PostQuit(0); break;
    }
    if (turn > 6000) plat::PostQuit(0);
}

TEST(MainMenuAndStory, FirstStartMenuPlayIntroBookAndBackThenEachChapterBackground) {
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    s_w = Watcher{};
    const e2e::InProcessRun run = e2e::RunGameInProcess("tolvaren-menu", Watch, 1.0 / 30.0);
    EXPECT_EQ(run.result, 0);
    const std::string log = e2e::ReadText(run.UserFolder() / "error.log");
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos) << log;
    EXPECT_EQ(log.find("Could not load intro"), std::string::npos) << log;
    EXPECT_EQ(s_w.step, Step::Done) << log;
    EXPECT_EQ(s_w.storyShots, 11) << "every picture of the five intro pages";
    EXPECT_TRUE(s_w.introSeenAtBook);
    EXPECT_TRUE(s_w.named) << "the first start's name was taken";
    EXPECT_TRUE(fs::exists(run.UserFolder() / "Mira.sav")) << log;
    EXPECT_EQ(s_w.kept.size(), 3u + 11u + 1u + 7u);
    // No screen of them is black: each shows its picture.
    for (const auto& [name, pixel] : s_w.centrePixel) EXPECT_NE(pixel & 0xFFFFFFu, 0u) << name;
    std::printf("menu and story frames kept in %s\n", e2e::FramesFolder("screens").string().c_str());
}

} // namespace
