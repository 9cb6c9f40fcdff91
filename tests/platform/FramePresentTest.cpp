// Showing frames: a frame is drawn straight into a window of its own size and through the
// offscreen frame otherwise, with the same pixels and captures either way, and a frame is left
// undrawn only when it is the last one shown again: any change to a draw, a texture's pixels,
// a state or the window shows it.
#include "GfxTestSupport.h"

#include <functional>

using namespace plat;
using gfxtest::Near;

namespace {

class FramePresent : public gfxtest::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (!m_device) return;
        m_device->EndScene();
        m_picture = gfxtest::SolidTexture(64, 64, 0xFF2080C0);
    }

    // A textured quad over a coloured one, on a grey clear: the game's frame in small.
    void DrawScene() {
        m_device->Clear(0xFF404040, 1.0f);
        m_device->BeginScene();
        gfxtest::Set2DStates(*m_device);
        m_device->SetTexture(0, nullptr);
        ScreenQuad(100, 100, 300, 200, m_quadColour);
        m_device->SetTexture(0, m_picture.get());
        ScreenQuad(400, 100, 464, 164, 0xFFFFFFFF);
        m_device->SetTexture(0, nullptr);
        m_device->EndScene();
    }
    bool Show(int width = kFrameWidth, int height = kFrameHeight) {
        DrawScene();
        Reread();
        return m_device->Present(width, height);
    }

    std::unique_ptr<Texture> m_picture;
    uint32_t m_quadColour = 0xFFC02020;
};

TEST_F(FramePresent, TheLastFrameAgainIsNotDrawnAndStillReadsBack) {
    EXPECT_TRUE(Show());
    EXPECT_FALSE(Show()) << "the window shows this picture already";
    EXPECT_FALSE(Show());
    EXPECT_TRUE(Near(Pixel(200, 150), 0xFFC02020));
    EXPECT_TRUE(Near(Pixel(420, 120), 0xFF2080C0));
    EXPECT_TRUE(Near(Pixel(10, 10), 0xFF404040));
}

// A clear starts the frame afresh even after its pixels were read: what was drawn before it
// is covered, so the frame drawn after it like the last one shown is not drawn again, and a
// program that reads every frame and shows none keeps no growing record of them.
TEST_F(FramePresent, AClearAfterAReadStartsTheFrameAfresh) {
    EXPECT_TRUE(Show());
    m_quadColour = 0xFF20C020;
    DrawScene();
    EXPECT_TRUE(Near(Pixel(200, 150), 0xFF20C020));   // read in the middle of the frame
    m_quadColour = 0xFFC02020;
    DrawScene();
    EXPECT_FALSE(m_device->Present(kFrameWidth, kFrameHeight)) << "the window shows this picture already";
    Reread();
    EXPECT_TRUE(Near(Pixel(200, 150), 0xFFC02020));
}

TEST_F(FramePresent, EveryChangeIsShown) {
    struct Case {
        const char* what;
        std::function<void()> change;
        int x, y;
        uint32_t expected;   // at (x, y) once shown
    };
    const Case cases[] = {
        {"a vertex colour", [this] { m_quadColour = 0xFF20C020; }, 200, 150, 0xFF20C020},
        {"the pixels of the same texture",
         [this] {
             std::fill_n(m_picture->Pixels(), 64 * 64, 0xFFE0E000);
             m_picture->MarkDirty();
         },
         420, 120, 0xFFE0E000},
        {"a new texture in the place of the old",
         [this] {
             m_picture.reset();
             m_picture = gfxtest::SolidTexture(64, 64, 0xFF00FFFF);
         },
         420, 120, 0xFF00FFFF},
        {"a capture into the texture drawn",
         [this] {
             // The grey of the frame's corner fills the texture.
             ASSERT_EQ(m_device->CopyFrameToTexture(m_picture.get(), RectI{0, 0, 64, 64}, RectI{0, 0, 64, 64}),
                       S_OK);
         },
         420, 120, 0xFF404040},
        {"the window damaged", [this] { m_device->WindowDamaged(); }, 200, 150, 0xFFC02020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_quadColour = 0xFFC02020;
        m_picture = gfxtest::SolidTexture(64, 64, 0xFF2080C0);
        Show();
        ASSERT_FALSE(Show());
        c.change();
        EXPECT_TRUE(Show());
        EXPECT_TRUE(Near(Pixel(c.x, c.y), c.expected));
    }
}

TEST_F(FramePresent, AStateOrTheWindowSizeChangedIsShown) {
    Show();
    ASSERT_FALSE(Show());
    // The same draws with blending on: the quads' colours are opaque, but the state differs.
    m_device->SetRenderState(RS::AlphaBlendEnable, 1);
    EXPECT_TRUE(Show());
    ASSERT_FALSE(Show());
    EXPECT_TRUE(Show(1280, 1024)) << "a letterboxed window";
    EXPECT_FALSE(Show(1280, 1024));
    EXPECT_TRUE(Show()) << "back to the frame's size";
}

TEST_F(FramePresent, ACaptureIsTheSameFromTheWindowAsThroughTheFrame) {
    // Straight into a window of the frame's size, then letterboxed (through the offscreen
    // frame): the capture taken after each, between frames, as the game takes it.
    std::vector<uint32_t> captures[2], frames[2];
    const std::pair<int, int> windows[2] = {{kFrameWidth, kFrameHeight}, {1280, 1024}};
    for (int way = 0; way < 2; ++way) {
        // An earlier frame unlike the one captured, so a stale picture would show.
        m_quadColour = 0xFF0000FF;
        Show(windows[way].first, windows[way].second);
        m_quadColour = 0xFFC02020;
        ASSERT_TRUE(Show(windows[way].first, windows[way].second));
        Texture capture(512, 512);
        ASSERT_EQ(m_device->CopyFrameToTexture(&capture, RectI{0, 0, 512, 384}, RectI{0, 0, kFrameWidth, kFrameHeight}),
                  S_OK);
        captures[way].assign(capture.Pixels(), capture.Pixels() + 512 * 512);
        ASSERT_TRUE(m_device->ReadFramePixels(frames[way]));
    }
    EXPECT_TRUE(captures[0] == captures[1]);
    EXPECT_TRUE(frames[0] == frames[1]);
    // And it is the frame shown last: the red quad at half size.
    EXPECT_TRUE(Near(captures[0][size_t(75) * 512 + 100], 0xFFC02020));
    EXPECT_TRUE(Near(captures[0][size_t(60) * 512 + 216], 0xFF2080C0));
}

} // namespace
