// The seven places of the world, one per chapter, at any size: the chapter backgrounds fill the
// screen with them, the story's plates show them small. Each has its own palette, its own light
// (the sun or the moon only where the place wants one) and its own features.
#pragma once
#include <cstdint>
#include "paint/Canvas.h"
#include "paint/Light.h"

namespace datakit {

// 0 the meadow gate at sunrise, 1 the lake of Willowmere at moonrise, 2 the copper hills and
// their falls, 3 the snowbound watchtower at sunset, 4 the flooded library, 5 the glowing
// wood and its mill, 6 the peaks above the clouds under the stars.
void PaintPlace(Canvas& art, int chapter, uint32_t seed);
// The light each place is painted under, for the parts and figures drawn over it.
Light PlaceLight(int chapter);

// A blurred, soft-edged cloud or mist patch centred on (cx, cy).
void Cloud(Canvas& art, float cx, float cy, float w, float h, const Rgba& colour, uint32_t seed);

} // namespace datakit
