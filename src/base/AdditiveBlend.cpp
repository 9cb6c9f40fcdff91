// The additive-blend switches of the shared sprite batch. The flag makes them idempotent, so a
// run of glowing sprites costs one flush, not one per sprite.
#include "base/AdditiveBlend.h"

#include "base/DrawingServices.h"

uint8_t g_additiveBlend = 0;

void EnableAdditiveBlend(plat::Device* device) {
    if (g_additiveBlend == 1) return;
    if (g_pSprite) g_pSprite->Flush();
    if (device) {
        device->SetRenderState(plat::RS::SrcBlend, plat::BLEND_SRCALPHA);
        device->SetRenderState(plat::RS::DestBlend, plat::BLEND_ONE);
    }
    g_additiveBlend = 1;
}

void DisableAdditiveBlend(plat::Device* device) {
    if (g_additiveBlend == 0) return;
    if (g_pSprite) g_pSprite->Flush();
    if (device) device->SetRenderState(plat::RS::DestBlend, plat::BLEND_INVSRCALPHA);
    g_additiveBlend = 0;
}
