// The marker arc and the choice of the next state.
#include "book/BookLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include "base/GameStateRequests.h"
#include "base/LevelNumbering.h"
#include "base/SaveData.h"
#include "book/InterlevelModes.h"

namespace {
// Places the level markers on a three-quarter circle and maps a campaign position to the next
// state and its two arguments. The functions here keep nothing between calls.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kArcX = 512.0f, kArcY = 470.0f, kArcRadius = 280.0f;
constexpr int kMostObjects = 20;
} // namespace

BookMarkerPlace BookMarker(int i) {
    BookMarkerPlace m;
    // Marker 0 lies at 315 degrees, near (314, 668); marker 7 at 180, the top of the arc at (512,
    // 190); marker 14 at 45, near (710, 668).
    m.angle = 7.0f * kPi / 4.0f - static_cast<float>(i) * (3.0f * kPi / 2.0f) / 14.0f;
    m.x = kArcX + kArcRadius * std::sin(m.angle);
    m.y = kArcY + kArcRadius * std::cos(m.angle);
    m.scale = (i == 0 || i == 7 || i == 14) ? 1.0f : 0.8f;
    return m;
}

BookNextState NextStateForLevel(int level, int mode) {
    // Past the last position there is no level left to start: the story's ending follows.
    if (level >= LEVEL_COUNT) return {GAME_STATE_ENDING, 0, 0};
    const int chapter = LevelChapter(level);
    if (IsNormalLevel(level)) return {GAME_STATE_BOARD, mode, NormalLevelOrdinal(level)};
    const int special = SpecialLevelIndex(level);
    if (special == 0)
        return {chapter % 2 == 0 ? GAME_STATE_SWAP_TILES : GAME_STATE_ROTATE_TILES, chapter, chapter >= 3 ? 1 : 0};
    // Special 1 in chapter 2 gives 1 + 9 + 4 = 14; special 2 in chapter 5 would give 21 and is
    // capped at 20.
    return {GAME_STATE_HIDDEN_OBJECTS, chapter, std::min(special + 9 + 2 * chapter, kMostObjects)};
}

int BookChapter(int level) {
    constexpr int kLastChapter = LEVEL_COUNT / LEVELS_PER_CHAPTER - 1;
    return std::clamp(LevelChapter(level), 0, kLastChapter);
}
