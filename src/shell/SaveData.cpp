// The progress record: word access, the 1400-byte file form, and loading and saving it for the
// current player.
#include "base/SaveData.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "base/ErrorLog.h"
#include "base/Paths.h"
#include "base/Profiles.h"
#include "base/UserFileSave.h"

// Holds the one progress record in memory and moves it to and from disk for the current player.
// Word() maps a word number onto a named field or a run of an array, and the encoder, the decoder
// and the reset reach the record through it, so they share one layout. Loading clears the record
// before decoding, because decoding overwrites only the words its input has. Saving encodes the
// whole record and hands it over in a single write.
SSaveData g_saveData;

namespace {

// Target for accesses to words that don't exist, so that Word() can still return a reference.
int32_t g_scratchWord = 0;

// Address of word w inside a run starting at word first, or null when w lies outside it. With
// first 81, word 83 is element 2.
template <size_t N>
int32_t* InRun(std::array<int32_t, N>& run, int first, int w) {
    return (w >= first && w < first + static_cast<int>(N)) ? &run[static_cast<size_t>(w - first)] : nullptr;
}

bool KeepSaveAside(const char16_t* path, const char16_t* name) {
    std::u16string aside;
    if (plat::MoveFileAside(path, &aside)) {
        LogMessageW(u"The damaged progress file of player %s was kept as %s.\n", name, aside.c_str());
        return true;
    }
    LogMessageW(u"The damaged progress file of player %s could not be kept aside.\n", name);
    return false;
}

} // namespace

int32_t& SSaveData::Word(int w) {
    switch (w) {
    case 0: return m_totalScore;
    case 1: return m_levelIndex;
    case 2: return m_gameMode;
    case 10: return m_introSeen;
    default: break;
    }
    for (int32_t* p : {InRun(m_reserved3, 3, w), InRun(m_reserved11, 11, w), InRun(m_hintFlags, 50, w),
                       InRun(m_dialogFlags, 81, w), InRun(m_reserved88, 88, w),
                       InRun(m_levelResults, 101, w), InRun(m_reserved206, 206, w),
                       InRun(m_chapterIntroShown, 210, w), InRun(m_reserved217, 217, w)})
        if (p) return *p;
    LogMessageW(u"Progress word %d does not exist (0 to 349); the access goes nowhere.\n", w);
    // Zeroed on each bad access, so a value written through an earlier bad reference is not read
    // back.
    g_scratchWord = 0;
    return g_scratchWord;
}

int32_t SSaveData::Word(int w) const {
    // Out-of-range reads give 0 here without reaching the log message of the other overload.
    if (w < 0 || w >= SAVE_WORD_COUNT) return 0;
    return const_cast<SSaveData*>(this)->Word(w);
}

std::vector<uint8_t> SSaveData::Encode() const {
    std::vector<uint8_t> bytes(SAVE_FILE_SIZE);
    for (int w = 0; w < SAVE_WORD_COUNT; ++w) {
        const auto v = static_cast<uint32_t>(Word(w));
        // Low byte first whatever the machine's byte order: 258 in word 1 puts 2, 1, 0, 0 into
        // bytes 4 to 7.
        for (int b = 0; b < 4; ++b) bytes[static_cast<size_t>(w * 4 + b)] = static_cast<uint8_t>(v >> (8 * b));
    }
    return bytes;
}

int SSaveData::Decode(const uint8_t* bytes, size_t size) {
    // Surplus bytes and a trailing partial word are dropped: 10 bytes give 2 words. Later words
    // keep their old values, so the caller must clear them first.
    const int words = static_cast<int>(std::min(size, SAVE_FILE_SIZE) / 4);
    for (int w = 0; w < words; ++w) {
        const uint8_t* p = bytes + w * 4;
        Word(w) = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
    }
    return words;
}

int ResetProgress(bool clearHints) {
    for (int w = 0; w < SAVE_WORD_COUNT; ++w) {
        // Hint flags survive the reset unless clearHints is set.
        const bool hint = w >= HINT_FLAG_FIRST_WORD && w < HINT_FLAG_FIRST_WORD + HINT_FLAG_COUNT;
        if (!hint || clearHints) g_saveData.Word(w) = 0;
    }
    return 0;
}

void LoadGame() {
    const SUserRecord* user = CurrentUser();
    if (!user) return;
    char16_t path[MAX_PATH_CHARS];
    if (!BuildUserSavePath(*user, path, MAX_PATH_CHARS)) {
        ResetProgress(true);
        return;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(plat::OpenFile(path, "rb"), &std::fclose);
    // Whatever the file holds replaces the whole record: words it lacks must not keep the
    // previous player's values, or a switch would hand one player's levels to another.
    ResetProgress(true);
    if (!file) {
        LogMessageW(u"No progress file for player %s; starting from the beginning.\n", user->name);
        return;
    }
    uint8_t bytes[SAVE_FILE_SIZE + 1];
    const size_t got = std::fread(bytes, 1, sizeof bytes, file.get());
    file.reset();
    const bool whole = got == SAVE_FILE_SIZE;
    bool keptAside = false;
    if (!whole) {
        LogMessageW(got < SAVE_FILE_SIZE
                        ? u"Progress file of player %s is short (%d of 1400 bytes); the missing part starts from zero.\n"
                        : u"Progress file of player %s is longer than 1400 bytes; only the first 1400 are used.\n",
                    user->name, static_cast<int>(got));
        keptAside = KeepSaveAside(path, user->name);
    }
    g_saveData.Decode(bytes, got);

    // The board indexes its per-level and per-mode tables with these, so a hand-edited or
    // damaged value must not get further than here.
    if (g_levelIndex < 0 || g_levelIndex > LEVEL_COUNT) {
        LogMessageW(u"Progress file of player %s has the level index %d (0 to 105); using 0.\n", user->name,
                    g_levelIndex);
        g_levelIndex = 0;
    }
    if (g_gameMode != 0 && g_gameMode != 1) {
        LogMessageW(u"Progress file of player %s has the game mode %d (0 or 1); using 0.\n", user->name,
                    g_gameMode);
        g_gameMode = 0;
    }
    // What could be read goes back as a whole file once the damaged one is safe aside.
    if (keptAside) SaveGame();
}

void StartNewPlayerProgress() {
    const SUserRecord* user = CurrentUser();
    ResetProgress(true);
    if (!user) return;
    char16_t path[MAX_PATH_CHARS];
    if (!BuildUserSavePath(*user, path, MAX_PATH_CHARS)) return;
    // A progress file under this name is left from a list of players that lost the name: when it
    // is whole it is this player's game, which they get back rather than a fresh one.
    std::vector<uint8_t> bytes;
    if (SUCCEEDED(plat::ReadWholeFile(path, bytes, SAVE_FILE_SIZE + 1)) && bytes.size() == SAVE_FILE_SIZE) {
        LogMessageW(u"Player %s already has a whole progress file; it is continued.\n", user->name);
        LoadGame();
        return;
    }
    if (plat::FileExists(path)) {
        LogMessageW(u"Player %s has a progress file that is not whole; a new one replaces it.\n", user->name);
        if (!KeepSaveAside(path, user->name)) return;   // never over the only copy of what it held
    }
    SaveGame();
}

void SaveGame() {
    const SUserRecord* user = CurrentUser();
    if (!user) return;
    char16_t path[MAX_PATH_CHARS];
    if (!BuildUserSavePath(*user, path, MAX_PATH_CHARS)) return;
    const std::vector<uint8_t> bytes = g_saveData.Encode();
    if (!SaveUserFile(path, bytes.data(), bytes.size()))
        LogMessageW(u"Could not write the progress file of player %s; the previous file is kept.\n", user->name);
}
