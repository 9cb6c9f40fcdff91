// Loudness of an effect as the game plays it, and the levelling that gives every effect the
// loudness it is meant to have without touching the top of the sample range.
#pragma once
#include "sounds/Synth.h"

namespace datakit::sound {

// RMS in dBFS of the loudest `seconds` of the samples (silence counted after a shorter sound),
// the span the ear sums a short sound over.
float LoudnessDb(const Mono& samples, float seconds = 0.1f);

// Scales the samples to `loudnessDb`; peaks that would pass `peakDb` are rounded off by a soft
// limiter and the level made up again, so the result stays at or below `peakDb`.
void LevelTo(Mono& samples, float loudnessDb, float peakDb);

// Cuts the silence after the last sample above `floorDb` below the peak, then fades the last
// 5 ms, so a sound ends where its ringing has died away and not earlier.
void TrimTail(Mono& samples, float floorDb);

} // namespace datakit::sound
