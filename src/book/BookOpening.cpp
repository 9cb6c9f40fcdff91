// The opening zoom of the book screen.
#include "book/BookOpening.h"

#include <cmath>
#include <numbers>
#include "platform/GfxDevice.h"

plat::Matrix OpeningLayerTransform(float T) {
    const float c = std::cos(std::numbers::pi_v<float> * T / 2.0f);
    const float k = 1.0f + 0.3f * (1.0f - c);
    // Scaling about the centre: the centre stays put and every edge moves outwards.
    const float cx = plat::kFrameWidth / 2.0f, cy = plat::kFrameHeight / 2.0f;
    plat::Matrix scale, move, out;
    plat::MatrixScaling(&scale, k, k, 1.0f);
    plat::MatrixTranslation(&move, (1.0f - k) * cx, (1.0f - k) * cy, 0.0f);
    return *plat::MatrixMultiply(&out, &scale, &move);
}
