// The three music loops of the game: two level tracks and the menu/book track.
#pragma once
#include "base/content/SoundIds.h"
#include "sounds/Synth.h"

namespace datakit::sound {

constexpr int kMusicTracks = MUSIC_TRACK_COUNT;
// Renders track 0 (levels, bright), 1 (levels, minor groove) or 2 (menu and book, calm) as a
// stereo loop whose last frame runs on into its first.
Canvas RenderMusicLoop(int track);

} // namespace datakit::sound
