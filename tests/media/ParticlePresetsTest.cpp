// The preset effects with a seeded rand: how many particles each adds, the ranges of their
// random values, and the order in which they draw from rand.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include "media/ParticleManager.h"
#include "base/GameRand.h"

namespace {

constexpr float kX = 300.0f, kY = 200.0f;
constexpr uint32_t kColour = 0xFF3366CCu;
constexpr uint8_t kMask = 0x20;

float Dist(const SpriteParticle& p) { return std::hypot(p.position.x - kX, p.position.y - kY); }
float Speed(const SpriteParticle& p) { return std::hypot(p.velocity.x, p.velocity.y); }

// The particles of one animation, in creation order.
std::vector<const SpriteParticle*> OfAnim(const CParticleManager& pool, int anim) {
    // The pointers are borrowed from the pool, which owns the particles, so a list must not be
    // used after RemoveAll.
    std::vector<const SpriteParticle*> out;
    for (const auto& p : pool.m_spriteParticles)
        if (p->sprite.anim == anim) out.push_back(p.get());
    return out;
}

class ParticlePresetsTest : public ::testing::Test {
protected:
    void SetUp() override { GameSRand(1234); }
    CParticleManager pool;
};

struct CountCase {
    const char* name;
    std::function<void(CParticleManager&)> emit;
    // Compared as a whole map, so an unexpected animation fails as surely as a wrong count. One
    // with no particles must be left out, as for animation 1 in the ring of 0.
    std::map<int, int> perAnim;   // animation -> particles
};

TEST_F(ParticlePresetsTest, EachPresetAddsItsRecipeWithTheCallersMask) {
    // The three explosion rows fit a debris count of 30 + 30 x size, cut to a whole number: size 0
    // gives 30, 1 gives 60, and 0.55 gives 46.5, so 46. A zero or negative ring count leaves just
    // the centre particle.
    const CountCase cases[] = {
        {"burst", [](CParticleManager& m) { m.EmitBurst(kX, kY, kColour, kMask); }, {{10, 1}, {11, 1}, {2, 20}, {1, 20}}},
        {"sized burst", [](CParticleManager& m) { m.EmitSizedBurst(kX, kY, 1.5f, kColour, kMask); }, {{19, 2}, {11, 1}, {2, 20}}},
        {"flash", [](CParticleManager& m) { m.EmitFlash(kX, kY, kColour, 30, kMask); }, {{11, 1}, {19, 1}}},
        {"ring of 8", [](CParticleManager& m) { m.EmitRing(kX, kY, kColour, 40, 8, kMask); }, {{11, 1}, {1, 8}}},
        {"ring of 0", [](CParticleManager& m) { m.EmitRing(kX, kY, kColour, 40, 0, kMask); }, {{11, 1}}},
        {"ring of -3", [](CParticleManager& m) { m.EmitRing(kX, kY, kColour, 40, -3, kMask); }, {{11, 1}}},
        {"explosion 1", [](CParticleManager& m) { m.EmitExplosion(kX, kY, 1.0f, kMask); }, {{28, 60}, {5, 8}, {7, 1}, {4, 1}}},
        {"explosion 0", [](CParticleManager& m) { m.EmitExplosion(kX, kY, 0.0f, kMask); }, {{28, 30}, {5, 8}, {7, 1}, {4, 1}}},
        {"explosion 0.55", [](CParticleManager& m) { m.EmitExplosion(kX, kY, 0.55f, kMask); }, {{28, 46}, {5, 8}, {7, 1}, {4, 1}}},
        {"puff", [](CParticleManager& m) { m.EmitPuff(kX, kY, kMask); }, {{4, 1}, {5, 4}, {1, 1}}},
        {"splinters", [](CParticleManager& m) { m.EmitSplinters(kX, kY, kMask); }, {{6, 5}}},
        {"colour burst", [](CParticleManager& m) { m.EmitColourBurst(kX, kY, kMask); }, {{11, 1}, {2, 20}, {1, 20}}},
        {"swirl", [](CParticleManager& m) { m.EmitSwirl(kX, kY, kColour, kMask); }, {{9, 1}, {10, 1}}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one pool, so leftovers of the previous preset would be counted in this
        // one.
        pool.RemoveAll();
        c.emit(pool);
        std::map<int, int> seen;
        for (const auto& p : pool.m_spriteParticles) {
            ++seen[p->sprite.anim];
            EXPECT_EQ(p->mask, kMask);
            EXPECT_EQ(p->animated, p->sprite.anim == 28 ? 1 : 0);
        }
        EXPECT_EQ(seen, c.perAnim);
    }
}

TEST_F(ParticlePresetsTest, BurstSparksFlyOutAlongTheirOffset) {
    pool.EmitBurst(kX, kY, kColour, kMask);
    for (int anim : {2, 1}) {
        for (const SpriteParticle* p : OfAnim(pool, anim)) {
            EXPECT_LE(Dist(*p), 20.0f + 1e-3f);
            EXPECT_GE(Speed(*p), 30.0f - 1e-3f);
            EXPECT_LE(Speed(*p), 130.0f + 1e-3f);
            EXPECT_GE(p->lifetime, 0.8f);
            EXPECT_LE(p->lifetime, 1.2f);
            // Same direction for offset and velocity: their cross product vanishes, their dot is positive.
            const float ox = p->position.x - kX, oy = p->position.y - kY;
            // The cross product divided by the speed is how far the offset lies from the line of
            // flight, so this allows 0.05 units at any speed. The slack covers rounding in
            // positions near 300 once the point is subtracted.
            EXPECT_NEAR(ox * p->velocity.y - oy * p->velocity.x, 0.0f, 0.05f * Speed(*p));
            // The distance may be drawn as 0, which makes the dot product 0; hence no strict
            // greater-than.
            EXPECT_GE(ox * p->velocity.x + oy * p->velocity.y, -1e-3f);
            EXPECT_EQ(p->colour, anim == 2 ? kColour : 0xFFFFFFFFu);
            EXPECT_FLOAT_EQ(p->acceleration.y, 0.0f);
        }
    }
}

TEST_F(ParticlePresetsTest, ExplosionDebrisIsAnimatedFromARandomStep) {
    pool.EmitExplosion(kX, kY, 1.0f, kMask);
    for (const SpriteParticle* p : OfAnim(pool, 28)) {
        EXPECT_GE(p->sprite.frame, 0);
        EXPECT_LE(p->sprite.frame, 9);
        EXPECT_LE(Dist(*p), 50.0f + 1e-3f);
        EXPECT_LE(std::fabs(p->velocity.x), 10.0f);
        EXPECT_LE(std::fabs(p->velocity.y), 10.0f);
        EXPECT_GE(p->lifetime, 1.0f);
        EXPECT_LE(p->lifetime, 2.0f);
        EXPECT_EQ(p->colour, 0xAAFFFFFFu);
    }
    for (const SpriteParticle* p : OfAnim(pool, 5)) {
        // The smoke is turned along the way it flies.
        EXPECT_NEAR(std::cos(p->rotation), p->velocity.x / Speed(*p), 1e-4f);
        EXPECT_NEAR(std::sin(p->rotation), p->velocity.y / Speed(*p), 1e-4f);
    }
    pool.RemoveAll();
    pool.EmitExplosion(kX, kY, 0.0f, kMask);
    for (const SpriteParticle* p : OfAnim(pool, 28)) EXPECT_EQ(Dist(*p), 0.0f) << "size 0 puts all debris at the centre";
}

TEST_F(ParticlePresetsTest, RingSparksAreEvenlySpacedJustOutsideTheRadius) {
    pool.EmitRing(kX, kY, kColour, 40, 6, kMask);
    const auto sparks = OfAnim(pool, 1);
    ASSERT_EQ(sparks.size(), 6u);
    for (size_t i = 0; i < sparks.size(); ++i) {
        // Spark i sits at i sixths of a full turn, with sine for x and cosine for y: spark 0 lies
        // along +y, and spark 1 at radius 40 is about (34.64, 20) from the point. Creation order
        // must follow the angle.
        const float theta = static_cast<float>(i) * 6.2831855f / 6.0f;
        // The radius is random within 0.2, so the position is checked against the spark's own
        // distance.
        const float r = Dist(*sparks[i]);
        EXPECT_GE(r, 40.0f - 1e-3f);
        EXPECT_LE(r, 40.2f + 1e-3f);
        EXPECT_NEAR(sparks[i]->position.x - kX, r * std::sin(theta), 1e-3f);
        EXPECT_NEAR(sparks[i]->position.y - kY, r * std::cos(theta), 1e-3f);
        EXPECT_GE(sparks[i]->rotation, 0.0f);
        EXPECT_LE(sparks[i]->rotation, std::numbers::pi_v<float>);
    }
}

TEST_F(ParticlePresetsTest, ColourBurstUsesTwoOpaqueColoursAndALightPull) {
    pool.EmitColourBurst(kX, kY, kMask);
    // The centre particle's colour is the reference: the animation 2 sparks must share it, while
    // those of animation 1 share a second colour among themselves.
    const uint32_t c1 = OfAnim(pool, 11)[0]->colour;
    EXPECT_EQ(c1 >> 24, 0xFFu);
    for (const SpriteParticle* p : OfAnim(pool, 2)) {
        EXPECT_EQ(p->colour, c1);
        EXPECT_GE(p->scale, 1.0f);
        EXPECT_LE(p->scale, 2.4f);
        EXPECT_FLOAT_EQ(p->acceleration.y, 50.0f);
    }
    const auto second = OfAnim(pool, 1);
    for (const SpriteParticle* p : second) {
        EXPECT_EQ(p->colour, second[0]->colour);
        EXPECT_EQ(p->colour >> 24, 0xFFu);
        EXPECT_GE(p->scale, 0.6f);
        EXPECT_LE(p->scale, 2.0f);
    }
}

TEST_F(ParticlePresetsTest, SplintersShowTheirSteps) {
    pool.EmitSplinters(kX, kY, kMask);
    ASSERT_EQ(pool.m_spriteParticles.size(), 5u);
    // Creation order matters here: the first particle stands at the point with step 0 or 1, and
    // the four after it scatter up to 3 units and start on step 2.
    EXPECT_LE(pool.m_spriteParticles[0]->sprite.frame, 1);
    EXPECT_EQ(Dist(*pool.m_spriteParticles[0]), 0.0f);
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(pool.m_spriteParticles[i]->sprite.frame, 2);
        EXPECT_LE(Dist(*pool.m_spriteParticles[i]), 3.0f + 1e-3f);
    }
}

// The draws are replayed here one by one: a preset that passed them straight into a call's
// arguments would get an order that depends on the compiler.
float ReplayR(float a, float b) { return a + (b - a) * static_cast<float>(GameRand()) / 32767.0f; }

TEST_F(ParticlePresetsTest, RandomValuesAreDrawnInTheOrderOfTheRecipe) {
    GameSRand(99);
    // Declarators in one declaration are initialised left to right, so the draws run angle,
    // distance, speed, lifetime. Each maps 0..32767 onto its range: for the speed, 0 gives 30 and
    // 32767 gives 130.
    const float theta = ReplayR(0, 6.283f), d = ReplayR(0, 20), v = ReplayR(30, 130), life = ReplayR(0.8f, 1.2f);
    // The same seed again restarts the sequence, so the preset gets the numbers just replayed.
    GameSRand(99);
    pool.EmitBurst(kX, kY, kColour, kMask);
    // Index 2 is the first spark: the two single particles before it have fixed values and must
    // take no draws, or the values below would shift.
    const SpriteParticle& spark = *pool.m_spriteParticles[2];
    EXPECT_FLOAT_EQ(spark.position.x, kX + d * std::sin(theta));
    EXPECT_FLOAT_EQ(spark.position.y, kY + d * std::cos(theta));
    EXPECT_FLOAT_EQ(spark.velocity.x, v * std::sin(theta));
    EXPECT_FLOAT_EQ(spark.lifetime, life);

    GameSRand(5);
    // The start step is a plain remainder, not a scaled range: a draw of 32767 gives step 7.
    const int frame = GameRand() % 10;
    // Angle and distance are not compared, yet their draws must be used up so that vx starts at
    // the fourth number.
    ReplayR(0, 6.283f);
    ReplayR(0, 50);
    const float vx = ReplayR(-10, 10), vy = ReplayR(-10, 10), debrisLife = ReplayR(1, 2);
    GameSRand(5);
    pool.RemoveAll();
    pool.EmitExplosion(kX, kY, 1.0f, kMask);
    const SpriteParticle& debris = *pool.m_spriteParticles[0];
    EXPECT_EQ(debris.sprite.frame, frame);
    EXPECT_FLOAT_EQ(debris.velocity.x, vx);
    EXPECT_FLOAT_EQ(debris.velocity.y, vy);
    EXPECT_FLOAT_EQ(debris.lifetime, debrisLife);

    GameSRand(8);
    // Multiplying first in integer arithmetic truncates each channel: a draw of 16384 gives
    // 4177920 / 32767 = 127, and 255 needs the top draw. Red, green and blue take the first three
    // draws, before any other value.
    const uint32_t r = 255u * GameRand() / 32767u, g = 255u * GameRand() / 32767u, b = 255u * GameRand() / 32767u;
    GameSRand(8);
    pool.RemoveAll();
    pool.EmitColourBurst(kX, kY, kMask);
    EXPECT_EQ(pool.m_spriteParticles[0]->colour, 0xFF000000u | (r << 16) | (g << 8) | b);

    GameSRand(3);
    const float rise = ReplayR(15, 20), scale = ReplayR(1.4f, 1.8f), turn = ReplayR(0, 3.14f), spin = ReplayR(-1, 1);
    GameSRand(3);
    pool.RemoveAll();
    pool.EmitSwirl(kX, kY, kColour, kMask);
    const SpriteParticle& swirl = *pool.m_spriteParticles[0];
    // The rise is drawn as a positive speed and negated, because y grows down the screen.
    EXPECT_FLOAT_EQ(swirl.velocity.y, -rise);
    EXPECT_FLOAT_EQ(swirl.scale, scale);
    EXPECT_FLOAT_EQ(swirl.rotation, turn);
    EXPECT_FLOAT_EQ(swirl.rotationSpeed, spin);
}

} // namespace
