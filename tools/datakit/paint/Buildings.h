// Built things of the kit's scenes, all of stone courses, timber and tiles under the scene's
// light: walls with battlements, round towers with cone roofs, houses, windows that glow, an
// arched gate and a whole castle on its hill.
#pragma once
#include <cstdint>
#include "paint/Canvas.h"
#include "paint/Light.h"

namespace datakit {

struct StoneLook {
    Rgba stone{0.62f, 0.58f, 0.56f, 1};
    Rgba roof{0.55f, 0.22f, 0.2f, 1};
    Rgba window{1.0f, 0.82f, 0.45f, 1};    // the glow of a lit window
    float course = 7;                      // height of a stone course in pixels
};

// A window of w x h with a round top, lit from inside or dark, set in a stone reveal.
void PaintWindow(Canvas& art, float x, float y, float w, float h, bool lit, const StoneLook& look);
// A wall from x to x + w whose top is at y and foot at `foot`, with merlons when `battlements`.
void PaintWall(Canvas& art, float x, float y, float w, float foot, bool battlements, const StoneLook& look,
               const Light& light, uint32_t seed);
// A round tower of width w standing on (cx, foot) with its top at `top` and a cone roof of
// height `roofH` (0: battlements instead); `windows` lit windows up its face.
void PaintTower(Canvas& art, float cx, float top, float w, float foot, float roofH, int windows, const StoneLook& look,
                const Light& light, uint32_t seed);
// A timber and plaster house of w x h with a pitched roof, standing on (cx, foot).
void PaintHouse(Canvas& art, float cx, float foot, float w, float h, const Rgba& plaster, const StoneLook& look,
                const Light& light, uint32_t seed);
// An arched gateway of width w and height h in a stone frame, standing on (cx, foot).
void PaintArch(Canvas& art, float cx, float foot, float w, float h, const Rgba& inside, const StoneLook& look,
               const Light& light, uint32_t seed);
// A castle whose gate stands on (cx, foot), `scale` 1 being about 300 pixels wide: a keep,
// towers of different heights, curtain walls, roofs, flags, lit windows and a path to the gate.
void PaintCastle(Canvas& art, float cx, float foot, float scale, const StoneLook& look, const Light& light,
                 uint32_t seed);

} // namespace datakit
