// A player's progress file, read for the current player as a start or a switch of player does.
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "base/Profiles.h"
#include "base/SaveData.h"

int fuzz::Fuzz_progress(const uint8_t* data, size_t size) {
    LoadPlainStrings();
    WriteInput("Fuzz.sav", data, size);
    g_users.push_back(new SUserRecord{u"Fuzz", 0});
    g_currentUser = 0;
    LoadUserScores();
    LoadGame();
    ClearUsers();
    g_saveData = SSaveData{};
    return 0;
}
