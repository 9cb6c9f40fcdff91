// The stored high-score table "hs.dat" and the table the menu shows, which merges it with every
// player's current total.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int HIGH_SCORE_ROWS = 10;
constexpr size_t HIGH_SCORE_FILE_SIZE = 280; // ten records of 24 bytes of name and a 4-byte score

struct SHighScoreEntry {
    char16_t name[12] = {};
    uint32_t score = 0;
};
static_assert(sizeof(SHighScoreEntry) == 28);

using HighScoreTable = std::array<SHighScoreEntry, HIGH_SCORE_ROWS>;
extern HighScoreTable g_highScores;     // best first, the image of "hs.dat"
extern HighScoreTable g_highScoreTable; // the table shown in the menu

std::vector<uint8_t> EncodeHighScores(const HighScoreTable& table);
// Fills the rows that the bytes hold whole; returns their number.
int DecodeHighScores(const uint8_t* bytes, size_t size, HighScoreTable& table);
// Puts (name, score) into the first row whose score is strictly lower (a tie stays below);
// the rows under it move down and the last falls off. Returns the row, or 10 when none is lower.
int InsertIntoHighScoreTable(HighScoreTable& table, const char16_t* name, uint32_t score);

// True when "hs.dat" could be opened; its entries are then in g_highScores.
bool LoadHighScores();
void SaveHighScores();
// Build g_highScoreTable and its menu strings; return the current player's row or 10.
int BuildHighScoreTable();
int BuildHighScoreTableWithCurrent();
// Enters the current player with this score into g_highScores and saves; returns the row or 10
// (then nothing is written).
int InsertHighScore(unsigned score);
