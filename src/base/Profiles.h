// The players sharing this installation: the list file "users.dat", the current player, each
// player's score and the menu texts about them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t USER_NAME_MAX = 10; // units a name may hold (the record has room for 11 + NUL)

struct SUserRecord {
    char16_t name[12] = {};
    int32_t score = 0;
};
static_assert(sizeof(SUserRecord) == 28);

// Owned pointers: records are created here and by the new-player handler, freed at clean-up.
extern std::vector<SUserRecord*> g_users;
extern int g_currentUser; // index into g_users, -1 for none

// The current player's record when g_currentUser is an index of g_users, else null.
SUserRecord* CurrentUser();
// A character the name box accepts: a letter or digit at or above '0' that the strings
// file's alphabet can draw.
bool IsUserNameChar(char16_t c);
// 1 .. 10 such characters: what the name box can produce, and so what a list file may hold.
bool IsValidUserName(const char16_t* name);
// "<user folder><name>.sav"; false (and a log line) when the name could leave the folder.
bool BuildUserSavePath(const SUserRecord& user, char16_t* path, size_t capacity);

void LoadUsers();
void SaveUsers();
void LoadUserScores();
void DeleteUserSave();
void UpdateUserStrings();
// Frees every record and empties the list (the shell's clean-up and tests).
void ClearUsers();
