// The story pages: the press sequence through pictures and pages, how the intro and the ending
// end, pages that fail to load, and where each text's box stands.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/GameStateRequests.h"
#include "base/InputState.h"
#include "base/SaveData.h"
#include "screens/ScreenFiles.h"

namespace screenstest {
namespace {

std::vector<std::array<int, 4>> g_requests;
int g_saves = 0;

class StoryTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        g_requests.clear();
        g_saves = 0;
        g_saveData = SSaveData{};
        g_transitionActive = 0;
        m_back.m_requestGameState = [](int s, int a, int b, int t) { g_requests.push_back({s, a, b, t}); };
        m_back.m_saveGame = [] { ++g_saves; };
    }
    void TearDown() override {
        g_transitionActive = 0;
        ScreensTest::TearDown();
    }
    // Pages 1..n of the intro or the ending with these picture counts.
    void WritePages(const char* kind, const std::vector<int>& steps) {
        for (size_t p = 0; p < steps.size(); ++p)
            WriteCollection(m_folder.Root() / "Data" / "story" / (std::string(kind) + std::to_string(p + 1) + ".bsx"),
                            {Frames(steps[p])});
    }
    void Frame(float dt, int button = BUTTON_UP) {
        g_leftButton = button;
        m_back.OnFrameMove(dt, 0.0f);
        g_leftButton = BUTTON_UP;
    }
    // Waits for the picture to be shown, then presses; returns (page, frame, k, phase) after.
    std::array<int, 4> PressWhenShown() {
        for (int i = 0; i < 200 && !(m_back.m_phase == 0 && m_back.m_timer >= 1.0f); ++i) Frame(0.05f);
        m_textsPressed.push_back(m_back.m_textCounter);
        Frame(0.0f, BUTTON_PRESSED);
        return {m_back.m_page, m_back.m_frame, m_back.m_textCounter, m_back.m_phase};
    }
    // Draws the current state onto the headless batch: nothing may read past what is loaded.
    void Draw() { m_back.RenderCurrentState(); }
    std::vector<int> m_textsPressed;   // the text shown at each press
};

TEST_F(StoryTest, TheIntroRunsThroughItsPicturesAndOpensTheBookWhenDone) {
    WritePages("intro", {2, 2, 2, 3, 2});
    ASSERT_EQ(m_back.ChangeState(BACK_INTRO, 0, 0), S_OK);
    EXPECT_EQ(m_back.m_page, 1);
    // Presses are ignored while a picture fades in.
    Frame(0.5f, BUTTON_PRESSED);
    EXPECT_EQ(m_back.m_frame, 0);
    for (int press = 0; press < 16 && g_requests.empty(); ++press) {
        Draw();
        PressWhenShown();
        Draw();
    }
    EXPECT_EQ(m_textsPressed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0], (std::array<int, 4>{GAME_STATE_BOOK, 0, 0, TRANSITION_FADE}));
    EXPECT_EQ(g_saveData.m_introSeen, 1);
    EXPECT_EQ(g_saves, 1);
    EXPECT_EQ(m_back.m_page, 5);
    // While the transition runs, further presses ask for nothing more (and save nothing).
    g_transitionActive = 1;
    Frame(0.0f, BUTTON_PRESSED);
    EXPECT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_saves, 1);
}

TEST_F(StoryTest, ThePressSequenceGivesPageFrameTextAndPhase) {
    WritePages("ending", {2, 1, 1});
    ASSERT_EQ(m_back.ChangeState(BACK_ENDING, 0, 0), S_OK);
    EXPECT_EQ(PressWhenShown(), (std::array<int, 4>{1, 1, 1, 0}));
    EXPECT_EQ(PressWhenShown(), (std::array<int, 4>{1, 1, 1, 1}));   // last picture: the page fades out
    for (int i = 0; i < 30 && m_back.m_page == 1; ++i) Frame(0.05f);
    EXPECT_EQ((std::array<int, 4>{m_back.m_page, m_back.m_frame, m_back.m_textCounter, m_back.m_phase}),
              (std::array<int, 4>{2, 0, 2, 0}));
    EXPECT_EQ(PressWhenShown(), (std::array<int, 4>{2, 0, 2, 1}));   // one picture: fades after one press
    for (int i = 0; i < 30 && m_back.m_page == 2; ++i) Frame(0.05f);
    PressWhenShown();
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0], (std::array<int, 4>{GAME_STATE_CREDITS, 100, 0, TRANSITION_FADE}));
    EXPECT_EQ(g_saves, 0);
}

TEST_F(StoryTest, FailedPagesEndTheStoryWithoutDrawingThem) {
    struct Case {
        int state;
        std::vector<int> pages;           // written pages (the rest are missing)
        std::array<int, 4> request;
        int introSeen;
        const char* warning;
    };
    const Case cases[] = {
        {BACK_INTRO, {}, {GAME_STATE_BOOK, 0, 0, TRANSITION_FADE}, 1, "Could not load intro sprite!"},
        {BACK_ENDING, {}, {GAME_STATE_MAINMENU, 1, 0, TRANSITION_FADE}, 0, "Could not load ENDING sprite!"},
        {BACK_INTRO, {1}, {GAME_STATE_BOOK, 0, 0, TRANSITION_FADE}, 1, "Could not load intro sprite no 2!"},
        {BACK_ENDING, {1}, {GAME_STATE_BOOK, 0, 0, TRANSITION_FADE}, 1, "Could not load ENDING sprite no 2!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        g_requests.clear();
        g_saveData = SSaveData{};
        spritetest::fs::remove_all(m_folder.Root() / "Data" / "story");
        WritePages(c.state == BACK_INTRO ? "intro" : "ending", c.pages);
        ASSERT_EQ(m_back.ChangeState(c.state, 0, 0), S_OK);
        EXPECT_EQ(m_back.m_state, c.state);
        if (!c.pages.empty()) {
            PressWhenShown();
            for (int i = 0; i < 30 && g_requests.empty(); ++i) Frame(0.05f);
        }
        ASSERT_EQ(g_requests.size(), 1u);
        EXPECT_EQ(g_requests[0], c.request);
        EXPECT_EQ(g_saveData.m_introSeen, c.introSeen);
        EXPECT_NE(Log().find(c.warning), std::string::npos);
        // The failed page is drawn as nothing and takes no press, however long it waits.
        m_batch.Sprites();
        for (int i = 0; i < 40; ++i) {
            Frame(0.05f, i % 2 ? BUTTON_PRESSED : BUTTON_UP);
            Draw();
        }
        EXPECT_EQ(m_back.m_frame, 0);
        EXPECT_EQ(g_requests.size(), 1u);
    }
}

TEST(StoryBoxes, TextsMapToTheirRowsAndNoneLiesPastTheTables) {
    SStoryBox box{};
    ASSERT_TRUE(StoryTextBox(true, 0, box));
    EXPECT_EQ(box.x, 50);
    EXPECT_EQ(box.y, 395);
    ASSERT_TRUE(StoryTextBox(true, 10, box));
    EXPECT_EQ(box.w, 350);
    EXPECT_EQ(box.x, 600);
    ASSERT_TRUE(StoryTextBox(false, 7, box));
    EXPECT_EQ(box.x, 475);
    EXPECT_EQ(box.y, 25);
    EXPECT_FALSE(StoryTextBox(true, 11, box));
    EXPECT_FALSE(StoryTextBox(false, 8, box));
    EXPECT_FALSE(StoryTextBox(true, -1, box));
}

TEST_F(StoryTest, MorePicturesThanTextsStillPlayToTheEnd) {
    WritePages("ending", {9, 1, 1});
    ASSERT_EQ(m_back.ChangeState(BACK_ENDING, 0, 0), S_OK);
    for (int press = 0; press < 20 && g_requests.empty(); ++press) {
        PressWhenShown();
        Draw();
    }
    EXPECT_EQ(g_requests.size(), 1u);
    EXPECT_GE(m_back.m_textCounter, 8) << "past the box table; its texts are skipped";
}

} // namespace
} // namespace screenstest
