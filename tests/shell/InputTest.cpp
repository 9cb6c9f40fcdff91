// Mouse edges frame by frame, the system cursor while the game draws its own, and Alt+F4.
#include <gtest/gtest.h>

#include <vector>

#include "GameStatesTestWorld.h"
#include "shell/Input.h"
#include "ui/ControlsManager.h"

namespace {

struct EdgeCase {
    const char* name;
    std::vector<bool> raw;        // the raw button state at each frame's update
    std::vector<int> expected;    // the edge state after it
};

TEST(MouseEdges, RawSequencesGiveEdgeStates) {
    const EdgeCase cases[] = {
        {"held three frames, then up", {1, 1, 1, 0, 0}, {1, 2, 2, 3, 0}},
        // A click of a single frame still gives the release edge the controls act on.
        {"press and release in consecutive frames", {1, 0, 0}, {1, 3, 0}},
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
    EXPECT_EQ(g_leftButton, BUTTON_RELEASED);   // down for one frame only, released since
    EXPECT_EQ(g_rightButton, BUTTON_PRESSED);
}

// A quick tap goes down and up between two frame updates; the press must still be seen, and
// its release in the frame after.
TEST_F(InputWorld, TapInsideOneFrameGivesPressThenRelease) {
    struct Tap { const char* name; bool left; };
    for (const Tap tap : {Tap{"left", true}, Tap{"right", false}}) {
        g_leftButton = g_rightButton = BUTTON_UP;
        MouseProc(tap.left, !tap.left, false, false, false, 0, 30, 40);
        MouseProc(false, false, false, false, false, 0, 30, 40);
        std::vector<int> seen;
        for (int i = 0; i < 3; ++i) {
            Frame();
            seen.push_back(tap.left ? g_leftButton : g_rightButton);
        }
        EXPECT_EQ(seen, (std::vector<int>{BUTTON_PRESSED, BUTTON_RELEASED, BUTTON_UP})) << tap.name;
        EXPECT_EQ(tap.left ? g_rightButton : g_leftButton, BUTTON_UP) << tap.name;
    }
    // A tap while time stands still waits for the frame that reads it.
    plat::PauseTime(true);
    MouseProc(true, false, false, false, false, 0, 30, 40);
    MouseProc(false, false, false, false, false, 0, 30, 40);
    Frame();
    EXPECT_EQ(g_leftButton, BUTTON_UP);
    plat::PauseTime(false);
    Frame();
    EXPECT_EQ(g_leftButton, BUTTON_PRESSED);
}

// Gives the interface sprites the cursor's animation, with or without a texture to draw it.
void GiveCursorSprite(bool withTexture) {
    SpriteCollection& sprites = g_controlsManager.m_sprites;
    sprites.Release();
    auto image = std::make_unique<SpriteImage>();
    if (withTexture) image->texture = std::make_unique<plat::Texture>(16, 16);
    sprites.m_images.push_back(std::move(image));
    auto module = std::make_unique<FrameModule>();
    module->W = module->H = 16;
    module->source = plat::RectI{0, 0, 16, 16};
    sprites.m_frameModules.push_back(std::move(module));
    auto step = std::make_unique<AnimationFrame>();
    step->moduleCount = 1;
    step->modules = {0};
    sprites.m_animationFrames.push_back(std::move(step));
    for (int i = 0; i <= UI_ANIM_CURSOR; ++i) {
        auto anim = std::make_unique<Animation>();
        anim->frameCount = 1;
        anim->frames = {0};
        sprites.m_animations.push_back(std::move(anim));
    }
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
    GiveCursorSprite(true);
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

    // A custom cursor that cannot be drawn (its sprite not loaded, or without its texture) must
    // not take the system cursor away: the player would have none.
    g_customCursor = 1;
    for (const bool loadedWithoutTexture : {false, true}) {
        if (loadedWithoutTexture) GiveCursorSprite(false);
        else g_controlsManager.m_sprites.Release();
        for (const plat::WindowMsg msg : {M::SetCursor, M::MouseMove, M::MouseButton}) {
            g_mouseOutside = 0;
            g_cursorCalls.clear();
            bool noFurther = false;
            MsgProc(msg, 0, 0, &noFurther);
            for (const bool show : g_cursorCalls) EXPECT_TRUE(show) << static_cast<int>(msg);
        }
        EXPECT_FALSE(CustomCursorDrawable());
    }
    g_controlsManager.m_sprites.Release();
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
