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
    void FlushAndRead() {
        ASSERT_EQ(m_batch->Flush(), S_OK);
        Reread();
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

bool InsideAny(const std::vector<RectI>& rects, int x, int y) {
    for (const RectI& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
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

// A hidden region leaves out of upright quads exactly its own pixels: every other pixel is as
// the whole quad draws it (linear filtering, off whole pixels, scaled, under a world transform).
// Of a quad turned a little it leaves out a hidden rectangle inside it, and nothing else; a quad
// turned far or mirrored is drawn whole.
TEST_F(SpriteBatchGl, HiddenRegionLeavesOutOnlyItsPixels) {
    auto speckled = SpeckledTexture(40, 30);
    m_device->SetSamplerState(0, SS::MinFilter, FILTER_LINEAR);
    m_device->SetSamplerState(0, SS::MagFilter, FILTER_LINEAR);
    // Two abutting rectangles, one overlapping them and one apart.
    const std::vector<RectI> hidden = {{100, 100, 140, 130}, {140, 100, 180, 120}, {120, 125, 150, 160}, {60, 170, 64, 240}};
    // What the quad leaves out: all of the region it covers, part of it, or nothing.
    enum Cut { kWhole, kAll, kPart };
    struct Case { const char* name; float scale, turn, x, y, worldScale, worldX, worldY; Cut cut; };
    const Case cases[] = {
        {"one to one on whole pixels", 1, 0, 90, 95, 1, 0, 0, kAll},
        {"magnified off whole pixels", 3.5f, 0, 50.3f, 80.6f, 1, 0, 0, kAll},
        {"under a zooming world transform", 2, 0, 60, 70, 1.3f, 0.5f, 0.25f, kAll},
        {"shrunk", 0.6f, 0, 130.2f, 110.1f, 1, 0, 0, kAll},
        {"turned a little, off whole pixels", 4, 0.05f, 60.3f, 75.6f, 1, 0, 0, kPart},
        {"turned back a little, zoomed", 3, -0.12f, 70, 90, 1.3f, 0.5f, 0.25f, kPart},
        {"turned far", 3, 0.9f, 140, 40, 1, 0, 0, kWhole},
        {"mirrored", -3, 0, 200, 80, 1, 0, 0, kWhole},
    };
    const uint32_t ground = 0xFF102030;
    for (const Case& c : cases) {
        const auto draw = [&](bool hide) {
            m_device->Clear(ground, 1.0f);
            Matrix world, scale, move;
            MatrixScaling(&scale, c.worldScale, c.worldScale, 1);
            MatrixTranslation(&move, c.worldX, c.worldY, 0);
            MatrixMultiply(&world, &scale, &move);
            m_device->SetTransform(TransformType::World, world);
            if (hide) m_batch->SetHiddenRegion(hidden.data(), hidden.size());
            Matrix sprite;
            const Vec2 at{c.x, c.y};
            MatrixAffineTransformation2D(&sprite, c.scale, nullptr, c.turn, &at);
            m_batch->SetTransform(sprite);
            const RectI part{3, 2, 37, 29};
            EXPECT_EQ(m_batch->Draw(speckled.get(), &part, nullptr, nullptr, 0xFFFFFFFF), S_OK);
            const size_t queued = m_batch->QueuedCount();
            FlushAndRead();
            m_batch->ClearHiddenRegion();
            Matrix identity;
            m_batch->SetTransform(*MatrixIdentity(&identity));
            m_device->SetTransform(TransformType::World, identity);
            std::vector<uint32_t> frame;
            m_device->ReadFramePixels(frame);
            return std::make_pair(frame, queued);
        };
        const auto [whole, one] = draw(false);
        const auto [cut, pieces] = draw(true);
        EXPECT_EQ(one, 1u) << c.name;
        EXPECT_EQ(pieces > 1, c.cut != kWhole) << c.name;
        size_t differing = 0, leftOut = 0, drawnInside = 0;
        for (int y = 0; y < static_cast<int>(kFrameHeight); ++y)
            for (int x = 0; x < static_cast<int>(kFrameWidth); ++x) {
                const size_t i = size_t(y) * kFrameWidth + x;
                const bool inside = InsideAny(hidden, x, y);
                if (inside && c.cut != kWhole && cut[i] == ground && whole[i] != ground) {
                    ++leftOut;
                } else if (!Near(cut[i], whole[i], 1)) {
                    ++differing;
                }
                if (inside && c.cut == kAll && cut[i] != ground) ++drawnInside;
            }
        EXPECT_EQ(differing, 0u) << c.name;
        EXPECT_EQ(drawnInside, 0u) << c.name;
        if (c.cut != kWhole) {
            EXPECT_GT(leftOut, 100u) << c.name;
        }
    }
}

// A quad wholly inside the region queues nothing; one outside it, or queued once the region is
// cleared, is queued whole.
TEST(SpriteBatchHeadless, HiddenRegionQueuesPiecesOnlyWhereItCuts) {
    Device d;
    gfxtest::Set2DStates(d);
    Texture t(16, 16);
    SpriteBatch batch(&d);
    batch.Begin(SPRITE_ALPHABLEND | SPRITE_OBJECTSPACE);
    const RectI hidden[] = {{100, 100, 200, 200}};
    batch.SetHiddenRegion(hidden, 1);
    const auto queue = [&](float x, float y) {
        const size_t before = batch.QueuedCount();
        const Vec3 p{x, y, 0};
        batch.Draw(&t, nullptr, nullptr, &p, 0xFFFFFFFF);
        return batch.QueuedCount() - before;
    };
    EXPECT_EQ(queue(120, 120), 0u);     // inside
    EXPECT_EQ(queue(300, 120), 1u);     // beside it
    EXPECT_EQ(queue(84, 120), 1u);      // touching its left edge
    EXPECT_EQ(queue(95, 120), 1u);      // over its left edge: the part outside
    EXPECT_EQ(queue(95, 95), 2u);       // over its corner: above, and left of it below
    ASSERT_EQ(batch.Queued().size(), 5u);
    const SpriteBatch::QueuedSprite s = batch.Queued()[2];
    EXPECT_FLOAT_EQ(s.x[0], 95);
    EXPECT_FLOAT_EQ(s.x[3], 100);
    EXPECT_FLOAT_EQ(s.u1, 5.0f / 16);   // the texture cut where the quad is
    // Turned a little: nothing inside the region, four pieces round the largest hidden
    // rectangle inside it, whole where that is small.
    const auto turned = [&](float x, float y) {
        Matrix turn;
        const Vec2 at{x, y};
        MatrixAffineTransformation2D(&turn, 4, nullptr, 0.1f, &at);
        batch.SetTransform(turn);
        const size_t n = queue(0, 0);
        Matrix identity;
        batch.SetTransform(*MatrixIdentity(&identity));
        return n;
    };
    EXPECT_EQ(turned(120, 120), 0u);    // 64 x 64, all of it hidden
    EXPECT_EQ(turned(80, 80), 4u);      // over the region's corner, a good part of it hidden
    EXPECT_EQ(turned(170, 170), 1u);    // over its other corner, only a sliver hidden
    batch.ClearHiddenRegion();
    EXPECT_EQ(queue(120, 120), 1u);
    batch.End();
}
