// The campaign's 84 board levels, generated from a fixed seed per ordinal: the size grows with
// the chapter, and each feature first appears on its own level, then mixes with the others.
#pragma once
#include "base/content/LevelCounts.h"
#include "board/LevelFile.h"

namespace datakit {

constexpr int kBoardLevelCount = BOARD_LEVEL_COUNT;

// The features a level uses, as the plan decides them for its ordinal.
struct LevelFeatures {
    bool crates = false, frozen = false, locked = false, stones = false, fixedCrates = false;
    bool treasure = false, zoomOut = false, portal = false, dark = false;
    bool itemA = false, itemB = false, itemC = false;   // each with its obstacle group
    int maxLayers = 2;                                  // largest layers value (tiles to clear + 1)
};

LevelFeatures PlanLevel(int ordinal);
SLevelFile GenerateLevel(int ordinal);

}
