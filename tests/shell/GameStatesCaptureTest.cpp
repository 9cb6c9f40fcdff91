// Transitions that show the captured frame, on a real (offscreen) device: the capture read back
// as pixels, upright and scaled as the transition draws it, the timing of the capture types,
// the book opening out of a capture that was really taken, and the pause overlay's shade over
// such a frame.
#include <gtest/gtest.h>

#include "GameStatesTestWorld.h"
#include "platform/Framework.h"
#include "platform/System.h"
#include "base/WideFormat.h"
#include "media/StringsManager.h"

namespace {

int Red(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
int Green(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(uint32_t c) { return static_cast<int>(c & 0xFF); }

class CaptureTest : public GameStatesWorld {
protected:
    void SetUp() override {
        GameStatesWorld::SetUp();
        if (!plat::CanStartGraphics()) GTEST_SKIP() << "no OpenGL 3.3 context here";
        InitDrawingObjects();
        plat::Callbacks callbacks;
        callbacks.onCreateDevice = OnCreateDevice;
        callbacks.onResetDevice = OnResetDevice;
        callbacks.onLostDevice = OnLostDevice;
        callbacks.onDestroyDevice = OnDestroyDevice;
        plat::SetCallbacks(callbacks);
        ASSERT_EQ(plat::CreateGameWindow(u"Tolvaren test"), S_OK);
        ASSERT_EQ(plat::CreateDevice(true, 1024, 768), S_OK);
        m_gl = plat::GetDevice();
        ASSERT_NE(m_gl, nullptr);
        ASSERT_NE(g_pCaptureTexture, nullptr);
        ASSERT_TRUE(g_renderCaps & RENDERCAPS_CAPTURE);
    }
    void TearDown() override {
        plat::Shutdown();
        plat::SetCallbacks({});
        GameStatesWorld::TearDown();
    }
    void Quad(float x0, float y0, float x1, float y1, uint32_t argb) {
        const plat::ScreenVertex v[4] = {{x0, y0, 0, 1, argb, 0, 0}, {x1, y0, 0, 1, argb, 1, 0},
                                         {x0, y1, 0, 1, argb, 0, 1}, {x1, y1, 0, 1, argb, 1, 1}};
        m_gl->SetFVF(plat::FVF_XYZRHW | plat::FVF_DIFFUSE | plat::FVF_TEX1);
        m_gl->SetTexture(0, nullptr);
        m_gl->DrawPrimitiveUP(plat::PrimitiveType::TriangleStrip, 2, v, sizeof v[0]);
    }
    // The old frame: red top-left quarter, blue bottom-right quarter, a white block up right.
    void DrawOldFrame() {
        m_gl->Clear(0xFF000000, 1.0f);
        m_gl->BeginScene();
        Quad(0, 0, 512, 384, 0xFFFF0000);
        Quad(512, 384, 1024, 768, 0xFF0000FF);
        Quad(600, 200, 700, 260, 0xFFFFFFFF);
        m_gl->EndScene();
    }
    void RenderTransitionFrame() {
        m_gl->Clear(0xFF000000, 1.0f);
        m_gl->BeginScene();
        BeginFrameStates(m_gl);
        RenderTransition(m_gl);
        EndFrameStates(m_gl);
        m_gl->EndScene();
        ASSERT_TRUE(m_gl->ReadFramePixels(m_frame));
    }
    uint32_t At(int x, int y) const { return m_frame[static_cast<size_t>(y) * plat::kFrameWidth + x]; }

    plat::Device* m_gl = nullptr;
    std::vector<uint32_t> m_frame;
};

TEST_F(CaptureTest, TheCapturedFrameComesBackUprightAndScaled) {
    DrawOldFrame();
    RequestGameState(GAME_STATE_MAINMENU, 0, 0, TRANSITION_CAPTURE_FADE);
    ASSERT_TRUE(g_transitionCaptured);
    ASSERT_EQ(g_transitionType, TRANSITION_CAPTURE_FADE);

    // First half of the capture fade: the old frame, opaque, where it was.
    RenderTransitionFrame();
    EXPECT_GT(Red(At(100, 100)), 240);
    EXPECT_LT(Blue(At(100, 100)), 15);
    EXPECT_GT(Blue(At(900, 700)), 240);
    EXPECT_LT(Red(At(900, 700)), 15);
    EXPECT_GT(Green(At(650, 230)), 240);
    EXPECT_LT(Red(At(100, 700)) + Blue(At(100, 700)), 15);   // black stays black

    // Second half of a zoom, a third of the way: scale 3 about the centre, alpha 2/3.
    g_transitionType = TRANSITION_ZOOM;
    g_transitionPhase = 1;
    g_transitionProgress = 1.0f / 3.0f;
    RenderTransitionFrame();
    // The block (600..700, 200..260) now spans x 644..794 and y 108..198.
    EXPECT_NEAR(Green(At(720, 150)), 170, 6);
    EXPECT_LT(Green(At(650, 230)), 15);
    // The quarters meet at the centre still: red above-left of it, blue below-right.
    EXPECT_NEAR(Red(At(480, 360)), 170, 6);
    EXPECT_NEAR(Blue(At(540, 410)), 170, 6);
}

TEST_F(CaptureTest, CaptureTypesChangeTheStateAtTheirMidpointFrame) {
    struct Case { int type; int change, end; };
    const Case cases[] = {
        {TRANSITION_ZOOM, 3, 16},          // 10 / 2: 0.4 a frame, then 0.08
        {TRANSITION_CAPTURE_FADE, 1, 2},   // 50 / 50
    };
    for (const Case& c : cases) {
        SetGameState(GAME_STATE_CREDITS, 0, 0);
        DrawOldFrame();
        RequestGameState(GAME_STATE_MAINMENU, 0, 0, c.type);
        ASSERT_EQ(g_transitionType, c.type);
        int change = 0, end = 0;
        for (int frame = 1; frame <= 40 && g_transitionActive; ++frame) {
            const int before = g_gameState;
            Frame();
            if (!change && before != g_gameState) change = frame;
            if (!g_transitionActive) end = frame;
        }
        EXPECT_EQ(change, c.change) << c.type;
        EXPECT_EQ(end, c.end) << c.type;
    }
}

TEST_F(CaptureTest, TheBookOpensFromTheFrameItWasCapturedFrom) {
    SetGameState(GAME_STATE_MAINMENU, 0, 0);
    DrawOldFrame();
    RequestGameState(GAME_STATE_BOOK, 1, 0, TRANSITION_CAPTURE_FADE);
    Frame();
    EXPECT_EQ(g_gameState, GAME_STATE_BOOK);
    EXPECT_EQ(g_interlevel.m_mode, IL_FROM_CAPTURE);
    EXPECT_EQ(g_interlevel.m_step, 0);
}

// A paused game keeps its last frame under a shade of black at alpha 0x99, so every colour is
// left at 255 - 153 = 102 of 255, with string 29 over it; only once the loading has ended.
TEST_F(CaptureTest, ThePauseShadeLeavesTwoFifthsOfTheFrame) {
    char16_t strings[MAX_PATH_CHARS];
    FormatW(strings, MAX_PATH_CHARS, u"%s\\strings.xml", g_dataFolder);
    ASSERT_EQ(g_stringsManager.LoadStringsXML(strings), S_OK);
    LoadGameData();
    ASSERT_NE(g_pFontOrange, nullptr) << Log();
    // The old frame stays on screen as the first half of a capture fade.
    DrawOldFrame();
    RequestGameState(GAME_STATE_MAINMENU, 0, 0, TRANSITION_CAPTURE_FADE);
    ASSERT_TRUE(g_transitionCaptured);

    struct Case { const char* what; bool allowed, paused, shaded; };
    const Case cases[] = {
        {"running", true, false, false},
        {"paused", true, true, true},
        {"paused while loading", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_pauseAllowed = c.allowed ? 1 : 0;
        plat::PauseTime(c.paused);
        OnFrameRender(m_gl, m_time, 0.0f);
        plat::PauseTime(false);
        ASSERT_TRUE(m_gl->ReadFramePixels(m_frame));

        const int lit = c.shaded ? 102 : 255;
        EXPECT_NEAR(Red(At(100, 100)), lit, 2);
        EXPECT_NEAR(Blue(At(900, 700)), lit, 2);
        for (int channel : {Red(At(650, 230)), Green(At(650, 230)), Blue(At(650, 230))}) EXPECT_NEAR(channel, lit, 2);
        EXPECT_LT(Red(At(100, 700)) + Green(At(100, 700)) + Blue(At(100, 700)), 6) << "black stays black";

        // The pause text in the orange font round the centre, where the frame has no such colour.
        int text = 0;
        for (int y = 350; y < 420; ++y)
            for (int x = 380; x < 644; ++x) {
                const uint32_t p = At(x, y);
                if (Red(p) > 160 && Green(p) > 80) ++text;
            }
        EXPECT_EQ(text > 0, c.shaded) << text << " text pixels round the centre";
    }
}

} // namespace
