// The sound effects of the game, one per sound index from 3 to 31.
#pragma once
#include "sounds/Synth.h"

namespace datakit::sound {

struct Effect {
    Mono samples;     // mono, at `rate`
    int rate = kRate;
};

// The effect for sound index 3 .. 31 (index 20 is a near-silent placeholder).
Effect RenderEffect(int index);

} // namespace datakit::sound
