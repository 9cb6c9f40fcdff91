// The shared drawing objects and the device states that device creation, reset and every frame
// set up for the two-dimensional drawing of the whole game.
#include "base/DrawingServices.h"

#include "base/AdditiveBlend.h"
#include "base/WindowState.h"

plat::SpriteBatch* g_pSprite = nullptr;
plat::Matrix g_matOrtho;
plat::Matrix g_matIdentity;
plat::Texture* g_pCaptureTexture = nullptr;
plat::Material g_material;
std::array<plat::ScreenVertex, 4> g_fullScreenQuad{};

namespace {

// The owners behind the two raw pointers the rest of the game reads.
std::unique_ptr<plat::SpriteBatch> s_sprite;
std::unique_ptr<plat::Texture> s_captureTexture;

constexpr uint32_t AMBIENT_COLOUR = 0xFF505050;

} // namespace

void InitDrawingObjects() {
    plat::MatrixIdentity(&g_matIdentity);

    g_material = plat::Material{};
    g_material.diffuse = {1, 1, 1, 1};
    g_material.ambient = {1, 1, 1, 1};

    constexpr float W = plat::kFrameWidth, H = plat::kFrameHeight;
    g_fullScreenQuad = {{
        {0, 0, 0, 1, 0, 0, 0},
        {W, 0, 0, 1, 0, 1, 0},
        {0, H, 0, 1, 0, 0, 0.75f},
        {W, H, 0, 1, 0, 1, 0.75f},
    }};
}

void SetAmbientAndLight(plat::Device* device) {
    if (!device) return;
    device->SetRenderState(plat::RS::Ambient, AMBIENT_COLOUR);

    plat::Light light;
    light.type = plat::LIGHT_DIRECTIONAL;
    light.diffuse = {1, 1, 1, 1};
    light.range = 100000.0f;
    const plat::Vec3 direction{0.1f, 0.2f, 1.0f};
    plat::Vec3Normalize(&light.direction, &direction);
    device->SetLight(0, light);
    device->LightEnable(0, false);
}

void Set2DRenderStates(plat::Device* device) {
    if (!device) return;
    device->SetRenderState(plat::RS::CullMode, plat::CULL_NONE);
    device->SetRenderState(plat::RS::Lighting, 0);
    device->SetRenderState(plat::RS::ZEnable, 0);
    device->SetRenderState(plat::RS::ZWriteEnable, 0);
    device->SetSamplerState(0, plat::SS::MinFilter, plat::FILTER_LINEAR);
    device->SetSamplerState(0, plat::SS::MagFilter, plat::FILTER_LINEAR);
    device->SetSamplerState(0, plat::SS::AddressU, plat::ADDRESS_MIRROR);
    device->SetSamplerState(0, plat::SS::AddressV, plat::ADDRESS_MIRROR);
}

HRESULT CreateSpriteBatch(plat::Device* device) {
    s_sprite.reset();
    g_pSprite = nullptr;
    if (!device) return E_INVALIDARG;
    s_sprite = std::make_unique<plat::SpriteBatch>(device);
    g_pSprite = s_sprite.get();
    return S_OK;
}

void ReleaseSpriteBatch() {
    // A batch still begun (a loss in the middle of a frame) gives its states back first.
    if (s_sprite && s_sprite->InBegin()) s_sprite->End();
    g_pSprite = nullptr;
    s_sprite.reset();
}

void BuildOrthoMatrix() {
    // No half-pixel shift: the device samples at pixel centres already, and a shift would blur
    // every sprite by half a pixel.
    plat::MatrixOrthoOffCenterLH(&g_matOrtho, 0.0f, static_cast<float>(plat::kFrameWidth),
                                 static_cast<float>(plat::kFrameHeight), 0.0f, 0.0f, 1.0f);
}

HRESULT CreateCaptureTexture(plat::Device* device) {
    ReleaseCaptureTexture();
    std::unique_ptr<plat::Texture> texture;
    const HRESULT hr = plat::CreateTexture(device, CAPTURE_TEXTURE_SIZE, CAPTURE_TEXTURE_SIZE, texture);
    if (FAILED(hr) || !texture) {
        g_renderCaps &= static_cast<uint16_t>(~RENDERCAPS_CAPTURE);
        return FAILED(hr) ? hr : E_FAIL;
    }
    // Opaque black, so a screen that shows the capture before one was taken shows a black
    // picture rather than nothing or whatever the memory held.
    // Its memory is made with the first capture (or draw), and then only GL keeps it.
    texture->Fill(0xFF000000);
    texture->ReleasePixelsAfterUpload();
    s_captureTexture = std::move(texture);
    g_pCaptureTexture = s_captureTexture.get();
    g_renderCaps |= RENDERCAPS_CAPTURE;
    return S_OK;
}

void ReleaseCaptureTexture() {
    g_pCaptureTexture = nullptr;
    s_captureTexture.reset();
}

void BeginFrameStates(plat::Device* device) {
    if (!device) return;
    device->SetTransform(plat::TransformType::World, g_matIdentity);
    device->SetTransform(plat::TransformType::View, g_matIdentity);
    device->SetTransform(plat::TransformType::Projection, g_matOrtho);
    device->SetMaterial(g_material);
    device->SetRenderState(plat::RS::ShadeMode, plat::SHADE_FLAT);
    if (g_pSprite) g_pSprite->Begin(plat::SPRITE_ALPHABLEND | plat::SPRITE_OBJECTSPACE);
    device->SetSamplerState(0, plat::SS::MinFilter, plat::FILTER_LINEAR);
    device->SetSamplerState(0, plat::SS::MagFilter, plat::FILTER_LINEAR);
    if (g_pSprite) g_pSprite->Flush();
    device->SetRenderState(plat::RS::DestBlend, plat::BLEND_INVSRCALPHA);
    // A screen that ended its frame additive must not leave the switch thinking it still is.
    g_additiveBlend = 0;
}

void EndFrameStates(plat::Device* device) {
    if (g_pSprite && g_pSprite->InBegin()) g_pSprite->End();
    if (!device) return;
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
}
