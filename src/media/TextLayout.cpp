// Strings in boxes: one line aligned and optionally cut to the box's columns, or word-wrapped
// rows, justified, aligned, cut to the box's rows, and scrolled.
#include "media/TextLayout.h"

#include <algorithm>

#include "media/StringsManager.h"
#include "media/TexturedFont.h"

TextRowScanner::TextRowScanner(const TexturedFont& font, std::span<const uint16_t> codes, int w)
    : m_font(font), m_codes(codes), m_w(w) {}

bool TextRowScanner::Next(TextRow& row) {
    const size_t n = m_codes.size();
    if (m_pos >= n) return false;
    const size_t rowStart = m_pos;
    bool haveBreak = false;       // a break opportunity inside this row
    size_t breakAt = 0;
    int breakWidth = 0;
    bool breakIsSpace = false;
    int running = 0;
    int spaces = 0;
    for (size_t k = rowStart; k < n; ++k) {
        const uint16_t code = m_codes[k];
        bool forced = false;
        if (code == GLYPH_SPACE) {
            haveBreak = true; breakAt = k; breakWidth = running; breakIsSpace = true;
            running += m_font.SpaceSize;
            ++spaces;
        } else if (code == GLYPH_NEWLINE) {
            haveBreak = true; breakAt = k; breakWidth = running; breakIsSpace = false;
            spaces = 0;
            forced = true;
        } else {
            running += m_font.Advance(code);
        }
        // The overflow test comes before the end-of-string rule, so the last word wraps like
        // any other instead of overhanging the box.
        if (haveBreak && (forced || running > m_w)) {
            row.start = static_cast<int>(rowStart);
            row.end = static_cast<int>(breakAt);
            row.width = breakWidth;
            row.spaces = breakIsSpace ? spaces : 0;
            row.justifiable = breakIsSpace && breakAt + 1 < n;
            m_pos = breakAt + 1;
            return true;
        }
        if (k + 1 == n) {
            row.start = static_cast<int>(rowStart);
            row.end = static_cast<int>(n);
            row.width = running;
            row.spaces = 0;
            row.justifiable = false;
            m_pos = n;
            return true;
        }
    }
    return false;
}

namespace {

// Draws wrapped rows from the first row line down. With TEXT_CLIP glyphs entirely outside the
// rows y .. y + h are skipped and the part below y + h is cut; cutTop also cuts the part above
// y (the scrolled box), otherwise a glyph crossing the top edge is drawn whole.
void DrawWrapped(const TexturedFont& font, std::span<const uint16_t> codes, int x, int y, int w, int h,
                 int rowLine, unsigned flags, uint32_t colour, bool cutTop) {
    const bool clip = (flags & TEXT_CLIP) != 0;
    TextRowScanner rows(font, codes, w);
    TextRow row;
    while (rows.Next(row)) {
        int extra = 0;
        int pen = x;
        if ((flags & TEXT_JUSTIFY) && row.justifiable && row.spaces >= 2)
            extra = std::min((w - row.width) / (row.spaces - 1), 3 * font.SpaceSize);
        else if (flags & TEXT_RIGHT)
            pen = x + w - row.width;
        else if (flags & TEXT_CENTER)
            pen = x + FloorDiv(w - row.width, 2);
        for (int k = row.start; k < row.end; ++k) {
            const uint16_t code = codes[k];
            if (!font.HasGlyph(code)) {
                pen += font.Advance(code) + ((code == GLYPH_SPACE || code == GLYPH_NEWLINE) ? extra : 0);
                continue;
            }
            const int top = rowLine + font.m_glyphOffsetsY[code];
            const int bottom = top + font.m_glyphHeights[code];
            if (!clip) {
                font.DrawGlyph(code, pen, top, colour);
            } else if (top < y + h && bottom > y) {
                const int cutAbove = cutTop ? std::max(0, y - top) : 0;
                font.DrawGlyph(code, pen, top + cutAbove, colour, 0, cutAbove, 0, std::max(0, bottom - (y + h)));
            }
            pen += font.Advance(code);
        }
        rowLine += font.RowSpacing + font.RowHeight;
    }
}

} // namespace

void TexturedFont::DrawStringBox(int i, int x, int y, int w, int h, unsigned flags, uint32_t colour) {
    const std::span<const uint16_t> codes = EntryGlyphs(FontStringEntry(i));
    if (codes.empty()) return;
    if (flags & TEXT_WRAP) {
        DrawWrapped(*this, codes, x, y, w, h, y + RowHeight, flags, colour, false);
        return;
    }

    int rowLine = y + RowHeight;
    if (flags & TEXT_BASELINE) rowLine = y + h;
    else if (flags & TEXT_VCENTER) rowLine = y + FloorDiv(h + RowHeight, 2);
    int pen = x;
    if (flags & (TEXT_CENTER | TEXT_RIGHT)) {
        int width = 0;
        for (uint16_t code : codes) width += Advance(code);
        pen = (flags & TEXT_RIGHT) ? x + w - width : x + FloorDiv(w - width, 2);
    }
    const bool clip = (flags & TEXT_CLIP) != 0;
    for (uint16_t code : codes) {
        if (HasGlyph(code)) {
            const int top = rowLine + m_glyphOffsetsY[code];
            const int right = pen + m_glyphWidths[code];
            if (!clip) {
                DrawGlyph(code, pen, top, colour);
            } else if (pen < x + w && right > x) {
                // Cut to the columns on both sides: a glyph wider than the box loses both ends.
                const int cutLeft = std::max(0, x - pen);
                DrawGlyph(code, pen + cutLeft, top, colour, cutLeft, 0, std::max(0, right - (x + w)), 0);
            }
        }
        pen += Advance(code);
    }
}

void TexturedFont::DrawStringBoxScrolled(int i, int x, int y, int w, int h, int offsetY, unsigned flags,
                                         uint32_t colour) {
    const std::span<const uint16_t> codes = EntryGlyphs(FontStringEntry(i));
    if (codes.empty()) return;
    DrawWrapped(*this, codes, x, y, w, h, y + offsetY + RowHeight, flags, colour, true);
}

TextExtent TexturedFont::MeasureStringBox(int i, int w) const {
    const std::span<const uint16_t> codes = EntryGlyphs(FontStringEntry(i));
    if (codes.empty()) return {w, RowHeight};
    TextRowScanner rows(*this, codes, w);
    TextRow row;
    int count = 0;
    while (rows.Next(row)) ++count;
    return {w, count * (RowSpacing + RowHeight)};
}
