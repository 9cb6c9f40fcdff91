// The board's Mersenne Twister and the game's rand against reference sequences.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>

#include "base/GameRand.h"
#include "base/Random.h"

namespace {

constexpr uint32_t kAll = 0xFFFFFFFFu;   // Random(n) is y mod n; these first values are below it

TEST(CRandom, StartsUnseeded) {
    CRandom r;
    EXPECT_EQ(r.seed, 1);
    EXPECT_EQ(r.reserved, 0);
    EXPECT_EQ(r.mti, 625);
}

TEST(CRandom, MatchesReferenceOutputs) {
    struct Case {
        bool seeded;
        uint32_t seed;
        std::array<uint32_t, 3> first;
    };
    const Case cases[] = {
        {false, 0, {3510405877u, 4290933890u, 2191955339u}},   // never seeded: seeds itself with 4357
        {true, 4357, {3510405877u, 4290933890u, 2191955339u}},
        {true, 1, {3796174982u, 4182529786u, 2180050607u}},
    };
    for (const Case& c : cases) {
        CRandom r;
        if (c.seeded) r.Seed(c.seed);
        for (uint32_t expected : c.first) EXPECT_EQ(r.Random(kAll), expected) << "seed " << c.seed;
    }
}

TEST(CRandom, MatchesStandardEngineOverSeveralRegenerations) {
    // The standard library's engine is the same recurrence and tempering; only its seeding
    // differs, so it is given the 1998 seeding's state through its stream form.
    for (uint32_t seed : {4357u, 5489u, 0u, 0xFFFFFFFFu}) {
        std::stringstream state;
        uint32_t word = seed;
        for (int i = 0; i < MT_WORDS; ++i) {
            state << word << ' ';
            word *= 69069u;
        }
        std::mt19937 reference;
        state >> reference;
        CRandom r;
        r.Seed(seed);
        for (int i = 0; i < 3 * MT_WORDS + 5; ++i) ASSERT_EQ(r.Random(kAll), reference() % kAll) << "seed " << seed << " draw " << i;
    }
}

TEST(CRandom, RandomZeroDrawsNothing) {
    CRandom r;
    r.Seed(99);
    const CRandom before = r;
    EXPECT_EQ(r.Random(0), 0u);
    EXPECT_EQ(r.mti, before.mti);
    EXPECT_EQ(r.mt, before.mt);
    CRandom unseeded;
    EXPECT_EQ(unseeded.Random(0), 0u);
    EXPECT_EQ(unseeded.mti, 625);
}

TEST(CRandom, ReducesModuloN) {
    CRandom r, reference;
    r.Seed(4357);
    reference.Seed(4357);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(r.Random(7), reference.Random(kAll) % 7u);
}

TEST(GameRand, ClassicSequenceAndRange) {
    GameSRand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(GameRand(), value);
    GameSRand(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i) {
        const int v = GameRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, GAME_RAND_MAX);
    }
}

} // namespace
