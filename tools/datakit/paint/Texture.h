// Surface textures laid over what is painted inside a shape, at a fine scale, so no fill stays
// flat: each varies the brightness (and a little the hue) of the pixels already there, seeded,
// so the same bytes come out on every run.
#pragma once
#include <cstdint>
#include "paint/Canvas.h"

namespace datakit {

enum class Surface {
    Bark,      // vertical grooves and ridges
    Stone,     // courses of stones with darker mortar, each stone its own shade
    Rock,      // layered strata of a cliff or a mountain, with cracks
    Cobble,    // rounded stones of varied size, as on a path or a rough wall
    Foliage,   // small lit leaves, the upper side of each brighter
    Water,     // horizontal ripples with glints
    Cloth,     // a fine weave with soft folds falling downwards
    Grass,     // short upright strokes
    Wood,      // planks with a long grain
    Parchment, // soft blotches and fibres
};

// `scale` is the feature size in pixels (a stone's height, a leaf's length, a ripple's spacing);
// `amount` the strength (0.1 to 0.4 reads well).
void Texture(Canvas& art, const Shape& area, Surface surface, uint32_t seed, float scale, float amount);

} // namespace datakit
