// The two overlays every screen shares: the tooltip that keeps out of the mouse's way and the
// hint box that may point at something and wait for a click.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/content/SoundIds.h"
#include "base/content/StringIds.h"
#include "media/TextLayout.h"
#include "media/TexturedFont.h"
#include "platform/GfxMath.h"
#include "platform/SpriteBatch.h"
#include "base/DrawingServices.h"
#include "base/InputState.h"
#include "ui/ControlsManager.h"

namespace {
// Runs both overlays as small state machines whose alpha changes by 4 per second, a quarter of a
// second for a full fade. The Show functions set text, box and state, the Update functions move
// the alpha, and the Render functions draw nothing while the string is negative or the alpha is 0.
// The hint has priority: starting one sends the tooltip into hiding, and the tooltip's delay
// stands still until the hint is hidden again.
constexpr int kTooltipWidth = 300;
} // namespace

int CControlsManager::MeasureHeight(int stringIdx, int w) const {
    TexturedFont* font = m_pFonts ? m_pFonts->GetFontByIdx(0) : nullptr;
    return font ? font->MeasureStringBox(stringIdx, w).h : 0;
}

void CControlsManager::RestartTooltipDelay() {
    // A delay that has already run out is left alone, so moving straight from one tooltip to the
    // next shows the second without a new wait. UpdateTooltip restores the full second once the
    // fade-out is complete.
    if (m_tooltipDelay > 0.0f) m_tooltipDelay = 1.0f;
}

void CControlsManager::PlaceTooltip() {
    if (m_tooltipString < 0) return;
    const int h = MeasureHeight(m_tooltipString, kTooltipWidth);
    // The box goes to the side of the mouse with more room, 50 pixels away. The 350 is the width
    // of 300 plus that gap. With the mouse at (600,500) and a text height of 40, the box starts at
    // (250,410) and ends at (550,450).
    const int x = g_mouseX < 512 ? g_mouseX + 50 : g_mouseX - 350;
    const int y = g_mouseY < 384 ? g_mouseY + 50 : g_mouseY - h - 50;
    m_tooltipRect = CRectXYWH{x, y, kTooltipWidth, h};
}

void CControlsManager::ShowTooltip(int stringIdx, bool quick) {
    if (g_mouseOutside || stringIdx < 0) {
        // The string is kept, because the old text is still drawn while it fades.
        m_tooltipState = TOOLTIP_HIDING;
        return;
    }
    // Repeated calls for the same string neither move the box nor touch the delay. While that
    // string is still fading out, the call is ignored too.
    if (stringIdx == m_tooltipString && m_tooltipState != TOOLTIP_IDLE) return;
    m_tooltipString = stringIdx;
    m_tooltipState = TOOLTIP_SHOWING;
    PlaceTooltip();
    if (quick) m_tooltipDelay = 0.1f;
}

void CControlsManager::HideTooltip(bool reset) {
    RestartTooltipDelay();
    m_tooltipState = TOOLTIP_HIDING;
    if (reset) {
        m_tooltipState = TOOLTIP_IDLE;
        m_tooltipAlpha = 0.0f;
        m_tooltipString = -1;
        m_tooltipDelay = 1.0f;
    }
}

bool CControlsManager::ShowHint(int stringIdx, const CRectXYWH* box, const float* arrow, bool clickInBox, float delay) {
    if (stringIdx < 0) {
        m_hintState = HINT_HIDDEN;
        return false;
    }
    // A hint that is waiting, fading or shown is not replaced. The caller gets false and has to
    // ask again later.
    if (m_hintState != HINT_HIDDEN) return false;
    RestartTooltipDelay();
    m_hintAlpha = 0.0f;
    m_hintClickInBox = clickInBox;
    m_hintDelay = delay;
    m_tooltipState = TOOLTIP_HIDING;
    m_hintString = stringIdx;
    m_hintState = HINT_FADING_IN;
    if (arrow) std::copy(arrow, arrow + 4, m_hintArrow.begin());
    else m_hintArrow.fill(0.0f);
    const int prompt = clickInBox ? 15 : 0;
    if (box) {
        m_hintBox = *box;
        // The height given in box is ignored and measured from the text. The 50 taken off the
        // width must match RenderHint, which draws the text that much narrower; the default box
        // keeps to it with 350 of 400.
        m_hintBox.h = MeasureHeight(stringIdx, box->w - 50) + prompt;
    } else {
        const int h = MeasureHeight(stringIdx, 350) + prompt;
        int y;
        // Without an arrow the box is centred; otherwise it takes the half of the screen that the
        // arrow does not start in. For h 100, no arrow gives y 334, a start at y 500 gives 142 and
        // a start at y 200 gives 526.
        if (m_hintArrow[0] == 0.0f || m_hintArrow[1] == 0.0f) y = (768 - h) / 2;
        else if (m_hintArrow[1] > 384.0f) y = (384 - h) / 2;
        else y = (384 - h) / 2 + 384;
        m_hintBox = CRectXYWH{312, y, 400, h};
    }
    return true;
}

void CControlsManager::CancelHint(bool now) {
    if (now) {
        m_hintState = HINT_HIDDEN;
        m_hintAlpha = 0.0f;
        m_hintDelay = 0.0f;
    } else {
        m_hintState = HINT_FADING_OUT;
    }
}

void CControlsManager::UpdateHint(float dt) {
    if (m_hintDelay > 0.0f) {
        // The delay runs only while no layer is open, and the fade does not begin before it is
        // used up. ShowHint has already left HINT_HIDDEN by then, so the tooltip's delay is held
        // up for this time as well.
        if (m_openLayers.empty()) m_hintDelay -= dt;
        return;
    }
    switch (m_hintState) {
    case HINT_FADING_IN:
        m_hintAlpha += 4.0f * dt;
        if (m_hintAlpha >= 1.0f) {
            m_hintAlpha = 1.0f;
            m_hintState = HINT_SHOWN;
            g_uiPlaySound(SND_HINT);
        }
        break;
    case HINT_FADING_OUT:
        m_hintAlpha -= 4.0f * dt;
        if (m_hintAlpha <= 0.0f) {
            m_hintAlpha = 0.0f;
            m_hintState = HINT_HIDDEN;
        }
        break;
    case HINT_SHOWN:
        // With m_hintClickInBox set, a click outside the box is ignored; otherwise a click
        // anywhere dismisses the hint.
        if (g_leftButton == BUTTON_PRESSED && (!m_hintClickInBox || MouseInRectXYWH(m_hintBox))) {
            m_hintState = HINT_FADING_OUT;
            m_tooltipDelay = 1.0f;
            m_tooltipState = TOOLTIP_IDLE;
        }
        break;
    default: break;
    }
}

void CControlsManager::UpdateTooltip(float dt) {
    if (m_tooltipState == TOOLTIP_HIDING) {
        if (m_tooltipAlpha > 0.0f) m_tooltipAlpha = std::max(0.0f, m_tooltipAlpha - 4.0f * dt);
        // In the same step, so that a later placement never measures string -1.
        if (m_tooltipAlpha <= 0.0f) {
            m_tooltipState = TOOLTIP_IDLE;
            m_tooltipDelay = 1.0f;
            m_tooltipString = -1;
        }
        return;
    }
    if (m_tooltipDelay > 0.0f) {
        if (m_hintState == HINT_HIDDEN) m_tooltipDelay -= dt;
    }
    // With dt 0.1 the alpha goes 0.4, 0.8, then is capped at 1.
    if (m_tooltipDelay <= 0.0f && m_tooltipState == TOOLTIP_SHOWING)
        m_tooltipAlpha = std::min(1.0f, m_tooltipAlpha + 4.0f * dt);
}

void CControlsManager::RenderTooltip() {
    if (m_tooltipString < 0 || !(m_tooltipAlpha > 0.0f)) return;
    const uint32_t T = AlphaColour(m_tooltipAlpha, 0xFFFFFF);
    const CRectXYWH& r = m_tooltipRect;
    DrawFrame9(&m_sprites, UI_ANIM_TOOLTIP_FRAME, r.x, r.y, r.w, r.h, T);
    if (TexturedFont* font = m_pFonts ? m_pFonts->GetFontByIdx(0) : nullptr)
        font->DrawStringBox(m_tooltipString, r.x, r.y, r.w, r.h, 0x149, T);
}

void CControlsManager::RenderHint() {
    if (m_hintString < 0 || !(m_hintAlpha > 0.0f)) return;
    const uint32_t H = AlphaColour(m_hintAlpha, 0xFFFFFF);
    const auto [x, y, w, h] = m_hintBox;
    DrawFrame9(&m_sprites, UI_ANIM_TOOLTIP_FRAME, x, y, w, h, H);
    TexturedFont* font = m_pFonts ? m_pFonts->GetFontByIdx(0) : nullptr;
    if (font) font->DrawStringBox(m_hintString, x, y, w - 50, h, 0x149, H);
    if (m_hintClickInBox && font) {
        const float dim = TickPhase(1000) < 0.5f ? 0.5f : 1.0f;
        font->DrawStringIdx(STR_CLICK_TO_CLOSE, x + (w - 50) / 2, y + h + 5, 0x12, AlphaColour(m_hintAlpha * dim, 0xECF7FB));
    }
    const int marker = TickPhase(1600) < 0.15f ? 11 : 10;
    SpriteCollection::DrawFrame(&m_sprites, static_cast<float>(x + w + 20), static_cast<float>(y + FloorDiv(h, 2)),
                                UI_ANIM_HINT_ARROW, marker, H);
    const float sx = m_hintArrow[0], sy = m_hintArrow[1], ex = m_hintArrow[2], ey = m_hintArrow[3];
    // A start coordinate of exactly 0 means no arrow, which is what ShowHint stores when it is
    // given none.
    if (sx != 0.0f && sy != 0.0f && g_pSprite) {
        // Swings between 0 at the start point and 1 at the end point, back and forth about every
        // 0.79 seconds.
        const float t = std::fabs(std::sin(4.0f * m_time));
        const plat::Vec2 pos{sx + t * (ex - sx), sy + t * (ey - sy)};
        // Turns the arrow along its path: straight down (0,100) gives -pi/2, and to the right
        // (100,0) gives -pi.
        const float rotation = -std::atan2(ex - sx, ey - sy) - std::numbers::pi_v<float> / 2.0f;
        plat::Matrix m;
        plat::MatrixAffineTransformation2D(&m, 1.0f, nullptr, rotation, &pos);
        g_pSprite->SetTransform(m);
        SpriteCollection::DrawFrame(&m_sprites, 0.0f, 0.0f, UI_ANIM_HINT_ARROW, 9, H);
        // The matrix stays set on the shared sprite batch, so without this whatever is drawn next
        // would be moved and turned like the arrow.
        g_pSprite->SetTransform(g_matIdentity);
    }
}
