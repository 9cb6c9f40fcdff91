// What every drawing subsystem shares: the sprite batch, the screen projection, the capture
// texture, the white material and the full-screen quad.
#pragma once
#include <array>
#include <memory>
#include "platform/GfxDevice.h"
#include "platform/SpriteBatch.h"
#include "platform/Texture.h"

extern plat::SpriteBatch* g_pSprite;          // the shared batch; null while there is no device
extern plat::Matrix g_matOrtho;
extern plat::Matrix g_matIdentity;
extern plat::Texture* g_pCaptureTexture;      // 512 x 512; null when it could not be made
extern plat::Material g_material;
extern std::array<plat::ScreenVertex, 4> g_fullScreenQuad;
