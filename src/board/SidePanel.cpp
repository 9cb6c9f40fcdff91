// The board's heads-up display in screen space: power-ups with their charge, labels, the menu
// button, the time bar with its bubbles, the tile gauge, the inventory and the minimap.
#include <algorithm>
#include <cmath>

#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"
#include "base/LoadedAssets.h"
#include "base/content/AnimIds.h"
#include "base/content/StringIds.h"
#include "board/BoardRender.h"
#include "board/Playground.h"
#include "media/SpriteInstance.h"
#include "media/TexturedFont.h"
#include "ui/ControlsManager.h"

namespace {

// Indexed by power-up in the same order as m_kinds and m_charge, so entry k must stay the place of
// the piece that charges power-up k.
constexpr float kGaugeX[POWER_UP_COUNT] = {893, 962, 907, 949};
constexpr float kGaugeY[POWER_UP_COUNT] = {317, 317, 510, 510};
constexpr int kMinimapX = 893, kMinimapY = 86, kMinimapSize = 105;

// Builds an ARGB colour. The clamp keeps the alpha byte within 0 to 255, and rgb must have an
// empty top byte because the alpha is simply OR-ed in. White at 0.5 gives 127, so 0x7FFFFFFF.
uint32_t Scaled(uint32_t rgb, float alpha) {
    return (static_cast<uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24) | rgb;
}

} // namespace

SMinimapPlacement MinimapPlacement(const SBoardBounds& bounds, const SCellWindow& view) {
    SMinimapPlacement m;
    const float w = static_cast<float>((bounds.maxX - bounds.minX + 1) * 4);
    const float h = static_cast<float>((bounds.maxY - bounds.minY + 1) * 4);
    // Bounds whose maximum lies below the minimum have no size. Leaving here avoids the divisions
    // below.
    if (w <= 0 || h <= 0) return m;
    m.scale = std::min(kMinimapSize / w, kMinimapSize / h);
    const float s = m.scale;
    m.tx = kMinimapX - 4.0f * static_cast<float>(bounds.minX) * s + (kMinimapSize - s * w) / 2;
    m.ty = kMinimapY - 4.0f * static_cast<float>(bounds.minY) * s + (kMinimapSize - s * h) / 2;
    // The view frame is inset by one cell on each side of the window, hence the + 1 here and the -
    // 8 units in the size. With x0 = 0, x1 = 10, scale 1.25 and tx = 893 it starts at 898 and is
    // 32 * 1.25 + 3 = 43 pixels wide.
    m.view.x = static_cast<int>(4.0f * static_cast<float>(view.x0 + 1) * s + m.tx);
    m.view.y = static_cast<int>(4.0f * static_cast<float>(view.y0 + 1) * s + m.ty);
    m.view.w = static_cast<int>(static_cast<float>(4 * (view.x1 - view.x0) - 8) * s) + 3;
    m.view.h = static_cast<int>(static_cast<float>(4 * (view.y1 - view.y0) - 8) * s) + 3;
    // Only the corner is clamped. The size stays as computed, so a clamped frame shifts instead of
    // shrinking.
    m.view.x = std::max(m.view.x, 885);
    m.view.y = std::max(m.view.y, 80);
    return m;
}

// Draws the cells in board units under a scaling transform, then the view frame in plain screen
// pixels.
static void DrawMinimap(CPlayground& b, uint32_t colour) {
    if (!g_pSprite) return;
    SpriteCollection* igm = &b.m_igmSprites;
    const SMinimapPlacement m = MinimapPlacement(b.m_boardBounds, b.m_viewWindow);
    if (m.scale <= 0) return;
    plat::Matrix xf;
    const plat::Vec2 at{m.tx, m.ty};
    plat::MatrixAffineTransformation2D(&xf, m.scale, nullptr, 0, &at);
    g_pSprite->SetTransform(xf);
    for (int x = 0; x < b.m_width; ++x)
        for (int y = 0; y < b.m_height; ++y) {
            const CBoardCell& cell = b.m_cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
            // A hole image wins over layers. A cell with neither a hole nor more than one layer
            // gives -1 and is not drawn.
            const int f = cell.m_holeImage != 0 ? 0 : (cell.m_layers > 1 ? 1 : -1);
            if (f >= 0) SpriteCollection::DrawFrame(igm, 4.0f * static_cast<float>(x), 4.0f * static_cast<float>(y), IGM_MINIMAP, f, colour);
        }
    SpriteCollection::DrawFrame(igm, 4.0f * static_cast<float>(b.m_exitCell.x), 4.0f * static_cast<float>(b.m_exitCell.y), IGM_MINIMAP, 4, colour);
    // The frame's coordinates already contain the scale and offset from MinimapPlacement, so the
    // map transform must be gone before they are used.
    g_pSprite->SetTransform(g_matIdentity);

    // One instance serves all four edges, in the order top, left, bottom, right. Only the fields
    // that change are set in between, so the order cannot be altered without resetting x and y.
    SpriteInstance edge(IGM_MINIMAP, static_cast<float>(m.view.x), static_cast<float>(m.view.y));
    edge.colour = colour;
    edge.frame = 2;
    edge.DrawTiled(igm, m.view.w, 0);
    edge.frame = 3;
    edge.DrawTiled(igm, 0, m.view.h);
    edge.frame = 2;
    edge.y = static_cast<float>(m.view.y + m.view.h);
    edge.DrawTiled(igm, m.view.w, 0);
    edge.frame = 3;
    edge.x = static_cast<float>(m.view.x + m.view.w);
    edge.y = static_cast<float>(m.view.y);
    edge.DrawTiled(igm, 0, m.view.h);
}

// Draws back to front, with alpha multiplied into every colour so that the whole panel fades
// together. Additive glows come after the normal layers they brighten.
void CPlayground::DrawPanel(float alpha) {
    if (m_phase == PHASE_RESULTS) return;
    SpriteCollection* igm = &m_igmSprites;
    const uint32_t P = Scaled(0xFFFFFF, alpha);
    const uint32_t D = Scaled(0x7F7F7F, alpha);
    const int mode = m_mode == MODE_CHAIN ? 1 : 0;
    auto frame = [&](int anim, int f, float x, float y, uint32_t c) { SpriteCollection::DrawFrame(igm, x, y, anim, f, c); };

    // Power-up icons: grey, then filled in colour from the bottom up as the shown charge rises.
    SpriteInstance S(IGM_PANEL, 0, 0);
    for (int k = 0; k < POWER_UP_COUNT; ++k) {
        S.frame = k + 1;
        S.colour = D;
        S.Draw(igm);
        // The icon of the selected tool stays grey and, further down, gets no ready glow.
        if (k != m_selectedTool) {
            CRectXYWH r = igm->GetFrameRect(IGM_PANEL, k + 1);
            const float full = kChargeThresholds[mode][k];
            // The clip rectangle slides down by the missing share of the charge while its height
            // stays the same. At 30 of 40 on an icon 80 pixels high it moves down 20, leaving the
            // top quarter grey.
            r.y = static_cast<int>(static_cast<float>(r.y) +
                                   (1.0f - m_chargeShown[static_cast<size_t>(k)] / full) * static_cast<float>(r.h));
            S.colour = P;
            S.DrawClippedXYWH(igm, &r);
        }
        // Icons use frames 1 to 4; frames 5 to 8 are laid over the power-ups that are not unlocked
        // yet.
        if (k >= g_unlockedPowerUps) frame(IGM_PANEL, k + 5, 0, 0, P);
    }
    frame(IGM_PANEL, 0, 0, 0, P);

    if (g_pFontSmall) g_pFontSmall->DrawStringIdx(STR_PANEL_ITEMS, 928, 585, 0x12, P);
    if (g_pFontOrange) {
        g_pFontOrange->DrawStringIdx(STR_SCORE_LABEL, 95, 33, 0x11, P);
        g_pFontOrange->DrawStringIdx(STR_TOTAL_SCORE, 330, 33, 0x14, P);
    }
    if (g_pFontMed) g_pFontMed->DrawStringIdx(STR_LEVEL_LABEL, 530, 23, 0x12, P);
    if (g_pFontSmall) g_pFontSmall->DrawStringIdx(m_mode == MODE_SWAP ? STR_PANEL_SWAP : STR_PANEL_CHAIN, 530, 40, 0x12, P);

    // The menu button: held down while the in-game menu is open, else its hover glow.
    const bool menuOpen = !g_controlsManager.m_openLayers.empty();
    const int buttonFrame = menuOpen ? 10 : 9;
    const CRectXYWH button = igm->GetFrameRect(IGM_PANEL, buttonFrame);
    frame(IGM_PANEL, buttonFrame, 0, 0, menuOpen ? P : Scaled(0xFFFFFF, g_menuButtonHover * alpha));
    // Rounding up lifts the label one whole pixel as soon as there is any hover. With the menu
    // open the -1 pushes it one pixel down instead.
    const int lift = menuOpen ? -1 : static_cast<int>(std::ceil(g_menuButtonHover));
    if (g_pFontMed)
        g_pFontMed->DrawStringFitIdx(STR_MENU_BUTTON, button.x + button.w / 2, button.y + button.h / 2 - lift, button.w, 0x22, P);

    // Time bar: the fill of the time left sinks as time passes; bubbles rise inside it.
    S.anim = IGM_TIME_BAR;
    S.frame = 0;
    S.colour = P;
    S.Draw(igm);
    CRectXYWH fill = igm->GetFrameRect(IGM_TIME_BAR, 1);
    // Without a time limit nothing counts as used, so the bar stays full and no division by zero
    // happens.
    const float used = m_timeLimit > 0 ? std::clamp(m_elapsed / m_timeLimit, 0.0f, 1.0f) : 0.0f;
    fill.y = static_cast<int>(static_cast<float>(fill.y) + used * static_cast<float>(fill.h));
    S.frame = 1;
    S.DrawClippedXYWH(igm, &fill);
    for (int i = 0; i < TIME_BAR_BUBBLES; ++i) {
        const STimeBarBubble& bubble = g_timeBarBubbles[static_cast<size_t>(i)];
        // Bubbles above the sunk surface are skipped. The index cycles them through frames 5, 6
        // and 7.
        if (bubble.y >= static_cast<float>(fill.y)) frame(IGM_TIME_BAR, 5 + i % 3, bubble.x, bubble.y, P);
    }
    const CRectXYWH fillBox = igm->GetFrameRect(IGM_TIME_BAR, 1);
    frame(IGM_TIME_BAR, 3, static_cast<float>(fillBox.x), static_cast<float>(fill.y), P);
    S.frame = 2;
    S.Draw(igm);
    if (g_pFontMed) g_pFontMed->DrawStringIdx(STR_TILES_LABEL, 740, 24, 0x11, P);

    // Tile gauge: grows to the right; the key waits at its end until 80 %.
    S.anim = IGM_GAUGE;
    S.frame = 0;
    S.Draw(igm);
    CRectXYWH gauge = igm->GetFrameRect(IGM_GAUGE, 1);
    gauge.w = static_cast<int>(static_cast<float>(gauge.w) * std::clamp(m_shownProgress, 0.0f, 1.0f));
    S.frame = 1;
    S.DrawClippedXYWH(igm, &gauge);
    S.frame = 2;
    S.Draw(igm);
    frame(IGM_GAUGE, 4, 900, 32 - 2 * std::sin(6 * m_clock), P);
    // The key's flight to the inventory, started in UpdateTilesCleared, begins at this same point,
    // so the two positions must change together.
    if (m_percent < 80) frame(IGM_PANEL, 11, 977, 30, P);

    for (int i = 0; i < INVENTORY_SLOTS; ++i) {
        const int tool = m_inventory[static_cast<size_t>(i)];
        // An empty slot holds -1 and fails the first test; the slot in m_inventorySlot is left out
        // of the row.
        if (tool >= TOOL_EXIT_KEY && i != m_inventorySlot)
            frame(IGM_INVENTORY, tool - TOOL_EXIT_KEY, 890.0f + 38.0f * static_cast<float>(i), 605, P);
    }

    // Colour gauges: which piece colour charges which power-up.
    auto gaugePiece = [&](int k, uint32_t colour) {
        // Used twice: a normal pass for the unlocked power-ups, then an additive pass whose
        // opacity is the flash. A flash of 1 enlarges the piece from 0.5 to 0.65.
        DrawFrameTransformed(&m_tiles, m_kinds[static_cast<size_t>(k)] + 2, 0, kGaugeX[k], kGaugeY[k],
                             0.5f + 0.15f * m_chargeFlash[static_cast<size_t>(k)], 0, colour);
    };
    for (int k = 0; k < std::min(g_unlockedPowerUps, POWER_UP_COUNT); ++k) gaugePiece(k, P);

    EnableAdditiveBlend(m_pDevice);
    // Readiness is read from m_charge, whereas the icon's fill uses m_chargeShown, so the two need
    // not agree while the shown value differs. The glow swings between 0.6 and 1.0 of alpha.
    for (int k = 0; k < POWER_UP_COUNT; ++k)
        if (k != m_selectedTool && m_charge[static_cast<size_t>(k)] >= kChargeThresholds[mode][k])
            frame(IGM_PANEL, k + 1, 0, 0, Scaled(0xFFFFFF, (0.8f + 0.2f * std::sin(4 * m_clock)) * alpha));
    for (int k = 0; k < POWER_UP_COUNT; ++k)
        gaugePiece(k, Scaled(0xFFFFFF, m_chargeFlash[static_cast<size_t>(k)] * alpha));
    if (m_percent < 80) frame(IGM_PANEL, 12, 977, 30, Scaled(0xFFFFFF, (0.5f + 0.5f * std::sin(3 * m_clock)) * alpha));
    DisableAdditiveBlend(m_pDevice);

    DrawMinimap(*this, P);
}
