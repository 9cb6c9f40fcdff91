// The main menu: its drawing figures, and the rules of its five hot spots (glow, press, the
// delayed action and what it asks of the layer manager), with a recorder in place of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/GameStateRequests.h"
#include "base/HighScores.h"
#include "base/InputState.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "base/Settings.h"
#include "base/TickTable.h"
#include "media/ParticleManager.h"
#include "screens/ScreenFiles.h"

namespace screenstest {
namespace {

TEST(MenuFigures, ZoomBandsOrnamentGreyAndLabelShift) {
    // The scale follows 1 + 0.3 * (1 - sin(pi/2 * (1 + t))), so it runs from 1.0 at t = 0 to 1.3
    // at t = 1. Halfway it is only about 1.088, because the curve starts slowly.
    EXPECT_NEAR(MenuZoomScale(1.0f), 1.3f, 1e-5f);
    EXPECT_NEAR(MenuZoomScale(0.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(MenuZoomScale(0.5f), 1.0f + 0.3f * (1.0f - std::sin(1.5707964f * 1.5f)), 1e-5f);

    struct Band { float t, speed; int m; };
    // The offset is time times speed, cut to a whole pixel and wrapped at 1024. 20 s at 60 gives
    // 1200 and wraps to 176, and 7.99 s at 15 gives 119.85 and is cut to 119.
    for (const Band& b : {Band{0.0f, 60, 0}, Band{1.5f, 60, 90}, Band{20.0f, 60, 176}, Band{100.0f, 180, 592}, Band{7.99f, 15, 119}})
        EXPECT_EQ(BandScrollOffset(b.t, b.speed), b.m) << b.t << " x " << b.speed;

    struct Orn { float t; int f; };
    // The rows fit three frames at sixty a second: 0.04 s is step 2.4 and shows frame 2, and 0.05
    // s is step 3 and wraps to frame 0.
    for (const Orn& o : {Orn{0.0f, 0}, Orn{0.02f, 1}, Orn{0.04f, 2}, Orn{0.05f, 0}, Orn{10.0f, 0}})
        EXPECT_EQ(OrnamentFrame(o.t), o.f) << o.t;

    EXPECT_EQ(HotSpotGrey(1.0f), 0xFFFFFFFFu);
    EXPECT_EQ(HotSpotGrey(-1.0f), 0xFF999999u);   // pressed spots darken to 0.6
    // The brightness is 0.8 + 0.2 * glow, so a spot at rest already sits at 0.8, which is 204 or
    // CC.
    EXPECT_EQ(HotSpotGrey(0.0f), 0xFFCCCCCCu);
    // A clicked spot shifts its label one way whatever its glow, a merely glowing one shifts it
    // the other way, and a spot at rest leaves it alone.
    EXPECT_EQ(HotSpotLabelShift(true, 0.5f), 1);
    EXPECT_EQ(HotSpotLabelShift(false, 0.5f), -1);
    EXPECT_EQ(HotSpotLabelShift(false, 0.0f), 0);
    EXPECT_NEAR(MenuEmitterPoint(0.0f).y, 434.0f, 1e-5f);
}

// One recorded call. For a show a and b are the position, and for a control message a, b and c are
// the parameter, value and extra. The defaulted comparison lets a test compare whole lists, order
// included.
struct LayerCall {
    std::string what;
    int a = 0, b = 0, c = 0;
    bool operator==(const LayerCall&) const = default;
};
// The recorder's lambdas capture nothing, so what they record and what they answer lives in these
// globals. SetUp has to reset them for each test.
std::vector<LayerCall> g_calls;
// The layer number the recorder returns from a show. A negative one stands for a layer that could
// not be shown.
int g_showResult = 0;
int g_openLayers = 0;
bool g_captured = false;
std::vector<int> g_tooltips;   // shown string, or -1 for a hide
std::vector<std::array<int, 4>> g_requests;

// The entries are matched to the members of SMenuLayerCalls by position, so they must stay in the
// order of that struct.
const SMenuLayerCalls kRecorder = {
    [](const char* id, float, int x, int y) {
        g_calls.push_back({std::string("show ") + id, x, y, 0});
        return g_showResult;
    },
    [](int layer, const char* id, int param, int value, int extra) {
        g_calls.push_back({std::string(id) + " on " + std::to_string(layer), param, value, extra});
    },
    [](int s, bool) { g_tooltips.push_back(s); },
    [](bool) { g_tooltips.push_back(-1); },
    [] { return g_openLayers; },
    [] { return g_captured; },
};

class MainMenuTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The collection has to be on disk before the state change further down loads it.
        WriteMenu(false);
        g_calls.clear();
        g_tooltips.clear();
        g_requests.clear();
        g_showResult = 0;
        g_openLayers = 0;
        g_captured = false;
        g_transitionActive = 0;
        g_saveData = SSaveData{};
        g_particleManager.RemoveAll();
        ClearTicks();
        // Both hooks are in place before the menu starts, so no frame of it can reach the real
        // layer manager or change the game state.
        m_back.m_layers = kRecorder;
        m_back.m_requestGameState = [](int s, int a, int b, int t) { g_requests.push_back({s, a, b, t}); };
        ASSERT_EQ(m_back.ChangeState(BACK_MAINMENU, 0, 0), S_OK);
        Mouse(0, 0);
    }
    void TearDown() override {
        g_particleManager.RemoveAll();
        ClearTicks();
        g_transitionActive = 0;
        ScreensTest::TearDown();
    }
    void WriteMenu(bool overlapping) {
        std::vector<FixtureFrame> spots;
        // Spot i covers x from 10 + 100 * i for 80 pixels and y from 600 to 640. The tests aim at
        // the middles, such as (150, 620) for spot 1. The spots are the frames of animation 3.
        for (int i = 0; i < 5; ++i) spots.push_back({{10 + 100 * i, 600, 80, 40}});
        // Spot 3 reaches over spot 2.
        if (overlapping) spots[3].box = {250, 600, 100, 40};
        WriteCollection(m_folder.Root() / "Data" / "interfaces" / "mainmenu.bsx",
                        {Frames(7), Frames(3), Frames(1), spots, Frames(1)});
    }
    static void ClearTicks() {
        for (int i = 0; i < g_tickTable.count; ++i) g_tickTable.fired[i] = 0;
    }
    static void Mouse(int x, int y) {
        g_mouseX = x;
        g_mouseY = y;
    }
    // Runs one frame with the given button state and then releases the button, so a press lasts
    // exactly one frame.
    void Frame(float dt, int button = BUTTON_UP) {
        g_leftButton = button;
        m_back.OnFrameMove(dt, 0.0f);
        g_leftButton = BUTTON_UP;
    }
};

TEST_F(MainMenuTest, GlowRisesAtTenPerSecondUnderTheMouseAndFallsAwayFromIt) {
    Mouse(50, 620);   // spot 0
    // At ten per second 0.05 s gives 0.5. The next 0.2 s would add 2 and is capped at 1, and 0.03
    // s away from the spot takes off 0.3.
    Frame(0.05f);
    EXPECT_NEAR(m_back.m_menuGlow[0], 0.5f, 1e-5f);
    Frame(0.2f);
    EXPECT_FLOAT_EQ(m_back.m_menuGlow[0], 1.0f);
    EXPECT_EQ(g_tooltips.back(), 116);
    Mouse(5, 5);
    Frame(0.03f);
    EXPECT_NEAR(m_back.m_menuGlow[0], 0.7f, 1e-5f);
    EXPECT_EQ(g_tooltips.back(), -1);
}

TEST_F(MainMenuTest, APressActsOnceWhenTheGlowReachesMinusOneEvenIfTheMouseLeft) {
    Mouse(150, 620);  // spot 1
    Frame(0.1f);
    // A frame of zero length registers the press without moving the glow, which therefore starts
    // its way down from exactly 1.
    Frame(0.0f, BUTTON_PRESSED);
    EXPECT_EQ(m_back.m_menuClicked[1], 1);
    Frame(0.1f);
    EXPECT_TRUE(g_calls.empty()) << "glow 1 to -1 takes 0.2 s";
    Mouse(900, 100);
    // The second 0.1 s brings the glow from 0 to -1 and the action comes in that same frame. The
    // mouse is elsewhere by then, so a click once made no longer depends on hovering.
    Frame(0.1f);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], (LayerCall{"show LAYER_ID_HIGHSCORES", 512, 384, 0}));
    EXPECT_EQ(m_back.m_menuClicked[1], 0);
    // Time goes on, yet nothing is added: the cleared click keeps the action from repeating.
    Frame(0.5f);
    EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(MainMenuTest, EachSpotAsksForItsLayerAndSetsItsControls) {
    g_users.push_back(new SUserRecord{});
    g_currentUser = 0;
    g_soundsVolume = 0.5f;
    g_musicVolume = 0.25f;
    g_fullScreen = 1;
    g_customCursor = 0;
    // This layer number must turn up in each control message, which is the "on 2" in the expected
    // calls.
    g_showResult = 2;
    const int row = BuildHighScoreTable();
    // One list per spot, in the order of the calls. Volumes are sent as thousandths, so 0.5
    // becomes 500 out of 1000. Spot 2 is empty because it asks for a game state and shows no
    // layer.
    const std::vector<LayerCall> expected[5] = {
        {{"show LAYER_ID_USERS", 512, 384, 0}, {"CTRL_LISTBOX_USERS on 2", 0, 27, 0}, {"CTRL_LISTBOX_USERS on 2", 5, 0, 1},
         {"CTRL_BUT_DELPLAYERWND on 2", 3, 1, 0}},
        {{"show LAYER_ID_HIGHSCORES", 512, 384, 0}, {"CTRL_SCORESLIST_HIGHSCORES on 2", 5, row, 10}},
        {},
        {{"show LAYER_ID_OPTIONSMM", 512, 364, 0}, {"CTRL_SLIDER_SOUNDVOL on 2", 4, 500, 1000}, {"CTRL_SLIDER_MUSICVOL on 2", 4, 250, 1000},
         {"CTRL_CHECK_FULLSCREEN on 2", 6, 1, 0}, {"CTRL_CHECK_CUSTOMCURSOR on 2", 6, 0, 0}},
        {{"show LAYER_ID_EXITGAME", 512, 384, 0}},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        g_calls.clear();
        // All clicks are cleared in each round, because spot 2 keeps its click and would ask again
        // in the rounds after it.
        m_back.m_menuClicked.fill(0);
        m_back.m_menuGlow.fill(0.0f);
        m_back.m_menuClicked[i] = 1;
        // Setting the click and a glow of -1 by hand skips the animation, so a frame of zero
        // length is enough to trigger the action.
        m_back.m_menuGlow[i] = -1.0f;
        Frame(0.0f);
        EXPECT_EQ(g_calls, expected[i]);
    }
    ASSERT_EQ(g_requests.size(), 1u);
    // The save data is fresh, so the intro has not been seen and play leads there first. Once it
    // is marked as seen, play goes to the book.
    EXPECT_EQ(g_requests[0], (std::array<int, 4>{GAME_STATE_INTRO, 0, 0, TRANSITION_FADE}));
    EXPECT_EQ(m_back.m_menuClicked[2], 0) << "cleared by the fill of the next round";
    g_saveData.m_introSeen = 1;
    m_back.m_menuClicked.fill(0);
    m_back.m_menuClicked[2] = 1;
    m_back.m_menuGlow[2] = -1.0f;
    Frame(0.0f);
    EXPECT_EQ(g_requests.back()[0], GAME_STATE_BOOK);
    EXPECT_EQ(m_back.m_menuClicked[2], 1) << "play stays pressed until the state changes";
    // The users are global and the fixture does not reset them, so the test takes its own record
    // out again.
    ClearUsers();
    g_currentUser = -1;
}

TEST_F(MainMenuTest, NoLayerMeansNoControlCallsButTheClickIsCleared) {
    g_showResult = -1;
    m_back.m_menuClicked[0] = 1;
    m_back.m_menuGlow[0] = -1.0f;
    Frame(0.0f);
    ASSERT_EQ(g_calls.size(), 1u);
    // The click is cleared even though the show failed. Otherwise the menu would try again on each
    // following frame.
    EXPECT_EQ(m_back.m_menuClicked[0], 0);
}

TEST_F(MainMenuTest, ATransitionOrCapturedInputHoldsTheActionBack) {
    for (int blocker = 0; blocker < 2; ++blocker) {
        // Exactly one of the two blockers is on in each round, so each has to hold the action back
        // by itself.
        g_transitionActive = blocker == 0;
        g_captured = blocker == 1;
        m_back.m_menuClicked[4] = 1;
        m_back.m_menuGlow[4] = -1.0f;
        Frame(0.1f);
        EXPECT_TRUE(g_calls.empty()) << blocker;
    }
    g_transitionActive = 0;
    g_captured = false;
    // The blocked click was kept and not dropped: it acts in the first free frame without a new
    // press. Exit sends no control messages, hence the single call.
    Frame(0.0f);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(MainMenuTest, AnOpenLayerFreezesTheSpotsButNotTheParticles) {
    g_openLayers = 1;
    Mouse(50, 620);
    g_tickTable.fired[10] = 1;   // 100 ms
    // The mouse is over spot 0 with the button pressed, which would start both glow and click if
    // no layer were open.
    Frame(0.1f, BUTTON_PRESSED);
    EXPECT_FLOAT_EQ(m_back.m_menuGlow[0], 0.0f);
    EXPECT_EQ(m_back.m_menuClicked[0], 0);
    EXPECT_TRUE(g_tooltips.empty());
    EXPECT_EQ(g_particleManager.m_spriteParticles.size(), 1u) << "the ornament's stream goes on";
}

TEST_F(MainMenuTest, OverlappingSpotsAllGlowAndTheHighestIndexIsHovered) {
    WriteMenu(true);
    // The boxes are read from the collection, so the menu has to be entered again after the file
    // is rewritten.
    ASSERT_EQ(m_back.ChangeState(BACK_MAINMENU, 0, 0), S_OK);
    m_back.m_layers = kRecorder;
    // Spot 2 ends at x = 290 and spot 3 now begins at 250, so 260 lies in both. Glow goes to both
    // of them, but the tooltip and the press go to spot 3 alone.
    Mouse(260, 620);   // inside spots 2 and 3
    Frame(0.05f);
    EXPECT_GT(m_back.m_menuGlow[2], 0.0f);
    EXPECT_GT(m_back.m_menuGlow[3], 0.0f);
    EXPECT_EQ(g_tooltips.back(), 119);
    Frame(0.0f, BUTTON_PRESSED);
    EXPECT_EQ(m_back.m_menuClicked[3], 1);
    EXPECT_EQ(m_back.m_menuClicked[2], 0);
}

TEST_F(MainMenuTest, ALitSpotSparklesInsideItsInsetRectangle) {
    Mouse(450, 620);   // spot 4: (410, 600, 80, 40)
    // The glow is brought to its full value while no tick is fired, so nothing is emitted yet. The
    // frame after it adds the particles without moving them.
    Frame(0.2f);
    g_tickTable.fired[10] = 1;
    Frame(0.0f);
    // One mote of the stream and one sparkle.
    ASSERT_EQ(g_particleManager.m_spriteParticles.size(), 2u);
    // Index 1 is the sparkle, since the stream's mote is added first. The rectangle is drawn in by
    // 10 pixels on each side, giving x 420 to 480 and y 610 to 630.
    const SpriteParticle& s = *g_particleManager.m_spriteParticles[1];
    EXPECT_EQ(s.mask, 0x40);
    EXPECT_EQ(s.colour, 0x66FFFFFFu);
    EXPECT_GE(s.position.x, 420.0f);
    EXPECT_LE(s.position.x, 480.0f);
    EXPECT_GE(s.position.y, 610.0f);
    EXPECT_LE(s.position.y, 630.0f);
}

// Uses the plain screen fixture, because the menu's own SetUp writes the file that has to be
// absent here. The failure must be both returned as a negative result and written to the log.
TEST_F(ScreensTest, AMissingMenuIsCritical) {
    EXPECT_LT(m_back.ChangeState(BACK_MAINMENU, 0, 0), 0);
    EXPECT_NE(Log().find("FAILED(hr) HRESULT="), std::string::npos);
}

} // namespace
} // namespace screenstest
