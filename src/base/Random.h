// The board's Mersenne Twister (MT19937 with the 1998 seeding: multiplier 69069, default seed
// 4357). Only new piece colours draw from it; everything else uses GameRand.
#pragma once
#include <array>
#include <cstdint>

constexpr int MT_WORDS = 624;
constexpr uint32_t MT_DEFAULT_SEED = 4357;

class CRandom {
public:
    void Seed(uint32_t s);
    // 0 when n is 0 (nothing drawn); else the next tempered output modulo n.
    uint32_t Random(uint32_t n);

    int seed = 1;                        // the last seed given
    int reserved = 0;
    std::array<uint32_t, MT_WORDS> mt{};
    int mti = MT_WORDS + 1;              // 624: regenerate before the next draw; 625: never seeded
};

extern CRandom g_random;
