// The bounded UTF-16 formatter: the game's own formats, widths and precisions, and truncation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/WideFormat.h"
#include "base/WideText.h"

namespace {

// The buffer is one unit longer than the capacity passed on, and that last unit stays '#' unless
// the formatter writes too far. The result is read up to its terminator, so the capacity must be
// at least 1: with 0 no terminator is written.
std::u16string Fmt(size_t capacity, const char16_t* format, ...) {
    std::vector<char16_t> buffer(capacity + 1, u'#');
    va_list args;
    va_start(args, format);
    const size_t n = VFormatW(buffer.data(), capacity, format, args);
    va_end(args);
    std::u16string out(buffer.data());
    // The count returned is the number of units kept, not the length the full text would have had:
    // "abcdefgh" with capacity 6 must give 5.
    EXPECT_EQ(n, out.size());
    EXPECT_EQ(buffer[capacity], u'#') << "wrote past the capacity";
    return out;
}

TEST(FormatW, Conversions) {
    struct Case {
        std::u16string got, expected;
    };
    // Narrow text is read as UTF-8, so the bytes C3 A4 become the single unit U+00E4. A star takes
    // its width or precision from the argument before the value. An unknown conversion and a lone
    // percent sign at the end are copied as they stand.
    const Case cases[] = {
        {Fmt(260, u"%s\\strings.xml", u"/opt/game/Data"), u"/opt/game/Data\\strings.xml"},
        {Fmt(260, u"%s %s !", u"Welcome back,", u"Anna"), u"Welcome back, Anna !"},
        {Fmt(260, u"%S|%hs", "narrow", "\xC3\xA4"), u"narrow|\u00E4"},
        {Fmt(260, u"%ls", u"long"), u"long"},
        {Fmt(260, u"%d%%", 45), u"45%"},
        {Fmt(260, u"%dX %s", 3, u"Combo"), u"3X Combo"},
        {Fmt(260, u"%i|%d|%u", -7, -2147483647 - 1, 4294967295u), u"-7|-2147483648|4294967295"},
        {Fmt(260, u"%x|%X|%08x|%#x", 0x68E7DD89u, 0xABCu, 0x1Fu, 255u), u"68e7dd89|ABC|0000001f|0xff"},
        {Fmt(260, u"[%5d|%-5d|%05d|%+d|% d]", 42, 42, -42, 7, 7), u"[   42|42   |-0042|+7| 7]"},
        {Fmt(260, u"%.3d|%ld|%lld|%lu", 5, 123456789L, -9000000000LL, 7UL), u"005|123456789|-9000000000|7"},
        {Fmt(260, u"[%6s|%-6s|%.2s|%*s|%-*s|%.*s]", u"ab", u"ab", u"abc", 3, u"x", 3, u"y", 1, u"zz"),
         u"[    ab|ab    |ab|  x|y  |z]"},
        {Fmt(260, u"%c%c|%3c", u'\u00E9', 'A', 'b'), u"\u00E9A|  b"},
        {Fmt(260, u"%f|%.2f|%6.1f|%g", 1.5, 3.14159, -2.25, 0.0001), u"1.500000|3.14|  -2.2|0.0001"},
        {Fmt(260, u"%s|%S", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr)), u"(null)|(null)"},
        {Fmt(260, u"100%% %q done"), u"100% %q done"},
        {Fmt(260, u"trailing %"), u"trailing %"},
        {Fmt(260, u""), u""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(FormatW, CutsAtCapacityMinusOneAndTerminates) {
    EXPECT_EQ(Fmt(6, u"%s", u"abcdefgh"), u"abcde");
    // The cut may fall inside a converted number: of "ab12345cd" five units remain.
    EXPECT_EQ(Fmt(6, u"ab%dcd", 12345), u"ab123");
    EXPECT_EQ(Fmt(1, u"%s", u"abc"), u"");
    // Padding counts like other output: the full text is four spaces and a 1, and capacity 3 keeps
    // just two of the spaces.
    EXPECT_EQ(Fmt(3, u"%5d", 1), u"  ");
    // The string entries' bound: 5000 units hold 4999.
    const std::u16string longText(6000, u'w');
    EXPECT_EQ(Fmt(5000, u"%s", longText.c_str()).size(), 4999u);
    // With capacity 0 not even a terminator may be written, so this calls FormatW directly instead
    // of Fmt, which would search for one.
    char16_t none[1] = {u'#'};
    EXPECT_EQ(FormatW(none, 0, u"abc"), 0u);
    EXPECT_EQ(none[0], u'#');
}

// A result that was cut says so, so that a path or a record is never used cut short; one that
// fits exactly is not cut.
TEST(FormatW, ReportsTruncation) {
    struct Case {
        size_t capacity;
        const char16_t* format;
        const char16_t* argument;
        bool truncated;
        size_t length;
    };
    const Case cases[] = {
        {6, u"%s", u"abcde", false, 5},
        {6, u"%s", u"abcdef", true, 5},
        {6, u"ab%s", u"cde", false, 5},
        {6, u"ab%scd", u"ef", true, 5},
        {6, u"%s.sav", u"abcde", true, 5},
        {6, u"%s", u"", false, 0},
        {1, u"%s", u"", false, 0},
        {1, u"x", u"", true, 0},
        {0, u"x", u"", true, 0},
        {0, u"", u"", false, 0},
        {6, u"abcde%s", u"", false, 5},   // a conversion that adds nothing after the last unit
        {6, u"abcde%%", u"", true, 5},
    };
    for (const Case& c : cases) {
        char16_t buffer[8] = {};
        const FormatResult r = FormatW(buffer, c.capacity, c.format, c.argument);
        // The flag and the length are checked separately, because a cut text and one that fits
        // exactly can both have length 5.
        EXPECT_EQ(r.truncated, c.truncated) << c.capacity << " " << ToUtf8(c.format);
        EXPECT_EQ(r.length, c.length) << c.capacity << " " << ToUtf8(c.format);
    }
    char16_t buffer[6];
    // "    1|" has six units and needs a seventh for the terminator, while "%5d" alone fills
    // capacity 6 exactly.
    EXPECT_TRUE(FormatW(buffer, 6, u"%5d|", 1).truncated);
    EXPECT_FALSE(FormatW(buffer, 6, u"%5d", 1).truncated);
    EXPECT_TRUE(FormatW(buffer, 6, u"%6d", 1).truncated);
    EXPECT_TRUE(FormatW(buffer, 6, u"%f", 1.0).truncated);
}

TEST(FormatW, StringFormIsUnbounded) {
    const std::u16string big(7000, u'q');
    EXPECT_EQ(FormatWString(u"<%s>%d", big.c_str(), 9), u"<" + big + u">9");
    // The width alone can demand a long result, even when the arguments are short.
    EXPECT_EQ(FormatWString(u"%10000d", 1).size(), 10000u);
}

} // namespace
