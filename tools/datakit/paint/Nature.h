// The organic things of the kit's scenes, each built from many overlapping shapes under the
// scene's light: skies, ridges of land, trees, bushes, rocks, grass, flowers, clouds, water and
// the sun and moon. Outlines are wobbled by seeded waves, so nothing reads as a primitive.
#pragma once
#include <cstdint>
#include "paint/Canvas.h"
#include "paint/Light.h"
#include "paint/Texture.h"

namespace datakit {

// An outline that wanders around an ellipse: `wobble` 0 is the ellipse, 0.15 a stone, 0.3 a
// leafy clump.
Shape Blob(float cx, float cy, float rx, float ry, uint32_t seed, float wobble);

// A line of land whose top at x is Top(x): the sum of seeded waves. With `period` > 0 the line
// repeats every `period` pixels (for bands that scroll), otherwise it never repeats on screen.
struct RidgeLine {
    float base = 0;          // mean height of the top
    float amplitude = 20;    // how far it rises and falls
    float feature = 200;     // the width of its largest rises
    uint32_t seed = 1;
    float period = 0;
    float sharp = 0;         // 0 rolling hills .. 1 rocky peaks
    float Top(float x) const;
};

// Fills from the ridge's top down to `bottom` (or the canvas' foot) with a gradient from `top`
// to `low`: slopes facing the light are lit, the others shaded, the crest takes a rim of light,
// and the surface gets `surface` texture.
void PaintRidge(Canvas& art, const RidgeLine& ridge, const Rgba& top, const Rgba& low, const Light& light,
                Surface surface, float textureScale, float bottom = -1);

// The sky from `top` to `low` at the horizon, with soft noise so it never bands.
void PaintSky(Canvas& art, const Rgba& top, const Rgba& low, float horizon, uint32_t seed);
// A sun (or with `moon`, a moon with its seas) of radius r with its halo.
void PaintOrb(Canvas& art, float x, float y, float r, const Rgba& colour, bool moon, uint32_t seed);
// A cloud lit from the light's side, dark below, with soft edges; `opacity` for far ones.
void PaintCloud(Canvas& art, float cx, float cy, float w, float h, const Rgba& colour, const Light& light,
                uint32_t seed, float opacity);

struct TreeLook {
    enum Kind { Round, Pine, Willow, Blossom } kind = Round;
    Rgba bark{0.36f, 0.24f, 0.14f, 1};
    Rgba leaves{0.3f, 0.55f, 0.25f, 1};
    Rgba flowers{1.0f, 0.8f, 0.9f, 1};   // Blossom's flowers
};
// A tree of height h standing on (x, y): trunk, branches and dozens of leaf clumps.
void PaintTree(Canvas& art, float x, float y, float h, const TreeLook& look, const Light& light, uint32_t seed);
// A low bush of clumps, width w, standing on (x, y).
void PaintBush(Canvas& art, float x, float y, float w, const Rgba& leaves, const Light& light, uint32_t seed);
// A rock of width w and height h resting on (x, y).
void PaintRock(Canvas& art, float x, float y, float w, float h, const Rgba& stone, const Light& light, uint32_t seed,
               const Rgba* moss = nullptr);
// Tufts of grass blades between y0 and y1, lit on their light side.
void PaintGrass(Canvas& art, float x0, float x1, float y0, float y1, int tufts, const Rgba& colour, const Light& light,
                uint32_t seed);
// Small five-petalled flowers between y0 and y1.
void PaintFlowers(Canvas& art, float x0, float x1, float y0, float y1, int count, const Rgba& colour, uint32_t seed);
// Water inside `area` from `top` to `low`, with ripples and the reflection of a light at lightX.
void PaintWater(Canvas& art, const Shape& area, const Rgba& top, const Rgba& low, float lightX, const Rgba& glint,
                uint32_t seed);
// A curling vine hanging from (x, y) down `length` pixels, with leaves along it.
void PaintVine(Canvas& art, float x, float y, float length, const Rgba& stem, const Rgba& leaves, const Light& light,
               uint32_t seed);
// A leaf of length len at (x, y) pointing along angle (radians), lit, with its midrib.
void PaintLeaf(Canvas& art, float x, float y, float len, float angle, const Rgba& colour, const Light& light);

} // namespace datakit
