// The folders of the game, filled once by start-up and read by every subsystem.
#include "base/Paths.h"

char16_t g_exeFolder[MAX_PATH_CHARS] = {};
char16_t g_userFolder[MAX_PATH_CHARS] = {};
char16_t g_dataFolder[MAX_PATH_CHARS] = {};
char16_t g_tempFilePath[MAX_PATH_CHARS] = {};
