// Drawing of the book screen: the two-dimensional layer (background, decorations, buttons,
// texts, level markers, particles) and then the three-dimensional book in its pose, lit by
// light 0, with the darkening behind it and the page texts between its two sides.
#include <cmath>
#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"
#include "base/LevelNumbering.h"
#include "base/LoadedAssets.h"
#include "base/SaveData.h"
#include "base/content/AnimIds.h"
#include "base/content/StringIds.h"
#include "book/BookLayout.h"
#include "book/BookOpening.h"
#include "book/BookPoses.h"
#include "book/BookRenderStates.h"
#include "book/Interlevel.h"
#include "book/MeshManager.h"
#include "media/ParticleManager.h"
#include "media/StringsManager.h"
#include "media/TextureManager.h"
#include "media/TexturedFont.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The top byte is alpha: 0x88 is 136 of 255, so a dimmed sprite is drawn at about 53 percent of
// its strength.
constexpr uint32_t kDimmed = 0x88FFFFFFu;
constexpr uint32_t kInk = 0xFF453A25u;
constexpr uint8_t kMaskAmbient = 4, kMaskSparks = 64, kMaskAllText = 0xFF;
constexpr int kPictureWidth = 512, kPictureHeight = 384;

// Each value indexes both g_meshInstances and, through ListTexture, g_bookTextures, so the order
// here has to match both arrays.
enum : int { INSTANCE_COVER_L, INSTANCE_COVER_R, INSTANCE_PAGE_L, INSTANCE_PAGE_R, INSTANCE_PAGE_SCREEN };

// The lower 24 bits stay zero. Used alone the result is black with that alpha, as for the
// darkening; the button glow ORs in 0xFFFFFF to get white.
uint32_t Alpha(float a) { return ParticleAlphaByte(a) << 24; }

// Scale and rotation act about the origin because no rotation centre is passed, and the move to
// (x, y) comes last. A sprite drawn at 0, 0 under this matrix therefore turns and grows around (x,
// y).
plat::Matrix Affine(float scale, float rotation, float x, float y) {
    plat::Matrix m;
    const plat::Vec2 at{x, y};
    return *plat::MatrixAffineTransformation2D(&m, scale, nullptr, rotation, &at);
}

// The transform stays in force until the next call, so each user sets the identity again before
// anything is drawn in plain screen coordinates.
void SpriteTransform(const plat::Matrix& m) {
    if (g_pSprite) g_pSprite->SetTransform(m);
}

// Goes from slot to texture index to texture, and gives null when the index is negative or past
// the end of the manager's list. The slot itself is not checked. The manager keeps ownership of
// the returned texture.
plat::Texture* ListTexture(int slot) {
    const int i = g_bookTextures[static_cast<size_t>(slot)];
    if (i < 0 || static_cast<size_t>(i) >= g_textureManager.m_textures.size()) return nullptr;
    return g_textureManager.m_textures[static_cast<size_t>(i)]->texture.get();
}

// There is one shared scratch entry, so a text must be drawn before the next value is written into
// it.
void SetScratch(const char16_t* format, int value) { g_stringsManager.SetString(STR_SCRATCH, format, value); }

} // namespace

// Draws from back to front, so the order of the calls decides what covers what. The device and
// sprite check here also serves the steps below, several of which use both without testing them
// again.
void CInterlevel::Render() {
    plat::Device* device = m_pDevice;
    if (!device || !g_pSprite) return;

    // The opening zooms the whole layer in towards the screen centre.
    g_pSprite->Flush();
    device->SetTransform(plat::TransformType::World,
                         m_mode == IL_OPENING ? OpeningLayerTransform(m_stepTimer) : g_matIdentity);

    SpriteCollection::DrawFrame(&m_sprites, 0, 0, BOOK_ANIM_SCREEN, 0, kWhite);
    g_particleManager.RenderParticles(kMaskAmbient, true);
    RenderScreenLayer();
    RenderButtons();
    SpriteCollection::DrawFrame(&m_sprites, 0, 0, BOOK_ANIM_SCREEN, 1, kWhite);
    RenderTexts();
    RenderMarkers();
    RenderBook();

    // Sprites still queued have to go out under the world transform they were meant for. Only then
    // is it reset, so that the text particles appear in front of the book and unaffected by the
    // opening zoom.
    g_pSprite->Flush();
    device->SetTransform(plat::TransformType::World, g_matIdentity);
    g_particleManager.RenderTextParticles(kMaskAllText, false);
}

// Frames 2 and 3 drift by at most 3 units around their places, with the two speeds swapped between
// the axes so that they do not move in step. The title bobs between y 495 and 505.
void CInterlevel::RenderScreenLayer() {
    const float t = m_time;
    SpriteCollection::DrawFrame(&m_sprites, 3 * std::sin(t), 3 * std::cos(0.8f * t), BOOK_ANIM_SCREEN, 2, kWhite);
    SpriteCollection::DrawFrame(&m_sprites, 3 * std::sin(0.8f * t), -3 * std::cos(t), BOOK_ANIM_SCREEN, 3, kWhite);
    SpriteCollection::DrawFrame(&m_sprites, 512, 500 + 5 * std::sin(t), BOOK_ANIM_TITLE, 0, kWhite);
}

// Works in two passes: the plain buttons first, then the title halo and the hover glow added on
// top, and the two captions last with normal blending.
void CInterlevel::RenderButtons() {
    const float t = m_time;
    for (int i = BOOK_BUTTON_START; i <= BOOK_BUTTON_MENU; ++i) {
        const float hover = m_hover[static_cast<size_t>(i)];
        uint32_t colour = kWhite;
        if (m_selected[static_cast<size_t>(i)] != 0.0f) {
            // A selected button is greyed and brightens under the mouse: hover 0 gives 204 (0xCC)
            // in each channel, hover 1 gives 255.
            const uint32_t g = static_cast<uint32_t>((0.8f + 0.2f * hover) * 255.0f) & 0xFF;
            colour = 0xFF000000u | (g << 16) | (g << 8) | g;
        }
        SpriteCollection::DrawFrame(&m_sprites, 0, -hover, BOOK_ANIM_BUTTONS, i, colour);
    }

    EnableAdditiveBlend(m_pDevice);
    // Same formula as the title's height in RenderScreenLayer; the two must change together or the
    // halo slides off the title.
    const float titleY = 500 + 5 * std::sin(t);
    for (float spin : {0.5f * t, -0.5f * t}) {
        SpriteTransform(Affine(1.3f, spin, 512, titleY));
        SpriteCollection::DrawFrame(&m_sprites, 0, 0, BOOK_ANIM_MARKERS, 1, kWhite);
    }
    SpriteTransform(g_matIdentity);
    for (int i = BOOK_BUTTON_START; i <= BOOK_BUTTON_MENU; ++i) {
        const float hover = m_hover[static_cast<size_t>(i)];
        // The glow repeats the button frame at the same lifted position, with half the hover value
        // as alpha: a hover of 1 gives 0.5.
        if (hover > 0.0f)
            SpriteCollection::DrawFrame(&m_sprites, 0, -hover, BOOK_ANIM_BUTTONS, i, Alpha(hover * 0.5f) | 0xFFFFFF);
    }
    DisableAdditiveBlend(m_pDevice);

    if (!g_pFontMed) return;
    const CRectXYWH swap = m_sprites.GetFrameRect(BOOK_ANIM_BUTTONS, BOOK_BUTTON_SWAP);
    const CRectXYWH chain = m_sprites.GetFrameRect(BOOK_ANIM_BUTTONS, BOOK_BUTTON_CHAIN);
    // The caption rises with its button, but its y is cut to a whole number: a middle of 100 with
    // hover 0.3 gives 99.7 and so 99.
    g_pFontMed->DrawStringFitIdx(STR_MODE_SWAP, swap.x + 20,
                                 static_cast<int>(static_cast<float>(swap.y + swap.h / 2) - m_hover[BOOK_BUTTON_SWAP]),
                                 swap.w - 60, 0x21, kWhite);
    g_pFontMed->DrawStringFitIdx(STR_MODE_CHAIN, chain.x + chain.w - 25,
                                 static_cast<int>(static_cast<float>(chain.y + chain.h / 2) - m_hover[BOOK_BUTTON_CHAIN]),
                                 chain.w - 60, 0x24, kWhite);
}

void CInterlevel::RenderTexts() {
    const int chapter = BookChapter(g_levelIndex);
    if (g_pFontMed) {
        g_pFontMed->DrawStringIdx(STR_BOOK_TITLE, 512, 22, 0x12, kWhite);
        g_pFontMed->DrawStringIdx(STR_SCORE_LABEL, 90, 30, 0x11, kWhite);
        SetScratch(u"%d", g_totalScore);
        g_pFontMed->DrawStringIdx(STR_SCRATCH, 250, 30, 0x14, kWhite);
        // The word is looked up with a bounds and null check, and an absent one leaves just the
        // number after an empty string. Chapters count from 0 here, hence the + 1 for display.
        const StringEntry* word = static_cast<size_t>(STR_CHAPTER) < g_stringsManager.m_entries.size()
                                      ? g_stringsManager.m_entries[STR_CHAPTER].get()
                                      : nullptr;
        g_stringsManager.SetString(STR_SCRATCH, u"%s %d", word && word->text ? word->text.get() : u"", chapter + 1);
        g_pFontMed->DrawStringIdx(STR_SCRATCH, 512, 710, 0x12, kWhite);
    }
    // The chapter number is added to the first title's id, so the title ids must be consecutive
    // and in chapter order.
    if (g_pFontOrange) g_pFontOrange->DrawStringIdx(STR_CHAPTER_TITLE_1 + chapter, 512, 740, 0x12, kWhite);
}

// Two loops over the same places: all glows go first in additive blending, then the marker symbols
// over them, so no glow covers a neighbour's symbol.
void CInterlevel::RenderMarkers() {
    const float t = m_time;
    const int chapter = BookChapter(g_levelIndex);
    const int current = g_levelIndex;
    // A level outside the table reads as 0 and is shown as unfinished.
    const auto result = [](int level) {
        return level >= 0 && level < LEVEL_COUNT ? g_levelResults[static_cast<size_t>(level)] : 0;
    };

    EnableAdditiveBlend(m_pDevice);
    for (int i = 0; i < BOOK_MARKERS; ++i) {
        // Each chapter owns a run of 15 levels: marker 3 of chapter 2 is level 33, counting from
        // 0.
        const int level = chapter * BOOK_MARKERS + i;
        const BookMarkerPlace m = BookMarker(i);
        const bool finished = (result(level) & 1) != 0;
        int frame = 2;
        uint32_t colour = kWhite;
        // The current level is tested first, so it keeps frame 2 at full strength even when it is
        // already finished.
        if (level == current) frame = 2;
        else if (finished) frame = 1;
        else colour = kDimmed;
        for (float spin : {m.angle + 0.2f * t, m.angle - 0.1f * t}) {
            SpriteTransform(Affine(m.scale, spin, m.x, m.y));
            SpriteCollection::DrawFrame(&m_sprites, 0, 0, BOOK_ANIM_MARKERS, frame, colour);
        }
        if (level == current) {
            SpriteTransform(Affine(1.5f * m.scale, -0.1f * t, m.x, m.y));
            SpriteCollection::DrawFrame(&g_particleManager.m_sprites, 0, 0, PARTICLE_GLOW, 0, kWhite);
            SpriteTransform(Affine(1.8f * m.scale, 0.1f * t, m.x, m.y));
            SpriteCollection::DrawFrame(&g_particleManager.m_sprites, 0, 0, PARTICLE_RAYS, 0, kWhite);
        }
    }
    SpriteTransform(g_matIdentity);
    DisableAdditiveBlend(m_pDevice);

    for (int i = 0; i < BOOK_MARKERS; ++i) {
        const int level = chapter * BOOK_MARKERS + i;
        const BookMarkerPlace m = BookMarker(i);
        // Bit 0 means finished, bits 1 and 2 pick marker frame 3 to 6, and bit 3 picks icon 0 or
        // 1. A word of 13 (binary 1101) is finished, with frame 3 + 2 = 5 and icon 1.
        const int word = result(level);
        const bool board = IsNormalLevel(level);
        const int miniGameIcon = SpecialLevelIndex(level) == 0 ? 3 : 2;
        SpriteTransform(Affine(m.scale, 0, m.x, m.y));
        if ((word & 1) == 0) {
            // An unfinished mini-game that is the current level gets neither of these two frames,
            // only frame 0 and its icon.
            if (level != current) SpriteCollection::DrawFrame(&m_sprites, 0, 0, BOOK_ANIM_MARKERS, 7, kWhite);
            else if (board) SpriteCollection::DrawFrame(&m_sprites, 0, 0, BOOK_ANIM_MARKERS, 3, kWhite);
            SpriteCollection::DrawFrame(&m_sprites, 0, 0, BOOK_ANIM_MARKERS, 0, kWhite);
            if (!board) SpriteCollection::DrawFrame(&m_sprites, 0, 0, BOOK_ANIM_ICONS, miniGameIcon, kWhite);
        } else {
            SpriteCollection::DrawFrame(&m_sprites, 0, 0, BOOK_ANIM_MARKERS, 0, kWhite);
            if (board) {
                SpriteCollection::DrawFrame(&m_sprites, 0, 0, BOOK_ANIM_MARKERS, 3 + ((word >> 1) & 3), kWhite);
                SpriteCollection::DrawFrame(&m_sprites, 0, 0, BOOK_ANIM_ICONS, (word >> 3) & 1, kWhite);
            } else {
                SpriteCollection::DrawFrame(&m_sprites, 0, 0, BOOK_ANIM_ICONS, miniGameIcon, kWhite);
                SpriteCollection::DrawFrame(&m_sprites, 0, 0, BOOK_ANIM_ICONS, 4, kWhite);
            }
        }
        // The marker's transform is still set, so 0, -20 is an offset from the marker's centre and
        // scales with it. The number counts normal levels only, so mini-games leave no gap.
        if (board && g_pFontOrange) {
            SetScratch(u"%d", NormalLevelOrdinal(level) + 1);
            g_pFontOrange->DrawStringIdx(STR_SCRATCH, 0, -20, 0x12, kWhite);
        }
    }
    SpriteTransform(g_matIdentity);
    g_particleManager.RenderParticles(kMaskSparks, true);
}

// The caller must have set the book render states and the world transform of this side. The
// capture flag matters only for the right side, where the captured frame replaces the texture of
// the screen page.
void CInterlevel::RenderMeshGroup(bool left, bool capturePage) {
    plat::Device* device = m_pDevice;
    const auto draw = [&](int instance, plat::Texture* texture) {
        device->SetTexture(0, texture);
        g_meshInstances[static_cast<size_t>(instance)].Render();
    };
    if (left) {
        draw(INSTANCE_COVER_L, ListTexture(INSTANCE_COVER_L));
        draw(INSTANCE_PAGE_L, ListTexture(INSTANCE_PAGE_L));
    } else {
        draw(INSTANCE_COVER_R, ListTexture(INSTANCE_COVER_R));
        draw(INSTANCE_PAGE_R, ListTexture(INSTANCE_PAGE_R));
        draw(INSTANCE_PAGE_SCREEN, capturePage ? g_pCaptureTexture : ListTexture(INSTANCE_PAGE_SCREEN));
    }
}

void CInterlevel::RenderBook() {
    plat::Device* device = m_pDevice;
    const BookPose pose = ComputeBookPose(m_mode, m_step, m_stepTimer, m_time);

    // A negative darkening means none. The flush puts the queued sprites on screen first, so that
    // the quad darkens them.
    if (pose.darkening >= 0.0f && m_mode != IL_MENU && m_mode != IL_OPENING) {
        g_pSprite->Flush();
        // Works on a copy, so the colours of the shared quad stay as they were.
        std::array<plat::ScreenVertex, 4> quad = g_fullScreenQuad;
        for (plat::ScreenVertex& v : quad) v.color = Alpha(pose.darkening);
        device->SetFVF(plat::FVF_XYZRHW | plat::FVF_DIFFUSE | plat::FVF_TEX1);
        device->SetTexture(0, nullptr);
        device->SetTransform(plat::TransformType::World, g_matIdentity);
        device->DrawPrimitiveUP(plat::PrimitiveType::TriangleStrip, 2, quad.data(), sizeof(plat::ScreenVertex));
    }

    switch (pose.draw) {
    case BookDraw::Covers:
        SetBookRenderStates(device, pose.alphaTest);
        // Both covers share one transform here and no pages are drawn, unlike the case below,
        // where each side has its own.
        device->SetTransform(plat::TransformType::World, pose.covers);
        device->SetTexture(0, ListTexture(INSTANCE_COVER_L));
        g_meshInstances[INSTANCE_COVER_L].Render();
        device->SetTexture(0, ListTexture(INSTANCE_COVER_R));
        g_meshInstances[INSTANCE_COVER_R].Render();
        RestoreSpriteRenderStates(device);
        break;
    case BookDraw::Sides:
        SetBookRenderStates(device, pose.alphaTest);
        device->SetTransform(plat::TransformType::World, pose.right);
        RenderMeshGroup(false, pose.capturePage);
        if (pose.pageTexts) {
            // The texts lie on the right page, under the turning left side.
            RestoreSpriteRenderStates(device);
            const int chapter = BookChapter(g_levelIndex);
            if (g_pFontComic) {
                g_pFontComic->DrawStringIdx(STR_CHAPTER_TITLE_1 + chapter, 715, 153, 0x22, kInk);
                g_pFontComic->DrawStringBox(STR_CHAPTER_PAGE_1 + chapter, 540, 450, 345, 180, 0x140, kInk);
            }
            // The left side still needs the book states after the texts. Alpha testing is off for
            // it in this branch, whatever the pose asked for with the right side.
            SetBookRenderStates(device, false);
        }
        device->SetTransform(plat::TransformType::World, pose.left);
        RenderMeshGroup(true, false);
        RestoreSpriteRenderStates(device);
        break;
    case BookDraw::Picture:
        // The 512 by 384 part of the page texture is doubled to 1024 by 768 and drawn as a flat
        // sprite, without any mesh. With no texture nothing is drawn.
        if (plat::Texture* picture = ListTexture(INSTANCE_PAGE_SCREEN)) {
            const plat::RectI source{0, 0, kPictureWidth, kPictureHeight};
            SpriteTransform(Affine(2.0f, 0, 0, 0));
            g_pSprite->Draw(picture, &source, nullptr, nullptr, kWhite);
            SpriteTransform(g_matIdentity);
        }
        break;
    }
}
