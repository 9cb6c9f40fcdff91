// Switching the device between the book's lit, depth-tested three-dimensional states and the
// sprite states the rest of the frame draws with.
#pragma once
#include "platform/GfxDevice.h"

// Flushes the sprite batch first, so what was queued is drawn in the sprite states.
void SetBookRenderStates(plat::Device* device, bool alphaTest);
void RestoreSpriteRenderStates(plat::Device* device);

constexpr uint32_t BOOK_ALPHA_REF = 0x90;   // page cut-outs: texels below this alpha are dropped
