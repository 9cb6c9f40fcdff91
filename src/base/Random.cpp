// MT19937 as published in 1998, with its seeding by the multiplier 69069.
#include "base/Random.h"

namespace {
constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpper = 0x80000000u;
constexpr uint32_t kLower = 0x7FFFFFFFu;
}

void CRandom::Seed(uint32_t s) {
    mt[0] = s;
    for (int i = 1; i < MT_WORDS; ++i) mt[i] = mt[i - 1] * 69069u;
    mti = MT_WORDS;
    seed = static_cast<int>(s);
}

uint32_t CRandom::Random(uint32_t n) {
    if (n == 0) return 0;
    // An unseeded generator arrives here with mti at 625, seeds itself, then goes on to regenerate
    // like one at 624.
    if (mti >= MT_WORDS) {
        if (mti == MT_WORDS + 1) Seed(MT_DEFAULT_SEED);
        // The block is renewed in place, so ascending order matters: from k = 227 on, (k + 397) %
        // 624 picks words already renewed in this pass.
        for (int k = 0; k < MT_WORDS; ++k) {
            const uint32_t y = (mt[k] & kUpper) | (mt[(k + 1) % MT_WORDS] & kLower);
            mt[k] = mt[(k + kShift) % MT_WORDS] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
        }
        mti = 0;
    }
    uint32_t y = mt[mti++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y % n;
}
