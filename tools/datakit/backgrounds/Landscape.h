// The land of one chapter under its sky, at any size: the chapter backgrounds fill the screen
// with it, the story panels show it small. Everything comes from the chapter's palette.
#pragma once
#include <cstdint>
#include "paint/Canvas.h"
#include "paint/ChapterPalettes.h"

namespace datakit {

// Sky, the chapter's light, stars in the dark chapters, three ridges of land and a vignette.
// `horizon` is the fraction of the height where the land begins.
void PaintLandscape(Canvas& art, int chapter, float horizon, uint32_t seed);

// A pine of height h standing on (x, y).
void Pine(Canvas& art, float x, float y, float h, const Rgba& colour);
// A round-crowned tree of height h standing on (x, y).
void LeafTree(Canvas& art, float x, float y, float h, const Rgba& trunk, const Rgba& crown, uint32_t seed);
// A blurred, soft-edged cloud or mist patch centred on (cx, cy).
void Cloud(Canvas& art, float cx, float cy, float w, float h, const Rgba& colour, uint32_t seed);

} // namespace datakit
