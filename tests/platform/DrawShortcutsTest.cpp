// The device's shortcuts (nearest filtering of texel-centred quads, the depth clear left for the
// first draw that tests depth) against the reference picture drawn with them off: the same
// pixels, wherever and however a sprite lands.
#include "GfxTestSupport.h"

#include <array>
#include <cmath>

#include "platform/SpriteBatch.h"

namespace {

using namespace plat;

// Neighbouring texels far apart in every channel, so that any filtering between them shows.
std::unique_ptr<Texture> Speckled(uint32_t size) {
    auto t = std::make_unique<Texture>(size, size);
    uint32_t state = 12345;
    for (size_t i = 0; i < size_t(size) * size; ++i) {
        state = state * 1103515245u + 12345u;
        t->Pixels()[i] = (state >> 8) | 0x80000000u;
    }
    t->MarkDirty();
    return t;
}

// Scaled, then turned, then moved: where a sprite lands.
Matrix SpriteMatrix(float scaleX, float scaleY, float turn, float x, float y) {
    Matrix scale, rotation, at, m;
    MatrixScaling(&scale, scaleX, scaleY, 1);
    MatrixRotationZ(&rotation, turn);
    MatrixTranslation(&at, x, y, 0);
    MatrixMultiply(&m, &scale, &rotation);
    return *MatrixMultiply(&m, &m, &at);
}

// The sprite batch as the game begins it, filtering linearly.
void BeginLinear(SpriteBatch& batch, Device& device) {
    ASSERT_EQ(batch.Begin(SPRITE_ALPHABLEND | SPRITE_OBJECTSPACE), S_OK);
    device.SetSamplerState(0, SS::MinFilter, FILTER_LINEAR);
    device.SetSamplerState(0, SS::MagFilter, FILTER_LINEAR);
}

class DrawShortcuts : public gfxtest::GlTest {
protected:
    // The frame as drawn by draw(), once with the shortcuts and once without.
    template <typename Draw>
    void Compare(Draw draw, const char* what) {
        std::vector<uint32_t> frames[2];
        for (bool on : {false, true}) {
            m_device->SetShortcuts(on);
            m_device->EndScene();
            m_device->Clear(0xFF000000, 1.0f);
            m_device->BeginScene();
            draw();
            m_device->ReadFramePixels(frames[on ? 1 : 0]);
        }
        m_device->SetShortcuts(true);
        size_t lit = 0;
        for (uint32_t p : frames[0]) lit += (p & 0xFFFFFF) != 0;
        EXPECT_GT(lit, 100u) << what << ": the reference shows nothing";
        EXPECT_TRUE(gfxtest::FramesAlike(frames[1], frames[0])) << what;
    }
};

TEST_F(DrawShortcuts, SpritesLookTheSameWhereverAndHoweverTheyLand) {
    gfxtest::Set2DStates(*m_device);
    auto texture = Speckled(64);
    const RectI part{8, 4, 40, 36};
    struct Placement {
        const char* what;
        float x, y, scaleX, scaleY, turn, worldX;
        const RectI* source;
    };
    // Whole pixels one to one sample texel centres; the others must stay filtered.
    const Placement placements[] = {
        {"whole pixels", 100, 100, 1, 1, 0, 0, nullptr},
        {"whole pixels, part of the texture", 200, 100, 1, 1, 0, 0, &part},
        {"mirrored", 364, 100, -1, 1, 0, 0, nullptr},
        {"half a pixel right", 400.5f, 100, 1, 1, 0, 0, nullptr},
        {"a quarter pixel down", 500, 100.25f, 1, 1, 0, 0, nullptr},
        {"moved half a pixel by the world matrix", 600, 100, 1, 1, 0, 0.5f, nullptr},
        {"twice the size", 100, 300, 2, 2, 0, 0, nullptr},
        {"half the size", 300, 300, 0.5f, 0.5f, 0, 0, nullptr},
        {"stretched across", 400, 300, 1.5f, 1, 0, 0, nullptr},
        {"turned", 600, 300, 1, 1, 0.3f, 0, nullptr},
        {"turned a quarter", 800, 300, 1, 1, 1.5707964f, 0, nullptr},
    };
    for (const Placement& p : placements) {
        Compare(
            [&] {
                SpriteBatch batch(m_device);
                BeginLinear(batch, *m_device);
                Matrix world, m;
                MatrixTranslation(&world, p.worldX, 0, 0);
                m_device->SetTransform(TransformType::World, world);
                batch.SetTransform(SpriteMatrix(p.scaleX, p.scaleY, p.turn, p.x, p.y));
                ASSERT_EQ(batch.Draw(texture.get(), p.source, nullptr, nullptr, 0xC0FFFFFF), S_OK);
                // A second, whole-pixel sprite in the same run: the run is drawn in pieces.
                MatrixTranslation(&m, 900, 600, 0);
                batch.SetTransform(m);
                ASSERT_EQ(batch.Draw(texture.get(), nullptr, nullptr, nullptr, 0xFFFFFFFF), S_OK);
                ASSERT_EQ(batch.End(), S_OK);
                MatrixIdentity(&world);
                m_device->SetTransform(TransformType::World, world);
            },
            p.what);
    }
}

// Sprites blended by their alpha are drawn without blending where every fragment is opaque:
// the same pixels wherever a texel or colour that is not opaque, or the filter's reach into one,
// would have shown the speckled picture under it.
TEST_F(DrawShortcuts, OpaqueSpritesLookTheSameDrawnWithoutBlending) {
    gfxtest::Set2DStates(*m_device);
    auto under = Speckled(1024);
    for (size_t i = 0; i < size_t(1024) * 1024; ++i) under->Pixels()[i] |= 0xFF000000u;
    under->MarkDirty();
    // A 256 x 192 picture in 256 x 256 with transparent padding below. Its top half has a column
    // of half-transparent texels at x = 80 and a transparent texel at (200, 40); the rest is opaque.
    auto picture = Speckled(256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) {
            uint32_t& p = picture->Pixels()[y * 256 + x];
            p = y >= 192 ? 0 : x == 80 && y < 96 ? (p & 0xFFFFFF) | 0x80000000u : p | 0xFF000000u;
        }
    picture->Pixels()[40 * 256 + 200] = 0x00FFFFFF;
    picture->MarkDirty();
    struct Case {
        const char* what;
        RectI source;
        float x, y, scale, turn;
        uint32_t colour;
        uint32_t address;
    };
    // Each at least 128 x 128 pixels on the frame: smaller quads are always blended.
    const Case cases[] = {
        {"opaque texels one to a pixel", {0, 98, 256, 190}, 100, 100, 1, 0, 0xFFFFFFFF, ADDRESS_CLAMP},
        {"opaque texels zoomed", {0, 0, 76, 38}, 100.3f, 100.6f, 2.7f, 0, 0xFFFFFFFF, ADDRESS_CLAMP},
        {"next to half-transparent texels", {81, 0, 180, 38}, 100.5f, 100, 2.5f, 0, 0xFFFFFFFF, ADDRESS_CLAMP},
        {"next to a transparent texel", {201, 41, 240, 80}, 100.25f, 100, 4, 0, 0xFFFFFFFF, ADDRESS_CLAMP},
        {"a colour not quite opaque", {0, 0, 76, 38}, 100, 100, 2.7f, 0, 0xFEFFFFFF, ADDRESS_CLAMP},
        {"a clearly translucent colour", {0, 0, 76, 38}, 100, 100, 2.7f, 0, 0xC0FFFFFF, ADDRESS_CLAMP},
        {"turned", {0, 0, 76, 38}, 200, 100, 2.7f, 0.4f, 0xFFFFFFFF, ADDRESS_CLAMP},
        {"zoomed, the padding below off the frame", {0, 98, 256, 192}, -300.5f, 330.25f, 5, 0, 0xFFFFFFFF,
         ADDRESS_CLAMP},
        {"zoomed, the padding below on the frame", {0, 98, 256, 192}, -300.5f, 200.25f, 5, 0, 0xFFFFFFFF,
         ADDRESS_CLAMP},
        {"wrapped round from the top into the padding", {120, 0, 256, 20}, 100, 100, 2.5f, 0, 0xFFFFFFFF, ADDRESS_WRAP},
    };
    for (const Case& c : cases) {
        Compare(
            [&] {
                SpriteBatch batch(m_device);
                BeginLinear(batch, *m_device);
                batch.SetTransform(SpriteMatrix(1, 1, 0, 0, 0));
                const RectI all{0, 0, 1024, 768};
                ASSERT_EQ(batch.Draw(under.get(), &all, nullptr, nullptr, 0xFFFFFFFF), S_OK);
                ASSERT_EQ(batch.Flush(), S_OK);
                m_device->SetSamplerState(0, SS::AddressU, c.address);
                m_device->SetSamplerState(0, SS::AddressV, c.address);
                batch.SetTransform(SpriteMatrix(c.scale, c.scale, c.turn, c.x, c.y));
                ASSERT_EQ(batch.Draw(picture.get(), &c.source, nullptr, nullptr, c.colour), S_OK);
                ASSERT_EQ(batch.Flush(), S_OK);
                ASSERT_EQ(batch.End(), S_OK);
            },
            c.what);
    }
}

TEST_F(DrawShortcuts, EachClearReachesTheDepthOfTheNextDepthTestedDraw) {
    gfxtest::Set2DStates(*m_device);
    const auto quad = [&](float x0, float z, uint32_t argb, bool depth) {
        const ScreenVertex v[4] = {{x0, 100, z, 1, argb, 0, 0}, {x0 + 200, 100, z, 1, argb, 1, 0},
                                   {x0, 300, z, 1, argb, 0, 1}, {x0 + 200, 300, z, 1, argb, 1, 1}};
        m_device->SetRenderState(RS::ZEnable, depth ? 1 : 0);
        m_device->SetRenderState(RS::ZWriteEnable, depth ? 1 : 0);
        m_device->SetFVF(FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1);
        ASSERT_EQ(m_device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof v[0]), S_OK);
        m_device->SetRenderState(RS::ZEnable, 0);
        m_device->SetRenderState(RS::ZWriteEnable, 0);
    };
    // Frame 1 writes depth 0.5 where frame 2 draws at 0.7: frame 2's clear must have reached it.
    for (int frame = 0; frame < 2; ++frame) {
        m_device->EndScene();
        m_device->Clear(0xFF000000, 1.0f);
        m_device->BeginScene();
        quad(100, 0.0f, 0xFF0000FF, false);
        quad(100, frame == 0 ? 0.5f : 0.7f, 0xFF00FF00, true);
    }
    Reread();
    EXPECT_TRUE(gfxtest::Near(Pixel(200, 200), 0xFF00FF00));
    // A clear to 0.2 and nothing drawn in 2-D first: the draw at 0.5 behind it fails.
    m_device->EndScene();
    m_device->Clear(0xFF000000, 0.2f);
    m_device->BeginScene();
    quad(100, 0.5f, 0xFF00FF00, true);
    Reread();
    EXPECT_TRUE(gfxtest::Near(Pixel(200, 200), 0xFF000000));

    // Depth drawn, then 2-D over it, then depth again: the first depth draw's values still hold.
    Compare(
        [&] {
            quad(100, 0.5f, 0xFFFF0000, true);
            quad(200, 0.0f, 0xFF0000FF, false);
            quad(150, 0.6f, 0xFF00FF00, true);
            quad(500, 0.9f, 0xFF00FF00, true);
        },
        "depth, 2-D, depth");
    Reread();
    EXPECT_TRUE(gfxtest::Near(Pixel(160, 200), 0xFFFF0000));   // behind the first
    EXPECT_TRUE(gfxtest::Near(Pixel(320, 200), 0xFF00FF00));   // over the 2-D quad, no depth there
    EXPECT_TRUE(gfxtest::Near(Pixel(600, 200), 0xFF00FF00));
}

// Depth-tested meshes clear the pending depth only round where they land (and one wholly off the
// frame draws nothing): depth written by one mesh survives the clearing for the next, anywhere
// else on the frame, and the next frame's clear still reaches everything drawn before.
TEST_F(DrawShortcuts, DepthIsClearedWhereverADepthTestedMeshLands) {
    gfxtest::Set2DStates(*m_device);
    struct V { float x, y, z; uint32_t colour; };
    VertexBuffer vb(4 * sizeof(V));
    IndexBuffer ib(6);
    const uint16_t corners[6] = {0, 1, 2, 2, 1, 3};
    std::copy(corners, corners + 6, ib.Lock());
    const auto mesh = [&](float x0, float y0, float x1, float y1, float z, uint32_t argb) {
        auto* v = static_cast<V*>(vb.Lock());
        v[0] = {x0, y0, z, argb};
        v[1] = {x1, y0, z, argb};
        v[2] = {x0, y1, z, argb};
        v[3] = {x1, y1, z, argb};
        m_device->SetRenderState(RS::ZEnable, 1);
        m_device->SetRenderState(RS::ZWriteEnable, 1);
        m_device->SetTexture(0, nullptr);
        m_device->SetFVF(FVF_XYZ | FVF_DIFFUSE);
        m_device->SetStreamSource(0, &vb, 0, sizeof(V));
        m_device->SetIndices(&ib);
        ASSERT_EQ(m_device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), S_OK);
        m_device->SetRenderState(RS::ZEnable, 0);
        m_device->SetRenderState(RS::ZWriteEnable, 0);
    };
    const auto scene = [&] {
        mesh(100, 100, 300, 300, 0.5f, 0xFFFF0000);    // red in front
        mesh(600, 400, 800, 600, 0.5f, 0xFF00FF00);    // green, apart from it
        mesh(150, 150, 350, 350, 0.7f, 0xFF0000FF);    // blue, behind the red
        mesh(-500, 100, -300, 300, 0.1f, 0xFFFFFFFF);  // off the frame
        mesh(50, 50, 950, 700, 0.6f, 0xFFFFFF00);      // yellow, behind red and green only
    };
    // Each frame's clear must reach all the depth the frame before wrote: near over everything,
    // then the scene, then far over everything.
    for (int frame = 0; frame < 3; ++frame) {
        m_device->EndScene();
        m_device->Clear(0xFF000000, 1.0f);
        m_device->BeginScene();
        if (frame == 1) scene();
        else mesh(0, 0, 1024, 768, frame == 0 ? 0.2f : 0.9f, 0xFF808080);
        Reread();
        if (frame != 1) continue;
        EXPECT_TRUE(gfxtest::Near(Pixel(200, 200), 0xFFFF0000));
        EXPECT_TRUE(gfxtest::Near(Pixel(700, 500), 0xFF00FF00));
        EXPECT_TRUE(gfxtest::Near(Pixel(320, 320), 0xFFFFFF00));
        EXPECT_TRUE(gfxtest::Near(Pixel(900, 650), 0xFFFFFF00));
    }
    EXPECT_TRUE(gfxtest::Near(Pixel(200, 200), 0xFF808080));
    EXPECT_TRUE(gfxtest::Near(Pixel(1000, 750), 0xFF808080));
    Compare(scene, "meshes near and far");
    Reread();
    EXPECT_TRUE(gfxtest::Near(Pixel(200, 200), 0xFFFF0000));
    EXPECT_TRUE(gfxtest::Near(Pixel(700, 500), 0xFF00FF00));
    EXPECT_TRUE(gfxtest::Near(Pixel(320, 320), 0xFFFFFF00));
    EXPECT_TRUE(gfxtest::Near(Pixel(900, 650), 0xFFFFFF00));
    EXPECT_TRUE(gfxtest::Near(Pixel(20, 20), 0xFF000000));
}

} // namespace
