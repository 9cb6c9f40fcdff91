// How many levels the campaign has and how they fall into chapters: the kit writes one level file
// per board level and one scene per chapter, the game counts the same.
#pragma once

constexpr int CHAPTER_COUNT = 7;
constexpr int LEVELS_PER_CHAPTER = 15;             // positions 0, 7 and 14 of a chapter are mini-games
constexpr int BOARD_LEVELS_PER_CHAPTER = 12;
constexpr int LEVEL_COUNT = CHAPTER_COUNT * LEVELS_PER_CHAPTER;             // campaign positions 0 .. 104
constexpr int BOARD_LEVEL_COUNT = CHAPTER_COUNT * BOARD_LEVELS_PER_CHAPTER; // level files 0 .. 83
static_assert(LEVEL_COUNT == 105 && BOARD_LEVEL_COUNT == 84);
