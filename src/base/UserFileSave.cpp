// Writing the player's files, and telling the player once when that fails.
#include "base/UserFileSave.h"

#include "base/Paths.h"
#include "base/WideFormat.h"
#include "platform/Files.h"
#include "platform/System.h"

namespace {

bool g_failureTold = false;

// The folder part of a game path, with its last backslash.
std::u16string FolderOf(const char16_t* path) {
    const std::u16string whole(path);
    const size_t cut = whole.find_last_of(u'\\');
    return cut == std::u16string::npos ? whole : whole.substr(0, cut + 1);
}

} // namespace

bool SaveUserFile(const char16_t* path, const void* data, size_t size) {
    if (plat::WriteFileAtomically(path, data, size)) return true;
    if (!path) return false;
    // Every later save fails the same way; one box says it, the callers log each one.
    if (g_failureTold) return false;
    const std::u16string folder = FolderOf(path);
    g_failureTold = true;
    const std::u16string text = FormatWString(
        u"Your progress cannot be saved in the folder\n%s\n\nThe disk may be full, or the folder may not be "
        u"writable. You can go on playing, but what changes now (progress, players, settings, high scores) "
        u"will be lost when the game ends, until the folder can be written again.",
        folder.c_str());
    plat::ShowMessageBox(u"Progress cannot be saved", text.c_str(), plat::MsgButtons::Ok, plat::MsgIcon::Warning);
    return false;
}

void ResetSaveFailureNotice() { g_failureTold = false; }
