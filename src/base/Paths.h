// The folders and files every subsystem builds its paths from.
#pragma once
#include <cstddef>

constexpr size_t MAX_PATH_CHARS = 260;

extern char16_t g_exeFolder[MAX_PATH_CHARS];     // program folder, trailing backslash
extern char16_t g_userFolder[MAX_PATH_CHARS];    // per-user folder, trailing backslash
extern char16_t g_dataFolder[MAX_PATH_CHARS];    // "<exe>Data", no trailing backslash
extern char16_t g_tempFilePath[MAX_PATH_CHARS];  // "<user>data.tmp"
