// The list of players in "users.dat", each player's score from the progress file, deleting a
// player's progress and the menu texts that name the players.
#include "base/Profiles.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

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

// Letters and digits by their code point alone, for the scripts a strings file of the game
// can hold (Latin, Greek, Cyrillic): a name must mean the same under every locale the game is
// started with, or a player named under one would vanish under another.
bool IsLetterOrDigit(char16_t c) {
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    if (c < 0xAA) return false;
    if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;                 // ordinal and micro signs
    if (c < 0xC0) return false;
    if (c <= 0x24F) return c != 0xD7 && c != 0xF7;                        // Latin-1, Extended-A and -B
    if (c >= 0x386 && c <= 0x3FF)                                          // Greek
        return c != 0x387 && c != 0x38B && c != 0x38D && c != 0x3A2 && c != 0x3F6;
    if (c >= 0x400 && c <= 0x52F) return c < 0x482 || c > 0x489;          // Cyrillic
    return c >= 0x1E00 && c <= 0x1EFF;                                     // Latin Extended Additional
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

// Names of the list file that fail the name check. They are not players the game can show or
// give a file, but they are written back with the list, so a list is never emptied of them by
// reading it (a strings file with a wider alphabet may take them again).
std::vector<std::u16string> g_hiddenNames;

// Reads the list into g_users. False when the file cannot be read whole (a count, a name or the
// current index missing, or text after it); what it held before the damage is kept.
bool ReadUserList(std::u16string_view text) {
    CUtf16Scanner scan(text);
    int count = 0;
    if (!scan.ReadInt(count)) {
        LogMessageW(u"users.dat does not start with the number of players.\n");
        return false;
    }
    if (count < 0) {
        LogMessageW(u"users.dat gives %d players.\n", count);
        return false;
    }
    // Position in the file -> index in g_users, -1 for a hidden name, so the current index of
    // the file still names the right player when an earlier name was hidden.
    std::vector<int> listIndex;
    for (int i = 0; i < count; ++i) {
        std::u16string word;
        if (!scan.ReadWord(word)) {
            LogMessageW(u"users.dat gives %d players but holds only %d names.\n", count, i);
            return false;
        }
        if (!IsValidUserName(word.c_str())) {
            LogMessageW(u"users.dat: the player name \"%s\" is not one the game makes (1 to 10 letters or "
                        u"digits of its alphabet); that player is not shown but stays in the file.\n",
                        Printable(word).c_str());
            g_hiddenNames.push_back(word);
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
        LogMessageW(u"users.dat has no readable current player after its %d names.\n", count);
        return false;
    }
    if (current >= 0 && current < static_cast<int>(listIndex.size())) {
        g_currentUser = listIndex[static_cast<size_t>(current)];
        if (g_currentUser < 0) {
            g_currentUser = g_users.empty() ? -1 : 0;
            LogMessageW(u"users.dat: the current player is not shown; the first player is current.\n");
        }
    } else {
        if (current != -1)
            LogMessageW(u"users.dat names the current player %d of %d; none is chosen.\n", current,
                        static_cast<int>(listIndex.size()));
        g_currentUser = -1;
    }
    if (!scan.AtEnd()) {
        LogMessageW(u"users.dat holds more after the current player than a list of players does.\n");
        return false;
    }
    return true;
}

bool SameName(const char16_t* a, const char16_t* b) { return WStrNICmpAscii(a, b, USER_NAME_MAX + 1) == 0; }

bool Listed(const std::u16string& name) {
    for (const SUserRecord* user : g_users)
        if (user && SameName(user->name, name.c_str())) return true;
    for (const std::u16string& hidden : g_hiddenNames)
        if (SameName(hidden.c_str(), name.c_str())) return true;
    return false;
}

// Every progress file of the folder is a player: one the list lacks (a list lost, damaged or cut
// short) is put back on it, when its name is one the game makes and the file is whole. Sorted by
// name, so the order does not depend on the folder.
void RecoverPlayersFromSaves() {
    std::vector<std::u16string> names;
    for (std::u16string& file : plat::ListFolderFiles(g_userFolder, u".sav")) {
        file.resize(file.size() - 4);
        if (IsValidUserName(file.c_str()) && !Listed(file)) names.push_back(std::move(file));
    }
    std::sort(names.begin(), names.end());
    std::u16string recovered;
    int count = 0;
    for (const std::u16string& name : names) {
        if (Listed(name)) continue;   // the same name in another case: the first one stays
        char16_t path[MAX_PATH_CHARS];
        if (!FormatPath(path, MAX_PATH_CHARS, u"%s%s.sav", g_userFolder, name.c_str())) continue;
        std::vector<uint8_t> bytes;
        if (FAILED(plat::ReadWholeFile(path, bytes, SAVE_FILE_SIZE + 1)) || bytes.size() != SAVE_FILE_SIZE) {
            LogMessageW(u"%s.sav is not on the list of players and is not a whole progress file; it is left as "
                        u"it is.\n",
                        name.c_str());
            continue;
        }
        auto* user = new SUserRecord{};
        WStrCopy(user->name, std::size(user->name), name.c_str());
        g_users.push_back(user);
        if (count++ > 0) recovered += u", ";
        recovered += name;
    }
    if (count > 0)
        LogMessageW(u"Players with whole progress files were missing from users.dat and are on the list again "
                    u"(%d): %s.\n",
                    count, recovered.c_str());
}

void KeepListAside(const char16_t* path) {
    std::u16string aside;
    if (plat::MoveFileAside(path, &aside))
        LogMessageW(u"users.dat could not be read whole; it was kept as %s and the players are taken from what "
                    u"it held and from their progress files.\n",
                    aside.c_str());
    else
        LogMessageW(u"users.dat could not be read whole and could not be kept aside either.\n");
}

} // namespace

SUserRecord* CurrentUser() {
    if (g_currentUser < 0 || g_currentUser >= static_cast<int>(g_users.size())) return nullptr;
    return g_users[static_cast<size_t>(g_currentUser)];
}

bool IsUserNameChar(char16_t c) { return c >= u'0' && IsLetterOrDigit(c) && AlphabetHolds(c); }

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
    bool whole = true;
    switch (ReadUtf16TextFile(path, USERS_FILE_MAX_BYTES, text, hadBom)) {
    case TextFileRead::Missing:
        break;
    case TextFileRead::TooLarge:
        LogMessageW(u"users.dat is larger than any list of players; it was not read.\n");
        whole = false;
        break;
    case TextFileRead::Read:
        if (!hadBom) LogMessageW(u"users.dat has no UTF-16 byte-order mark; reading it as UTF-16 anyway.\n");
        whole = ReadUserList(text);
        break;
    }
    // The next save of the list would replace the damaged file: it goes aside first.
    if (!whole) KeepListAside(path);
    RecoverPlayersFromSaves();
    LoadUserScores();
}

void SaveUsers() {
    if (g_currentUser != -1 && !CurrentUser()) {
        LogMessageW(u"The current player %d is not on the list of %d players; none is current.\n", g_currentUser,
                    static_cast<int>(g_users.size()));
        g_currentUser = -1;
    }
    const auto count = std::count_if(g_users.begin(), g_users.end(), [](const SUserRecord* u) { return u != nullptr; });
    // The hidden names follow the players, so the current index still counts from the first.
    std::u16string text = FormatWString(u"%d\n", static_cast<int>(count + g_hiddenNames.size()));
    for (const SUserRecord* user : g_users) {
        if (!user) continue;
        text.append(user->name, WStrNLen(user->name, std::size(user->name) - 1));
        text += u'\n';
    }
    for (const std::u16string& hidden : g_hiddenNames) text += hidden + u'\n';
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
    g_hiddenNames.clear();
    g_currentUser = -1;
}
