// Text layout shared by the fonts: reading a string's glyph codes, and the one row scanner that
// word-wraps them for drawing boxes and for measuring them, so drawn and counted rows match.
#pragma once
#include <cstdint>
#include <span>

struct StringEntry;
class TexturedFont;

// The glyph codes of an entry; empty for a null entry.
std::span<const uint16_t> EntryGlyphs(const StringEntry* entry);
// Entry i of g_pStringsManager, or null when there is no strings manager or no such entry.
const StringEntry* FontStringEntry(int i);

// Rounds towards minus infinity, for placements that go left of the box.
constexpr int FloorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// One wrapped row: codes [start, end) of the string, without the space or line break that
// ended it.
struct TextRow {
    int start = 0;
    int end = 0;
    int width = 0;         // advances of the row's codes (a trailing space of the last row included)
    int spaces = 0;        // spaces seen up to and including the break (0 for rows not ended by a space)
    bool justifiable = false;   // ended at a space with text after it: TEXT_JUSTIFY may spread it
};

// Wraps the codes at width w. A row ends at the last space before the running width passes w,
// at every line break, and at the end of the string. A word with no break before it in its row
// runs on to its next space or line break (it overflows the box rather than being split).
class TextRowScanner {
public:
    TextRowScanner(const TexturedFont& font, std::span<const uint16_t> codes, int w);
    // Fills row with the next row; false when the string is used up (an empty string has none).
    bool Next(TextRow& row);

private:
    const TexturedFont& m_font;
    std::span<const uint16_t> m_codes;
    int m_w;
    size_t m_pos = 0;
};
