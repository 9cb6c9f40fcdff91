// The sprite batch: what it queues and restores (no GL needed), and what reaches the frame.
#include "GfxTestSupport.h"
#include "platform/SpriteBatch.h"

using namespace plat;
using gfxtest::Near;

namespace {

TEST(SpriteBatchHeadless, OneDrawPerRunOfOneTexture) {
    Device d;
    Texture a(8, 8), b(8, 8);
    SpriteBatch batch(&d);
    ASSERT_EQ(batch.Begin(SPRITE_ALPHABLEND | SPRITE_OBJECTSPACE), S_OK);
    for (Texture* t : {&a, &a, &b, &b, &a}) batch.Draw(t, nullptr, nullptr, nullptr, 0xFFFFFFFF);
    ASSERT_EQ(batch.QueuedCount(), 5u);
    ASSERT_EQ(batch.Flush(), S_OK);
    EXPECT_EQ(d.DrawCallCount(), 3u);
    EXPECT_EQ(d.PrimitiveCount(), 10u);
    EXPECT_EQ(batch.SpritesDrawn(), 5u);
    EXPECT_EQ(batch.QueuedCount(), 0u);
    EXPECT_EQ(batch.Flush(), S_OK);   // nothing queued: no draw
    EXPECT_EQ(d.DrawCallCount(), 3u);
    batch.End();
}

TEST(SpriteBatchHeadless, NullTextureAndEmptyRectanglesQueueNothing) {
    Device d;
    Texture t(16, 16);
    SpriteBatch batch(&d);
    batch.Begin(SPRITE_ALPHABLEND | SPRITE_OBJECTSPACE);
    const RectI rects[] = {{0, 0, 0, 16}, {4, 0, 2, 16}, {0, 5, 16, 5}, {0, 9, 16, 3}};
    EXPECT_NE(batch.Draw(nullptr, nullptr, nullptr, nullptr, 0xFFFFFFFF), S_OK);
    for (const RectI& r : rects) batch.Draw(&t, &r, nullptr, nullptr, 0xFFFFFFFF);
    EXPECT_EQ(batch.QueuedCount(), 0u);
    batch.End();
    EXPECT_EQ(d.DrawCallCount(), 0u);
}

// Corner = (texel corner - centre + position) * sprite transform, the transform taken when the
// sprite is queued; texture coordinates are texels over the texture's size.
TEST(SpriteBatchHeadless, QueuedCornersAndCoordinates) {
    Device d;
    Texture t(64, 32);
    SpriteBatch batch(&d);
    batch.Begin(SPRITE_ALPHABLEND | SPRITE_OBJECTSPACE);
    const RectI src{16, 8, 48, 24};
    const Vec3 centre{16, 8, 0}, pos{100, 200, 0};
    Matrix scale;
    MatrixScaling(&scale, 2, 3, 1);
    batch.SetTransform(scale);
    batch.Draw(&t, &src, &centre, &pos, 0x80FFFFFF);
    Matrix identity;
    batch.SetTransform(*MatrixIdentity(&identity));
    batch.Draw(&t, &src, nullptr, &pos, 0xFFFFFFFF);
    ASSERT_EQ(batch.Queued().size(), 2u);
    const SpriteBatch::QueuedSprite s = batch.Queued()[0];
    EXPECT_FLOAT_EQ(s.x[0], 2 * (0 - 16 + 100));
    EXPECT_FLOAT_EQ(s.y[0], 3 * (0 - 8 + 200));
    EXPECT_FLOAT_EQ(s.x[3], 2 * (32 - 16 + 100));
    EXPECT_FLOAT_EQ(s.y[3], 3 * (16 - 8 + 200));
    EXPECT_FLOAT_EQ(s.u0, 0.25f);
    EXPECT_FLOAT_EQ(s.v0, 0.25f);
    EXPECT_FLOAT_EQ(s.u1, 0.75f);
    EXPECT_FLOAT_EQ(s.v1, 0.75f);
    EXPECT_EQ(s.color, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(batch.Queued()[1].x[0], 100);   // the later identity did not touch the first sprite
    batch.End();
}

TEST(SpriteBatchHeadless, BeginSetsItsStatesAndEndRestoresThem) {
    Device d;
    // Values unlike both the batch's own and the device's defaults.
    d.SetRenderState(RS::AlphaBlendEnable, 0);
    d.SetRenderState(RS::SrcBlend, BLEND_DESTCOLOR);
    d.SetRenderState(RS::DestBlend, BLEND_ONE);
    d.SetRenderState(RS::AlphaTestEnable, 1);
    d.SetRenderState(RS::AlphaFunc, CMP_GREATEREQUAL);
    d.SetRenderState(RS::AlphaRef, 0x90);
    d.SetRenderState(RS::Lighting, 1);
    d.SetRenderState(RS::CullMode, CULL_CCW);
    d.SetTextureStageState(0, TSS::AlphaOp, TOP_SELECTARG1);
    d.SetTextureStageState(0, TSS::ColorArg2, TA_CURRENT);
    d.SetSamplerState(0, SS::AddressU, ADDRESS_MIRROR);
    d.SetSamplerState(0, SS::AddressV, ADDRESS_WRAP);
    struct Case { RS state; uint32_t inside; uint32_t before; };
    const Case cases[] = {
        {RS::AlphaBlendEnable, 1, 0}, {RS::SrcBlend, BLEND_SRCALPHA, BLEND_DESTCOLOR},
        {RS::DestBlend, BLEND_INVSRCALPHA, BLEND_ONE}, {RS::AlphaTestEnable, 1, 1},
        {RS::AlphaFunc, CMP_GREATER, CMP_GREATEREQUAL}, {RS::AlphaRef, 0, 0x90},
        {RS::Lighting, 0, 1}, {RS::CullMode, CULL_NONE, CULL_CCW},
    };
    SpriteBatch batch(&d);
    ASSERT_EQ(batch.Begin(SPRITE_ALPHABLEND | SPRITE_OBJECTSPACE), S_OK);
    EXPECT_NE(batch.Begin(SPRITE_ALPHABLEND), S_OK);   // no nesting
    for (const Case& c : cases) EXPECT_EQ(d.GetRenderState(c.state), c.inside) << int(c.state);
    EXPECT_EQ(d.GetTextureStageState(0, TSS::ColorOp), TOP_MODULATE);
    EXPECT_EQ(d.GetTextureStageState(0, TSS::ColorArg2), TA_DIFFUSE);
    EXPECT_EQ(d.GetTextureStageState(0, TSS::AlphaOp), TOP_MODULATE);
    EXPECT_EQ(d.GetTextureStageState(0, TSS::AlphaArg2), TA_DIFFUSE);
    EXPECT_EQ(d.GetSamplerState(0, SS::AddressU), ADDRESS_CLAMP);
    EXPECT_EQ(d.GetSamplerState(0, SS::AddressV), ADDRESS_CLAMP);
    d.SetRenderState(RS::DestBlend, BLEND_ONE);   // the game's additive switch inside the batch
    ASSERT_EQ(batch.End(), S_OK);
    EXPECT_NE(batch.End(), S_OK);
    for (const Case& c : cases) EXPECT_EQ(d.GetRenderState(c.state), c.before) << int(c.state);
    EXPECT_EQ(d.GetTextureStageState(0, TSS::AlphaOp), TOP_SELECTARG1);
    EXPECT_EQ(d.GetTextureStageState(0, TSS::ColorArg2), TA_CURRENT);
    EXPECT_EQ(d.GetSamplerState(0, SS::AddressU), ADDRESS_MIRROR);
    EXPECT_EQ(d.GetSamplerState(0, SS::AddressV), ADDRESS_WRAP);
}

// Frames drawn through the batch with the per-frame states the game uses.
class SpriteBatchGl : public gfxtest::GlTest {
protected:
    void SetUp() override {
        gfxtest::GlTest::SetUp();
        if (!m_device) return;
        gfxtest::Set2DStates(*m_device);
        m_batch = std::make_unique<SpriteBatch>(m_device);
        ASSERT_EQ(m_batch->Begin(SPRITE_ALPHABLEND | SPRITE_OBJECTSPACE), S_OK);
        m_device->SetSamplerState(0, SS::MinFilter, FILTER_POINT);
        m_device->SetSamplerState(0, SS::MagFilter, FILTER_POINT);
    }
    void TearDown() override {
        if (m_batch) m_batch->End();
        m_batch.reset();
        gfxtest::GlTest::TearDown();
    }
    void At(Texture* t, float x, float y, uint32_t argb, const RectI* src = nullptr) {
        const Vec3 p{x, y, 0};
        ASSERT_EQ(m_batch->Draw(t, src, nullptr, &p, argb), S_OK);
    }
    // The frame as it stands once the flush has reached it (a held-back flush is drawn before
    // the device reads the frame).
    void FlushAndRead() {
        ASSERT_EQ(m_batch->Flush(), S_OK);
        Reread();
        m_device->ReadFramePixels(m_frame);
    }
    std::unique_ptr<SpriteBatch> m_batch;
};

TEST_F(SpriteBatchGl, PositionColourAndSourceRectangle) {
    // Four 2 x 2 quadrants of different colours; the sprite shows only the top-right one.
    auto t = std::make_unique<Texture>(4, 4);
    const uint32_t quadrant[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t->Pixels()[y * 4 + x] = quadrant[(y / 2) * 2 + x / 2];
    t->MarkDirty();
    const RectI topRight{2, 0, 4, 2};
    At(t.get(), 100, 50, 0xFF808080, &topRight);
    At(t.get(), 200, 50, 0xFFFFFFFF);
    FlushAndRead();
    EXPECT_TRUE(Near(Pixel(100, 50), 0xFF008000));   // green, halved by the colour
    EXPECT_TRUE(Near(Pixel(101, 51), 0xFF008000));
    EXPECT_TRUE(Near(Pixel(99, 50), 0xFF000000));
    EXPECT_TRUE(Near(Pixel(102, 50), 0xFF000000));
    EXPECT_TRUE(Near(Pixel(100, 52), 0xFF000000));
    // The whole texture: each quadrant where it belongs, top row on top.
    EXPECT_TRUE(Near(Pixel(200, 50), 0xFFFF0000));
    EXPECT_TRUE(Near(Pixel(203, 50), 0xFF00FF00));
    EXPECT_TRUE(Near(Pixel(200, 53), 0xFF0000FF));
}

TEST_F(SpriteBatchGl, SubmissionOrderDecidesWhatIsOnTop) {
    auto red = gfxtest::SolidTexture(8, 8, 0xFFFF0000);
    auto blue = gfxtest::SolidTexture(8, 8, 0xFF0000FF);
    At(red.get(), 10, 10, 0xFFFFFFFF);
    At(blue.get(), 14, 10, 0xFFFFFFFF);
    At(red.get(), 18, 10, 0xFFFFFFFF);
    FlushAndRead();
    EXPECT_TRUE(Near(Pixel(12, 12), 0xFFFF0000));
    EXPECT_TRUE(Near(Pixel(16, 12), 0xFF0000FF));   // blue over the first red
    EXPECT_TRUE(Near(Pixel(20, 12), 0xFFFF0000));   // the second red over the blue
    EXPECT_EQ(m_device->DrawCallCount(), 3u);
}

// Blending and the world transform are the device's at flush time: the game flushes, switches
// to additive (destination ONE), and the next flush adds.
TEST_F(SpriteBatchGl, BlendAndWorldTransformAtFlushTime) {
    auto white = gfxtest::SolidTexture(8, 8, 0xFFFFFFFF);
    At(white.get(), 0, 0, 0xFF404040);
    FlushAndRead();
    EXPECT_TRUE(Near(Pixel(4, 4), 0xFF404040));
    m_device->SetRenderState(RS::DestBlend, BLEND_ONE);
    At(white.get(), 0, 0, 0xFF404040);
    FlushAndRead();
    EXPECT_TRUE(Near(Pixel(4, 4) & 0xFFFFFF, 0x808080));

    // Queued first, changed after: the change still applies.
    m_device->SetRenderState(RS::DestBlend, BLEND_INVSRCALPHA);
    At(white.get(), 100, 0, 0xFF404040);
    m_device->SetRenderState(RS::DestBlend, BLEND_ONE);
    Matrix move;
    MatrixTranslation(&move, 0, 100, 0);
    m_device->SetTransform(TransformType::World, move);
    At(white.get(), 100, 0, 0xFF404040);
    FlushAndRead();
    EXPECT_TRUE(Near(Pixel(104, 4), 0xFF000000));
    EXPECT_TRUE(Near(Pixel(104, 104) & 0xFFFFFF, 0x808080));
}

TEST_F(SpriteBatchGl, TransformIsCapturedPerSprite) {
    auto white = gfxtest::SolidTexture(8, 8, 0xFFFFFFFF);
    Matrix scale, identity;
    MatrixScaling(&scale, 4, 4, 1);
    m_batch->SetTransform(scale);
    At(white.get(), 10, 10, 0xFFFFFFFF);      // lands at 40..72
    m_batch->SetTransform(*MatrixIdentity(&identity));
    At(white.get(), 200, 10, 0xFFFFFFFF);     // 200..208
    FlushAndRead();
    EXPECT_TRUE(Near(Pixel(41, 41), 0xFFFFFFFF));
    EXPECT_TRUE(Near(Pixel(71, 71), 0xFFFFFFFF));
    EXPECT_TRUE(Near(Pixel(72, 72), 0xFF000000));
    EXPECT_TRUE(Near(Pixel(207, 17), 0xFFFFFFFF));
    EXPECT_TRUE(Near(Pixel(209, 17), 0xFF000000));
    EXPECT_TRUE(Near(Pixel(207, 19), 0xFF000000));
}

// Two textures in turn, each sprite over the one before, are a run (a draw) each, from one block
// of vertices; a run longer than one index buffer reaches is drawn in pieces, its last sprite
// included.
TEST_F(SpriteBatchGl, AlternatingTexturesAndLongRunsAreDrawnWhole) {
    auto red = gfxtest::SolidTexture(2, 2, 0xFFFF0000);
    auto green = gfxtest::SolidTexture(2, 2, 0xFF00FF00);
    m_device->ResetCounters();
    for (int i = 0; i < 100; ++i) At(i % 2 ? green.get() : red.get(), static_cast<float>(i), 300, 0xFFFFFFFF);
    FlushAndRead();
    EXPECT_EQ(m_device->DrawCallCount(), 100u);
    for (int i : {0, 1, 50, 99}) EXPECT_TRUE(Near(Pixel(i, 300), i % 2 ? 0xFF00FF00 : 0xFFFF0000)) << i;

    m_device->ResetCounters();
    constexpr int kLong = 20000;   // more than 16-bit indices reach in one draw
    for (int i = 0; i < kLong; ++i) At(red.get(), static_cast<float>(i % 1000), static_cast<float>(400 + i / 1000 * 2), 0xFFFFFFFF);
    At(green.get(), 1000, 700, 0xFFFFFFFF);
    FlushAndRead();
    EXPECT_EQ(m_device->DrawCallCount(), 3u);
    EXPECT_EQ(m_device->PrimitiveCount(), 2u * (kLong + 1));
    EXPECT_TRUE(Near(Pixel(999, 400 + 19 * 2), 0xFFFF0000));   // the long run's last sprite
    EXPECT_TRUE(Near(Pixel(1000, 700), 0xFF00FF00));
}

// The batch's own program and a lit draw between its flushes: each draw keeps its own states.
TEST_F(SpriteBatchGl, SpritesAndALitDrawBetweenFlushesKeepTheirStates) {
    auto white = gfxtest::SolidTexture(8, 8, 0xFFFFFFFF);
    At(white.get(), 0, 0, 0xFF4080C0);
    FlushAndRead();
    // A lit, untextured triangle as the book draws it (the batch's End would restore lighting).
    m_device->SetRenderState(RS::Lighting, 1);
    m_device->SetRenderState(RS::Ambient, 0xFF204060);
    Material mat;
    mat.diffuse = {0, 0, 0, 1};   // opaque: the batch's blending is still on
    mat.ambient = {1, 1, 1, 1};
    m_device->SetMaterial(mat);
    m_device->SetTexture(0, nullptr);
    struct V { float x, y, z, nx, ny, nz; };
    const V tri[3] = {{100, 0, 0.5f, 0, 0, -1}, {200, 0, 0.5f, 0, 0, -1}, {100, 100, 0.5f, 0, 0, -1}};
    m_device->SetFVF(FVF_XYZ | FVF_NORMAL);
    ASSERT_EQ(m_device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, tri, sizeof(V)), S_OK);
    m_device->SetRenderState(RS::Lighting, 0);
    At(white.get(), 20, 0, 0xFFC08040);
    FlushAndRead();
    EXPECT_TRUE(Near(Pixel(4, 4), 0xFF4080C0));
    EXPECT_TRUE(Near(Pixel(110, 10), 0xFF204060));
    EXPECT_TRUE(Near(Pixel(24, 4), 0xFFC08040));
}

// Alpha 0 texels are tested away and translucent ones blend over what is there.
TEST_F(SpriteBatchGl, AlphaBlendsWithTheFrame) {
    auto back = gfxtest::SolidTexture(16, 16, 0xFF0000FF);
    auto glass = gfxtest::SolidTexture(16, 16, 0x80FF0000);
    glass->Pixels()[0] = 0x00FFFFFF;
    glass->MarkDirty();
    At(back.get(), 0, 0, 0xFFFFFFFF);
    At(glass.get(), 0, 0, 0xFFFFFFFF);
    FlushAndRead();
    EXPECT_TRUE(Near(Pixel(0, 0) & 0xFFFFFF, 0x0000FF));
    EXPECT_TRUE(Near(Pixel(8, 8) & 0xFFFFFF, 0x80007F));
}

} // namespace

namespace {

// Neighbouring texels far apart, so any change in where a pixel samples shows.
std::unique_ptr<Texture> SpeckledTexture(uint32_t w, uint32_t h) {
    auto t = std::make_unique<Texture>(w, h);
    uint32_t s = 12345;
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        s = s * 1103515245u + 12345u;
        t->Pixels()[i] = 0xFF000000u | (s >> 8);
    }
    t->MarkDirty();
    return t;
}

} // namespace

// A sprite that touches nothing queued since the last run of its texture joins that run: textures
// in turn over separate places are one draw a texture, and the picture is the same; a sprite
// over one of the other texture starts a run of its own, so it stays on top.
TEST_F(SpriteBatchGl, SpritesApartJoinTheRunOfTheirTexture) {
    auto red = gfxtest::SolidTexture(4, 4, 0xFFFF0000);
    auto green = gfxtest::SolidTexture(4, 4, 0xFF00FF00);
    m_device->ResetCounters();
    for (int i = 0; i < 40; ++i) At(i % 2 ? green.get() : red.get(), static_cast<float>(i * 4), 300, 0xFFFFFFFF);
    // Turned a little, still apart from everything before it.
    Matrix turn;
    const Vec2 centre{500, 310};
    MatrixAffineTransformation2D(&turn, 1, &centre, 0.3f, nullptr);
    m_batch->SetTransform(turn);
    At(red.get(), 498, 308, 0xFFFFFFFF);
    Matrix identity;
    m_batch->SetTransform(*MatrixIdentity(&identity));
    At(green.get(), 600, 300, 0xFFFFFFFF);
    At(red.get(), 601, 301, 0xFFFFFFFF);      // over the last green
    At(green.get(), 700, 300, 0xFFFFFFFF);    // apart from that red: joins the greens
    At(green.get(), 603, 303, 0xFFFFFFFF);    // over that red: a run after it
    FlushAndRead();
    EXPECT_EQ(m_device->DrawCallCount(), 4u);
    for (int i : {0, 1, 20, 39}) EXPECT_TRUE(Near(Pixel(i * 4 + 1, 301), i % 2 ? 0xFF00FF00 : 0xFFFF0000)) << i;
    struct Seen { int x, y; uint32_t colour; };
    for (const Seen& e : {Seen{500, 310, 0xFFFF0000}, Seen{600, 300, 0xFF00FF00}, Seen{602, 302, 0xFFFF0000},
                          Seen{700, 300, 0xFF00FF00}, Seen{604, 304, 0xFF00FF00}})
        EXPECT_TRUE(Near(Pixel(e.x, e.y), e.colour)) << e.x << ", " << e.y;
}

// Opaque quads flushed later cover rectangles of the frame; what they cover is left out of
// what was flushed before them, and the picture is the reference's (shortcuts off) everywhere:
// upright quads under linear filtering, off whole pixels, scaled, under a world transform, and
// quads turned a little are cut; quads turned far or mirrored are drawn whole.
TEST_F(SpriteBatchGl, OpaqueQuadsAboveLeaveOutOnlyWhatTheyCover) {
    auto speckled = SpeckledTexture(160, 120);
    m_device->SetSamplerState(0, SS::MinFilter, FILTER_LINEAR);
    m_device->SetSamplerState(0, SS::MagFilter, FILTER_LINEAR);
    // Two abutting rectangles, one overlapping them and one apart.
    const std::vector<RectI> covers = {{150, 150, 230, 210}, {230, 150, 310, 190}, {190, 200, 250, 270}, {100, 300, 130, 420}};
    std::vector<std::unique_ptr<Texture>> coverTextures;
    for (const RectI& r : covers)
        coverTextures.push_back(gfxtest::SolidTexture(uint32_t(r.right - r.left), uint32_t(r.bottom - r.top), 0xFF20A040));
    // What is left out of the quad: something, or nothing.
    struct Case { const char* name; float scale, turn, x, y, worldScale, worldX, worldY; bool cut; };
    const Case cases[] = {
        {"one to one on whole pixels", 1, 0, 140, 145, 1, 0, 0, true},
        {"magnified off whole pixels", 2.5f, 0, 50.3f, 80.6f, 1, 0, 0, true},
        {"under a zooming world transform", 1.5f, 0, 60, 70, 1.3f, 0.5f, 0.25f, true},
        {"shrunk", 0.8f, 0, 170.2f, 160.1f, 1, 0, 0, true},
        {"turned a little, off whole pixels", 2.5f, 0.05f, 60.3f, 75.6f, 1, 0, 0, true},
        {"turned back a little, zoomed", 2, -0.12f, 70, 140, 1.3f, 0.5f, 0.25f, true},
        {"turned far", 2, 0.9f, 300, 40, 1, 0, 0, false},
        {"mirrored", -2, 0, 500, 80, 1, 0, 0, false},
    };
    const uint32_t ground = 0xFF102030;
    Matrix identity;
    MatrixIdentity(&identity);
    for (const Case& c : cases) {
        const auto draw = [&](bool shortcuts) {
            m_device->SetShortcuts(shortcuts);
            m_device->Clear(ground, 1.0f);
            m_device->ResetCounters();
            Matrix world, scale, move;
            MatrixScaling(&scale, c.worldScale, c.worldScale, 1);
            MatrixTranslation(&move, c.worldX, c.worldY, 0);
            MatrixMultiply(&world, &scale, &move);
            m_device->SetTransform(TransformType::World, world);
            Matrix sprite;
            const Vec2 at{c.x, c.y};
            MatrixAffineTransformation2D(&sprite, c.scale, nullptr, c.turn, &at);
            m_batch->SetTransform(sprite);
            const RectI part{3, 2, 157, 118};
            EXPECT_EQ(m_batch->Draw(speckled.get(), &part, nullptr, nullptr, 0xFFFFFFFF), S_OK);
            EXPECT_EQ(m_batch->Flush(), S_OK);
            m_batch->SetTransform(identity);
            m_device->SetTransform(TransformType::World, identity);
            for (size_t i = 0; i < covers.size(); ++i)
                At(coverTextures[i].get(), float(covers[i].left), float(covers[i].top), 0xFFFFFFFF);
            FlushAndRead();
            std::vector<uint32_t> frame;
            m_device->ReadFramePixels(frame);
            return std::make_pair(frame, m_device->PrimitiveCount() / 2 - covers.size());
        };
        draw(true);   // the covers' opacity is known once they have gone up
        const auto [reference, one] = draw(false);
        const auto [quick, pieces] = draw(true);
        EXPECT_EQ(one, 1u) << c.name;
        EXPECT_EQ(pieces != 1, c.cut) << c.name << ": " << pieces << " quads";
        EXPECT_TRUE(gfxtest::FramesAlike(quick, reference)) << c.name;
    }
    m_device->SetShortcuts(true);
}

// What lies above leaves nothing out unless it is certainly opaque where it lands: a colour or
// texels short of opaque, a hole in an opaque picture, blending that adds, a depth test all
// leave the quad under them whole; a device draw between flushes keeps its place. The picture
// is the reference's every time.
TEST_F(SpriteBatchGl, WhatIsNotCertainlyOpaqueAboveHidesNothing) {
    auto speckled = SpeckledTexture(128, 128);
    auto opaque = gfxtest::SolidTexture(128, 128, 0xFFC04020);
    auto nearlyOpaque = gfxtest::SolidTexture(128, 128, 0xFEC04020);
    auto ring = gfxtest::SolidTexture(128, 128, 0xFFC04020);
    for (int y = 32; y < 96; ++y)
        for (int x = 32; x < 96; ++x) ring->Pixels()[y * 128 + x] = 0x00000000;
    ring->MarkDirty();
    enum Above { kColour, kTexels, kHole, kAdditive, kDepthTested, kDeviceDraw, kOpaque };
    struct Case { const char* name; Above above; Texture* texture; uint32_t colour; bool hides; };
    const Case cases[] = {
        {"a colour short of opaque", kColour, opaque.get(), 0xFEFFFFFF, false},
        {"texels short of opaque", kTexels, nearlyOpaque.get(), 0xFFFFFFFF, false},
        {"a hole in an opaque picture", kHole, ring.get(), 0xFFFFFFFF, false},
        {"additive blending", kAdditive, opaque.get(), 0xFFFFFFFF, false},
        {"a depth test", kDepthTested, opaque.get(), 0xFFFFFFFF, false},
        // The controls: opaque above hides, and a device draw between keeps its place.
        {"opaque, a device draw between", kDeviceDraw, opaque.get(), 0xFFFFFFFF, true},
        {"opaque", kOpaque, opaque.get(), 0xFFFFFFFF, true},
    };
    for (const Case& c : cases) {
        const auto draw = [&](bool shortcuts) {
            m_device->SetShortcuts(shortcuts);
            m_device->Clear(0xFF102030, 1.0f);
            m_device->ResetCounters();
            At(speckled.get(), 300, 300, 0xFFFFFFFF);
            EXPECT_EQ(m_batch->Flush(), S_OK);
            if (c.above == kAdditive) m_device->SetRenderState(RS::DestBlend, BLEND_ONE);
            if (c.above == kDepthTested) m_device->SetRenderState(RS::ZEnable, 1);
            if (c.above == kDeviceDraw) ScreenQuad(280, 280, 480, 480, 0x80FFFFFF);
            At(c.texture, 300, 300, c.colour);
            FlushAndRead();
            m_device->SetRenderState(RS::DestBlend, BLEND_INVSRCALPHA);
            m_device->SetRenderState(RS::ZEnable, 0);
            std::vector<uint32_t> frame;
            m_device->ReadFramePixels(frame);
            return std::make_pair(frame, m_device->PrimitiveCount());
        };
        draw(true);   // every texture's opacity known
        const auto [reference, all] = draw(false);
        const auto [quick, drawn] = draw(true);
        EXPECT_TRUE(gfxtest::FramesAlike(quick, reference)) << c.name;
        if (c.hides) {
            EXPECT_LT(drawn, all) << c.name;
        } else {
            EXPECT_EQ(drawn, all) << c.name;
        }
    }
    m_device->SetShortcuts(true);
}

// An opaque quad above leaves out of what is under it exactly the parts it covers: nothing
// queued wholly inside it, the part outside of one over its edge, two pieces round its corner,
// four round the largest covered rectangle inside a quad turned a little; a small quad only
// where it is covered whole.
TEST_F(SpriteBatchGl, WhatAnOpaqueQuadCoversIsCutIntoPiecesOnlyWhereItCovers) {
    auto under = gfxtest::SolidTexture(128, 128, 0xFF3060A0);
    auto small = gfxtest::SolidTexture(16, 16, 0xFF3060A0);
    auto cover = gfxtest::SolidTexture(200, 200, 0xFFA06030);
    const auto pieces = [&](float x, float y, float turn, float scale, Texture* t) {
        Matrix sprite;
        const Vec2 at{x, y};
        MatrixAffineTransformation2D(&sprite, scale, nullptr, turn, &at);
        m_batch->SetTransform(sprite);
        m_device->ResetCounters();
        At(t, 0, 0, 0xFFFFFFFF);
        EXPECT_EQ(m_batch->Flush(), S_OK);
        Matrix identity;
        m_batch->SetTransform(*MatrixIdentity(&identity));
        At(cover.get(), 200, 200, 0xFFFFFFFF);
        FlushAndRead();
        return m_device->PrimitiveCount() / 2 - 1;
    };
    pieces(0, 0, 0, 1, under.get());   // the cover's opacity known
    struct Case { const char* name; float x, y, turn, scale; Texture* t; uint64_t quads; };
    const Case cases[] = {
        {"inside", 240, 240, 0, 1, under.get(), 0},
        {"beside", 500, 240, 0, 1, under.get(), 1},
        {"touching its left edge", 72, 240, 0, 1, under.get(), 1},
        {"over its left edge", 150, 240, 0, 1, under.get(), 1},
        {"over its corner", 150, 150, 0, 1, under.get(), 2},
        {"turned a little, all of it covered", 250, 250, 0.1f, 1, under.get(), 0},
        {"turned a little over the corner", 150, 150, 0.1f, 1, under.get(), 4},
        {"turned a little, only a sliver covered", 375, 375, 0.1f, 1, under.get(), 1},
        {"small, inside", 300, 300, 0, 1, small.get(), 0},
        {"small, over its edge", 190, 300, 0, 1, small.get(), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(pieces(c.x, c.y, c.turn, c.scale, c.t), c.quads) << c.name;
}

// At the rasteriser's early start, what lies where the rest of the last frame covered the
// most is kept back and drawn after what is drawn then, so the rest of this frame may still
// leave it out. The picture is the reference's whatever this frame does after the start: the
// same cover again (the kept part is left out), no cover (it is drawn), something half
// transparent over it (drawn under that), a turned quad reaching into it before the start or a
// device draw before the start (less or nothing kept back).
TEST_F(SpriteBatchGl, AnEarlyStartKeepsBackWhereTheLastFrameWasCoveredLater) {
    auto speckled = SpeckledTexture(256, 256);
    auto cover = gfxtest::SolidTexture(200, 200, 0xFFA06030);
    auto glass = gfxtest::SolidTexture(200, 200, 0x80FFFFFF);
    auto small = gfxtest::SolidTexture(64, 64, 0xFF3060A0);
    m_device->SetSamplerState(0, SS::MinFilter, FILTER_LINEAR);
    m_device->SetSamplerState(0, SS::MagFilter, FILTER_LINEAR);
    struct Case { const char* name; bool cover, glass, turned, deviceDraw; uint64_t quads; };
    // Quads drawn in the second frame: the backdrop whole or in its pieces round the kept part,
    // what comes after, and the kept part where it still shows.
    const Case cases[] = {
        {"covered again", true, false, false, false, 4},
        {"not covered this time", false, false, false, false, 4 + 1},
        {"half transparent over it", false, true, false, false, 4 + 1 + 1},
        {"a turned quad before the start reaching in", true, false, true, false, 0},
        {"a device draw before the start", true, false, false, true, 1},
    };
    Matrix identity;
    MatrixIdentity(&identity);
    const auto frame = [&](bool shortcuts, bool coverNow, const Case& c) {
        m_device->SetShortcuts(shortcuts);
        EXPECT_EQ(m_batch->End(), S_OK);
        EXPECT_EQ(m_batch->Begin(SPRITE_ALPHABLEND | SPRITE_OBJECTSPACE), S_OK);
        m_device->Clear(0xFF102030, 1.0f);
        m_device->ResetCounters();
        Matrix twice;
        MatrixScaling(&twice, 2, 2, 1);
        m_batch->SetTransform(twice);
        At(speckled.get(), 0, 0, 0xFFFFFFFF);
        m_batch->SetTransform(identity);
        if (c.turned) {
            Matrix turn;
            const Vec2 at{470, 180};
            MatrixAffineTransformation2D(&turn, 1, nullptr, 0.3f, &at);
            m_batch->SetTransform(turn);
            At(small.get(), 0, 0, 0xFFFFFFFF);
            m_batch->SetTransform(identity);
        }
        EXPECT_EQ(m_batch->Flush(), S_OK);
        if (c.deviceDraw) ScreenQuad(20, 20, 60, 60, 0x80FFFFFF);
        m_device->SubmitQueued();
        if (coverNow) At(cover.get(), 300, 100, 0xFFFFFFFF);
        if (c.glass) At(glass.get(), 300, 100, 0xFFFFFFFF);
        EXPECT_EQ(m_batch->Flush(), S_OK);
        EXPECT_EQ(m_batch->End(), S_OK);
        const uint64_t quads = m_device->PrimitiveCount() / 2;
        EXPECT_EQ(m_batch->Begin(SPRITE_ALPHABLEND | SPRITE_OBJECTSPACE), S_OK);
        m_device->SetSamplerState(0, SS::MinFilter, FILTER_LINEAR);
        m_device->SetSamplerState(0, SS::MagFilter, FILTER_LINEAR);
        std::vector<uint32_t> pixels;
        m_device->ReadFramePixels(pixels);
        return std::make_pair(pixels, quads);
    };
    for (const Case& c : cases) {
        frame(true, true, c);   // the cover's opacity known
        frame(true, true, c);   // and where it covered
        const auto [quick, quads] = frame(true, c.cover, c);
        const auto [reference, all] = frame(false, c.cover, c);
        EXPECT_TRUE(gfxtest::FramesAlike(quick, reference)) << c.name;
        if (c.quads > 0) {
            EXPECT_EQ(quads - (c.deviceDraw ? 1 : 0) - (c.cover ? 1 : 0), c.quads) << c.name;
        } else {
            EXPECT_GT(quads, all) << c.name << ": something was still kept back";
        }
    }
    m_device->SetShortcuts(true);
}
