// "hs.dat" (ten records: a 12-unit UTF-16LE name, then a little-endian unsigned score) and the
// menu's merged table of stored scores and players.
#include "base/HighScores.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "base/content/StringIds.h"
#include "board/Playground.h"
#include "media/StringsManager.h"
#include "platform/Files.h"
#include "base/ErrorLog.h"
#include "base/GameStateRequests.h"
#include "base/Paths.h"
#include "base/Profiles.h"
#include "base/UserFileSave.h"
#include "base/SaveData.h"
#include "base/WideFormat.h"
#include "base/WideText.h"

// Keeps two tables: g_highScores, which is loaded from and saved to disk, and g_highScoreTable, a
// display copy that BuildTable refills from the first on every call. Both take new scores through
// InsertIntoHighScoreTable, which relies on rows sorted from high to low and keeps them so. The
// players' running totals go into the display copy alone, so showing the menu leaves the stored
// scores untouched.
HighScoreTable g_highScores;
HighScoreTable g_highScoreTable;

namespace {

// Twelve name units of two bytes plus four score bytes: 12 * 2 + 4 = 28.
constexpr size_t RECORD_SIZE = 28;
constexpr size_t NAME_UNITS = 12;

void HighScoresPath(char16_t* path) { FormatPath(path, MAX_PATH_CHARS, u"%shs.dat", g_userFolder); }

// Names are shown cut to ten characters wherever they come from.
void CopyName(char16_t (&dst)[NAME_UNITS], const char16_t* src) {
    WStrCopy(dst, USER_NAME_MAX + 1, src ? src : u"");
    for (size_t i = WStrLen(dst); i < NAME_UNITS; ++i) dst[i] = 0;
}

int BuildTable(bool withLevelScore) {
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i) {
        CopyName(g_highScoreTable[i].name, g_highScores[i].name);
        g_highScoreTable[i].score = g_highScores[i].score;
    }
    // The current player is left out of the loop and added afterwards from g_totalScore, so they
    // do not appear twice through their user record.
    const SUserRecord* current = CurrentUser();
    for (const SUserRecord* user : g_users)
        if (user && user != current)
            InsertIntoHighScoreTable(g_highScoreTable, user->name, static_cast<uint32_t>(user->score));

    // Stays at HIGH_SCORE_ROWS, meaning no row to highlight, when nobody is playing or the total
    // is too low.
    int row = HIGH_SCORE_ROWS;
    if (current) {
        uint32_t total = static_cast<uint32_t>(g_totalScore);
        // Only a level in play has a score of its own; in a mini-game m_levelScore still holds
        // the last board level's score, which is already in the total.
        if (withLevelScore && g_gameState == GAME_STATE_BOARD) total += static_cast<uint32_t>(static_cast<int64_t>(std::floor(g_playground.m_levelScore)));
        row = InsertIntoHighScoreTable(g_highScoreTable, current->name, total);
    }
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i) {
        g_stringsManager.SetString(STR_HS_NAME_1 + i, u"%s", g_highScoreTable[i].name);
        g_stringsManager.SetString(STR_HS_SCORE_1 + i, u"%d", static_cast<int>(g_highScoreTable[i].score));
    }
    return row;
}

} // namespace

std::vector<uint8_t> EncodeHighScores(const HighScoreTable& table) {
    std::vector<uint8_t> bytes(HIGH_SCORE_FILE_SIZE, 0);
    for (size_t r = 0; r < table.size(); ++r) {
        uint8_t* rec = bytes.data() + r * RECORD_SIZE;
        // Units after the terminator are written as zeros, whatever the memory held.
        for (size_t i = 0; i + 1 < NAME_UNITS && table[r].name[i]; ++i) {
            rec[2 * i] = static_cast<uint8_t>(table[r].name[i] & 0xFF);
            rec[2 * i + 1] = static_cast<uint8_t>(table[r].name[i] >> 8);
        }
        // The score follows the 24 name bytes, lowest byte first: 1000 (0x3E8) is written as E8 03
        // 00 00.
        for (int b = 0; b < 4; ++b) rec[24 + b] = static_cast<uint8_t>(table[r].score >> (8 * b));
    }
    return bytes;
}

int DecodeHighScores(const uint8_t* bytes, size_t size, HighScoreTable& table) {
    // Only whole records count: 100 bytes give 3 rows, and the 16 left over are ignored. Rows
    // beyond the count keep what the table already held.
    const int rows = static_cast<int>(std::min(size, HIGH_SCORE_FILE_SIZE) / RECORD_SIZE);
    for (int r = 0; r < rows; ++r) {
        const uint8_t* rec = bytes + static_cast<size_t>(r) * RECORD_SIZE;
        SHighScoreEntry entry;
        for (size_t i = 0; i < NAME_UNITS; ++i) entry.name[i] = static_cast<char16_t>(rec[2 * i] | (rec[2 * i + 1] << 8));
        entry.name[NAME_UNITS - 1] = 0; // a damaged record must still end inside its name
        entry.score = static_cast<uint32_t>(rec[24]) | (static_cast<uint32_t>(rec[25]) << 8) |
                      (static_cast<uint32_t>(rec[26]) << 16) | (static_cast<uint32_t>(rec[27]) << 24);
        table[static_cast<size_t>(r)] = entry;
    }
    return rows;
}

// Equal scores stay above the newcomer: adding 500 to 900, 500, 100 lands in row 2. For the same
// reason a score of 0 never gets in, as even an empty row with score 0 ranks ahead of it.
int InsertIntoHighScoreTable(HighScoreTable& table, const char16_t* name, uint32_t score) {
    int row = 0;
    while (row < HIGH_SCORE_ROWS && table[static_cast<size_t>(row)].score >= score) ++row;
    if (row == HIGH_SCORE_ROWS) return row;
    // Rows move down from the bottom up, so none is overwritten before it is copied; the last row
    // drops out.
    for (int i = HIGH_SCORE_ROWS - 1; i > row; --i) table[static_cast<size_t>(i)] = table[static_cast<size_t>(i - 1)];
    SHighScoreEntry& entry = table[static_cast<size_t>(row)];
    CopyName(entry.name, name);
    entry.score = score;
    return row;
}

bool LoadHighScores() {
    char16_t path[MAX_PATH_CHARS];
    HighScoresPath(path);
    std::unique_ptr<FILE, int (*)(FILE*)> file(plat::OpenFile(path, "rb"), &std::fclose);
    if (!file) return false;
    // One byte more than a full file, so that a file that is too long can be told from one of the
    // exact size.
    uint8_t bytes[HIGH_SCORE_FILE_SIZE + 1];
    const size_t got = std::fread(bytes, 1, sizeof bytes, file.get());
    const int rows = DecodeHighScores(bytes, got, g_highScores);
    if (got > HIGH_SCORE_FILE_SIZE)
        LogMessageW(u"hs.dat is longer than 280 bytes; only the first 280 are used.\n");
    else if (got < HIGH_SCORE_FILE_SIZE)
        LogMessageW(u"hs.dat is short (%d of 280 bytes); only its first %d rows were read.\n", static_cast<int>(got),
                    rows);
    return true;
}

void SaveHighScores() {
    char16_t path[MAX_PATH_CHARS];
    HighScoresPath(path);
    const std::vector<uint8_t> bytes = EncodeHighScores(g_highScores);
    if (!SaveUserFile(path, bytes.data(), bytes.size()))
        LogMessageW(u"Could not write hs.dat; the previous high scores are kept.\n");
}

int BuildHighScoreTable() { return BuildTable(false); }

int BuildHighScoreTableWithCurrent() { return BuildTable(true); }

// Returns the row reached, or HIGH_SCORE_ROWS when the score did not place; in that case the table
// is unchanged and nothing is written.
int InsertHighScore(unsigned score) {
    const SUserRecord* current = CurrentUser();
    const int row = InsertIntoHighScoreTable(g_highScores, current ? current->name : u"", score);
    if (row < HIGH_SCORE_ROWS) SaveHighScores();
    return row;
}
