// Where the side panel's frame is opaque: the board leaves those pixels out of everything it
// draws before the panel, which covers them.
#pragma once
#include <vector>
#include "platform/GfxDevice.h"

class SpriteCollection;

// Screen rectangles (whole pixels) under opaque texels of the panel's frame, drawn at (0, 0) one
// texel to a pixel; empty while its art is missing or not yet uploaded. Worked out once per load
// (looked for again each frame while none is found).
const std::vector<plat::RectI>& PanelCoverRects(const SpriteCollection& igm);
