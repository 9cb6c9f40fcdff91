// The player list (a scrollable list of the lines of one string) and the high-score rows.
#include "ui/ListControls.h"

#include <algorithm>
#include <cmath>

#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "base/GuiEventSink.h"
#include "base/InputState.h"
#include "ui/ControlsManager.h"

// Shows a scrolling list whose rows are the lines of one string, and ten score rows taken from two
// runs of string IDs. For the list, Layout measures the text and stores in m_overflow the pixels
// that do not fit, which also decides whether there is a bar. m_scroll holds the position as a
// fraction from 0 to 1: SetParam and Update change it, PlaceThumb turns it into a thumb position,
// and Render multiplies it by m_overflow to shift the text. Set the text before the selection,
// because the selection's scroll position is worked out from m_overflow.
int CCtrlListbox::LineHeight() const {
    const TexturedFont* font = Font();
    return font ? font->RowSpacing + font->RowHeight : 0;
}

CRectXYWH CCtrlListbox::TextArea() const {
    CRectXYWH area = m_rect;
    if (m_hasBar) area.w -= 20;
    return area;
}

// m_arrowRect is the up arrow at the top of the bar; the down arrow has the same size and sits
// flush with the bar's lower end.
CRectXYWH CCtrlListbox::DownArrowRect() const {
    CRectXYWH down = m_arrowRect;
    down.y = m_barRect.y + m_barRect.h - m_arrowRect.h;
    return down;
}

CRectXYWH CCtrlListbox::TrackRect() const {
    return CRectXYWH{m_barRect.x, m_barRect.y + m_arrowRect.h, m_barRect.w, m_barRect.h - 2 * m_arrowRect.h};
}

// The thumb's travel is the track height less the thumb's own height, so it touches the up arrow
// at 0 and the down arrow at 1. With a bar of 230, arrows of 20 and a thumb of 30, travel is 160
// and a scroll of 0.5 puts it 80 px below the up arrow.
void CCtrlListbox::PlaceThumb() {
    const CRectXYWH T = Box(12);
    const int travel = m_barRect.h - 2 * m_arrowRect.h - T.h;
    m_thumbRect = CRectXYWH{m_barRect.x,
                            m_barRect.y + m_arrowRect.h + static_cast<int32_t>(std::trunc(travel * m_scroll)), T.w,
                            T.h};
}

void CCtrlListbox::Layout() {
    const TexturedFont* font = Font();
    // Without a string or font the last m_overflow stays in force; a new text starts again from
    // the top.
    if (m_stringID >= 0 && font) {
        const int h = font->MeasureStringBox(m_stringID, m_rect.w).h;
        m_scroll = 0.0f;
        m_overflow = std::max(0, h - m_rect.h);
    }
    m_hasBar = m_overflow > 0;
    if (!m_hasBar) return;
    const CRectXYWH A = Box(9);
    // The bar reaches 15 px beyond the control at both top and bottom, hence the extra 30 in its
    // height.
    m_arrowRect = CRectXYWH{m_rect.x + m_rect.w - 10, m_rect.y - 15, A.w, A.h};
    m_barRect = CRectXYWH{m_rect.x + m_rect.w - 10, m_rect.y - 15, A.w, m_rect.h + 30};
    PlaceThumb();
}

int CCtrlListbox::SetParam(int param, int value, int extra) {
    if (param == 0) {
        m_stringID = value;
        Layout();
        return 1;
    }
    if (param == 5) {
        m_selection = static_cast<uint16_t>(value);
        m_count = static_cast<uint16_t>(extra);
        const int lh = LineHeight();
        const int divisor = m_overflow + m_rect.h - lh;
        // A box no taller than one line has no scroll range to divide by.
        if (divisor <= 0) {
            m_scroll = 0.0f;
        } else {
            m_scroll = static_cast<float>(m_selection * lh) / static_cast<float>(divisor);
            ClampFloat(&m_scroll, 0.0f, 1.0f);
        }
        if (m_hasBar) PlaceThumb();
        return 1;
    }
    return CCtrlBase::SetParam(param, value, extra);
}

void CCtrlListbox::Update(float dt, float time) {
    (void)dt;
    (void)time;
    const CPointXY& mouse = Mouse();
    const int edge = g_leftButton;
    if (m_hasBar) {
        PlaceThumb();
        // Holding starts only with a press on the arrow and ends on release or when the pointer
        // leaves; coming back with the button still down does not resume it.
        auto arrow = [&](const CRectXYWH& rect, uint16_t hover, uint16_t held) {
            const bool over = PointInRectXYWH(mouse, rect);
            if (over) m_state |= hover;
            else m_state &= static_cast<uint16_t>(~hover);
            if (over && edge == BUTTON_PRESSED) {
                g_uiPlaySound(SND_CLICK);
                m_state |= held;
            }
            if (edge == BUTTON_UP || edge == BUTTON_RELEASED || !over) m_state &= static_cast<uint16_t>(~held);
        };
        arrow(m_arrowRect, LB_UP_HOVER, LB_UP_HELD);
        arrow(DownArrowRect(), LB_DOWN_HOVER, LB_DOWN_HELD);

        const CRectXYWH track = TrackRect();
        if (edge != BUTTON_UP && PointInRectXYWH(mouse, track)) {
            if (edge == BUTTON_PRESSED) g_uiPlaySound(SND_CLICK);
            const int range = track.h - m_thumbRect.h;
            if (range > 0) {
                // Centres the thumb on the pointer. For a track at y 100 with range 160 and a
                // thumb of 30, a mouse y of 195 gives (195 - 15 - 100) / 160 = 0.5.
                m_scroll = static_cast<float>(mouse.y - m_thumbRect.h / 2 - track.y) / static_cast<float>(range);
                ClampFloat(&m_scroll, 0.0f, 1.0f);
            }
        }
        // Each step is a fiftieth of the whole range, however long the text is.
        if ((m_state & LB_UP_HELD) && m_scroll > 0.0f && TickFired(20)) m_scroll = std::max(0.0f, m_scroll - 0.02f);
        if ((m_state & LB_DOWN_HELD) && m_scroll < 1.0f && TickFired(20)) m_scroll = std::min(1.0f, m_scroll + 0.02f);
    }
    const int lh = LineHeight();
    if (edge == BUTTON_PRESSED && lh > 0 && PointInRectXYWH(mouse, TextArea())) {
        const uint16_t old = m_selection;
        // Adds the scrolled-off pixels to the pointer's distance from the top. With 100 px of
        // overflow, scroll 0.5 and lines of 10, a click 33 px down hits line (50 + 33) / 10 = 8.
        const int line = (static_cast<int>(std::trunc(static_cast<float>(m_overflow) * m_scroll)) + mouse.y - m_rect.y) / lh;
        // Clicks below the last line are ignored, and nothing can be picked until SetParam has
        // supplied a count.
        if (line >= 0 && line < m_count) {
            m_selection = static_cast<uint16_t>(line);
            g_uiPlaySound(SND_CLICK);
        }
        if (m_selection != old) Report(EVENT_LISTBOX, m_selection, old);
    }
}

void CCtrlListbox::Render() {
    const float alpha = LayerAlpha();
    const uint32_t C = AlphaColour(alpha, 0xFFFFFF);
    const uint32_t G = AlphaColour(alpha, 0xCCCCCC);
    const CRectXYWH area = TextArea();
    DrawFrame9(g_pUISprites, m_animID, area.x, area.y, area.w, area.h, C);
    TexturedFont* font = Font();
    if (StringExists(m_stringID) && font) {
        const int off = static_cast<int>(std::trunc(static_cast<float>(m_overflow) * m_scroll));
        // The selection mark moves by the same offset as the text and is clipped to the text area,
        // so it cannot spill over the frame when its line scrolls out.
        m_sprite.SetInt(m_animID, m_rect.x, m_rect.y + m_selection * LineHeight() - off, 13, C);
        m_sprite.DrawClippedXYWH(g_pUISprites, &area);
        font->DrawStringBoxScrolled(m_stringID, area.x, area.y, area.w, area.h, -off, 0x89, C);
    }
    if (!m_hasBar) return;
    const int A = m_arrowRect.h;
    DrawTiledAt(10, m_barRect.x, m_barRect.y + A, -1, m_barRect.h - 2 * A, C);
    DrawAt(9, m_barRect.x, m_barRect.y, (m_state & LB_UP_HELD) ? G : C);
    DrawAt(11, m_barRect.x, m_barRect.y + m_barRect.h - A, (m_state & LB_DOWN_HELD) ? G : C);
    DrawAt(12, m_thumbRect.x, m_thumbRect.y, C);
}

void CCtrlScoresList::Update(float dt, float time) {
    (void)time;
    m_wave += dt;
    // The wave starts below 0 and runs past 1 before it wraps, giving a cycle of length 2.
    if (m_wave > 1.5f) m_wave = -0.5f;
}

int CCtrlScoresList::SetParam(int param, int value, int extra) {
    // Both values are the first ID of a run: with 40 and 60, row 3 shows strings 43 and 63.
    if (param == 0) {
        m_stringID = value;
        m_scoresStringID = extra;
        return 1;
    }
    if (param == 5) {
        // A value outside 0 to 9, such as the initial -1, highlights no row.
        m_highlightRow = value;
        return 1;
    }
    return CCtrlBase::SetParam(param, value, extra);
}

void CCtrlScoresList::Render() {
    const uint32_t C = LayerColour();
    DrawFrame9(g_pUISprites, m_animID, m_rect.x, m_rect.y, m_rect.w, m_rect.h, C);
    TexturedFont* font = Font();
    if (!font) return;
    const int L = font->RowSpacing + font->RowHeight;
    for (int i = 0; i < SCORES_ROWS; ++i) {
        const int y = m_rect.y + i * L;
        // A range that starts at -1 or runs past the strings table (a misspelt name resolves to
        // the last entry) leaves its rows empty instead of reading beyond the table.
        const int name = m_stringID + i, score = m_scoresStringID + i;
        const bool nameOk = m_stringID >= 0 && StringExists(name);
        const bool scoreOk = m_scoresStringID >= 0 && StringExists(score);
        if (i == m_highlightRow) {
            if (nameOk) font->DrawStringHighlightIdx(name, m_rect.x, y, m_wave, 30.0f, 0x09, 0xFFFFB2B2);
            if (scoreOk) font->DrawStringHighlightIdx(score, m_rect.x + m_rect.w, y, m_wave, 30.0f, 0x0C, 0xFFFFB2B2);
        } else {
            if (nameOk) font->DrawStringIdx(name, m_rect.x, y, 0x09, C);
            if (scoreOk) font->DrawStringIdx(score, m_rect.x + m_rect.w, y, 0x0C, C);
        }
    }
}
