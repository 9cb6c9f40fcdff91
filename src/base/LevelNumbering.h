// How a campaign level index (0..104, seven chapters of 15) maps to chapters, board levels and
// mini-games: positions 0, 7 and 14 of a chapter are mini-games, the other twelve board levels.
#pragma once
#include "base/content/LevelCounts.h"

int LevelChapter(int level);
bool IsNormalLevel(int level);
// Board ordinal 0..83 (names the level file), -1 for a mini-game position.
int NormalLevelOrdinal(int level);
// The chapter of a board ordinal: LevelChapter of the campaign position it comes from.
int OrdinalChapter(int ordinal);
// 0, 1 or 2 for the mini-game positions 0, 7 and 14; -1 for a board level.
int SpecialLevelIndex(int level);
