// The game's fixed particle effects: each preset adds one recipe of sprite particles at a point.
// Random values are drawn into locals one by one, in the order of the recipe's columns, so a
// seeded generator gives the same effect on every compiler.
#include <cmath>
#include <numbers>
#include "base/content/AnimIds.h"
#include "media/ParticleManager.h"
#include "base/GameRand.h"

namespace {

// Each preset turns a point, a mask and, in some, a colour or size into a run of AddParticle calls
// on the pool it belongs to. Motionless pieces mostly go through AddStill, while flying ones
// compute their own position and velocity from a random angle. A preset keeps no state between
// calls: once it returns, the pool holds what was added, and Update and the render calls take
// over. The generator behind GameRand is shared, so adding, removing or reordering a draw changes
// the random values of everything after it.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kTurn = 6.283f;               // the recipes' random direction range
constexpr float kPi = std::numbers::pi_v<float>;

// a + (b - a) x rand / 32767, one fresh draw per call.
float R(float a, float b) {
    // Both ends can be reached: for R(30, 130) a draw of 0 gives 30 and the largest draw gives
    // 130.
    const int r = GameRand();
    return a + (b - a) * static_cast<float>(r) / static_cast<float>(GAME_RAND_MAX);
}

// One colour byte, trunc(255 x rand / 32767), exact in integers.
uint32_t RandomByte() { return static_cast<uint32_t>(255 * GameRand() / GAME_RAND_MAX); }

// The three draws are separate statements because the operands of | have no fixed evaluation
// order. Bytes 0x10, 0x20 and 0x30 give 0xFF102030.
uint32_t RandomOpaqueColour() {
    const uint32_t r = RandomByte();
    const uint32_t g = RandomByte();
    const uint32_t b = RandomByte();
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// One static particle at a point: frame 0, not animated, no motion at all.
struct Still {
    int anim;
    // The presets fill these by position and they are all floats, so swapping two still compiles
    // and quietly changes the effect. Times are in seconds and rotation is in radians.
    float lifetime, scale, scaleSpeed, rotation, rotationSpeed, fadeOut, fadeIn;
};

void AddStill(CParticleManager& pool, float x, float y, const Still& s, uint32_t colour, uint8_t mask) {
    const plat::Vec2 at{x, y};
    // The two null pointers mean zero acceleration and zero velocity; the default acceleration of
    // SpriteParticle, 1000 pixels per second squared, does not apply here.
    pool.AddParticle(s.anim, false, 0, &at, nullptr, nullptr, s.lifetime, s.scale, s.scaleSpeed, s.rotation,
                     s.rotationSpeed, s.fadeOut, s.fadeIn, colour, mask);
}

} // namespace

void CParticleManager::EmitBurst(float x, float y, uint32_t colour, uint8_t mask) {
    // The flash ignores the caller's colour: it is white at alpha 0x88, about 53%. Its fades take
    // 0.1 s and 0.4 s of the 0.6 s life, which leaves 0.1 s at base alpha.
    AddStill(*this, x, y, Still{PARTICLE_FLASH, 0.6f, 0.6f, 2.4f, 0.0f, 0.0f, 0.4f, 0.1f}, 0x88FFFFFFu, mask);
    AddStill(*this, x, y, Still{PARTICLE_RAYS, 1.2f, 1.4f, -0.3f, 0.0f, 0.5f, 0.3f, 0.1f}, colour, mask);
    for (int group = 0; group < 2; ++group) {
        const int anim = group == 0 ? PARTICLE_SPARK : PARTICLE_TWINKLE;
        // Only the sparks take the caller's colour; the twinkles stay white.
        const uint32_t c = group == 0 ? colour : kWhite;
        for (int i = 0; i < 20; ++i) {
            const float theta = R(0.0f, kTurn);
            const float d = R(0.0f, 20.0f);
            const float v = R(30.0f, 130.0f);
            const float lifetime = R(0.8f, 1.2f);
            // Offset and velocity share theta, so a particle flies straight away from the centre.
            // With theta 0, d 20 and v 130 it starts at (x, y + 20) and moves at (0, 130).
            const plat::Vec2 pos{x + d * std::sin(theta), y + d * std::cos(theta)};
            const plat::Vec2 vel{v * std::sin(theta), v * std::cos(theta)};
            AddParticle(anim, false, 0, &pos, nullptr, &vel, lifetime, 1.0f, -0.1f, 0.0f, 0.0f, 0.3f, 0.02f, c, mask);
        }
    }
}

// The size multiplies the scales of the three still pieces and the speed of the sparks, but not
// the sparks' start distance, scale or lifetime. A size of 2 gives speeds of 60 to 260 pixels per
// second.
void CParticleManager::EmitSizedBurst(float x, float y, float size, uint32_t colour, uint8_t mask) {
    const float s = size;
    AddStill(*this, x, y, Still{PARTICLE_RING_FLASH, 0.6f, s, 2.0f, 0.0f, 0.0f, 0.4f, 0.1f}, 0x88FFFFFFu, mask);
    AddStill(*this, x, y, Still{PARTICLE_RING_FLASH, 0.6f, 1.4f * s, 2.8f, 0.0f, 0.0f, 0.4f, 0.1f}, 0x88FFFFFFu, mask);
    AddStill(*this, x, y, Still{PARTICLE_RAYS, 1.0f, 1.2f * s, -0.3f, 0.0f, 0.5f, 0.3f, 0.1f}, colour, mask);
    for (int i = 0; i < 20; ++i) {
        const float theta = R(0.0f, kTurn);
        const float d = R(0.0f, 20.0f);
        const float v = R(30.0f, 130.0f);
        const float lifetime = R(0.6f, 0.8f);
        const plat::Vec2 pos{x + d * std::sin(theta), y + d * std::cos(theta)};
        const plat::Vec2 vel{s * v * std::sin(theta), s * v * std::cos(theta)};
        AddParticle(PARTICLE_SPARK, false, 0, &pos, nullptr, &vel, lifetime, 1.0f, -0.1f, 0.0f, 0.0f, 0.3f, 0.02f,
                    colour, mask);
    }
}

void CParticleManager::EmitFlash(float x, float y, uint32_t colour, float size, uint8_t mask) {
    // The size is divided down to a sprite scale: 100 gives 4 for the rays and 5 for the ring.
    AddStill(*this, x, y, Still{PARTICLE_RAYS, 0.6f, size / 25.0f, -0.3f, 0.0f, 0.5f, 0.3f, 0.1f}, colour, mask);
    // The fade out is as long as the 0.4 s lifetime, so it spans the whole life and overlaps the
    // fade in.
    AddStill(*this, x, y, Still{PARTICLE_RING_FLASH, 0.4f, size / 20.0f, 4.0f, 0.0f, 0.5f, 0.4f, 0.1f}, kWhite, mask);
}

void CParticleManager::EmitRing(float x, float y, uint32_t colour, float radius, int count, uint8_t mask) {
    AddStill(*this, x, y, Still{PARTICLE_RAYS, 0.6f, radius / 25.0f, -0.3f, 0.0f, 0.5f, 0.3f, 0.1f}, colour, mask);
    // A count of zero or less skips the loop, and with it the division by count, leaving just the
    // rays.
    for (int i = 0; i < count; ++i) {
        // Even spacing around the circle: with a count of 8, i = 2 gives a quarter turn, which
        // puts the twinkle at x + r.
        const float theta = static_cast<float>(i) * 6.2831855f / static_cast<float>(count);
        const float r = radius + R(0.0f, 0.2f);
        const float rotation = R(0.0f, kPi);
        const plat::Vec2 pos{x + r * std::sin(theta), y + r * std::cos(theta)};
        const plat::Vec2 vel{2.0f * std::sin(theta), 2.0f * std::cos(theta)};
        AddParticle(PARTICLE_TWINKLE, false, 0, &pos, nullptr, &vel, 2.0f, 1.0f, -0.1f, rotation, 0.6f, 0.3f, 0.1f,
                    colour, mask);
    }
}

void CParticleManager::EmitExplosion(float x, float y, float size, uint8_t mask) {
    const float s = size;
    // Truncation toward zero of the negated product: 30 plus the whole part of 30 s for s >= 0.
    const int debris = 30 - static_cast<int>(-30.0f * s);
    // A size of 0.5 makes 30 - (-15) = 45 pieces and a size of 1 makes 60; at -1 or below there
    // are none.
    for (int i = 0; i < debris; ++i) {
        // A random start frame from 0 to 9 keeps the animated pieces from running in step.
        const int frame = GameRand() % 10;
        const float theta = R(0.0f, kTurn);
        const float d = R(0.0f, 50.0f * s);
        // The velocity does not depend on theta, so debris drifts in a random direction rather
        // than outward, at up to 10 pixels per second on each axis.
        const float vx = R(-10.0f, 10.0f);
        const float vy = R(-10.0f, 10.0f);
        const float lifetime = R(1.0f, 2.0f);
        const plat::Vec2 pos{x + d * std::sin(theta), y + d * std::cos(theta)};
        const plat::Vec2 vel{vx, vy};
        AddParticle(PARTICLE_DEBRIS, true, frame, &pos, nullptr, &vel, lifetime, 0.6f, -0.1f, 0.0f, 0.0f, 0.3f, 0.02f,
                    0xAAFFFFFFu, mask);
    }
    for (int i = 0; i < 8; ++i) {
        const float theta = R(0.0f, kTurn);
        const float d = R(0.0f, 15.0f);
        const float v = R(60.0f, 110.0f);
        const float scale = R(0.6f, 1.0f) + 0.5f * s;
        // Here theta is measured from the x axis and is also passed as the rotation, tying the
        // turn of the frame to its flight. A size of 2 gives offsets up to 30 pixels, speeds of
        // 120 to 220, a scale of 1.6 to 2.0 and a life of 0.55 s.
        const plat::Vec2 pos{x + s * d * std::cos(theta), y + s * d * std::sin(theta)};
        const plat::Vec2 vel{s * v * std::cos(theta), s * v * std::sin(theta)};
        AddParticle(PARTICLE_SMOKE, false, 0, &pos, nullptr, &vel, 0.35f + 0.1f * s, scale, 0.2f, theta, 0.0f, 0.3f,
                    0.0f, kWhite, mask);
    }
    AddStill(*this, x, y, Still{PARTICLE_SHOCKWAVE, 0.3f + 0.1f * s, 0.1f + 0.1f * s, 6.0f, 0.0f, 0.6f, 0.2f, 0.05f},
             0x88FFFFFFu, mask);
    AddStill(*this, x, y, Still{PARTICLE_GLOW, 0.25f, 3.0f + 0.5f * s, -6.0f, 0.0f, -0.4f, 0.18f, 0.0f}, kWhite, mask);
}

void CParticleManager::EmitPuff(float x, float y, uint8_t mask) {
    AddStill(*this, x, y, Still{PARTICLE_GLOW, 0.3f, 1.0f, -0.4f, 0.0f, -0.4f, 0.1f, 0.0f}, 0x88FFFFFFu, mask);
    for (int i = 0; i < 4; ++i) {
        const float theta = R(0.0f, kTurn);
        const float d = R(0.0f, 3.0f);
        const float v = R(50.0f, 100.0f);
        const float scale = R(0.3f, 0.7f);
        const plat::Vec2 pos{x + d * std::cos(theta), y + d * std::sin(theta)};
        const plat::Vec2 vel{v * std::cos(theta), v * std::sin(theta)};
        AddParticle(PARTICLE_SMOKE, false, 0, &pos, nullptr, &vel, 0.4f, scale, 0.1f, theta, 0.0f, 0.2f, 0.0f, kWhite,
                    mask);
    }
    const plat::Vec2 at{x, y};
    // AddStill is fixed to frame 0, so this motionless twinkle calls AddParticle directly to get
    // frame 1.
    AddParticle(PARTICLE_TWINKLE, false, 1, &at, nullptr, nullptr, 0.5f, 2.0f, -0.4f, 0.0f, 1.6f, 0.1f, 0.1f,
                0xAAFFFFFFu, mask);
}

void CParticleManager::EmitSplinters(float x, float y, uint8_t mask) {
    {
        // The low bit picks frame 0 or 1 for the slow centre piece; the four outward pieces below
        // use frame 2.
        const int frame = GameRand() & 1;
        const float vx = R(-10.0f, 10.0f);
        const float vy = R(-10.0f, 10.0f);
        const float lifetime = R(0.4f, 0.8f);
        const float scale = R(1.0f, 1.6f);
        const float rotation = R(0.0f, 2.0f);
        const plat::Vec2 pos{x, y};
        const plat::Vec2 vel{vx, vy};
        AddParticle(PARTICLE_SPLINTER, false, frame, &pos, nullptr, &vel, lifetime, scale, 0.1f, rotation, 0.0f, 0.4f,
                    0.1f, kWhite, mask);
    }
    for (int i = 0; i < 4; ++i) {
        const float theta = R(0.0f, kTurn);
        const float d = R(0.0f, 3.0f);
        const float v = R(50.0f, 100.0f);
        const float scale = R(0.5f, 0.8f);
        const plat::Vec2 pos{x + d * std::cos(theta), y + d * std::sin(theta)};
        const plat::Vec2 vel{v * std::cos(theta), v * std::sin(theta)};
        AddParticle(PARTICLE_SPLINTER, false, 2, &pos, nullptr, &vel, 0.4f, scale, 0.1f, theta, 0.0f, 0.2f, 0.0f,
                    kWhite, mask);
    }
}

void CParticleManager::EmitColourBurst(float x, float y, uint8_t mask) {
    const uint32_t c1 = RandomOpaqueColour();
    const uint32_t c2 = RandomOpaqueColour();
    AddStill(*this, x, y, Still{PARTICLE_RAYS, 0.6f, 0.8f, -0.3f, 0.0f, 0.5f, 0.3f, 0.1f}, c1, mask);
    // Positive y points down in screen pixels, so this adds 50 pixels per second of downward speed
    // each second.
    const plat::Vec2 lift{0.0f, 50.0f};
    struct Group { int anim; float scaleLo, scaleHi; uint32_t colour; };
    for (const Group& g : {Group{PARTICLE_SPARK, 1.0f, 2.4f, c1}, Group{PARTICLE_TWINKLE, 0.6f, 2.0f, c2}}) {
        for (int i = 0; i < 20; ++i) {
            const float theta = R(0.0f, kTurn);
            const float d = R(0.0f, 20.0f);
            // Each axis draws its own speed, so the path keeps the quadrant of theta but not its
            // exact angle. At an eighth of a turn, draws of 30 and 130 give about (21, 92).
            const float vx = R(30.0f, 130.0f) * std::sin(theta);
            const float vy = R(30.0f, 130.0f) * std::cos(theta);
            const float lifetime = R(0.8f, 1.4f);
            const float scale = R(g.scaleLo, g.scaleHi);
            const plat::Vec2 pos{x + d * std::sin(theta), y + d * std::cos(theta)};
            const plat::Vec2 vel{vx, vy};
            AddParticle(g.anim, false, 0, &pos, &lift, &vel, lifetime, scale, -0.1f, 0.0f, 0.0f, 0.3f, 0.0f, g.colour,
                        mask);
        }
    }
}

void CParticleManager::EmitSwirl(float x, float y, uint32_t colour, uint8_t mask) {
    {
        const float rise = R(15.0f, 20.0f);
        const float scale = R(1.4f, 1.8f);
        const float rotation = R(0.0f, 3.14f);
        const float rotationSpeed = R(-1.0f, 1.0f);
        const plat::Vec2 pos{x, y};
        // The draw is positive and negated here because up is negative y; over the 1.4 s life the
        // swirl climbs 21 to 28 pixels.
        const plat::Vec2 vel{0.0f, -rise};
        AddParticle(PARTICLE_SWIRL, false, 0, &pos, nullptr, &vel, 1.4f, scale, -0.4f, rotation, rotationSpeed, 0.5f,
                    0.1f, colour, mask);
    }
    // The flash draws its own rotation and spin, independent of the swirl's.
    const float rotation = R(0.0f, 3.14f);
    const float rotationSpeed = R(-1.0f, 1.0f);
    const plat::Vec2 at{x, y};
    AddParticle(PARTICLE_FLASH, false, 0, &at, nullptr, nullptr, 0.6f, 0.4f, 0.7f, rotation, rotationSpeed, 0.5f,
                0.0f, colour, mask);
}
