// Every particle each preset adds, checked against the effect's recipe: the fixed values
// exactly (scale speeds, fades, sizes and their divisors, rotations, colours), the random ones
// against their ranges and for a spread over those ranges, and the rows in recipe order.
// The values are written here from the recipes, not read back from the presets, so a changed
// constant shows as a failure whatever order the presets draw their random values in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "base/GameRand.h"
#include "media/ParticleManager.h"

namespace {

constexpr float kX = 420.0f, kY = 310.0f;
constexpr uint32_t kColour = 0xC0408020u;   // the caller's colour
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint8_t kMask = 0x41;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSeeds = 20;                  // every preset is fired once per seed

// A recipe value: exact when lo == hi, else a random value R(lo, hi).
struct Val {
    float lo, hi;
};
constexpr Val Is(float v) { return {v, v}; }
constexpr Val R(float a, float b) { return {a, b}; }

// How a particle moves off the point.
enum class Motion {
    Still,      // at (x, y) or with an offset only: no velocity
    Outward,    // velocity along the offset's direction, its length in `speed`
    Box,        // each velocity component a separate R in `speed`
    Quadrant,   // components of separate lengths along the offset's direction: same signs as the offset
    Rise,       // straight up, the rise in `speed`
};

// The particle's colour: fixed, or one of the two random opaque colours of the colour burst.
enum class Tint { Fixed, First, Second };

struct Row {
    int count;
    int anim;
    bool animated;
    Val frame;
    Val offset;      // distance of the position from (x, y)
    Motion motion;
    Val speed;
    float accelY;    // acceleration (0, accelY); 0 is none
    Val lifetime, scale, scaleSpeed;
    Val rotation;    // ignored when alongFlight
    bool alongFlight;   // rotation θ, the direction the particle flies in: (cos θ, sin θ)
    Val rotationSpeed, fadeOut, fadeIn;
    Tint tint;
    uint32_t colour;    // for Tint::Fixed
};

struct Recipe {
    const char* name;
    std::function<void(CParticleManager&)> emit;
    std::vector<Row> rows;
};

// A particle standing at the point: no offset, no motion.
Row At(int anim, float frame, float lifetime, float scale, float scaleSpeed, float rotationSpeed, float fadeOut,
       float fadeIn, uint32_t colour, Tint tint = Tint::Fixed) {
    return Row{1,        anim,         false, Is(frame),  Is(0), Motion::Still, Is(0), 0,          Is(lifetime),
               Is(scale), Is(scaleSpeed), Is(0), false,   Is(rotationSpeed),   Is(fadeOut), Is(fadeIn), tint, colour};
}

std::vector<Recipe> Recipes() {
    const float s = 1.5f;     // the size given to the sized presets
    const float e = 0.55f;    // an explosion size whose debris count truncates
    return {
        {"burst", [](CParticleManager& m) { m.EmitBurst(kX, kY, kColour, kMask); },
         {
             At(10, 0, 0.6f, 0.6f, 2.4f, 0, 0.4f, 0.1f, 0x88FFFFFFu),
             At(11, 0, 1.2f, 1.4f, -0.3f, 0.5f, 0.3f, 0.1f, kColour),
             {20, 2, false, Is(0), R(0, 20), Motion::Outward, R(30, 130), 0, R(0.8f, 1.2f), Is(1), Is(-0.1f), Is(0),
              false, Is(0), Is(0.3f), Is(0.02f), Tint::Fixed, kColour},
             {20, 1, false, Is(0), R(0, 20), Motion::Outward, R(30, 130), 0, R(0.8f, 1.2f), Is(1), Is(-0.1f), Is(0),
              false, Is(0), Is(0.3f), Is(0.02f), Tint::Fixed, kWhite},
         }},
        {"sized burst 1.5", [s](CParticleManager& m) { m.EmitSizedBurst(kX, kY, s, kColour, kMask); },
         {
             At(19, 0, 0.6f, s, 2, 0, 0.4f, 0.1f, 0x88FFFFFFu),
             At(19, 0, 0.6f, 1.4f * s, 2.8f, 0, 0.4f, 0.1f, 0x88FFFFFFu),
             At(11, 0, 1, 1.2f * s, -0.3f, 0.5f, 0.3f, 0.1f, kColour),
             {20, 2, false, Is(0), R(0, 20), Motion::Outward, R(30 * s, 130 * s), 0, R(0.6f, 0.8f), Is(1), Is(-0.1f),
              Is(0), false, Is(0), Is(0.3f), Is(0.02f), Tint::Fixed, kColour},
         }},
        {"flash 30", [](CParticleManager& m) { m.EmitFlash(kX, kY, kColour, 30, kMask); },
         {
             At(11, 0, 0.6f, 30.0f / 25, -0.3f, 0.5f, 0.3f, 0.1f, kColour),
             At(19, 0, 0.4f, 30.0f / 20, 4, 0.5f, 0.4f, 0.1f, kWhite),
         }},
        {"ring 40 x 6", [](CParticleManager& m) { m.EmitRing(kX, kY, kColour, 40, 6, kMask); },
         {
             At(11, 0, 0.6f, 40.0f / 25, -0.3f, 0.5f, 0.3f, 0.1f, kColour),
             {6, 1, false, Is(0), R(40, 40.2f), Motion::Outward, Is(2), 0, Is(2), Is(1), Is(-0.1f), R(0, kPi), false,
              Is(0.6f), Is(0.3f), Is(0.1f), Tint::Fixed, kColour},
         }},
        {"explosion 1", [](CParticleManager& m) { m.EmitExplosion(kX, kY, 1, kMask); },
         {
             {60, 28, true, R(0, 9), R(0, 50), Motion::Box, R(-10, 10), 0, R(1, 2), Is(0.6f), Is(-0.1f), Is(0), false,
              Is(0), Is(0.3f), Is(0.02f), Tint::Fixed, 0xAAFFFFFFu},
             {8, 5, false, Is(0), R(0, 15), Motion::Outward, R(60, 110), 0, Is(0.45f), R(1.1f, 1.5f), Is(0.2f), Is(0),
              true, Is(0), Is(0.3f), Is(0), Tint::Fixed, kWhite},
             At(7, 0, 0.4f, 0.2f, 6, 0.6f, 0.2f, 0.05f, 0x88FFFFFFu),
             At(4, 0, 0.25f, 3.5f, -6, -0.4f, 0.18f, 0, kWhite),
         }},
        {"explosion 0.55", [e](CParticleManager& m) { m.EmitExplosion(kX, kY, e, kMask); },
         {
             {46, 28, true, R(0, 9), R(0, 50 * e), Motion::Box, R(-10, 10), 0, R(1, 2), Is(0.6f), Is(-0.1f), Is(0),
              false, Is(0), Is(0.3f), Is(0.02f), Tint::Fixed, 0xAAFFFFFFu},
             {8, 5, false, Is(0), R(0, 15 * e), Motion::Outward, R(60 * e, 110 * e), 0, Is(0.35f + 0.1f * e),
              R(0.6f + 0.5f * e, 1 + 0.5f * e), Is(0.2f), Is(0), true, Is(0), Is(0.3f), Is(0), Tint::Fixed, kWhite},
             At(7, 0, 0.3f + 0.1f * e, 0.1f + 0.1f * e, 6, 0.6f, 0.2f, 0.05f, 0x88FFFFFFu),
             At(4, 0, 0.25f, 3 + 0.5f * e, -6, -0.4f, 0.18f, 0, kWhite),
         }},
        {"puff", [](CParticleManager& m) { m.EmitPuff(kX, kY, kMask); },
         {
             At(4, 0, 0.3f, 1, -0.4f, -0.4f, 0.1f, 0, 0x88FFFFFFu),
             {4, 5, false, Is(0), R(0, 3), Motion::Outward, R(50, 100), 0, Is(0.4f), R(0.3f, 0.7f), Is(0.1f), Is(0),
              true, Is(0), Is(0.2f), Is(0), Tint::Fixed, kWhite},
             At(1, 1, 0.5f, 2, -0.4f, 1.6f, 0.1f, 0.1f, 0xAAFFFFFFu),
         }},
        {"splinters", [](CParticleManager& m) { m.EmitSplinters(kX, kY, kMask); },
         {
             {1, 6, false, R(0, 1), Is(0), Motion::Box, R(-10, 10), 0, R(0.4f, 0.8f), R(1, 1.6f), Is(0.1f), R(0, 2),
              false, Is(0), Is(0.4f), Is(0.1f), Tint::Fixed, kWhite},
             {4, 6, false, Is(2), R(0, 3), Motion::Outward, R(50, 100), 0, Is(0.4f), R(0.5f, 0.8f), Is(0.1f), Is(0),
              true, Is(0), Is(0.2f), Is(0), Tint::Fixed, kWhite},
         }},
        {"colour burst", [](CParticleManager& m) { m.EmitColourBurst(kX, kY, kMask); },
         {
             At(11, 0, 0.6f, 0.8f, -0.3f, 0.5f, 0.3f, 0.1f, 0, Tint::First),
             {20, 2, false, Is(0), R(0, 20), Motion::Quadrant, R(30, 130), 50, R(0.8f, 1.4f), R(1, 2.4f), Is(-0.1f),
              Is(0), false, Is(0), Is(0.3f), Is(0), Tint::First, 0},
             {20, 1, false, Is(0), R(0, 20), Motion::Quadrant, R(30, 130), 50, R(0.8f, 1.4f), R(0.6f, 2), Is(-0.1f),
              Is(0), false, Is(0), Is(0.3f), Is(0), Tint::Second, 0},
         }},
        {"swirl", [](CParticleManager& m) { m.EmitSwirl(kX, kY, kColour, kMask); },
         {
             {1, 9, false, Is(0), Is(0), Motion::Rise, R(15, 20), 0, Is(1.4f), R(1.4f, 1.8f), Is(-0.4f), R(0, 3.14f),
              false, R(-1, 1), Is(0.5f), Is(0.1f), Tint::Fixed, kColour},
             {1, 10, false, Is(0), Is(0), Motion::Still, Is(0), 0, Is(0.6f), Is(0.4f), Is(0.7f), R(0, 3.14f), false,
              R(-1, 1), Is(0.5f), Is(0), Tint::Fixed, kColour},
         }},
    };
}

float Tolerance(float v) { return 1e-5f * std::max(1.0f, std::fabs(v)); }

// Checks one value against the recipe and keeps it for the spread check of random values.
void Check(const char* what, float got, Val want, std::vector<float>& samples) {
    if (want.lo == want.hi) {
        EXPECT_NEAR(got, want.lo, Tolerance(want.lo)) << what;
        return;
    }
    EXPECT_GE(got, want.lo - 1e-3f * std::max(1.0f, std::fabs(want.lo))) << what;
    EXPECT_LE(got, want.hi + 1e-3f * std::max(1.0f, std::fabs(want.hi))) << what;
    samples.push_back(got);
}

// A random value must reach well into both ends of its range: a range cut short or a value
// that stopped being random fails here.
void CheckSpread(const std::string& what, const std::vector<float>& samples, Val want, float fraction) {
    if (samples.size() < 8) return;
    const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
    const float margin = fraction * (want.hi - want.lo);
    EXPECT_LE(*lo, want.lo + margin) << what << ": the low end of R(" << want.lo << ", " << want.hi << ") is never reached";
    EXPECT_GE(*hi, want.hi - margin) << what << ": the high end of R(" << want.lo << ", " << want.hi << ") is never reached";
}

TEST(ParticlePresetRecipes, EveryParticleHasTheValuesOfItsRecipe) {
    for (const Recipe& recipe : Recipes()) {
        SCOPED_TRACE(recipe.name);
        // Per row and value, everything drawn over all seeds.
        std::vector<std::map<std::string, std::vector<float>>> samples(recipe.rows.size());
        for (uint32_t run = 1; run <= kSeeds; ++run) {
            // Seeds far apart: the first draw after neighbouring seeds is nearly the same.
            GameSRand(run * 2654435761u);
            CParticleManager pool;
            recipe.emit(pool);
            size_t expected = 0;
            for (const Row& row : recipe.rows) expected += static_cast<size_t>(row.count);
            ASSERT_EQ(pool.m_spriteParticles.size(), expected);

            uint32_t first = 0, second = 0;
            size_t k = 0;
            for (size_t r = 0; r < recipe.rows.size(); ++r) {
                const Row& row = recipe.rows[r];
                auto& kept = samples[r];
                for (int i = 0; i < row.count; ++i, ++k) {
                    SCOPED_TRACE("row " + std::to_string(r) + ", particle " + std::to_string(i));
                    const SpriteParticle& p = *pool.m_spriteParticles[k];
                    EXPECT_EQ(p.sprite.anim, row.anim);
                    EXPECT_EQ(p.animated, row.animated ? 1 : 0);
                    EXPECT_EQ(p.mask, kMask);
                    Check("start frame", static_cast<float>(p.sprite.frame), row.frame, kept["frame"]);

                    const float ox = p.position.x - kX, oy = p.position.y - kY;
                    const float offset = std::hypot(ox, oy);
                    Check("offset", offset, row.offset, kept["offset"]);
                    const float vx = p.velocity.x, vy = p.velocity.y;
                    const float speed = std::hypot(vx, vy);
                    switch (row.motion) {
                    case Motion::Still:
                        EXPECT_EQ(vx, 0.0f);
                        EXPECT_EQ(vy, 0.0f);
                        break;
                    case Motion::Outward:
                        Check("speed", speed, row.speed, kept["speed"]);
                        if (offset > 1e-2f) {
                            // Same direction: no cross product, a positive dot product.
                            EXPECT_NEAR((ox * vy - oy * vx) / (offset * speed), 0.0f, 1e-3f) << "flies along its offset";
                            EXPECT_GT(ox * vx + oy * vy, 0.0f) << "flies away from the point";
                            kept["direction"].push_back(std::atan2(oy, ox));
                        }
                        break;
                    case Motion::Box:
                        Check("velocity x", vx, row.speed, kept["vx"]);
                        Check("velocity y", vy, row.speed, kept["vy"]);
                        break;
                    case Motion::Quadrant:
                        Check("speed", speed, row.speed, kept["speed"]);
                        if (std::fabs(ox) > 1e-2f) {
                            EXPECT_GT(ox * vx, 0.0f) << "x flies away from the point";
                        }
                        if (std::fabs(oy) > 1e-2f) {
                            EXPECT_GT(oy * vy, 0.0f) << "y flies away from the point";
                        }
                        if (offset > 1e-2f) kept["direction"].push_back(std::atan2(oy, ox));
                        break;
                    case Motion::Rise:
                        EXPECT_EQ(vx, 0.0f);
                        Check("rise", -vy, row.speed, kept["rise"]);
                        break;
                    }
                    EXPECT_EQ(p.acceleration.x, 0.0f);
                    EXPECT_EQ(p.acceleration.y, row.accelY);

                    Check("lifetime", p.lifetime, row.lifetime, kept["lifetime"]);
                    Check("scale", p.scale, row.scale, kept["scale"]);
                    Check("scale speed", p.scaleSpeed, row.scaleSpeed, kept["scale speed"]);
                    if (row.alongFlight) {
                        EXPECT_NEAR(std::cos(p.rotation), vx / speed, 1e-4f) << "turned the way it flies";
                        EXPECT_NEAR(std::sin(p.rotation), vy / speed, 1e-4f) << "turned the way it flies";
                        EXPECT_GE(p.rotation, 0.0f);
                        EXPECT_LE(p.rotation, 6.283f + 1e-4f);
                    } else {
                        Check("rotation", p.rotation, row.rotation, kept["rotation"]);
                    }
                    Check("rotation speed", p.rotationSpeed, row.rotationSpeed, kept["rotation speed"]);
                    Check("fade-out", p.fadeOut, row.fadeOut, kept["fade-out"]);
                    Check("fade-in", p.fadeIn, row.fadeIn, kept["fade-in"]);

                    switch (row.tint) {
                    case Tint::Fixed: EXPECT_EQ(p.colour, row.colour); break;
                    case Tint::First:
                        if (!first) first = p.colour;
                        EXPECT_EQ(p.colour, first) << "one colour for the ring and the first sparks";
                        EXPECT_EQ(p.colour >> 24, 0xFFu);
                        break;
                    case Tint::Second:
                        if (!second) second = p.colour;
                        EXPECT_EQ(p.colour, second);
                        EXPECT_EQ(p.colour >> 24, 0xFFu);
                        break;
                    }
                    EXPECT_FLOAT_EQ(p.baseAlpha, static_cast<float>(p.colour >> 24) / 255.0f);
                }
            }
        }

        for (size_t r = 0; r < recipe.rows.size(); ++r) {
            const Row& row = recipe.rows[r];
            const std::map<std::string, Val> ranges = {
                {"frame", row.frame},         {"offset", row.offset},       {"speed", row.speed},
                {"vx", row.speed},            {"vy", row.speed},            {"rise", row.speed},
                {"lifetime", row.lifetime},   {"scale", row.scale},         {"scale speed", row.scaleSpeed},
                {"rotation", row.rotation},   {"rotation speed", row.rotationSpeed},
                {"fade-out", row.fadeOut},    {"fade-in", row.fadeIn},
            };
            for (const auto& [what, values] : samples[r]) {
                const std::string label = "row " + std::to_string(r) + " " + what;
                if (what == "direction") {
                    // θ = R(0, 6.283): the sparks leave the point on every side.
                    if (values.size() >= 80) CheckSpread(label, values, R(-kPi, kPi), 0.1f);
                } else {
                    CheckSpread(label, values, ranges.at(what), 0.35f);
                }
            }
        }
    }
}

} // namespace
