// The zoom of the book's two-dimensional layer while the book opens.
#pragma once
#include "platform/GfxMath.h"

// T falls from 1 to 0 over the opening. The layer starts 1.3 times larger and settles to 1,
// scaled about the screen centre so that it always covers the whole screen.
plat::Matrix OpeningLayerTransform(float T);
