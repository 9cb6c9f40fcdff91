// Storage of the shared drawing objects.
#include "shell/DrawingServices.h"

plat::SpriteBatch* g_pSprite = nullptr;
plat::Matrix g_matOrtho;
plat::Matrix g_matIdentity;
plat::Texture* g_pCaptureTexture = nullptr;
plat::Material g_material;
std::array<plat::ScreenVertex, 4> g_fullScreenQuad{};
