// Ribbon trails: taking a slot, feeding and fading the history, the triangle list of one trail
// and the draw, including a particle collection without an image.
#include <gtest/gtest.h>
#include "media/ParticleManager.h"
#include "base/AdditiveBlend.h"

namespace {

TEST(ParticleTrail, ThirtyTrailsThenNoneAndBadSlotsAreIgnored) {
    CParticleManager pool;
    for (int i = 0; i < TRAIL_COUNT; ++i) EXPECT_EQ(pool.StartTrail(i % 16, 10, 1), i);
    EXPECT_EQ(pool.StartTrail(0, 10, 1), -1);
    const ParticleTrail before = pool.m_trails[0];
    pool.UpdateTrail(-1, 5, 5, 3);
    pool.UpdateTrail(TRAIL_COUNT, 5, 5, 3);
    EXPECT_EQ(pool.m_trails[0].width, before.width);
    // A trail that faded out frees its slot, the lowest free one being taken first.
    pool.m_trails[7].active = 0;
    pool.m_trails[3].active = 0;
    EXPECT_EQ(pool.StartTrail(2, 10, 1), 3);
}

TEST(ParticleTrail, TheFirstUpdateFillsPointOneAndShifts) {
    CParticleManager pool;
    const int slot = pool.StartTrail(5, 20, 2);
    const ParticleTrail& t = pool.m_trails[slot];
    EXPECT_EQ(t.alphas[0], TRAIL_UNSHOWN_ALPHA);
    pool.UpdateTrail(slot, 40, 50, 6);
    EXPECT_FLOAT_EQ(t.points[0].x, 40.0f);
    EXPECT_FLOAT_EQ(t.points[1].x, 40.0f) << "head and next point coincide at first";
    EXPECT_FLOAT_EQ(t.points[2].y, 50.0f);
    EXPECT_EQ(t.alphas[0], 1.0f);
    EXPECT_EQ(t.alphas[1], 1.0f);
    EXPECT_EQ(t.alphas[2], 0.0f);
    EXPECT_EQ(t.alphas[3], TRAIL_UNSHOWN_ALPHA);
    EXPECT_EQ(t.segmentTimer, 1.0f);
    EXPECT_EQ(t.width, 6.0f);

    // Within a segment only the head moves; once the timer runs out the history shifts.
    pool.UpdateTrails(0.02f);
    pool.UpdateTrail(slot, 44, 50, 6);
    EXPECT_FLOAT_EQ(t.points[0].x, 44.0f);
    EXPECT_FLOAT_EQ(t.points[1].x, 40.0f);
    EXPECT_FLOAT_EQ(t.alphas[1], 0.96f);
    pool.UpdateTrails(0.05f);
    pool.UpdateTrail(slot, 48, 50, 6);
    // The head is moved before the shift, so the history keeps where the head was at each
    // segment start (40, then 48), not the positions in between.
    EXPECT_FLOAT_EQ(t.points[1].x, 48.0f);
    EXPECT_FLOAT_EQ(t.points[2].x, 40.0f);
}

TEST(ParticleTrail, PointsFadeToZeroAndTheTrailEndsAFrameLater) {
    CParticleManager pool;
    const int slot = pool.StartTrail(0, 1, 4);
    pool.UpdateTrail(slot, 0, 0, 2);
    const ParticleTrail& t = pool.m_trails[slot];
    pool.UpdateTrails(0.125f);
    EXPECT_FLOAT_EQ(t.alphas[0], 0.5f);
    EXPECT_FLOAT_EQ(t.segmentTimer, 0.875f);
    pool.UpdateTrails(0.5f);
    EXPECT_EQ(t.alphas[0], 0.0f) << "clamped at 0";
    EXPECT_EQ(t.active, 1) << "a point was still shown before this step";
    pool.UpdateTrails(0.01f);
    EXPECT_EQ(t.active, 0);

    // A trail started but never fed ends at its first update.
    const int fresh = pool.StartTrail(0, 1, 4);
    pool.UpdateTrails(0.01f);
    EXPECT_EQ(pool.m_trails[fresh].active, 0);
}

ParticleTrail StraightTrail(int shown, float column, float width) {
    ParticleTrail t;
    t.active = 1;
    t.column = column;
    t.width = width;
    for (int i = 0; i < TRAIL_POINTS; ++i) {
        t.points[i] = plat::Vec2{100.0f - 10.0f * i, 50.0f};
        t.alphas[i] = i < shown ? 1.0f - 0.05f * i : (i == shown ? 0.0f : TRAIL_UNSHOWN_ALPHA);
    }
    return t;
}

TEST(ParticleTrail, BuilderMakesTwoTrianglesPerShownSegment) {
    struct Case { int shown; int triangles; };
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{4, 8}, Case{13, 26}, Case{15, 26}}) {
        SCOPED_TRACE(c.shown);
        TrailVertices v;
        EXPECT_EQ(BuildTrailTriangles(StraightTrail(c.shown, 0, 4), v), c.triangles);
    }
}

TEST(ParticleTrail, BuilderCornersTextureAndAlphas) {
    TrailVertices v;
    const ParticleTrail t = StraightTrail(2, 3, 4);
    ASSERT_EQ(BuildTrailTriangles(t, v), 4);
    // Heading left (d = (-1, 0)): the minus side lies above, the plus side below.
    const plat::ScreenVertex& pMinus = v[0];
    const plat::ScreenVertex& pPlus = v[1];
    const plat::ScreenVertex& qMinus = v[2];
    const plat::ScreenVertex& qPlus = v[5];
    EXPECT_FLOAT_EQ(pMinus.x, 100.0f);
    EXPECT_FLOAT_EQ(pMinus.y, 46.0f);
    EXPECT_FLOAT_EQ(pPlus.y, 54.0f);
    EXPECT_FLOAT_EQ(qMinus.x, 90.0f);
    EXPECT_FLOAT_EQ(qPlus.y, 54.0f);
    EXPECT_FLOAT_EQ(pMinus.u, 3.0f / 16.0f);
    EXPECT_FLOAT_EQ(pPlus.u, 4.0f / 16.0f);
    EXPECT_FLOAT_EQ(pMinus.v, 0.001f);
    EXPECT_FLOAT_EQ(qPlus.v, 0.249f);
    EXPECT_EQ(pMinus.z, 0.0f);
    EXPECT_EQ(pMinus.rhw, 1.0f);
    EXPECT_EQ(pMinus.color, 0xFFFFFFFFu);
    EXPECT_EQ(qMinus.color, 0xF2FFFFFFu);                 // trunc(0.95 x 255) = 242
    EXPECT_EQ(v[3].color, pPlus.color);                   // second triangle: P+, Q-, Q+
    EXPECT_EQ(v[11].color, 0x00FFFFFFu) << "the tail end of the last segment is clear";

    // A point not yet shown (alpha -0.01) must not come out as the byte 0xFE.
    ParticleTrail fresh = StraightTrail(1, 0, 4);
    fresh.alphas[1] = TRAIL_UNSHOWN_ALPHA;
    ASSERT_EQ(BuildTrailTriangles(fresh, v), 2);
    EXPECT_EQ(v[2].color >> 24, 0u);
}

// A trail that turns at every point: (0,0) (10,0) (10,10) (20,10) (20,20), four segments shown,
// half width 2. Each segment's far end is turned towards the segment after it, so neighbours
// share their edge, except the last two, whose far ends keep their own direction.
TEST(ParticleTrail, BuilderJoinsSegmentsAtTheirCorners) {
    ParticleTrail t;
    t.active = 1;
    t.width = 2;
    const plat::Vec2 path[] = {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}};
    for (int i = 0; i < 5; ++i) t.points[i] = path[i];
    for (int i = 0; i < TRAIL_POINTS; ++i) t.alphas[i] = i < 4 ? 1.0f : 0.0f;

    struct Corners { plat::Vec2 pMinus, pPlus, qMinus, qPlus; };
    const Corners want[] = {
        {{0, 2}, {0, -2}, {8, 0}, {12, 0}},          // far end turned down the next segment
        {{8, 0}, {12, 0}, {10, 12}, {10, 8}},        // starts on the edge the first one ended with
        {{10, 12}, {10, 8}, {20, 12}, {20, 8}},      // second to last: its own direction at both ends
        {{18, 10}, {22, 10}, {18, 20}, {22, 20}},    // last: square at both ends
    };
    TrailVertices v;
    ASSERT_EQ(BuildTrailTriangles(t, v), 8);
    auto expectAt = [](const plat::ScreenVertex& got, plat::Vec2 at, const char* corner, int segment) {
        EXPECT_NEAR(got.x, at.x, 1e-4f) << corner << " of segment " << segment;
        EXPECT_NEAR(got.y, at.y, 1e-4f) << corner << " of segment " << segment;
    };
    for (int i = 0; i < 4; ++i) {
        const plat::ScreenVertex* s = &v[static_cast<size_t>(6 * i)];   // P-, P+, Q-, P+, Q-, Q+
        expectAt(s[0], want[i].pMinus, "P-", i);
        expectAt(s[1], want[i].pPlus, "P+", i);
        expectAt(s[2], want[i].qMinus, "Q-", i);
        expectAt(s[3], want[i].pPlus, "P+ of the second triangle", i);
        expectAt(s[4], want[i].qMinus, "Q- of the second triangle", i);
        expectAt(s[5], want[i].qPlus, "Q+", i);
    }
}

class ParticleTrailRender : public ::testing::Test {
protected:
    void SetUp() override {
        pool.OnCreateDevice(&device);
        g_additiveBlend = 0;
        device.SetRenderState(plat::RS::CullMode, plat::CULL_CCW);
        for (int i = 0; i < 2; ++i) {
            const int slot = pool.StartTrail(i, 10, 1);
            pool.UpdateTrail(slot, 10, 10, 4);
            pool.UpdateTrails(0.2f);
            pool.UpdateTrail(slot, 40, 10 + 20.0f * i, 4);
        }
    }
    void GiveImage() {
        auto image = std::make_unique<SpriteImage>();
        ASSERT_EQ(plat::CreateTexture(&device, 64, 64, image->texture), S_OK);
        pool.m_sprites.m_images.push_back(std::move(image));
    }
    plat::Device device;
    CParticleManager pool;
};

TEST_F(ParticleTrailRender, EachActiveTrailIsOneTriangleListDraw) {
    GiveImage();
    pool.RenderTrails();
    EXPECT_EQ(device.DrawCallCount(), 2u);
    EXPECT_EQ(device.PrimitiveCount(), 12u);   // three shown segments each
    EXPECT_EQ(device.GetRenderState(plat::RS::CullMode), plat::CULL_CCW) << "the caller's culling comes back";
    EXPECT_EQ(device.GetRenderState(plat::RS::DestBlend), plat::BLEND_INVSRCALPHA);
    EXPECT_EQ(g_additiveBlend, 0);
}

TEST_F(ParticleTrailRender, ACollectionWithoutAnImageDrawsNoTrail) {
    pool.RenderTrails();
    EXPECT_EQ(device.DrawCallCount(), 0u);
    // An image whose texture could not be made counts as none.
    pool.m_sprites.m_images.push_back(std::make_unique<SpriteImage>());
    pool.RenderTrails();
    EXPECT_EQ(device.DrawCallCount(), 0u);
    EXPECT_EQ(g_additiveBlend, 0);
}

} // namespace
