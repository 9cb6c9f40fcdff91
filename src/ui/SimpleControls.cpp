// Drawing and mouse handling of the simple controls.
#include "ui/SimpleControls.h"

#include <cmath>
#include <cstdlib>

#include "media/StringsManager.h"
#include "media/TextLayout.h"
#include "media/TexturedFont.h"
#include "base/GuiEventSink.h"
#include "base/InputState.h"
#include "ui/ControlsManager.h"

namespace {

// The glow of buttons and slider thumbs: up 8 per second while hovered, down otherwise.
void StepGlow(float& glow, bool hover, float dt) {
    // The clamps stop a long frame from overshooting: with dt 0.1 the glow goes 0, 0.8, then 1
    // rather than 1.6.
    if (hover && glow < 1.0f) {
        glow += 8.0f * dt;
        if (glow > 1.0f) glow = 1.0f;
    } else if (!hover && glow > 0.0f) {
        glow -= 8.0f * dt;
        if (glow < 0.0f) glow = 0.0f;
    }
}

} // namespace

void CCtrlWindow::Render() {
    const uint32_t colour = LayerColour();
    DrawFrame3V(g_pUISprites, m_animID, m_rect.x, m_rect.y, m_rect.w, m_rect.h, colour);
    TexturedFont* font = Font();
    if (m_stringID >= 0 && font) {
        // Box 0 is relative to the window's corner and gives the place of the title, which is
        // drawn after the frame so that it lies on top.
        const CRectXYWH b0 = Box(0);
        font->DrawStringIdx(m_stringID, m_rect.x + b0.x + b0.w / 2, m_rect.y + b0.y, TEXT_CENTER | TEXT_VCENTER,
                            colour);
    }
}

void CCtrlFrame::Render() {
    DrawFrame9(g_pUISprites, m_animID, m_rect.x, m_rect.y, m_rect.w, m_rect.h, LayerColour());
}

// A click is reported on release, not on press, so the user can still back out by dragging off the
// button. The hit area has the control's full width but takes its vertical extent from box 0.
void CCtrlButton::Update(float dt, float time) {
    (void)time;
    const CRectXYWH b0 = Box(0);
    const CRectXYWH hit{m_rect.x, m_rect.y + b0.y, m_rect.w, b0.h};
    if (m_disabled) {
        // Dropping the press here means a button disabled while held down reports no click; its
        // glow still fades out below.
        m_state = 0;
    } else {
        TrackHoverAndPress(hit);
        const bool held = g_leftButton == BUTTON_PRESSED || g_leftButton == BUTTON_HELD;
        // The press ends when the mouse button comes up or the pointer leaves. If the pointer is
        // still over the button this is a click; otherwise the press is cancelled and the glow
        // vanishes at once instead of fading.
        if (!(held && (m_state & CS_HOVER)) && (m_state & CS_PRESSED)) {
            m_state &= static_cast<uint16_t>(~CS_PRESSED);
            if (m_state & CS_HOVER) Report(EVENT_CLICK, 0, 0);
            else m_glow = 0.0f;
        }
    }
    StepGlow(m_glow, (m_state & CS_HOVER) != 0, dt);
}

void CCtrlButton::Render() {
    const float alpha = LayerAlpha();
    const uint32_t colour = AlphaColour(alpha, m_disabled ? 0x999999 : 0xFFFFFF);
    const bool pressed = (m_state & CS_PRESSED) != 0;
    // Boxes come in threes of left end, middle and right end: 0 to 2 normal, 3 to 5 glow, 6 to 8
    // pressed.
    const int f = pressed ? 6 : 0;
    const CRectXYWH L = Box(f);
    const CRectXYWH R = Box(f + 2);
    // The middle is tiled over what the two ends leave: a width of 200 with ends of 20 leaves 160.
    const int M = m_rect.w - L.w - R.w;
    DrawAt(f, m_rect.x, m_rect.y, colour);
    DrawTiledAt(f + 1, m_rect.x + L.w, m_rect.y, M, -1, colour);
    DrawAt(f + 2, m_rect.x + L.w + M, m_rect.y, colour);
    // The glow is a second layer over the normal face, so its alpha is the layer's times m_glow:
    // 0.5 and 0.5 give 0.25.
    if (m_glow > 0.0f && !pressed && !LayerClosing()) {
        const uint32_t glow = AlphaColour(alpha * m_glow, 0xFFFFFF);
        DrawAt(3, m_rect.x, m_rect.y, glow);
        DrawTiledAt(4, m_rect.x + L.w, m_rect.y, M, -1, glow);
        DrawAt(5, m_rect.x + L.w + M, m_rect.y, glow);
    }
    TexturedFont* font = Font();
    if (font && m_stringID >= 0) {
        // The caption sinks one pixel while pressed and rises one while hovered.
        const int d = pressed ? 1 : ((m_state & CS_HOVER) ? -1 : 0);
        font->DrawStringIdx(m_stringID, m_rect.x + m_rect.w / 2, m_rect.y + L.y + L.h / 2 + d,
                            TEXT_CENTER | TEXT_VCENTER, colour);
    }
}

void CCtrlLabel::Render() {
    // A label whose font or text is missing in the interfaces file draws nothing rather than
    // reading outside the font table.
    TexturedFont* font = Font();
    if (!font || !StringExists(m_stringID)) return;
    font->DrawStringBox(m_stringID, m_rect.x, m_rect.y, m_rect.w, m_rect.h, m_textFlags, LayerColour());
}

void CCtrlCheckbox::Update(float dt, float time) {
    (void)dt;
    (void)time;
    const CRectXYWH b0 = Box(0);
    const CRectXYWH hit{m_rect.x + b0.x, m_rect.y + b0.y, b0.w, b0.h};
    // Toggles on the press itself, unlike the button, and only over box 0; clicking the caption
    // does nothing.
    if (PointInRectXYWH(Mouse(), hit) && g_leftButton == BUTTON_PRESSED) {
        // The new state is stored before the report, so a receiver that reads m_checked sees the
        // same value as the event carries.
        m_checked = !m_checked;
        g_uiPlaySound(SND_CLICK);
        Report(EVENT_CHECKBOX, m_checked ? 1 : 0, 0);
    }
}

void CCtrlCheckbox::Render() {
    const uint32_t colour = LayerColour();
    DrawAt(m_checked ? 1 : 0, m_rect.x, m_rect.y, colour);
    TexturedFont* font = Font();
    if (!font || !StringExists(m_stringID)) return;
    font->DrawStringIdx(m_stringID, m_rect.x + m_rect.w + 10, m_rect.y + FloorDiv(m_rect.h, 2), 0x21, colour);
}

int CCtrlCheckbox::SetParam(int param, int value, int extra) {
    if (param == 6) {
        // Setting the state from code makes no sound and sends no event.
        m_checked = value != 0;
        return 1;
    }
    return CCtrlBase::SetParam(param, value, extra);
}

// The track is what remains between the two end pieces: a width of 200 with ends of 10 gives 180.
// Update and Render both read m_trackRect, so this must run again whenever m_rect changes.
void CCtrlSlider::Layout() {
    const CRectXYWH b0 = Box(0), b1 = Box(1), b2 = Box(2);
    m_trackRect = CRectXYWH{m_rect.x + b0.w, m_rect.y, m_rect.w - b0.w - b2.w, b1.h};
}

void CCtrlSlider::Update(float dt, float time) {
    (void)time;
    const CRectXYWH& T = m_trackRect;
    const CRectXYWH b3 = Box(3);
    // The thumb's hit area follows m_value along the track, shifted by the offset held in box 3.
    const CRectXYWH thumb{static_cast<int32_t>(std::trunc(static_cast<float>(T.w) * m_value + static_cast<float>(T.x) +
                                                          static_cast<float>(b3.x))),
                          T.y + b3.y, b3.w, b3.h};
    TrackHoverAndPress(thumb);
    if (g_leftButton == BUTTON_UP || g_leftButton == BUTTON_RELEASED) m_state &= static_cast<uint16_t>(~CS_PRESSED);
    // A track of no width has no positions to drag to (and would divide by zero).
    if (g_leftButton != BUTTON_UP && T.w > 0 && PointInRectXYWH(Mouse(), T)) {
        float v = static_cast<float>(Mouse().x - T.x) / static_cast<float>(T.w);
        ClampFloat(&v, 0.0f, 1.0f);
        // Compared with the last accepted value, so tiny movements send no events but a slow drag
        // still adds up. On a track of 200, a pointer 150 px in gives 0.75, reported as 750 of
        // 1000.
        if (std::fabs(v - m_value) >= 0.01f) {
            m_value = v;
            Report(EVENT_SLIDER, static_cast<int>(std::trunc(v * 1000.0f)), 1000);
        }
    }
    StepGlow(m_glow, (m_state & CS_HOVER) != 0, dt);
}

void CCtrlSlider::Render() {
    const float alpha = LayerAlpha();
    const uint32_t colour = AlphaColour(alpha, 0xFFFFFF);
    const CRectXYWH b0 = Box(0);
    const CRectXYWH& T = m_trackRect;
    const int F = static_cast<int>(std::trunc(static_cast<float>(T.w) * m_value));
    DrawAt(0, m_rect.x, m_rect.y, colour);
    DrawTiledAt(1, m_rect.x + b0.w, m_rect.y, T.w, -1, colour);
    DrawAt(2, m_rect.x + b0.w + T.w, m_rect.y, colour);
    DrawAt(4, m_rect.x, m_rect.y, colour);
    // Boxes 4 and 5 paint the filled part over the empty track; at value 0 only the left end is
    // filled.
    if (F > 0) DrawTiledAt(5, m_rect.x + b0.w, m_rect.y, F, -1, colour);
    DrawAt(3, T.x + F, T.y, colour);
    if (!(m_state & CS_PRESSED) && m_glow > 0.0f) DrawAt(7, T.x + F, T.y, AlphaColour(alpha * m_glow, 0xFFFFFF));
}

int CCtrlSlider::SetParam(int param, int value, int extra) {
    if (param == 4) {
        // A zero denominator gives no position; the slider keeps the one it has.
        if (extra == 0) return 0;
        // The position is a ratio, the form in which Update reports it: 250 of 1000 gives 0.25.
        // Values outside the range are clamped, and no event is sent.
        m_value = static_cast<float>(value) / static_cast<float>(extra);
        ClampFloat(&m_value, 0.0f, 1.0f);
        return 1;
    }
    return CCtrlBase::SetParam(param, value, extra);
}

void CCtrlInputbox::Render() {
    const uint32_t colour = LayerColour();
    const CRectXYWH b0 = Box(0), b2 = Box(2);
    const int M = m_rect.w - b0.w - b2.w;
    DrawAt(0, m_rect.x, m_rect.y, colour);
    DrawTiledAt(1, m_rect.x + b0.w, m_rect.y, M, -1, colour);
    DrawAt(2, m_rect.x + b0.w + M, m_rect.y, colour);
    // Stays 0 without a font, which leaves the caret at the start of the field.
    int w = 0;
    TexturedFont* font = Font();
    if (font && g_pStringsManager) {
        StringEntry entry;
        // The typed text is passed as an argument, not as the format, so a percent sign in it is
        // shown as typed.
        g_pStringsManager->FormatEntry(&entry, u"%s", m_text);
        w = font->DrawStringFit(&entry, m_rect.x + b0.w, m_rect.y + FloorDiv(m_rect.h, 2), M, 0x21, colour);
    }
    // The caret follows the drawn text and blinks, as it is drawn only during the first part of
    // the phase.
    if (TickPhase(500) < 0.25f) DrawAt(3, m_rect.x + b0.w + w, m_rect.y, colour);
}
