// The folders of the game, filled once by start-up and read by every subsystem, and the checked
// path formatter.
#include "base/Paths.h"

#include <cstdarg>

#include "base/ErrorLog.h"
#include "base/WideFormat.h"
#include "base/WideText.h"

char16_t g_exeFolder[MAX_PATH_CHARS] = {};
char16_t g_userFolder[MAX_PATH_CHARS] = {};
char16_t g_dataFolder[MAX_PATH_CHARS] = {};
char16_t g_tempFilePath[MAX_PATH_CHARS] = {};

bool FormatPath(char16_t* path, size_t capacity, const char16_t* format, ...) {
    if (!path || capacity == 0) return false;
    va_list args;
    va_start(args, format);
    const FormatResult r = VFormatW(path, capacity, format, args);
    va_end(args);
    if (!r.truncated) return true;
    // The cut text is only good for the log line; the path itself is withdrawn first, so the log
    // (which builds its own path) never sees it.
    std::u16string shown(path, WStrNLen(path, 80));
    path[0] = 0;
    LogMessageW(u"A path longer than %d characters was not used: %s...\n", static_cast<int>(capacity - 1),
                shown.c_str());
    return false;
}

bool FolderHoldsUserFiles(const char16_t* folder) {
    return folder && WStrLen(folder) + LONGEST_USER_FILE_NAME < MAX_PATH_CHARS;
}
