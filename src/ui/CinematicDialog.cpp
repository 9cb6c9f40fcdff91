// The story dialog: pages fade in one after another, each with its speaker's portrait; the
// click after the last page is reported as the layer's cancel button.
#include "ui/CinematicDialog.h"

#include <algorithm>

#include "base/content/StringIds.h"
#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "platform/GfxMath.h"
#include "platform/SpriteBatch.h"
#include "base/DrawingServices.h"
#include "base/GuiEventSink.h"
#include "base/HashId.h"
#include "base/InputState.h"
#include "ui/ControlsManager.h"

namespace {
// Steps through up to twenty pages of speech, showing the current page at growing opacity while
// the pages already left fade out. Layout rewinds to the first page and starts its speaker's
// portrait; after that Update moves the opacities and handles the click, and Render only reads
// them. All pages share one click rule: finish the fade, then advance, then report the cancel
// button to the event sink. The dialog does not close itself; that is up to whoever receives the
// report.
constexpr int kPageWidth = 400;

int32_t CancelId() {
    static const int32_t id = HashId("CTRL_BUT_CANCEL", 15);
    return id;
}
} // namespace

CCtrlCinematicDialog::CCtrlCinematicDialog() {
    m_type = CT_CINEMATICDIALOG;
    m_rect = CRectXYWH{-512, -384, 1024, 768};
}

// Pages or characters out of range fall back to speaker 0, so the result can index m_portraitAlpha
// unchecked. Only m_pageCount bounds the page here, so callers must pass a page below
// DIALOG_MAX_PAGES.
int CCtrlCinematicDialog::Speaker(int page) const {
    if (page < 0 || page >= m_pageCount) return 0;
    const int k = m_pageCharacter[static_cast<size_t>(page)];
    return (k >= 0 && k < DIALOG_SPEAKERS) ? k : 0;
}

void CCtrlCinematicDialog::Layout() {
    m_page = 0;
    m_portraitAlpha.fill(0.0f);
    // Update raises only portraits above zero, so this small value is what starts the fade; a
    // portrait left at 0 stays hidden.
    if (m_pageCount > 0) m_portraitAlpha[static_cast<size_t>(Speaker(0))] = 0.1f;
}

void CCtrlCinematicDialog::Update(float dt, float time) {
    (void)time;
    // A full fade takes half a second: dt = 0.1 moves an opacity by 0.2.
    const float s = 2.0f * dt;
    const int pages = std::clamp(m_pageCount, 0, DIALOG_MAX_PAGES);
    for (int i = 0; i < pages; ++i) {
        float& a = m_pageAlpha[static_cast<size_t>(i)];
        if (i == m_page) {
            if (a < 1.0f) a = std::min(1.0f, a + s);
        } else if (a > 0.0f) {
            a = std::max(0.0f, a - s);
        }
    }
    for (float& p : m_portraitAlpha)
        if (p > 0.0f && p < 1.0f) p = std::min(1.0f, p + s);
    if (g_leftButton != BUTTON_PRESSED) return;
    // A dialog without pages can still be closed: its first click is the last one.
    if (pages == 0 || m_page < 0 || m_page >= pages) {
        if (g_guiEventReport) g_guiEventReport(m_owner ? m_owner->m_id : 0, CancelId(), EVENT_CLICK, 0, 0);
        return;
    }
    float& current = m_pageAlpha[static_cast<size_t>(m_page)];
    // The first click on a half-faded page only completes it; the next one turns the page.
    if (current < 1.0f) {
        current = 1.0f;
    } else if (m_page + 1 < pages) {
        ++m_page;
        float& portrait = m_portraitAlpha[static_cast<size_t>(Speaker(m_page))];
        // A speaker already on screen keeps the opacity reached, so a returning portrait does not
        // blink.
        if (portrait < 0.1f) portrait = 0.1f;
    } else if (g_guiEventReport) {
        g_guiEventReport(m_owner ? m_owner->m_id : 0, CancelId(), EVENT_CLICK, 0, 0);
    }
}

void CCtrlCinematicDialog::Render() {
    const float a = LayerAlpha();
    TexturedFont* font = Font();
    const int pages = std::clamp(m_pageCount, 0, DIALOG_MAX_PAGES);
    for (int i = 0; i < pages; ++i) {
        const float pageAlpha = m_pageAlpha[static_cast<size_t>(i)];
        if (!(pageAlpha > 0.1f) || !font) continue;
        // Only the alpha byte is kept, to be joined with white for the frame and black for the
        // text.
        const uint32_t P = AlphaColour(a * pageAlpha, 0) >> 24;
        const int str = m_pageString[static_cast<size_t>(i)];
        const int h = font->MeasureStringBox(str, kPageWidth).h;
        // With the default rectangle the box starts at x = -512 + 312 = -200 and y = -84. Speaker
        // 0 then shifts it right to -100, the others shift it down to -24.
        CRectXYWH R{m_rect.x + (m_rect.w - kPageWidth) / 2, m_rect.y + 300, kPageWidth, h};
        if (Speaker(i) == 0) {
            R.x += 100;
            DrawAt(9, R.x + kPageWidth, R.y + h / 2, (P << 24) | 0xFFFFFF);
        } else {
            R.y += 60;
            DrawAt(10, R.x, R.y + h / 2, (P << 24) | 0xFFFFFF);
        }
        DrawFrame9(g_pUISprites, m_animID, R.x, R.y, R.w, R.h, (P << 24) | 0xFFFFFF);
        font->DrawStringBox(str, R.x, R.y, R.w, R.h, 0x49, P << 24);
    }
    for (int k = 0; k < DIALOG_SPEAKERS; ++k) {
        const float p = m_portraitAlpha[static_cast<size_t>(k)];
        if (p > 0.0f) DrawAt(11 + k, 0, 0, AlphaColour(a * p, 0xFFFFFF));
    }
    if (g_pSprite) {
        plat::Matrix overlay;
        const plat::Vec2 at{static_cast<float>(m_rect.x), static_cast<float>(m_rect.y)};
        plat::MatrixAffineTransformation2D(&overlay, 10.0f, nullptr, 0.0f, &at);
        g_pSprite->SetTransform(overlay);
        SpriteCollection::DrawFrame(g_pUISprites, 0.0f, 0.0f, UI_ANIM_OVERLAY, 1, AlphaColour(a, 0xFFFFFF));
        // The sprite transform is shared, so it must go back to identity before the prompt is
        // drawn.
        g_pSprite->SetTransform(g_matIdentity);
    }
    if (TexturedFont* small = g_pUIFonts ? g_pUIFonts->GetFontByIdx(0) : nullptr) {
        const float dim = TickPhase(1000) <= 0.2f ? 0.5f : 1.0f;
        small->DrawStringIdx(STR_CLICK_TO_CONTINUE, m_rect.x + m_rect.w / 2, m_rect.y + m_rect.h - 25, 0x12,
                             AlphaColour(a * dim, 0xECF7FB));
    }
}
