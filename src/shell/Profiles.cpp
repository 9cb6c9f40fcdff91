// The list of players in "users.dat", each player's score from the progress file, deleting a
// player's progress and the menu texts that name the players.
#include "base/Profiles.h"

#include <algorithm>
#include <cstdio>
#include <locale.h>
#include <memory>
#include <string>
#include <wctype.h>

#include "base/content/StringIds.h"
#include "media/StringsManager.h"
#include "platform/Files.h"
#include "base/ErrorLog.h"
#include "base/Paths.h"
#include "base/SaveData.h"
#include "base/Utf16TextFile.h"
#include "base/WideFormat.h"
#include "base/WideText.h"

int g_currentUser = -1;

namespace {

// A list of a few dozen short names is a few hundred bytes; anything near this is not ours.
constexpr size_t USERS_FILE_MAX_BYTES = 1 << 20;
constexpr size_t PLAYER_LIST_MAX_CHARS = 259;

// The name box classifies letters with the player's own locale; so do we, or a name typed
// with an accented letter would be refused at the next start.
locale_t UserLocale() {
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return locale;
}

// The menu's texts are entries of the strings file; an entry it lacks reads as empty.
std::u16string StringText(int i) {
    if (i < 0 || i >= static_cast<int>(g_stringsManager.m_entries.size()) ||
        !g_stringsManager.m_entries[static_cast<size_t>(i)])
        return {};
    return std::u16string(g_stringsManager.m_entries[static_cast<size_t>(i)]->View());
}

bool AlphabetHolds(char16_t c) {
    const int idx = g_stringsManager.GetCharIdx(c);
    return idx >= 0 && idx != GLYPH_NEWLINE && idx != GLYPH_SPACE;
}

// A name for the log: whatever a damaged file holds must not garble the log itself.
std::u16string Printable(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text.substr(0, 40)) out.push_back(c < 0x20 || c == 0x7F ? u'?' : c);
    if (text.size() > 40) out += u"...";
    return out;
}

void ReadUserList(std::u16string_view text) {
    CUtf16Scanner scan(text);
    int count = 0;
    if (!scan.ReadInt(count)) {
        LogMessageW(u"users.dat does not start with the number of players; no players were loaded.\n");
        return;
    }
    if (count < 0) {
        LogMessageW(u"users.dat gives %d players; reading none.\n", count);
        count = 0;
    }
    // Position in the file -> index in g_users, -1 for a refused name, so the current index of
    // the file still names the right player when an earlier name was dropped.
    std::vector<int> listIndex;
    for (int i = 0; i < count; ++i) {
        std::u16string word;
        if (!scan.ReadWord(word)) {
            LogMessageW(u"users.dat gives %d players but holds only %d names.\n", count, i);
            break;
        }
        if (!IsValidUserName(word.c_str())) {
            LogMessageW(u"users.dat: the player name \"%s\" is not one the game makes (1 to 10 letters or "
                        u"digits); that player was left out.\n",
                        Printable(word).c_str());
            listIndex.push_back(-1);
            continue;
        }
        auto* user = new SUserRecord{};
        WStrCopy(user->name, std::size(user->name), word.c_str());
        user->score = 0;
        listIndex.push_back(static_cast<int>(g_users.size()));
        g_users.push_back(user);
    }

    int current = -1;
    if (!scan.ReadInt(current)) {
        if (!listIndex.empty())
            LogMessageW(u"users.dat has no readable current player; none is chosen.\n");
        current = -1;
    }
    if (current >= 0 && current < static_cast<int>(listIndex.size())) {
        g_currentUser = listIndex[static_cast<size_t>(current)];
        if (g_currentUser < 0) {
            g_currentUser = g_users.empty() ? -1 : 0;
            LogMessageW(u"users.dat: the current player was left out; the first player is current.\n");
        }
    } else {
        if (current != -1)
            LogMessageW(u"users.dat names the current player %d of %d; none is chosen.\n", current,
                        static_cast<int>(listIndex.size()));
        g_currentUser = -1;
    }
}

} // namespace

SUserRecord* CurrentUser() {
    if (g_currentUser < 0 || g_currentUser >= static_cast<int>(g_users.size())) return nullptr;
    return g_users[static_cast<size_t>(g_currentUser)];
}

bool IsUserNameChar(char16_t c) {
    if (c < u'0') return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    const locale_t locale = UserLocale();
    const bool alnum = locale ? iswalnum_l(static_cast<wint_t>(c), locale) != 0
                              : (c < 0x80 && ((c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z')));
    if (!alnum) return false;
    return AlphabetHolds(c);
}

bool IsValidUserName(const char16_t* name) {
    if (!name) return false;
    const size_t n = WStrNLen(name, USER_NAME_MAX + 1);
    if (n == 0 || n > USER_NAME_MAX) return false;
    for (size_t i = 0; i < n; ++i)
        if (!IsUserNameChar(name[i])) return false;
    return plat::IsSafeFileName(name);
}

bool BuildUserSavePath(const SUserRecord& user, char16_t* path, size_t capacity) {
    // The record may hold 11 units without a terminator slot beyond them; never read past it.
    char16_t name[std::size(SUserRecord{}.name)] = {};
    for (size_t i = 0; i + 1 < std::size(name) && user.name[i]; ++i) name[i] = user.name[i];
    if (!plat::IsSafeFileName(name)) {
        LogMessageW(u"The player name \"%s\" cannot name a file; its progress is not read or written.\n",
                    Printable(name).c_str());
        return false;
    }
    return FormatPath(path, capacity, u"%s%s.sav", g_userFolder, name);
}

void LoadUsers() {
    char16_t path[MAX_PATH_CHARS];
    FormatPath(path, MAX_PATH_CHARS, u"%susers.dat", g_userFolder);
    std::u16string text;
    bool hadBom = false;
    switch (ReadUtf16TextFile(path, USERS_FILE_MAX_BYTES, text, hadBom)) {
    case TextFileRead::Missing:
        break;
    case TextFileRead::TooLarge:
        LogMessageW(u"users.dat is larger than any list of players; it was not read.\n");
        break;
    case TextFileRead::Read:
        if (!hadBom) LogMessageW(u"users.dat has no UTF-16 byte-order mark; reading it as UTF-16 anyway.\n");
        ReadUserList(text);
        break;
    }
    LoadUserScores();
}

void SaveUsers() {
    if (g_currentUser != -1 && !CurrentUser()) {
        LogMessageW(u"The current player %d is not on the list of %d players; none is current.\n", g_currentUser,
                    static_cast<int>(g_users.size()));
        g_currentUser = -1;
    }
    const auto count = std::count_if(g_users.begin(), g_users.end(), [](const SUserRecord* u) { return u != nullptr; });
    std::u16string text = FormatWString(u"%d\n", static_cast<int>(count));
    for (const SUserRecord* user : g_users) {
        if (!user) continue;
        text.append(user->name, WStrNLen(user->name, std::size(user->name) - 1));
        text += u'\n';
    }
    text += FormatWString(u"%d\n", g_currentUser);

    char16_t path[MAX_PATH_CHARS];
    FormatPath(path, MAX_PATH_CHARS, u"%susers.dat", g_userFolder);
    if (!WriteUtf16TextFile(path, text))
        LogMessageW(u"Could not write users.dat; the previous list of players is kept.\n");
}

void LoadUserScores() {
    for (SUserRecord* user : g_users) {
        if (!user) continue;
        char16_t path[MAX_PATH_CHARS];
        if (!BuildUserSavePath(*user, path, MAX_PATH_CHARS)) continue;
        std::unique_ptr<FILE, int (*)(FILE*)> file(plat::OpenFile(path, "rb"), &std::fclose);
        if (!file) continue;
        uint8_t b[4];
        if (std::fread(b, 1, 4, file.get()) != 4) continue;
        user->score = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                           (static_cast<uint32_t>(b[2]) << 16) |
                                           (static_cast<uint32_t>(b[3]) << 24));
    }
}

void DeleteUserSave() {
    const SUserRecord* user = CurrentUser();
    if (!user) return;
    char16_t path[MAX_PATH_CHARS];
    if (!BuildUserSavePath(*user, path, MAX_PATH_CHARS)) return;
    if (plat::FileExists(path) && !plat::RemoveFile(path))
        LogMessageW(u"Could not delete the progress file of player %s.\n", user->name);
}

void UpdateUserStrings() {
    const SUserRecord* current = CurrentUser();
    if (!current) return;

    // Only whole names go into the list, so every line the list shows is a real player, in
    // the order of g_users that the list's selection indexes.
    std::u16string list;
    for (const SUserRecord* user : g_users) {
        if (!user) continue;
        const size_t n = WStrNLen(user->name, std::size(user->name) - 1);
        if (list.size() + n + 1 > PLAYER_LIST_MAX_CHARS) {
            LogMessageW(u"The players list holds only the first players that fit into 259 characters.\n");
            break;
        }
        list.append(user->name, n);
        list += u'\n';
    }
    g_stringsManager.SetString(STR_PLAYER_LIST, u"%s", list.c_str());
    g_stringsManager.SetString(STR_GREETING, u"%s %s !", StringText(STR_GREETING_PREFIX).c_str(), current->name);

    LoadUserScores();
}

void ClearUsers() {
    for (SUserRecord*& user : g_users) {
        delete user;
        user = nullptr;
    }
    g_users.clear();
    g_currentUser = -1;
}
