// Pieces of scenery the kit's pictures share, so the start-up cards, the menu, the story and
// the chapter backgrounds have one look: gold rims, soft light, stars, sparkles, the five gems,
// rolling hills and a darkening towards the corners.
#pragma once
#include "paint/Canvas.h"
#include "paint/KitRandom.h"

namespace datakit {

// Light gold at y0, darker gold at y1.
Brush GoldRim(float y0, float y1);
// Darkens towards the corners so the eye rests on the middle of the picture.
void Vignette(Canvas& art, int width, int height, float strength);
// A pool of light with edges too soft to see.
void SoftLight(Canvas& art, float cx, float cy, float rx, float ry, const Rgba& colour, int blur);
void Stars(Canvas& art, KitRandom& rng, int count, float width, float yMax);
// A four-pointed twinkle with a halo.
void Sparkle(Canvas& art, float x, float y, float size, const Rgba& colour);
// The outline of piece colour 0..4: round, hexagon, diamond, star, triangle.
Shape GemShape(int colour, float cx, float cy, float r);
// A cut gem as on the board, lit from the top left, with a halo of its own colour.
void Gem(Canvas& art, int colour, float cx, float cy, float r);
// A ridge of hills from y = base, rolling by the sum of two waves, filled to the bottom.
Shape Hills(float base, float amplitude, float wavelength, float phase, float width, float bottom);

} // namespace datakit
