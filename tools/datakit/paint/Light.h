// One light per scene and what it does to the shapes under it: a rounded shape is lit on the
// light's side, shaded away from it, takes a highlight and a rim, and casts a soft shadow on the
// ground; farther things fade towards the sky's colour. Every scene of the kit (and the app
// icons) paints its solid things through these, so they share one light and one look.
#pragma once
#include "paint/Canvas.h"

namespace datakit {

struct Light {
    // Where the light comes from, in screen directions (x right, y down); need not be unit length.
    float dx = -0.6f, dy = -0.75f;
    Rgba colour{1.0f, 0.92f, 0.74f, 1.0f};     // the warm light
    Rgba shade{0.22f, 0.24f, 0.42f, 1.0f};     // what the shade side leans towards (the sky's bounce)
    float height = 0.65f;                      // how high the light stands above the picture: lower, harder shading

    // A light from the upper left (or, with fromRight, the upper right) in the given colours.
    static Light FromSide(bool fromRight, const Rgba& colour, const Rgba& shade);
};

// Fills `shape` with `base` as a rounded solid under `light`. `relief` is how many pixels in from
// the edge the surface keeps turning (small: a flat face with rounded edges; large: a dome);
// `rim` (0..1) is the strength of the bright rim on the lit edge. The shape's own gradient gives
// the surface's direction, so any shape (a blob, a tower, a robe) shades the right way.
void LitFill(Canvas& art, const Shape& shape, const Rgba& base, const Light& light, float relief, float rim = 0.35f);

// The colour of `base` lit by `light` on a surface facing (nx, ny, nz) (unit length, z towards
// the viewer): the same rule LitFill uses, for painters that know their own surface.
Rgba Lit(const Rgba& base, const Light& light, float nx, float ny, float nz);

// A soft shadow cast on the ground by a thing standing at (footX, footY) that is `width` wide:
// an ellipse stretched away from the light, darkest at the foot.
void CastShadow(Canvas& art, float footX, float footY, float width, const Light& light, float strength);

// Farther is lighter, lower in contrast and nearer the sky's colour: depth 0 is the front,
// 1 the horizon.
Rgba Haze(const Rgba& colour, const Rgba& sky, float depth);

// A band of mist from y0 (clear) to y1 (thickest) and back to clear at y2, its density varied by
// noise so that it lies in drifts.
void Mist(Canvas& art, float y0, float y1, float y2, const Rgba& colour, uint32_t seed);

} // namespace datakit
