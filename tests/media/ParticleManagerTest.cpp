// The particle pool: motion and fades of one update, removal while walking the list, what a
// drawing call queues on the shared batch, the blend switches and text particles.
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include "SpriteTestSupport.h"
#include "media/ParticleManager.h"
#include "base/AdditiveBlend.h"

using spritetest::HeadlessBatch;
using spritetest::TempFolder;

namespace {

// Animations: 0 one step; 1 three steps of a tenth of a second, not looping; 2 two looping
// steps. Every frame is the 16 x 16 image centred on its anchor.
const char* const kParticleSprites = R"(<SpriteCollection Version="2">
  <Modules><M X="0" Y="0" W="16" H="16"/></Modules>
  <FrameModules><F ModuleIdx="0" OX="-8" OY="-8"/></FrameModules>
  <Frames><Frame><FModules><I Idx="0"/></FModules></Frame></Frames>
  <AnimationFrames><A FrameIdx="0" Duration="10"/></AnimationFrames>
  <Animations>
    <A ID="STILL"><S Idx="0"/></A>
    <A ID="THREE"><S Idx="0"/><S Idx="0"/><S Idx="0"/></A>
    <A ID="LOOP" Flags="1"><S Idx="0"/><S Idx="0"/></A>
  </Animations>
  <Image>dot.png</Image>
</SpriteCollection>)";

// The additive switch ends by setting BLEND_INVSRCALPHA. Starting from a different value shows
// whether the switch ran at all, since an untouched state still reads as this one.
constexpr uint32_t kSentinelBlend = plat::BLEND_DESTCOLOR;

class ParticleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name must match the Image element of the sprite file, and both files must exist
        // before LoadXML reads them.
        tmp.WritePng("dot.png", 16, 16, 0xFFFFFFFFu);
        tmp.WriteText("particles.bsx", kParticleSprites);
        ASSERT_EQ(pool.OnCreateDevice(batch.Device()), S_OK);
        ASSERT_EQ(pool.LoadXML(tmp.Game("particles.bsx").c_str()), S_OK);
        // The blend flag is a global that outlives the fixture, so it is cleared before and after
        // each test.
        g_additiveBlend = 0;
        batch.Device()->SetRenderState(plat::RS::DestBlend, kSentinelBlend);
    }
    void TearDown() override { g_additiveBlend = 0; }

    // A particle with everything but the given values at rest.
    void Add(int anim, bool animated, float x, float lifetime, uint32_t colour = 0xFFFFFFFFu, uint8_t mask = 1,
             float fadeOut = 0.0f, float fadeIn = 0.0f) {
        // Without velocity or acceleration the particle stays at x, so tests use x as a label to
        // tell which particles survived an update.
        const plat::Vec2 at{x, 0.0f};
        // A failed ASSERT in a helper leaves only the helper, so the calling test would go on with
        // one particle fewer.
        ASSERT_EQ(pool.AddParticle(anim, animated, 0, &at, nullptr, nullptr, lifetime, 1.0f, 0.0f, 0.0f, 0.0f,
                                   fadeOut, fadeIn, colour, mask), S_OK);
    }
    uint32_t DestBlend() { return batch.Device()->GetRenderState(plat::RS::DestBlend); }

    // Members are destroyed in reverse order, so the pool goes while the batch and its device
    // still exist, and the folder is removed last.
    TempFolder tmp;
    HeadlessBatch batch;
    CParticleManager pool;
};

// With a step of 0.5 the velocity becomes 100 * 0.5 = 50 first, and y then moves by 50 * 0.5 to
// 45. Using the old velocity would leave y at 20. Scale and rotation both end at 1.25 by different
// sums: 1 + 0.5 * 0.5 and 0.25 + 2 * 0.5.
TEST_F(ParticleManagerTest, UpdateMovesWithTheNewVelocityAndNullAccelerationIsNone) {
    const plat::Vec2 at{10, 20}, accel{0, 100}, vel{4, 0};
    pool.AddParticle(0, false, 0, &at, &accel, &vel, 5, 1.0f, 0.5f, 0.25f, 2.0f, 0, 0, 0xFFFFFFFFu, 1);
    pool.AddParticle(0, false, 0, &at, nullptr, &vel, 5, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0xFFFFFFFFu, 1);
    pool.Update(0.5f);
    const SpriteParticle& a = *pool.m_spriteParticles[0];
    EXPECT_FLOAT_EQ(a.velocity.y, 50.0f);
    EXPECT_FLOAT_EQ(a.position.x, 12.0f);
    EXPECT_FLOAT_EQ(a.position.y, 45.0f) << "position must use the velocity after this frame's acceleration";
    EXPECT_FLOAT_EQ(a.rotation, 1.25f);
    EXPECT_FLOAT_EQ(a.scale, 1.25f);
    EXPECT_FLOAT_EQ(a.age, 0.5f);
    const SpriteParticle& b = *pool.m_spriteParticles[1];
    EXPECT_FLOAT_EQ(b.position.y, 20.0f) << "a null acceleration is no acceleration, not gravity";
}

struct FadeCase {
    const char* name;
    uint32_t colour;
    float lifetime, fadeIn, fadeOut, dt;
    int updates;
    uint32_t expected;   // the sprite's drawing colour after the updates
};

// After n updates the colour belongs to age (n - 1) * dt. Six steps of 0.5 give age 2.5, so a
// fade-out over the last 2 of 4 seconds has 1.5 / 2 = 0.75 left, and 0.75 * 255 = 191.25 becomes
// 0xBF. In the overlapping row, age 0.5 of 1.2 gives 0.5 * 0.7 = 0.35, which becomes 89 or 0x59.
TEST_F(ParticleManagerTest, FadesGiveTheAlphaByteOfTheAgeBeforeTheStep) {
    const FadeCase cases[] = {
        {"no fade keeps the colour", 0xFF123456u, 2, 0, 0, 0.1f, 3, 0xFF123456u},
        {"fade-in starts clear", 0xFFFFFFFFu, 2, 1, 0, 0.5f, 1, 0x00FFFFFFu},
        {"half faded in truncates 127.5", 0xFFFFFFFFu, 2, 1, 0, 0.5f, 2, 0x7FFFFFFFu},
        {"fade-out after its start", 0xFF00FF00u, 4, 0, 2, 0.5f, 6, 0xBF00FF00u},
        {"fade-out not yet begun", 0xFF00FF00u, 4, 0, 2, 0.5f, 5, 0xFF00FF00u},
        {"overlapping fades multiply", 0xFFFFFFFFu, 1.2f, 1, 1, 0.5f, 2, 0x59FFFFFFu},
        {"base alpha scales the fade", 0x80FFFFFFu, 2, 1, 0, 0.5f, 2, 0x40FFFFFFu},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The pool is shared by the rows, so it is emptied for particle 0 to be the one just
        // added.
        pool.RemoveAll();
        Add(0, false, 0, c.lifetime, c.colour, 1, c.fadeOut, c.fadeIn);
        for (int i = 0; i < c.updates; ++i) pool.Update(c.dt);
        ASSERT_EQ(pool.m_spriteParticles.size(), 1u);
        EXPECT_EQ(pool.m_spriteParticles[0]->sprite.colour, c.expected);
    }
}

// The product with 255 is cut toward zero and not clamped: 0.999 gives 254.745 and so 0xFE, while
// a slightly negative factor wraps round to nearly opaque. NaN needs an answer of its own, since
// converting it straight to an integer is undefined in C++.
TEST(ParticleAlphaByte, IsTheLowByteOfTheTruncatedProduct) {
    EXPECT_EQ(ParticleAlphaByte(1.0f), 0xFFu);
    EXPECT_EQ(ParticleAlphaByte(0.999f), 0xFEu);
    EXPECT_EQ(ParticleAlphaByte(-0.01f), 0xFEu);   // trunc(-2.55) = -2
    EXPECT_EQ(ParticleAlphaByte(NAN), 0u);
}

TEST_F(ParticleManagerTest, RemovalWhileWalkingKeepsTheOrderOfTheRest) {
    // Particles 1 and 2 expire side by side, which catches a walk that steps past the element that
    // moved into the place of a removed one. Particle 4 adds a single removal between two
    // survivors.
    const float lifetimes[] = {1.0f, 0.1f, 0.1f, 1.0f, 0.1f, 1.0f};
    for (int i = 0; i < 6; ++i) Add(0, false, static_cast<float>(i), lifetimes[i]);
    pool.Update(0.5f);
    ASSERT_EQ(pool.m_spriteParticles.size(), 3u);
    EXPECT_FLOAT_EQ(pool.m_spriteParticles[0]->position.x, 0.0f);
    EXPECT_FLOAT_EQ(pool.m_spriteParticles[1]->position.x, 3.0f);
    EXPECT_FLOAT_EQ(pool.m_spriteParticles[2]->position.x, 5.0f);
}

// The lifetimes of 10 are far from over, so only the animation can end a particle here. The fourth
// update takes the three-step animation past its end. The same animation on a particle that is not
// animated leaves it alive.
TEST_F(ParticleManagerTest, AFinishedAnimationEndsOnlyAnAnimatedParticle) {
    Add(1, true, 0, 10);    // three tenths, then finished
    Add(2, true, 1, 10);    // loops
    Add(1, false, 2, 10);   // not played
    for (int i = 0; i < 4; ++i) pool.Update(0.1f);
    ASSERT_EQ(pool.m_spriteParticles.size(), 2u);
    EXPECT_FLOAT_EQ(pool.m_spriteParticles[0]->position.x, 1.0f);
    EXPECT_FLOAT_EQ(pool.m_spriteParticles[1]->position.x, 2.0f);
}

// A lifetime of 0 is tested only in Update, so a particle drawn before the next update is still
// seen once. Its given colour is applied by Update too, which is why this first drawing is opaque
// white and not 0x40FF0000.
TEST_F(ParticleManagerTest, LifetimeZeroIsDrawnOnceAndANewParticleIsOpaqueWhite) {
    Add(0, false, 0, 0.0f, 0x40FF0000u);
    pool.RenderParticles(1, false);
    ASSERT_EQ(batch.Sprites().size(), 1u);
    EXPECT_EQ(batch.Sprites()[0].colour, 0xFFFFFFFFu);
    // The flush empties the queue, so the last check sees only what the second drawing call adds.
    g_pSprite->Flush();
    pool.Update(0.016f);
    EXPECT_TRUE(pool.m_spriteParticles.empty());
    pool.RenderParticles(1, false);
    EXPECT_TRUE(batch.Sprites().empty());
}

TEST_F(ParticleManagerTest, SpritesAreScaledAndTurnedAboutTheirAnchor) {
    const plat::Vec2 at{100, 50};
    pool.AddParticle(0, false, 0, &at, nullptr, nullptr, 1, 2.0f, 0, std::numbers::pi_v<float> / 2, 0, 0, 0,
                     0xFFFFFFFFu, 4);
    // Mask 2 shares no bit with the drawing mask 4 | 8 = 12, so this particle must not reach the
    // queue.
    Add(0, false, 300, 1, 0xFFFFFFFFu, 2);
    pool.RenderParticles(4 | 8, false);
    const auto& queued = g_pSprite->Queued();
    ASSERT_EQ(queued.size(), 1u) << "only masks that share a bit are drawn";
    // The top-left corner (-8, -8) scaled to (-16, -16), turned clockwise on the y-down screen.
    EXPECT_NEAR(queued[0].x[0], 116.0f, 1e-3f);
    EXPECT_NEAR(queued[0].y[0], 34.0f, 1e-3f);
    // The transform belongs to the shared batch, so the pool has to put the identity back after
    // drawing a turned and scaled particle.
    plat::Matrix identity;
    plat::MatrixIdentity(&identity);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(g_pSprite->GetTransform()(r, c), identity(r, c));
}

// Both blend tests use this row type. The masks are int because text particles take masks wider
// than a byte, while the sprite test narrows them to uint8_t.
struct BlendCase {
    const char* name;
    std::vector<int> masks;   // one particle per mask
    uint8_t drawMask;
    bool switched;
};

// For sprites the switch depends on the list not being empty and not on a mask that matches. The
// row whose mask nobody has therefore still ends with the normal blend, and only an empty pool
// leaves the state as it was.
TEST_F(ParticleManagerTest, TheAdditiveSwitchRunsWhenSpriteParticlesExist) {
    const BlendCase cases[] = {
        {"no particles", {}, 0xFF, false},
        {"a mask nobody has", {2}, 1, true},
        {"a drawn particle", {1}, 1, true},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        pool.RemoveAll();
        batch.Device()->SetRenderState(plat::RS::DestBlend, kSentinelBlend);
        for (int m : c.masks) Add(0, false, 0, 1, 0xFFFFFFFFu, static_cast<uint8_t>(m));
        pool.RenderParticles(c.drawMask, true);
        EXPECT_EQ(DestBlend(), c.switched ? plat::BLEND_INVSRCALPHA : kSentinelBlend);
        EXPECT_EQ(g_additiveBlend, 0);
    }
}

// Unlike sprites, texts switch the blend only once one of them passes the mask. The test uses the
// low byte, so 0x100 counts as 0 and matches nothing, while 0x101 counts as 1 and is drawn even
// after a text that was passed over.
TEST_F(ParticleManagerTest, TextParticlesSwitchTheBlendOnlyForADrawnText) {
    const BlendCase cases[] = {
        {"only the low byte is tested", {0x100}, 0xFF, false},
        {"a mask nobody has", {8}, 1, false},
        {"the second text is drawn", {8, 0x101}, 1, true},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        pool.RemoveAll();
        batch.Device()->SetRenderState(plat::RS::DestBlend, kSentinelBlend);
        for (int m : c.masks) pool.AddTextParticle(nullptr, u"12", nullptr, nullptr, nullptr, 1, 1, 0, 0, 0, 0, 0, 0xFFFFFFFFu, m);
        pool.RenderTextParticles(c.drawMask, true);
        EXPECT_EQ(DestBlend(), c.switched ? plat::BLEND_INVSRCALPHA : kSentinelBlend);
    }
}

TEST_F(ParticleManagerTest, TextParticlesOwnTheirTextAndFadeTheirColour) {
    char16_t text[] = u"+150";
    // The return value is the new particle's index in the list, so the second call gives 1. A null
    // text is accepted and becomes one of length 0.
    EXPECT_EQ(pool.AddTextParticle(nullptr, text, nullptr, nullptr, nullptr, 1, 1, 0, 0, 0, 0.5f, 0, 0xFF00FF00u, 1), 0);
    EXPECT_EQ(pool.AddTextParticle(nullptr, nullptr, nullptr, nullptr, nullptr, 1, 1, 0, 0, 0, 0, 0, 0xFFFFFFFFu, 1), 1);
    // Changing the caller's buffer after the call proves that the particle holds a copy of the
    // text.
    text[0] = u'-';
    const TextParticle& p = *pool.m_textParticles[0];
    EXPECT_EQ(p.text.View(), u"+150");
    EXPECT_EQ(p.text.length, 4);
    ASSERT_NE(p.text.glyphs, nullptr);
    EXPECT_EQ(p.colour, 0xFF00FF00u) << "the given colour is drawn until the first update";
    EXPECT_EQ(pool.m_textParticles[1]->text.length, 0);
    pool.Update(0.75f);
    EXPECT_EQ(pool.m_textParticles[0]->colour, 0xFF00FF00u);   // fade-out not begun at age 0
    // This step uses age 0.75, where 0.25 of the 0.5 second fade-out is left: half of 255 is
    // 127.5, cut to 0x7F. The next update takes the age to 1.05, past the lifetime of 1, and both
    // texts go.
    pool.Update(0.1f);
    EXPECT_EQ(pool.m_textParticles[0]->colour, 0x7F00FF00u);
    pool.Update(0.2f);
    EXPECT_TRUE(pool.m_textParticles.empty());
}

TEST_F(ParticleManagerTest, RemoveAllKeepsTheTrails) {
    Add(0, false, 0, 1);
    pool.AddTextParticle(nullptr, u"x", nullptr, nullptr, nullptr, 1, 1, 0, 0, 0, 0, 0, 0xFFFFFFFFu, 1);
    const int slot = pool.StartTrail(3, 10, 1);
    pool.RemoveAll();
    EXPECT_TRUE(pool.m_spriteParticles.empty());
    EXPECT_TRUE(pool.m_textParticles.empty());
    // The slot from StartTrail must still be valid and active, so clearing the particles does not
    // break a trail whose owner holds its number.
    EXPECT_EQ(pool.m_trails[slot].active, 1);
    // Release goes further than RemoveAll and also empties the sprite collection, so LoadXML would
    // be needed before animations could be used again.
    pool.Release();
    EXPECT_TRUE(pool.m_sprites.m_animations.empty());
}

} // namespace
