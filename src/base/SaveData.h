// The current player's progress record, its shorthands and the progress file "<name>.sav".
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/content/LevelCounts.h"
#include "base/content/SaveWords.h"

constexpr int SAVE_WORD_COUNT = 350;
constexpr size_t SAVE_FILE_SIZE = SAVE_WORD_COUNT * 4;
constexpr int HINT_FLAG_FIRST_WORD = WORD_HINT_CHAIN_INTRO;
constexpr int HINT_FLAG_COUNT = WORD_DIALOG1 - HINT_FLAG_FIRST_WORD;            // words 50 .. 80
constexpr int ONE_SHOT_FLAG_COUNT = WORD_DIALOG3 + 1 - HINT_FLAG_FIRST_WORD;   // words 50 .. 83: the hint flags and the first three dialogs

// 350 signed words in file order; the members sit at their word positions (checked below).
struct SSaveData {
    int32_t m_totalScore = 0;                         // word 0
    int32_t m_levelIndex = 0;                         // word 1
    int32_t m_gameMode = 0;                           // word 2: 0 swap, 1 chain
    std::array<int32_t, 7> m_reserved3{};             // words 3 .. 9
    int32_t m_introSeen = 0;                          // word 10
    std::array<int32_t, 39> m_reserved11{};           // words 11 .. 49
    std::array<int32_t, 31> m_hintFlags{};            // words 50 .. 80
    std::array<int32_t, 7> m_dialogFlags{};           // words 81 .. 87
    std::array<int32_t, 13> m_reserved88{};           // words 88 .. 100
    std::array<int32_t, LEVEL_COUNT> m_levelResults{}; // words 101 .. 205
    std::array<int32_t, 4> m_reserved206{};           // words 206 .. 209
    std::array<int32_t, CHAPTER_COUNT> m_chapterIntroShown{};     // words 210 .. 216
    std::array<int32_t, 133> m_reserved217{};         // words 217 .. 349

    // Word w of the record (0 .. 349), as other code names the flags by their word numbers.
    // A word outside the record is a programming error: it is logged and lands in a scratch
    // word that is never saved, so nothing beyond the record is touched.
    int32_t& Word(int w);
    int32_t Word(int w) const;

    std::vector<uint8_t> Encode() const;              // exactly 1400 bytes, little-endian words
    // Fills the first words from the bytes (whole words only); returns how many were filled.
    int Decode(const uint8_t* bytes, size_t size);
};
static_assert(sizeof(SSaveData) == SAVE_FILE_SIZE);
static_assert(offsetof(SSaveData, m_totalScore) == WORD_TOTAL_SCORE * 4);
static_assert(offsetof(SSaveData, m_levelIndex) == WORD_LEVEL_INDEX * 4);
static_assert(offsetof(SSaveData, m_gameMode) == WORD_GAME_MODE * 4);
static_assert(offsetof(SSaveData, m_introSeen) == WORD_INTRO_SEEN * 4);
static_assert(offsetof(SSaveData, m_hintFlags) == HINT_FLAG_FIRST_WORD * 4);
static_assert(offsetof(SSaveData, m_dialogFlags) == WORD_DIALOG1 * 4);
static_assert(offsetof(SSaveData, m_levelResults) == WORD_LEVEL_RESULTS * 4);
static_assert(offsetof(SSaveData, m_chapterIntroShown) == WORD_CHAPTER_INTRO_SHOWN * 4);

extern SSaveData g_saveData;

// The shorthands the rest of the game uses for the record's words.
constinit inline int32_t& g_totalScore = g_saveData.m_totalScore;
constinit inline int32_t& g_levelIndex = g_saveData.m_levelIndex;
constinit inline int32_t& g_gameMode = g_saveData.m_gameMode;
constinit inline std::array<int32_t, LEVEL_COUNT>& g_levelResults = g_saveData.m_levelResults;
constinit inline std::array<int32_t, CHAPTER_COUNT>& g_chapterPageFlags = g_saveData.m_chapterIntroShown;

// Words 50 .. 83 as one run of flags: [k] is word 50 + k, crossing from the hint flags into
// the first three dialog flags.
struct COneShotFlags {
    int32_t& operator[](int k) const { return g_saveData.Word(HINT_FLAG_FIRST_WORD + k); }
    static constexpr int size() { return ONE_SHOT_FLAG_COUNT; }
};
inline constexpr COneShotFlags g_oneShotFlags{};

// Reads the current player's progress file; a missing file starts fresh (hints cleared).
void LoadGame();
// Writes g_saveData to the current player's progress file.
void SaveGame();
// The progress of a player just created (the current one): their whole progress file when one is
// already there, else fresh progress, saved (a file that is not whole is kept aside first).
void StartNewPlayerProgress();
// Clears the progress; the hint flags (words 50 .. 80) only when clearHints. Returns 0.
int ResetProgress(bool clearHints);
