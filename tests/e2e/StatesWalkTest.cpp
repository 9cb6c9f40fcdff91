// The real game, in-process on the virtual clock, walking its states from the splashes through
// the maker and the loading timeline to the main menu; and the pause that a lost focus brings
// once loading is over, but not before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "InProcessGame.h"
#include "GameProcess.h"
#include "media/SoundManager.h"
#include "media/TexturedFont.h"
#include "platform/Framework.h"
#include "platform/System.h"
#include "shell/GameStates.h"
#include "shell/LoadingTimeline.h"
#include "shell/Startup.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kTurnLimit = 20000;   // far more than the walk needs; only stops a broken build

struct Walk {
    std::vector<int> states;
    bool loadingFocusLost = false;
    bool pausedDuringLoading = true;
    uint64_t menuTurn = 0;
    bool pausedInMenu = false;
    int overlayPixels = 0;
    size_t fontsAtMenu = 0;
    int soundsAtMenu = 0;
    std::array<int, 5> bookTextures{};
    bool reachedMenu = false;
};
Walk s_walk;

// Pixels of the frame around the screen centre that are clearly lit (the pause text).
int LitPixelsAroundCentre() {
    std::vector<uint32_t> frame;
    plat::Device* device = plat::GetDevice();
    if (!device || !device->ReadFramePixels(frame)) return 0;
    int lit = 0;
    for (int y = 350; y < 420; ++y)
        for (int x = 380; x < 644; ++x) {
            const uint32_t c = frame[static_cast<size_t>(y) * plat::kFrameWidth + x];
            if (((c >> 16) & 0xFF) > 160 || ((c >> 8) & 0xFF) > 160) ++lit;
        }
    return lit;
}

void Observe(uint64_t turn) {
    Walk& w = s_walk;
    if (w.states.empty() || w.states.back() != g_gameState) w.states.push_back(g_gameState);
    if (turn > kTurnLimit) plat::PostQuit(0);

    // While the timeline runs, a lost focus must not pause anything.
    if (g_gameState == GAME_STATE_LOADING && g_subState == LOADING_RUNNING) {
        if (!w.loadingFocusLost) {
            plat::InjectFocus(false);
            w.loadingFocusLost = true;
        } else if (w.pausedDuringLoading) {
            w.pausedDuringLoading = plat::IsTimePaused();
            plat::InjectFocus(true);
        }
    }
    if (g_gameState == GAME_STATE_MAINMENU && !g_transitionActive && !w.reachedMenu) {
        w.reachedMenu = true;
        w.menuTurn = turn;
        w.fontsAtMenu = g_fontsManager.m_fonts.size();
        w.soundsAtMenu = g_pSoundManager.GetSoundCount();
        w.bookTextures = g_bookTextures;
        plat::InjectFocus(false);
    }
    if (w.reachedMenu && turn == w.menuTurn + 3) {
        w.pausedInMenu = plat::IsTimePaused();
        w.overlayPixels = LitPixelsAroundCentre();
        plat::InjectFocus(true);
        plat::PostQuit(0);
    }
}

TEST(StatesWalk, SplashesMakerLoadingThenTheMenuAndPauseOnlyAfterLoading) {
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    s_walk = Walk{};
    const e2e::InProcessRun run = e2e::RunGameInProcess("tolvaren-walk", Observe);
    EXPECT_EQ(run.result, 0);
    const fs::path world = run.world;
    const Walk& w = s_walk;
    const std::vector<int> expected = {GAME_STATE_SPLASHES, GAME_STATE_MAKER, GAME_STATE_LOADING,
                                       GAME_STATE_MAINMENU};
    std::vector<int> seen = w.states;
    if (!seen.empty() && seen.front() == GAME_STATE_NONE) seen.erase(seen.begin());
    EXPECT_EQ(seen, expected);
    ASSERT_TRUE(w.reachedMenu);
    // Each mark of the timeline ran once: four fonts, the sounds once, the book textures.
    EXPECT_EQ(w.fontsAtMenu, 4u);
    EXPECT_GT(w.soundsAtMenu, 2);
    EXPECT_EQ(w.bookTextures, (std::array<int, 5>{0, 0, 1, 2, 3}));
    EXPECT_TRUE(w.loadingFocusLost);
    EXPECT_FALSE(w.pausedDuringLoading);
    EXPECT_TRUE(w.pausedInMenu);
    EXPECT_GT(w.overlayPixels, 0);

    const fs::path user = world / "share" / "Brenvik" / "Tolvaren";
    EXPECT_TRUE(fs::exists(user / "hs.dat"));
    const std::string log = e2e::ReadText(user / "error.log");
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos) << log;

    std::error_code ec;
    fs::remove_all(world, ec);
}

} // namespace
