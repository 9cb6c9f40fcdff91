// Level numbering across the chapter boundaries and the mini-game positions.
#include <gtest/gtest.h>

#include "base/LevelNumbering.h"

namespace {

// Checks that a chapter is 15 levels, of which positions 0, 7 and 14 are not normal ones, on
// levels chosen at the boundaries and then over all 105.
TEST(LevelNumbering, AllFourFunctions) {
    struct Case {
        int level, chapter;
        bool normal;
        int ordinal, special;
    };
    // Level 103 is 6 * 15 + 13, and two special positions (0 and 7) precede it in its chapter, so
    // its ordinal is 6 * 12 + 13 - 2 = 83.
    const Case cases[] = {
        {0, 0, false, -1, 0},   {1, 0, true, 0, -1},    {6, 0, true, 5, -1},    {7, 0, false, -1, 1},
        {8, 0, true, 6, -1},    {13, 0, true, 11, -1},  {14, 0, false, -1, 2},  {15, 1, false, -1, 0},
        {16, 1, true, 12, -1},  {29, 1, false, -1, 2},  {30, 2, false, -1, 0},  {103, 6, true, 83, -1},
        {104, 6, false, -1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelChapter(c.level), c.chapter) << c.level;
        EXPECT_EQ(IsNormalLevel(c.level), c.normal) << c.level;
        EXPECT_EQ(NormalLevelOrdinal(c.level), c.ordinal) << c.level;
        EXPECT_EQ(SpecialLevelIndex(c.level), c.special) << c.level;
    }
}

TEST(LevelNumbering, BoardOrdinalsCoverEveryLevelFileOnce) {
    // Advances only on normal levels, so a skipped or repeated ordinal shows at the level where it
    // happens.
    int next = 0;
    for (int level = 0; level < 105; ++level) {
        if (IsNormalLevel(level)) {
            EXPECT_EQ(NormalLevelOrdinal(level), next++) << level;
            // The board finds its chapter from the ordinal alone.
            EXPECT_EQ(OrdinalChapter(NormalLevelOrdinal(level)), LevelChapter(level)) << level;
        }
    }
    EXPECT_EQ(next, 84);
}

} // namespace
