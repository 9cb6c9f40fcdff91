// The book's state machine on a virtual clock: the mode and step timeline, the buttons and the
// corner, the hints and chapter pages shown once, and the states it asks for. The book's own
// sprite collection from the kit gives the button boxes; no device is needed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/GameStateRequests.h"
#include "base/InputState.h"
#include "base/SaveData.h"
#include "book/BookLayout.h"
#include "book/Interlevel.h"
#include "media/SpriteTestSupport.h"

namespace {

// The virtual frame length in seconds. Measured times are multiples of it, so the 0.015 tolerance
// used below accepts one frame too early or too late but not two.
constexpr float kDt = 0.01f;

// Drives the book frame by frame without a window. The tests set the level, mouse and button
// globals, let FrameMove run through Frame, and read the book's own fields and the transition
// globals back. Those globals outlive a test, so they are reset on both sides of it.
class BookLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveData = SSaveData{};
        g_transitionActive = 0;
        g_leftButton = BUTTON_UP;
        g_mouseX = g_mouseY = 0;
        m_path = spritetest::TempFolder::GamePath(std::filesystem::path(TOLVAREN_BIN_DIR) / "Data" / "interlevel" /
                                                  "interlevel.bsx");
        ASSERT_EQ(m_book.Load(m_path.c_str()), S_OK);
    }
    void TearDown() override {
        g_transitionActive = 0;
        g_leftButton = BUTTON_UP;
        g_saveData = SSaveData{};
    }

    // One frame; a press lasts one frame and is then held until Release.
    void Frame(bool paused = false) {
        // The book gets the press first and the button turns to held afterwards, so one click is
        // seen as new in a single frame.
        m_book.FrameMove(kDt, 0.0f, paused);
        if (g_leftButton == BUTTON_PRESSED) g_leftButton = BUTTON_HELD;
    }
    // Uses up one frame, so 0.01 s of the next step has already gone when a test starts timing.
    // The mouse stays where it was put, and hovering goes on after the release.
    void Press(int x, int y) {
        g_mouseX = x;
        g_mouseY = y;
        g_leftButton = BUTTON_PRESSED;
        Frame();
        g_leftButton = BUTTON_UP;
    }
    // Frames until the predicate holds; the seconds they took (or -1 after `limit` seconds).
    float SecondsUntil(const std::function<bool()>& done, float limit = 10.0f) {
        int frames = 0;
        // The condition is tested before the first frame, so one that already holds gives 0. That
        // is why callers tell success by >= 0 and a timeout by < 0.
        while (!done()) {
            if (frames * kDt > limit) return -1.0f;
            Frame();
            ++frames;
        }
        return frames * kDt;
    }
    // A negative step matches whatever step the mode is in.
    bool In(int mode, int step = -1) const { return m_book.m_mode == mode && (step < 0 || m_book.m_step == step); }
    // Works for levels with no chapter page due: such a page waits for a click, and the wait here
    // would run out. A failed assertion leaves this helper but not the calling test.
    void ToMenu() {
        ASSERT_GE(SecondsUntil([&] { return In(IL_MENU); }), 0.0f);
    }
    // The frame's rectangle in the sprite collection doubles as the button's place on the screen,
    // so the clicks follow the artwork if a button is moved.
    CRectXYWH Box(int button) const { return m_book.m_sprites.GetFrameRect(BOOK_ANIM_BUTTONS, button); }
    void PressButton(int button) {
        const CRectXYWH b = Box(button);
        Press(b.x + b.w / 2, b.y + b.h / 2);
    }

    spritetest::TempFolder m_folder;
    // Kept after SetUp so that a test can load the book again as a second visit.
    std::u16string m_path;
    CInterlevel m_book;
};

TEST_F(BookLogicTest, OpeningThenTheChapterPageStepByStep) {
    g_levelIndex = 15;   // the first level of chapter 1
    // The seconds are the wait before the phase is reached, that is, the length of the one before:
    // the opening takes 0.5 s, step 0 takes 1 s and step 1 takes 0.5 s.
    struct Phase { int mode, step; float seconds; };
    const Phase phases[] = {{IL_CHAPTER_PAGE, 0, 0.5f}, {IL_CHAPTER_PAGE, 1, 1.0f}, {IL_CHAPTER_PAGE, 2, 0.5f}};
    for (const Phase& p : phases)
        EXPECT_NEAR(SecondsUntil([&] { return In(p.mode, p.step); }), p.seconds, 0.015f) << p.mode << "/" << p.step;
    // The flags are indexed by chapter, with fifteen levels to each: 15 / 15 = 1.
    EXPECT_EQ(g_chapterPageFlags[1], 1);
    // The page waits for the player, then turns out.
    EXPECT_LT(SecondsUntil([&] { return !In(IL_CHAPTER_PAGE, 2); }, 3.0f), 0.0f);
    Press(600, 400);
    EXPECT_TRUE(In(IL_CHAPTER_PAGE, 3));
    EXPECT_NEAR(SecondsUntil([&] { return In(IL_CHAPTER_PAGE, 4); }), 0.5f, 0.015f);
    EXPECT_NEAR(SecondsUntil([&] { return In(IL_MENU); }), 1.0f, 0.015f);
    EXPECT_EQ(g_saveData.Word(65), 0);   // the start hint belongs to level 0 only
}

TEST_F(BookLogicTest, PausedFramesOnlySetUpTheButtons) {
    g_gameMode = 1;
    Frame(true);
    // The selection is taken from the game mode at once, with no fade, while the step timer keeps
    // its starting value of 1 although the frame had a length.
    EXPECT_EQ(m_book.m_selected[BOOK_BUTTON_CHAIN], 1.0f);
    EXPECT_EQ(m_book.m_selected[BOOK_BUTTON_SWAP], 0.0f);
    EXPECT_FLOAT_EQ(m_book.m_stepTimer, 1.0f);
    EXPECT_FLOAT_EQ(m_book.m_time, 0.0f);
    EXPECT_TRUE(In(IL_OPENING));
}

TEST_F(BookLogicTest, ModeButtonsActAsAPair) {
    // Level 3 starts no chapter and has none of the first-time hints of levels 0 and 2, so the
    // book opens straight to the menu.
    g_levelIndex = 3;
    ToMenu();
    PressButton(BOOK_BUTTON_CHAIN);
    EXPECT_EQ(g_gameMode, 1);
    EXPECT_EQ(m_book.m_selected[BOOK_BUTTON_SWAP], 0.0f);
    EXPECT_EQ(m_book.m_selected[BOOK_BUTTON_CHAIN], 1.0f);
    PressButton(BOOK_BUTTON_CHAIN);   // the chosen one again: nothing changes
    EXPECT_EQ(g_gameMode, 1);
    EXPECT_EQ(m_book.m_selected[BOOK_BUTTON_SWAP], 0.0f);
    PressButton(BOOK_BUTTON_SWAP);
    EXPECT_EQ(g_gameMode, 0);
    EXPECT_EQ(m_book.m_selected[BOOK_BUTTON_CHAIN], 0.0f);
    EXPECT_TRUE(In(IL_MENU));
}

TEST_F(BookLogicTest, StartButtonGlowsOutClosesTheBookAndAsksForTheLevel) {
    g_levelIndex = 1;
    g_gameMode = 1;
    ToMenu();
    const CRectXYWH start = Box(BOOK_BUTTON_START);
    g_mouseX = start.x + start.w / 2;
    g_mouseY = start.y + start.h / 2;
    // Full glow first, so that the fade after the click has a known length: from 1 to -1 at ten
    // per second is 0.2 s.
    EXPECT_NEAR(SecondsUntil([&] { return m_book.m_hover[BOOK_BUTTON_START] >= 1.0f; }), 0.1f, 0.015f);
    Press(g_mouseX, g_mouseY);
    // From full glow down to -1 at ten per second, then the book starts closing.
    EXPECT_NEAR(SecondsUntil([&] { return In(IL_START_LEVEL); }), 0.2f, 0.025f);
    EXPECT_NEAR(SecondsUntil([&] { return In(IL_START_LEVEL, 1); }), 1.0f, 0.015f);
    // The next state is requested when step 2 begins, after the book has closed and zoomed in, and
    // not before.
    EXPECT_FALSE(g_transitionActive);
    EXPECT_NEAR(SecondsUntil([&] { return In(IL_START_LEVEL, 2); }), 0.5f, 0.015f);
    ASSERT_TRUE(g_transitionActive);
    EXPECT_EQ(g_transitionTarget, GAME_STATE_BOARD);
    EXPECT_EQ(g_transitionArgA, 1);
    EXPECT_EQ(g_transitionArgB, 0);
    EXPECT_EQ(g_transitionType, TRANSITION_PAGE);
}

TEST_F(BookLogicTest, ClicksWaitWhileATransitionRuns) {
    g_levelIndex = 3;
    ToMenu();
    g_transitionActive = 1;
    PressButton(BOOK_BUTTON_START);
    PressButton(BOOK_BUTTON_CHAIN);
    // Fifty frames are 0.5 s, well over the 0.2 s the start button needs to glow out, so a click
    // that had been taken would show by now.
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_TRUE(In(IL_MENU));
    EXPECT_EQ(g_gameMode, 0);
}

TEST_F(BookLogicTest, MenuButtonLeadsBackToTheMainMenu) {
    g_levelIndex = 3;
    ToMenu();
    PressButton(BOOK_BUTTON_MENU);
    EXPECT_GE(SecondsUntil([&] { return g_transitionActive != 0; }, 1.0f), 0.0f);
    EXPECT_EQ(g_transitionTarget, GAME_STATE_MAINMENU);
    EXPECT_EQ(g_transitionType, TRANSITION_FADE);
    // Unlike the start button, this one leaves the book open and lets the fade cover the change.
    EXPECT_TRUE(In(IL_MENU));
}

TEST_F(BookLogicTest, TheCornerOpensTheChapterPageEvenOffTheButtons) {
    g_levelIndex = 3;
    ToMenu();
    for (const auto& [x, y] : {std::pair{50, 700}, std::pair{190, 580}}) {
        Press(x, y);
        EXPECT_TRUE(In(IL_CHAPTER_PAGE, 0)) << x << "," << y;
        // Put back by hand, because the chapter page would otherwise have to be played through
        // before the next click.
        m_book.m_mode = IL_MENU;
    }
    Press(250, 700);   // beyond the corner region
    EXPECT_TRUE(In(IL_MENU));
}

TEST_F(BookLogicTest, FirstTimeHintsAndChapterPagesComeOncePerProfile) {
    g_levelIndex = 0;
    // Level 0 opens on its chapter page as soon as the book is open.
    EXPECT_NEAR(SecondsUntil([&] { return In(IL_CHAPTER_PAGE, 0); }), 0.5f, 0.015f);
    ASSERT_GE(SecondsUntil([&] { return In(IL_CHAPTER_PAGE, 2); }), 0.0f);
    Press(600, 400);
    ASSERT_GE(SecondsUntil([&] { return In(IL_MENU); }), 0.0f);
    EXPECT_EQ(g_saveData.Word(65), 1);
    EXPECT_EQ(g_chapterPageFlags[0], 1);

    // A second visit at the same level: straight to the open book.
    ASSERT_EQ(m_book.Load(m_path.c_str()), S_OK);
    // Loading restarts the book but leaves the save data alone, so the page flag set above keeps
    // the chapter page from coming again.
    ToMenu();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(In(IL_MENU));

    g_levelIndex = 2;
    EXPECT_EQ(g_saveData.Word(66), 0);
    // Rewinds to the state a newly loaded book starts in, so level 2 is reached through a full
    // opening and its hint can come.
    m_book.m_mode = IL_OPENING;
    m_book.m_stepTimer = 1.0f;
    ToMenu();
    EXPECT_EQ(g_saveData.Word(66), 1);
}

TEST_F(BookLogicTest, BookOutOfTheCaptureOpensInTwoSeconds) {
    g_levelIndex = 30;   // first of chapter 2: its page follows
    m_book.m_mode = IL_FROM_CAPTURE;
    m_book.m_step = 0;
    // This mode counts its timer up from 0, whereas the opening starts at 1.
    m_book.m_stepTimer = 0.0f;
    EXPECT_NEAR(SecondsUntil([&] { return In(IL_FROM_CAPTURE, 1); }), 1.0f, 0.015f);
    EXPECT_NEAR(SecondsUntil([&] { return !In(IL_FROM_CAPTURE); }), 1.0f, 0.015f);
    EXPECT_TRUE(In(IL_CHAPTER_PAGE, 0));
    EXPECT_EQ(g_chapterPageFlags[2], 1);
}

TEST_F(BookLogicTest, PastTheLastLevelTheBookStillWorks) {
    g_levelIndex = LEVEL_COUNT;
    ToMenu();
    PressButton(BOOK_BUTTON_START);
    // The closing steps run here as for an ordinary level; just the state asked for at the end
    // differs.
    ASSERT_GE(SecondsUntil([&] { return In(IL_START_LEVEL, 2); }), 0.0f);
    EXPECT_EQ(g_transitionTarget, GAME_STATE_ENDING);
}

TEST(BookNextState, EachKindOfPositionLeadsToItsState) {
    struct Case { int level, mode; BookNextState next; };
    // Positions are level % 15. Position 0 gives a tile puzzle and 7 and 14 hidden objects, with
    // the chapter as argA. The rest are boards, with the game mode as argA and a running board
    // number as argB: twelve per chapter, so level 13 is board 11 and level 16 board 12. For
    // hidden objects argB fits 10 + 2 * chapter, plus 1 at position 14, held at 20: level 37 gives
    // 14, and level 104 gives 20, not 23.
    const Case cases[] = {
        {1, 0, {GAME_STATE_BOARD, 0, 0}},           {1, 1, {GAME_STATE_BOARD, 1, 0}},
        {13, 1, {GAME_STATE_BOARD, 1, 11}},         {16, 0, {GAME_STATE_BOARD, 0, 12}},
        {0, 0, {GAME_STATE_SWAP_TILES, 0, 0}},      {30, 0, {GAME_STATE_SWAP_TILES, 2, 0}},
        {45, 1, {GAME_STATE_ROTATE_TILES, 3, 1}},   {60, 0, {GAME_STATE_SWAP_TILES, 4, 1}},
        {7, 0, {GAME_STATE_HIDDEN_OBJECTS, 0, 10}}, {14, 0, {GAME_STATE_HIDDEN_OBJECTS, 0, 11}},
        {37, 0, {GAME_STATE_HIDDEN_OBJECTS, 2, 14}}, {89, 0, {GAME_STATE_HIDDEN_OBJECTS, 5, 20}},
        {104, 0, {GAME_STATE_HIDDEN_OBJECTS, 6, 20}}, {105, 0, {GAME_STATE_ENDING, 0, 0}},
    };
    for (const Case& c : cases) {
        const BookNextState n = NextStateForLevel(c.level, c.mode);
        EXPECT_EQ(n.state, c.next.state) << "level " << c.level;
        EXPECT_EQ(n.argA, c.next.argA) << "level " << c.level;
        EXPECT_EQ(n.argB, c.next.argB) << "level " << c.level;
    }
}

// The arc is symmetric about the screen's middle, x = 512: markers 0 and 14 lie 198 to either side
// and marker 7 at the top. These three, the positions that are not boards, have full size, and
// marker 3, a board, has 0.8.
TEST(BookMarkers, ArcPlacesAndScales) {
    struct Case { int i; float x, y, scale; };
    for (const Case c : {Case{0, 314.0f, 668.0f, 1.0f}, Case{7, 512.0f, 190.0f, 1.0f}, Case{14, 710.0f, 668.0f, 1.0f},
                         Case{3, 0, 0, 0.8f}}) {
        const BookMarkerPlace m = BookMarker(c.i);
        // An x of 0 in the table means that only the scale is checked.
        if (c.x > 0) {
            EXPECT_NEAR(m.x, c.x, 0.1f) << c.i;
            EXPECT_NEAR(m.y, c.y, 0.1f) << c.i;
        }
        EXPECT_FLOAT_EQ(m.scale, c.scale) << c.i;
    }
}

} // namespace
