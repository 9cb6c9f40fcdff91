// Drawing of the board's effect objects: floating texts, items on their way to the inventory,
// camera travels and shuffle sweeps. Bolts and charge orbs are their trails and particles, and
// a swap shows through its two pieces, so those draw nothing here.
#include <cmath>
#include <cstdint>
#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"
#include "board/BoardEffect.h"
#include "board/BoardRecords.h"
#include "board/BoardRender.h"
#include "board/Playground.h"
#include "media/ParticleManager.h"
#include "media/SpriteCollection.h"
#include "media/TexturedFont.h"
#include "platform/GfxMath.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Every transformed sprite goes through the batch's transform, which is put back to the
// identity at once so nothing drawn after it inherits the turn or the scale.
void DrawTurned(SpriteCollection* coll, int anim, int frame, plat::Vec2 at, float scaling, float rotation,
                uint32_t colour) {
    if (!g_pSprite) return;
    plat::Matrix m;
    plat::MatrixAffineTransformation2D(&m, scaling, nullptr, rotation, &at);
    g_pSprite->SetTransform(m);
    SpriteCollection::DrawFrame(coll, 0, 0, anim, frame, colour);
    g_pSprite->SetTransform(g_matIdentity);
}

}  // namespace

uint32_t EffectColour(uint32_t rgb, float alpha) { return (BoardWhite(alpha) & 0xFF000000u) | (rgb & 0x00FFFFFFu); }

void CPlayground::DrawText(const CBoardEffect& e) {
    float a = 1, c = 1, b = -1;
    if (e.m_state == 0 || e.m_state == 2) {
        a = e.m_timer;
        c = 0.5f + 0.5f * e.m_timer;
    } else if (e.m_state == 1 && e.m_hold > 0) {
        b = 1.5f - 2.0f * e.m_timer / e.m_hold;
    }
    DrawTurned(&g_particleManager.m_sprites, 21, 0, e.m_start, 1.5f * e.m_duration * a, 0, EffectColour(0xFFFFFFu, 0.6f * a));
    TexturedFont* font = g_fontsManager.GetFontByIdx(e.m_font);
    if (!font || !g_pSprite) return;
    plat::Matrix m;
    plat::MatrixAffineTransformation2D(&m, e.m_duration * c, nullptr, 0, &e.m_start);
    g_pSprite->SetTransform(m);
    font->DrawStringHighlightIdx(e.m_index, 0, 0, b, 30, TEXT_CENTER | TEXT_VCENTER, EffectColour(e.m_sprite.colour, a));
    g_pSprite->SetTransform(g_matIdentity);
}

void CPlayground::DrawEffects(float time, int mask) {
    for (const auto& owned : m_effects) {
        const CBoardEffect& e = *owned;
        if (mask != 0 && (e.m_layers & mask) == 0) continue;
        switch (e.m_type) {
        case EFFECT_TEXT: DrawText(e); break;
        case EFFECT_ITEM:
            EnableAdditiveBlend(m_pDevice);
            DrawTurned(&g_particleManager.m_sprites, 4, 0, e.m_pos, 2, time / 5, 0x99FFFFFFu);
            DrawTurned(&g_particleManager.m_sprites, 4, 0, e.m_pos, 1, -time / 4, 0x99FFFFFFu);
            DisableAdditiveBlend(m_pDevice);
            DrawTurned(&m_tiles, 20, e.m_index - KIND_EXIT_KEY, e.m_pos, 1, e.m_angle, 0xFFFFFFFFu);
            break;
        case EFFECT_CAMERA_TRAVEL:
            EnableAdditiveBlend(m_pDevice);
            DrawTurned(&g_particleManager.m_sprites, 11, 0, e.m_pos, 1.6f, e.m_timer, 0xFFFFFFFFu);
            DrawTurned(&g_particleManager.m_sprites, 11, 0, e.m_pos, 1, -e.m_timer, 0xFFFFFFFFu);
            DisableAdditiveBlend(m_pDevice);
            break;
        case EFFECT_SHUFFLE: {
            const float s = std::sin(kPi * e.m_timer);
            EnableAdditiveBlend(m_pDevice);
            DrawTurned(&m_igmSprites, 8, 0, e.m_pos, 4 + s / 2, 2 * e.m_timer, 0xFFFFFFFFu);
            DrawTurned(&m_igmSprites, 8, 0, e.m_pos, 4.1f + s / 2, -2 * e.m_timer, 0xFFFFFFFFu);
            DisableAdditiveBlend(m_pDevice);
            DrawTurned(&m_igmSprites, 8, 1, e.m_pos, 1.6f + s / 2, 0, 0xFFFFFFFFu);
            break;
        }
        default: break;   // bolts, orbs and swaps show through trails, particles and pieces
        }
    }
}
