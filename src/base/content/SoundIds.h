// The entries of sounds.xml by name and index. The game plays sounds by index; the kit writes
// each index with its name as the sound's ID. Both take them from this list.
#pragma once
#include <array>
#include <string_view>

// X(name, index), in index order; 0 .. 2 are the looping music tracks.
#define TOLVAREN_SOUND_LIST(X) \
    X(SND_MUSIC_LEVELS_A, 0) \
    X(SND_MUSIC_LEVELS_B, 1) \
    X(SND_MUSIC_MENU, 2) \
    X(SND_WIN, 3) \
    X(SND_CLICK, 4) \
    X(SND_CHAIN_JOIN, 5) \
    X(SND_BOMB, 6) \
    X(SND_THAW, 7) \
    X(SND_TILE_BREAK, 8) \
    X(SND_STRIKE, 9) \
    X(SND_CASCADE, 10) \
    X(SND_COMBO, 11) \
    X(SND_CRATE, 12) \
    X(SND_STONE, 13) \
    X(SND_POWERUP, 14) \
    X(SND_LIGHTNING, 15) \
    X(SND_CHARGED, 16) \
    X(SND_DING, 17) \
    X(SND_MAGIC, 18) \
    X(SND_FLY, 19) \
    X(SND_UNUSED, 20) \
    X(SND_EXIT_OPENS, 21) \
    X(SND_TADA, 22) \
    X(SND_REST, 23) \
    X(SND_OBSTACLE_C, 24) \
    X(SND_OBSTACLE_B, 25) \
    X(SND_BONUS, 26) \
    X(SND_REFUSE, 27) \
    X(SND_PUT_BACK, 28) \
    X(SND_HINT, 29) \
    X(SND_LOCK, 30) \
    X(SND_TREASURE, 31) \
    // a new entry goes above this line, at the next number, its line ending in a backslash

enum SoundId : int {
#define TOLVAREN_SOUND_ENUM(name, index) name = index,
    TOLVAREN_SOUND_LIST(TOLVAREN_SOUND_ENUM)
#undef TOLVAREN_SOUND_ENUM
};

#define TOLVAREN_SOUND_ONE(name, index) +1
inline constexpr int SOUND_COUNT = 0 TOLVAREN_SOUND_LIST(TOLVAREN_SOUND_ONE);
#undef TOLVAREN_SOUND_ONE
inline constexpr int MUSIC_TRACK_COUNT = 3;

// The ID text of every index; building it fails to compile when an index is used twice, left out
// or lies outside 0 .. SOUND_COUNT - 1.
inline constexpr std::array<std::string_view, SOUND_COUNT> kSoundNames = [] {
    std::array<std::string_view, SOUND_COUNT> names{};
    auto put = [&names](int index, std::string_view name) {
        if (index < 0 || index >= SOUND_COUNT || !names[static_cast<size_t>(index)].empty())
            throw "sound index used twice or out of range";
        names[static_cast<size_t>(index)] = name;
    };
#define TOLVAREN_SOUND_NAME(name, index) put(index, #name);
    TOLVAREN_SOUND_LIST(TOLVAREN_SOUND_NAME)
#undef TOLVAREN_SOUND_NAME
    return names;
}();
