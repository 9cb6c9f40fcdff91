// Switching the shared sprite batch between alpha and additive blending. Both switches flush
// the batch first, so what was queued keeps the blending it was queued under.
#pragma once
#include <cstdint>
#include "platform/GfxDevice.h"

extern uint8_t g_additiveBlend;   // 1 while additive; the frame render clears it every frame

void EnableAdditiveBlend(plat::Device* device);
void DisableAdditiveBlend(plat::Device* device);
