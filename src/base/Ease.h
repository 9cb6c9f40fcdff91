// The game's easing curve, 3t^2 - 2t^3, with zero slope at 0 and 1 and no clamping.
#pragma once

float Ease(float t);
