// hs.dat and the menu's table built from it with a current player, then a new score entered
// (into the table only: each save waits for the disk).
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "base/Profiles.h"
#include "base/HighScores.h"

int fuzz::Fuzz_highscores(const uint8_t* data, size_t size) {
    LoadPlainStrings();
    WriteInput("hs.dat", data, size);
    g_users.push_back(new SUserRecord{u"Fuzz", 12345});
    g_currentUser = 0;
    if (LoadHighScores()) {
        BuildHighScoreTable();
        BuildHighScoreTableWithCurrent();
        InsertIntoHighScoreTable(g_highScores, u"Fuzz", 54321);
        BuildHighScoreTable();
    }
    ClearUsers();
    g_highScores = HighScoreTable{};
    g_highScoreTable = HighScoreTable{};
    return 0;
}
