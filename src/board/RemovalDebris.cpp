// Debris recipes of removed pieces. Frames come from the level data for tiles and from the
// piece kind for the fly-off; the particle art holds every frame they can name (a frame it
// lacks draws nothing rather than a wrong picture).
#include "board/RemovalDebris.h"
#include <cmath>
#include "base/GameRand.h"
#include "base/content/AnimIds.h"
#include "board/BoardRecords.h"
#include "media/ParticleManager.h"

namespace {

// Turns a removed piece into particles: AddPieceDebris rolls fresh random values for each particle
// in the branch of its recipe, and Add hands them to g_particleManager in white. Positions are
// measured from the piece's top left corner in a cell of 64 pixels, so 32 is the centre.
// AddSparkle calls the manager directly because it has its own tint, which Add cannot pass.
constexpr float kTwoPi = 6.2831853f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
const plat::Vec2 kGravity{0, 1000};

plat::Vec2 InCell(const CBoardPiece& p) { return {p.m_pos.x + GameRandRange(0, 64), p.m_pos.y + GameRandRange(0, 64)}; }

// A null accel means no acceleration. The animated flag comes last here but second in AddParticle,
// so a caller that sets it must also spell out the mask, as the coins do.
void Add(int anim, int frame, plat::Vec2 pos, const plat::Vec2* accel, plat::Vec2 vel, float life, float scale,
         float scaleSpeed, float rotation, float spin, float fadeOut, float fadeIn, uint8_t mask = 8, bool animated = false) {
    g_particleManager.AddParticle(anim, animated, frame, &pos, accel, &vel, life, scale, scaleSpeed, rotation,
                                  spin, fadeOut, fadeIn, kWhite, mask);
}

} // namespace

void AddPieceDebris(Debris recipe, const CBoardPiece& p, int count, int layersBefore) {
    const plat::Vec2 centre{p.m_pos.x + 32, p.m_pos.y + 32};
    for (int i = 0; i < count; ++i) {
        switch (recipe) {
        case Debris::Tile: {
            // Spreads the shards 60 degrees apart, so more than six would repeat angles. The first
            // starts below the centre with vertical speed 0 and the fourth above it with -300, so
            // none is thrown downwards.
            const float a = static_cast<float>(i) * kTwoPi / 6.0f;
            // Each layer depth has four frames: layersBefore 2 gives 0 to 3, and 3 gives 4 to 7. A
            // value of 1 would give negative frames.
            const int frame = GameRand() % 4 + 4 * layersBefore - 8;
            const float scale = GameRandRange(1.0f, 1.2f);
            const float rotation = GameRandRange(0, kTwoPi), spin = GameRandRange(-10, 10);
            Add(PARTICLE_TILE_SHARD, frame, {centre.x + 10 * std::sin(a), centre.y + 10 * std::cos(a)}, &kGravity,
                {120 * std::sin(a), 150 * std::cos(a) - 150}, 0.5f, scale, -0.4f, rotation, spin, 0.2f, 0);
            break;
        }
        case Debris::Ice:
        case Debris::Lock:
        case Debris::Stone:
        case Debris::Crate:
        case Debris::ObstacleA: {
            struct Recipe { int anim, frames; float vx, vyLo, vyHi, scaleLo, scaleHi; int frameBase; };
            // Rows stand in the order ice, lock, stone, crate, obstacle A, which index below must
            // match. Stone borrows the tile shards with frameBase 4, so it draws frames 4 to 7.
            static constexpr Recipe recipes[] = {
                {PARTICLE_ICE_SHARD, 4, 150, -100, -350, 1.0f, 1.0f, 0},
                {PARTICLE_LOCK_SHARD, 4, 200, -100, -400, 1.0f, 1.0f, 0},
                {PARTICLE_TILE_SHARD, 4, 250, -150, -300, 1.2f, 1.6f, 4},
                {PARTICLE_CRATE_PIECE, 3, 250, -150, -300, 1.0f, 1.0f, 0},
                {PARTICLE_CLAY_SHARD, 4, 150, -100, -350, 1.0f, 1.2f, 0}};
            const int index = recipe == Debris::Ice ? 0 : recipe == Debris::Lock ? 1 : recipe == Debris::Stone ? 2
                              : recipe == Debris::Crate ? 3 : 4;
            const Recipe& r = recipes[index];
            const int frame = r.frameBase + GameRand() % r.frames;
            const plat::Vec2 pos = InCell(p);
            const plat::Vec2 vel{GameRandRange(-r.vx, r.vx), GameRandRange(r.vyLo, r.vyHi)};
            const float scale = GameRandRange(r.scaleLo, r.scaleHi);
            // C++ does not fix the order in which call arguments are evaluated, so rolling into
            // locals first keeps the random sequence the same whatever the compiler.
            const float rotation = GameRandRange(0, kTwoPi), spin = GameRandRange(-2, 2);
            Add(r.anim, frame, pos, &kGravity, vel, 3.0f, scale, 0, rotation, spin, 0.4f, 0);
            break;
        }
        case Debris::FlyOff: {
            const plat::Vec2 vel{GameRandRange(-300, 300), GameRandRange(-250, -350)};
            // The kind is used as the frame, so the fly-off art must follow the numbering of the
            // kinds. Spin is tied to sideways speed: 150 gives 15, and a piece flying left turns
            // the other way.
            Add(PARTICLE_FLY_OFF, p.m_kind, centre, &kGravity, vel, 2.0f, 1.0f, 0, 0, vel.x / 10.0f, 0.4f, 0);
            break;
        }
        case Debris::Coins: {
            const int frame = GameRand() % 4;
            const plat::Vec2 pos{p.m_pos.x + static_cast<float>(GameRand() % 64), p.m_pos.y + static_cast<float>(GameRand() % 64)};
            const plat::Vec2 vel{GameRandRange(-100, 100), GameRandRange(-200, -300)};
            const plat::Vec2 accel{0, 500};
            const float rotation = GameRandRange(-1, 1), spin = GameRandRange(-0.4f, 0.4f);
            Add(PARTICLE_COIN, frame, pos, &accel, vel, 2.0f, 1.0f, 0, rotation, spin, 0.2f, 0, 8, true);
            break;
        }
        case Debris::ObstacleB: {
            const int frame = GameRand() % 3;
            const plat::Vec2 pos = InCell(p);
            const plat::Vec2 vel{GameRandRange(-20, 20), GameRandRange(20, 45)};
            const float life = GameRandRange(2.0f, 2.4f), scale = GameRandRange(1.0f, 1.2f);
            const float rotation = GameRandRange(0, kTwoPi), spin = GameRandRange(-1, 1);
            Add(PARTICLE_SNOW, frame, pos, nullptr, vel, life, scale, 0, rotation, spin, 0.4f, 0.05f);
            break;
        }
        case Debris::ObstacleC: {
            const int frame = GameRand() % 2;
            const plat::Vec2 pos = InCell(p);
            const plat::Vec2 vel{GameRandRange(-10, 10), 0};
            const float life = GameRandRange(1.0f, 1.4f), scale = GameRandRange(1.0f, 1.2f);
            const float grow = GameRandRange(0.6f, 0.8f);
            const float rotation = GameRandRange(0, kTwoPi), spin = GameRandRange(-0.5f, 0.5f);
            // Unlike the shards, embers get no acceleration and a positive scale speed, so they
            // grow while drifting sideways. They also use mask 0x20 instead of the default 8.
            Add(PARTICLE_LEAF_EMBER, frame, pos, nullptr, vel, life, scale, grow, rotation, spin, 0.4f, 0, 0x20);
            break;
        }
        }
    }
}

// spin is a half range: 2 rolls between -2 and 2. The shortest life, 1.0, leaves room for both
// fades of 0.4.
void AddSparkle(float x, float y, float scaleLo, float scaleHi, float spin) {
    const plat::Vec2 pos{x, y}, still{0, 0};
    const float life = GameRandRange(1.0f, 1.4f), scale = GameRandRange(scaleLo, scaleHi);
    const float rotation = GameRandRange(0, kTwoPi), speed = GameRandRange(-spin, spin);
    g_particleManager.AddParticle(PARTICLE_LIGHT, false, 4, &pos, nullptr, &still, life, scale, -0.2f, rotation, speed,
                                  0.4f, 0.4f, 0x88CDD4FBu, 0x20);
}
