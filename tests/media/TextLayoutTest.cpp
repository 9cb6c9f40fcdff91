// Strings in boxes: the row scanner (wrapping, including the last word and words wider than the
// box), measured heights, justified and aligned rows, and clipping in the three box modes.
#include "FontFixture.h"

#include "media/TextLayout.h"

namespace fonttest {
namespace {

class TextLayoutTest : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        LoadStandard(m_font);
        g_pStringsManager = &m_strings;
    }
    // Puts the text in the strings manager and returns its index.
    int Add(const std::u16string& text) {
        m_strings.m_entries.push_back(MakeEntry(text));
        return static_cast<int>(m_strings.m_entries.size()) - 1;
    }

    TexturedFont m_font;
    CStringsManager m_strings;
};

struct RowCase {
    const char* name;
    std::u16string text;
    int w;
    std::vector<TextRow> rows;   // start, end, width, spaces, justifiable
};

TEST_F(TextLayoutTest, WrapsIntoRowsAndMeasuresThem) {
    // Letters are 10 wide, a space 5.
    const RowCase cases[] = {
        {"fits", u"ab cd", 100, {{0, 5, 45, 0, false}}},
        {"breaks at the third space", u"a b c d", 44, {{0, 5, 40, 3, true}, {6, 7, 10, 0, false}}},
        // The last word overflowing must wrap as well, not overhang the box.
        {"last word wraps, w 45", u"a b c d", 45, {{0, 5, 40, 3, true}, {6, 7, 10, 0, false}}},
        {"last word wraps, w 50", u"a b c d", 50, {{0, 5, 40, 3, true}, {6, 7, 10, 0, false}}},
        {"last word wraps, w 54", u"a b c d", 54, {{0, 5, 40, 3, true}, {6, 7, 10, 0, false}}},
        {"exactly full", u"a b c d", 55, {{0, 7, 55, 0, false}}},
        {"line break ends a row", u"ab\ncd", 100, {{0, 2, 20, 0, false}, {3, 5, 20, 0, false}}},
        {"two breaks give an empty row", u"a\n\nb", 100, {{0, 1, 10, 0, false}, {2, 2, 0, 0, false}, {3, 4, 10, 0, false}}},
        {"trailing break adds no row", u"ab\n", 100, {{0, 2, 20, 0, false}}},
        {"lone break", u"\n", 100, {{0, 0, 0, 0, false}}},
        {"trailing space counts on the last row", u"ab ", 100, {{0, 3, 25, 0, false}}},
        {"overflowing trailing space is the last row", u"ab cd ", 45, {{0, 5, 45, 2, false}}},
        {"word wider than the box runs to its space", u"abcdefgh ij", 30, {{0, 8, 80, 1, true}, {9, 11, 20, 0, false}}},
        {"word wider than the box alone", u"abcdefgh", 30, {{0, 8, 80, 0, false}}},
        {"long word after a short one", u"ab cdefgh ij", 30,
         {{0, 2, 20, 1, true}, {3, 9, 60, 1, true}, {10, 12, 20, 0, false}}},
        {"zero width", u"a b", 0, {{0, 1, 10, 1, true}, {2, 3, 10, 0, false}}},
        {"empty", u"", 100, {}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint16_t> codes = Codes(c.text);
        TextRowScanner scanner(m_font, codes, c.w);
        std::vector<TextRow> rows;
        TextRow row;
        while (rows.size() <= c.text.size() + 1 && scanner.Next(row)) rows.push_back(row);   // capped: never hangs
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(rows[r].start, c.rows[r].start);
            EXPECT_EQ(rows[r].end, c.rows[r].end);
            EXPECT_EQ(rows[r].width, c.rows[r].width);
            EXPECT_EQ(rows[r].spaces, c.rows[r].spaces);
            EXPECT_EQ(rows[r].justifiable, c.rows[r].justifiable);
        }
        // Measuring counts exactly the rows that drawing produces.
        const int i = Add(c.text);
        const int expectH = c.rows.empty() ? kRowHeight : static_cast<int>(c.rows.size()) * (kRowSpacing + kRowHeight);
        EXPECT_EQ(m_font.MeasureStringBox(i, c.w).h, expectH);
        EXPECT_EQ(m_font.MeasureStringBox(i, c.w).w, c.w);
    }
}

TEST_F(TextLayoutTest, WrappedRowsAreAlignedAndJustified) {
    struct Case {
        const char* name;
        std::u16string text;
        int w;
        unsigned flags;
        std::vector<std::pair<float, float>> glyphs;   // top-left of every glyph drawn
    };
    const Case cases[] = {
        {"left", u"ab cd", 30, TEXT_WRAP, {{100, 52}, {110, 52}, {100, 68}, {110, 68}}},
        {"centre", u"ab cd", 30, TEXT_WRAP | TEXT_CENTER, {{105, 52}, {115, 52}, {105, 68}, {115, 68}}},
        {"right wins", u"ab cd", 30, TEXT_WRAP | TEXT_CENTER | TEXT_RIGHT, {{110, 52}, {120, 52}, {110, 68}, {120, 68}}},
        {"centred row wider than the box starts left of it", u"abcdefgh", 30, TEXT_WRAP | TEXT_CENTER,
         {{75, 52}, {85, 52}, {95, 52}, {105, 52}, {115, 52}, {125, 52}, {135, 52}, {145, 52}}},
        // (44 - 40) / 2 = 2 more for each inner space; the last row keeps plain spaces.
        {"justified", u"a b c d", 44, TEXT_WRAP | TEXT_JUSTIFY, {{100, 52}, {117, 52}, {134, 52}, {100, 68}}},
        // (100 - 40) / 2 = 30, held at three spaces.
        {"justified, held at 3 spaces", u"a b c dddddd", 100, TEXT_WRAP | TEXT_JUSTIFY,
         {{100, 52}, {130, 52}, {160, 52}, {100, 68}, {110, 68}, {120, 68}, {130, 68}, {140, 68}, {150, 68}}},
        {"a row ended by a line break is not justified", u"a b\nc", 100, TEXT_WRAP | TEXT_JUSTIFY,
         {{100, 52}, {115, 52}, {100, 68}}},
        {"justified rows ignore centring", u"a b c d", 44, TEXT_WRAP | TEXT_JUSTIFY | TEXT_CENTER,
         {{100, 52}, {117, 52}, {134, 52}, {117, 68}}},
        {"vertical flags do nothing when wrapping", u"ab", 30, TEXT_WRAP | TEXT_BASELINE | TEXT_VCENTER | 0x09,
         {{100, 52}, {110, 52}}},
        {"a trailing break is placed like the text without it", u"ab\n", 30, TEXT_WRAP | TEXT_CENTER,
         {{105, 52}, {115, 52}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_font.DrawStringBox(Add(c.text), 100, 50, c.w, 200, c.flags, 0xFFFFFFFF);
        const std::vector<Drawn> d = Take();
        ASSERT_EQ(d.size(), c.glyphs.size());
        for (size_t k = 0; k < d.size(); ++k) {
            EXPECT_FLOAT_EQ(d[k].x, c.glyphs[k].first) << "glyph " << k;
            EXPECT_FLOAT_EQ(d[k].y, c.glyphs[k].second) << "glyph " << k;
        }
    }
}

TEST_F(TextLayoutTest, UnwrappedBoxPlacesAndCutsTheLine) {
    struct Case {
        const char* name;
        unsigned flags;
        int h;
        size_t count;                // glyphs drawn
        std::vector<Drawn> glyphs;   // the first of them: x, y, w, h, source left/top/right/bottom
    };
    // "abcdefg" is 70 wide in a box at x 100, 45 wide: centred it starts at 100 + floor(-25 / 2) = 87.
    const Case cases[] = {
        {"left", 0, 30, 7, {{100, 52, 10, 14, 0, 0, 10, 14}}},
        {"centred, uncut", TEXT_CENTER, 30, 7, {{87, 52, 10, 14, 0, 0, 10, 14}, {97, 52, 10, 14, 12, 0, 22, 14}}},
        {"centred and cut", TEXT_CENTER | TEXT_CLIP, 30, 5,
         // 'a' (87..97) lies left of the box and is skipped; 'b' loses 3 columns; 'f' (137..147) loses 2;
         // 'g' starts at 147, past the box.
         {{100, 52, 7, 14, 15, 0, 22, 14}, {107, 52, 10, 14, 24, 0, 34, 14}, {117, 52, 10, 14, 36, 0, 46, 14},
          {127, 52, 10, 14, 48, 0, 58, 14}, {137, 52, 8, 14, 60, 0, 68, 14}}},
        {"right", TEXT_RIGHT | TEXT_CENTER, 30, 7, {{75, 52, 10, 14, 0, 0, 10, 14}}},
        {"baseline on the bottom edge", TEXT_BASELINE | TEXT_VCENTER, 30, 7, {{100, 70, 10, 14, 0, 0, 10, 14}}},
        {"vcentre", TEXT_VCENTER, 30, 7, {{100, 61, 10, 14, 0, 0, 10, 14}}},                 // 50 + floor(42 / 2) - 10
        {"vcentre rounds down", TEXT_VCENTER, -15, 7, {{100, 38, 10, 14, 0, 0, 10, 14}}},   // 50 + floor(-3 / 2) - 10
        {"no vertical cut", TEXT_CLIP | TEXT_BASELINE, 2, 5, {{100, 42, 10, 14, 0, 0, 10, 14}}},
    };
    const int i = Add(u"abcdefg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_font.DrawStringBox(i, 100, 50, 45, c.h, c.flags, 0xFFFFFFFF);
        const std::vector<Drawn> d = Take();
        ASSERT_EQ(d.size(), c.count);
        for (size_t k = 0; k < c.glyphs.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_FLOAT_EQ(d[k].x, c.glyphs[k].x);
            EXPECT_FLOAT_EQ(d[k].y, c.glyphs[k].y);
            EXPECT_FLOAT_EQ(d[k].w, c.glyphs[k].w);
            EXPECT_EQ(d[k].srcLeft, c.glyphs[k].srcLeft);
            EXPECT_EQ(d[k].srcRight, c.glyphs[k].srcRight);
            EXPECT_EQ(d[k].srcBottom - d[k].srcTop, c.glyphs[k].srcBottom - c.glyphs[k].srcTop);
        }
    }
}

TEST_F(TextLayoutTest, UnwrappedClipCutsAGlyphWiderThanTheBoxOnBothSides) {
    m_font.DrawStringBox(Add(u"a"), 103, 0, 4, 30, TEXT_CLIP | TEXT_CENTER, 0xFFFFFFFF);   // 'a' spans 100..110
    const std::vector<Drawn> d = Take();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FLOAT_EQ(d[0].x, 103);
    EXPECT_EQ(d[0].srcLeft, 3);
    EXPECT_EQ(d[0].srcRight, 7);
}

TEST_F(TextLayoutTest, WrappedClipCutsRowsToTheBox) {
    // Rows of "z z z" at w 10: row lines 112, 128, 144 in a box from y 100 to 120. 'z' reaches
    // 16 above its row line and is 20 high: row 1 spans 96..116 (crossing the top), row 2
    // 112..132 (crossing the bottom), row 3 128..148 (below the box).
    struct Case {
        const char* name;
        bool scrolled;
        int offsetY;
        std::vector<std::pair<float, int>> glyphs;   // y drawn, source height
    };
    const Case cases[] = {
        {"box: the top row whole, the second cut", false, 0, {{96, 20}, {112, 8}}},
        {"scrolled: the top row cut at the top", true, 0, {{100, 16}, {112, 8}}},
        {"scrolled up a row", true, -16, {{100, 16}, {112, 8}}},     // rows 2 and 3 now
        {"scrolled off the top", true, -100, {}},
    };
    const int i = Add(u"z z z");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scrolled) m_font.DrawStringBoxScrolled(i, 100, 100, 10, 20, c.offsetY, TEXT_CLIP | 0x09, 0xFFFFFFFF);
        else m_font.DrawStringBox(i, 100, 100, 10, 20, TEXT_WRAP | TEXT_CLIP, 0xFFFFFFFF);
        const std::vector<Drawn> d = Take();
        ASSERT_EQ(d.size(), c.glyphs.size());
        for (size_t k = 0; k < d.size(); ++k) {
            EXPECT_FLOAT_EQ(d[k].y, c.glyphs[k].first) << "glyph " << k;
            EXPECT_EQ(d[k].srcBottom - d[k].srcTop, c.glyphs[k].second) << "glyph " << k;
        }
    }
    // Without TEXT_CLIP every row is drawn whole, scrolled or not.
    m_font.DrawStringBoxScrolled(i, 100, 100, 10, 20, -16, 0, 0xFFFFFFFF);
    EXPECT_EQ(Take().size(), 3u);
}

TEST_F(TextLayoutTest, EmptyStringsAndBadIndicesDrawNothing) {
    const int empty = Add(u"");
    m_font.DrawStringBox(empty, 0, 0, 100, 100, TEXT_WRAP, 0xFFFFFFFF);
    m_font.DrawStringBox(empty, 0, 0, 100, 100, TEXT_CENTER, 0xFFFFFFFF);
    m_font.DrawStringBoxScrolled(empty, 0, 0, 100, 100, 0, 0, 0xFFFFFFFF);
    m_font.DrawStringBox(99, 0, 0, 100, 100, TEXT_WRAP, 0xFFFFFFFF);
    EXPECT_EQ(m_font.MeasureStringBox(empty, 100).h, kRowHeight);
    EXPECT_EQ(m_font.MeasureStringBox(-1, 100).h, kRowHeight);
    EXPECT_TRUE(Take().empty());
}

} // namespace
} // namespace fonttest
