// The folders and files every subsystem builds its paths from, and the one checked way to build
// a path into the game's fixed buffers.
#pragma once
#include <cstddef>

constexpr size_t MAX_PATH_CHARS = 260;

// The longest name the game gives a file of its own in the per-user folder: a player's progress
// file, "<name>.sav", with the 11 units a record can hold. A per-user folder is only used when it
// leaves room for this (and the terminator).
constexpr size_t LONGEST_USER_FILE_NAME = 11 + 4;

extern char16_t g_exeFolder[MAX_PATH_CHARS];     // folder of Data/ and Splashes/: the program's, or share/tolvaren/ when installed; trailing backslash
extern char16_t g_userFolder[MAX_PATH_CHARS];    // per-user folder, trailing backslash
extern char16_t g_dataFolder[MAX_PATH_CHARS];    // "<exe>Data", no trailing backslash
extern char16_t g_tempFilePath[MAX_PATH_CHARS];  // "<user>data.tmp"

// FormatW for paths. A path cut short could name another file (two players' progress in one
// file, the list of players overwritten), so one that does not fit is never used: the buffer is
// left empty, which no file function opens, the log names the start of the path, and the result
// is false.
bool FormatPath(char16_t* path, size_t capacity, const char16_t* format, ...);

// True when a folder (trailing backslash included) leaves room for every name the game writes
// into it.
bool FolderHoldsUserFiles(const char16_t* folder);
