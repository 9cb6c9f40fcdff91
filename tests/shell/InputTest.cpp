// Mouse edges frame by frame, the system cursor while the game draws its own, and Alt+F4.
#include <gtest/gtest.h>

#include <vector>

#include "GameStatesTestWorld.h"

namespace {

struct EdgeCase {
    const char* name;
    std::vector<bool> raw;        // the raw button state at each frame's update
    std::vector<int> expected;    // the edge state after it
};

TEST(MouseEdges, RawSequencesGiveEdgeStates) {
    const EdgeCase cases[] = {
        {"held three frames, then up", {1, 1, 1, 0, 0}, {1, 2, 2, 3, 0}},
        {"press and release in consecutive frames", {1, 0, 0}, {1, 0, 0}},
        {"release and press in consecutive frames", {1, 1, 0, 1}, {1, 2, 3, 1}},
        {"never pressed", {0, 0}, {0, 0}},
    };
    for (const EdgeCase& c : cases) {
        int state = BUTTON_UP;
        std::vector<int> seen;
        for (bool down : c.raw) seen.push_back(state = NextButtonState(state, down));
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

class InputWorld : public GameStatesWorld {};

TEST_F(InputWorld, EdgesMoveOncePerFrameAndStandStillWhilePaused) {
    MouseProc(true, false, false, false, false, 0, 10, 20);
    Frame();
    EXPECT_EQ(g_leftButton, BUTTON_PRESSED);
    EXPECT_EQ(g_rightButton, BUTTON_UP);
    EXPECT_EQ(g_mouseX, 10);
    EXPECT_EQ(g_mouseYf, 20.0f);

    // A focus loss pauses time: the press stays a press however many frames go by.
    plat::PauseTime(true);
    MouseProc(false, true, false, false, false, 0, 10, 20);
    Frame();
    Frame();
    EXPECT_EQ(g_leftButton, BUTTON_PRESSED);
    EXPECT_EQ(g_rightButton, BUTTON_UP);
    plat::PauseTime(false);

    Frame();
    EXPECT_EQ(g_leftButton, BUTTON_UP);   // down for one frame only: no release edge
    EXPECT_EQ(g_rightButton, BUTTON_PRESSED);
}

struct CursorCase {
    const char* name;
    uint8_t custom, outside;
    plat::WindowMsg msg;
    std::vector<bool> calls;   // what the system cursor was told
    uint8_t outsideAfter;
};

TEST_F(InputWorld, SystemCursorFollowsTheCustomCursorRules) {
    using M = plat::WindowMsg;
    const CursorCase cases[] = {
        {"set-cursor inside, custom", 1, 0, M::SetCursor, {false}, 0},
        {"set-cursor outside, custom", 1, 1, M::SetCursor, {true}, 1},
        {"set-cursor, system cursor", 0, 0, M::SetCursor, {true}, 0},
        {"move back in, custom", 1, 1, M::MouseMove, {false}, 0},
        {"move back in, system cursor", 0, 1, M::MouseMove, {}, 0},
        {"button inside, custom", 1, 0, M::MouseButton, {false}, 0},
        {"leave, custom", 1, 0, M::MouseLeave, {true}, 1},
        {"leave, system cursor", 0, 0, M::MouseLeave, {true}, 1},
    };
    for (const CursorCase& c : cases) {
        g_customCursor = c.custom;
        g_mouseOutside = c.outside;
        g_cursorCalls.clear();
        bool noFurther = false;
        MsgProc(c.msg, 0, 0, &noFurther);
        EXPECT_EQ(g_cursorCalls, c.calls) << c.name;
        EXPECT_EQ(g_mouseOutside, c.outsideAfter) << c.name;
        EXPECT_FALSE(noFurther) << c.name;
    }
}

TEST_F(InputWorld, AltF4QuitsOnceAndCloseMarksTheQuit) {
    KeyboardProc(plat::VK_F4, false, true);   // key ups are ignored
    KeyboardProc(plat::VK_F4, true, false);   // F4 alone is an ordinary key
    EXPECT_FALSE(plat::QuitPosted());

    KeyboardProc(plat::VK_F4, true, true);
    EXPECT_TRUE(plat::QuitPosted());
    EXPECT_EQ(plat::QuitValue(), 0);
    EXPECT_EQ(g_quitRequested, 1);

    g_quitRequested = 0;
    bool noFurther = false;
    MsgProc(plat::WindowMsg::Close, 0, 0, &noFurther);
    EXPECT_EQ(g_quitRequested, 1);
}

} // namespace
