// What every drawing subsystem shares: the sprite batch, the screen projection, the capture
// texture, the white material and the full-screen quad, and the device states they rely on.
#pragma once
#include <array>
#include <memory>
#include "platform/GfxDevice.h"
#include "platform/Result.h"
#include "platform/SpriteBatch.h"
#include "platform/Texture.h"

extern plat::SpriteBatch* g_pSprite;          // the shared batch; null while there is no device
extern plat::Matrix g_matOrtho;
extern plat::Matrix g_matIdentity;
extern plat::Texture* g_pCaptureTexture;      // 512 x 512; null when it could not be made
extern plat::Material g_material;
extern std::array<plat::ScreenVertex, 4> g_fullScreenQuad;

constexpr int CAPTURE_TEXTURE_SIZE = 512;

// The identity, the white material and the quad over the screen (whose texture coordinates
// take the top-left 512 x 384 of a 512 x 512 texture, where the capture lies).
void InitDrawingObjects();

// Ambient light and light 0 (left disabled: only the book lights its meshes).
void SetAmbientAndLight(plat::Device* device);
// The two-dimensional render and sampler states every screen draws with.
void Set2DRenderStates(plat::Device* device);

// The sprite batch lives from a device reset to the next loss.
HRESULT CreateSpriteBatch(plat::Device* device);
void ReleaseSpriteBatch();
// One unit per pixel, y downwards, over the 1024 x 768 frame.
void BuildOrthoMatrix();
// Creates the capture texture cleared to black and sets or clears RENDERCAPS_CAPTURE.
HRESULT CreateCaptureTexture(plat::Device* device);
void ReleaseCaptureTexture();

// The states at the start of every frame, after the scene has begun, with the sprite batch
// begun; and the matching end before the scene ends.
void BeginFrameStates(plat::Device* device);
void EndFrameStates(plat::Device* device);
