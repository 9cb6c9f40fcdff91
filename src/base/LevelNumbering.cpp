// Level numbering of the campaign.
#include "base/LevelNumbering.h"

namespace {
bool IsMiniGamePosition(int r) { return r == 0 || r == 7 || r == 14; }
}

int LevelChapter(int level) { return level / LEVELS_PER_CHAPTER; }

bool IsNormalLevel(int level) { return !IsMiniGamePosition(level % LEVELS_PER_CHAPTER); }

int NormalLevelOrdinal(int level) {
    const int r = level % LEVELS_PER_CHAPTER;
    if (IsMiniGamePosition(r)) return -1;
    // r / 7 takes out the mini-game at position 7 and the final 1 the one at position 0, so 1..6
    // become 0..5 and 8..13 become 6..11. Level 23 is chapter 1, r = 8: 12 + 8 - 1 - 1 = 18.
    return (level / LEVELS_PER_CHAPTER) * BOARD_LEVELS_PER_CHAPTER + r - r / 7 - 1;
}

int OrdinalChapter(int ordinal) { return ordinal / BOARD_LEVELS_PER_CHAPTER; }

int SpecialLevelIndex(int level) {
    switch (level % LEVELS_PER_CHAPTER) {
    case 0: return 0;
    case 7: return 1;
    case 14: return 2;
    default: return -1;
    }
}
