// The kit's sound list in index order: library entry, identifier, group, buffers and volume.
#pragma once
#include <array>
#include <string_view>

#include "base/content/SoundIds.h"

namespace datakit::sound {

// Fixes one row per sound, joining its entry name in the packed library to the values listed for
// it in the XML. WriteSounds walks the rows by position and hands that same position to the
// renderer, so a row that moves would pair its name with another sound's audio.
struct KitSound {
    // Must not be the start of another row's name, or PackLibrary refuses the whole library.
    const char* file;     // entry name in Sounds/sounds.vpk
    const char* id;
    const char* group;    // "music" or "sounds"
    int buffers;
    // Printed with %g, so 0.85f is written as 0.85 and 1.0f as 1.
    float maxVolume;
};

constexpr int kSoundCount = SOUND_COUNT;

// Index = position; 0..2 are the looping music tracks, SND_UNUSED is kept only so later indices hold.
constexpr std::array<KitSound, kSoundCount> kSoundTable = {{
    {"music_levels_a.ogg", "SND_MUSIC_LEVELS_A", "music", 1, 1.0f},
    {"music_levels_b.ogg", "SND_MUSIC_LEVELS_B", "music", 1, 1.0f},
    {"music_menu.ogg", "SND_MUSIC_MENU", "music", 1, 1.0f},
    {"sfx_win.ogg", "SND_WIN", "sounds", 1, 1.0f},
    {"sfx_click.ogg", "SND_CLICK", "sounds", 4, 0.8f},
    {"sfx_chain.ogg", "SND_CHAIN_JOIN", "sounds", 4, 0.85f},
    {"sfx_bomb.ogg", "SND_BOMB", "sounds", 4, 1.0f},
    {"sfx_thaw.ogg", "SND_THAW", "sounds", 4, 0.9f},
    {"sfx_tile_break.ogg", "SND_TILE_BREAK", "sounds", 4, 0.9f},
    {"sfx_strike.ogg", "SND_STRIKE", "sounds", 4, 0.9f},
    {"sfx_cascade.ogg", "SND_CASCADE", "sounds", 4, 0.85f},
    {"sfx_combo.ogg", "SND_COMBO", "sounds", 4, 0.85f},
    {"sfx_crate.ogg", "SND_CRATE", "sounds", 4, 0.9f},
    {"sfx_stone.ogg", "SND_STONE", "sounds", 4, 0.9f},
    {"sfx_powerup.ogg", "SND_POWERUP", "sounds", 4, 0.9f},
    {"sfx_lightning.ogg", "SND_LIGHTNING", "sounds", 4, 0.9f},
    {"sfx_charged.ogg", "SND_CHARGED", "sounds", 4, 0.85f},
    {"sfx_ding.ogg", "SND_DING", "sounds", 4, 0.85f},
    {"sfx_magic.ogg", "SND_MAGIC", "sounds", 4, 0.85f},
    {"sfx_fly.ogg", "SND_FLY", "sounds", 4, 0.85f},
    {"sfx_unused.ogg", "SND_UNUSED", "sounds", 1, 1.0f},
    {"sfx_exit.ogg", "SND_EXIT_OPENS", "sounds", 4, 0.9f},
    {"sfx_tada.ogg", "SND_TADA", "sounds", 4, 0.9f},
    {"sfx_rest.ogg", "SND_REST", "sounds", 4, 0.7f},
    {"sfx_obstacle_c.ogg", "SND_OBSTACLE_C", "sounds", 4, 0.9f},
    {"sfx_obstacle_b.ogg", "SND_OBSTACLE_B", "sounds", 4, 0.9f},
    {"sfx_bonus.ogg", "SND_BONUS", "sounds", 4, 0.9f},
    {"sfx_refuse.ogg", "SND_REFUSE", "sounds", 4, 0.8f},
    {"sfx_put_back.ogg", "SND_PUT_BACK", "sounds", 4, 0.8f},
    {"sfx_hint.ogg", "SND_HINT", "sounds", 4, 0.85f},
    {"sfx_lock.ogg", "SND_LOCK", "sounds", 4, 0.9f},
    {"sfx_treasure.ogg", "SND_TREASURE", "sounds", 4, 0.9f},
}};

// The game plays these by the index that SoundIds.h names: a row out of place fails here.
constexpr bool EachSoundAtItsIndex() {
    for (size_t i = 0; i < kSoundTable.size(); ++i) {
        if (kSoundNames[i] != std::string_view(kSoundTable[i].id)) return false;
    }
    return true;
}
static_assert(EachSoundAtItsIndex(), "every row of the sound table stands at its name's index");

} // namespace datakit::sound
