// UTF-16 helpers: bounded copies, the ASCII-only fold of name comparisons, UTF-8 conversion.
#include <gtest/gtest.h>

#include "base/WideText.h"

namespace {

TEST(WideText, LengthsAndBoundedCopies) {
    EXPECT_EQ(WStrLen(nullptr), 0u);
    EXPECT_EQ(WStrLen(u"abc"), 3u);
    EXPECT_EQ(WStrNLen(u"abcdef", 4), 4u);
    EXPECT_EQ(WStrNLen(u"ab", 4), 2u);

    char16_t buf[5] = {u'#', u'#', u'#', u'#', u'#'};
    WStrCopy(buf, 5, u"abcdefg");
    EXPECT_EQ(std::u16string(buf), u"abcd");
    WStrCopy(buf, 5, u"xy");
    WStrAppend(buf, 5, u"123");
    EXPECT_EQ(std::u16string(buf), u"xy12");
    WStrAppend(buf, 5, u"z");                  // full: stays as it is
    EXPECT_EQ(std::u16string(buf), u"xy12");
    WStrCopy(buf, 5, nullptr);
    EXPECT_EQ(buf[0], 0);

    char16_t unterminated[3] = {u'a', u'b', u'c'};
    WStrAppend(unterminated, 3, u"d");        // no terminator within its bound: terminated, not overrun
    EXPECT_EQ(std::u16string(unterminated), u"ab");
}

TEST(WideText, AsciiOnlyCaseInsensitiveCompare) {
    struct Case {
        const char16_t *a, *b;
        size_t n;
        bool equal;
    };
    const Case cases[] = {
        {u"Anna", u"aNNA", 10, true},
        {u"Annabelle12", u"annabelle1X", 10, true},   // only the first 10 count
        {u"Anna", u"Annb", 10, false},
        {u"Anna", u"Ann", 10, false},
        {u"\u00C4ra", u"\u00E4ra", 10, false},          // no folding outside ASCII
        {u"", nullptr, 10, true},
    };
    for (const Case& c : cases) EXPECT_EQ(WStrNICmpAscii(c.a, c.b, c.n) == 0, c.equal);
}

TEST(WideText, Utf8RoundTripAndReplacement) {
    const std::u16string text = u"A\u00E9\u20AC\U0001F600z";
    EXPECT_EQ(ToUtf8(text), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
    // A bad lead byte, a cut sequence, an overlong form and an encoded surrogate each give U+FFFD.
    EXPECT_EQ(FromUtf8("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(FromUtf8("a\xE2\x82"), u"a\uFFFD\uFFFD");
    EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");
    EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
}

} // namespace
