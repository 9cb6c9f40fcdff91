// Rewriting entries at run time (SetString, FormatEntry), glyph conversion and character lookup.
#include <string>
#include <vector>

#include "media/StringsTestFolder.h"
#include "base/HashId.h"

namespace {

// Loads a small table before each test, edits entries through the manager, then compares the
// stored text with the glyph codes, which are positions in the alphabet. Digits sit at 0 to 9, '%'
// at 10, 'X' at 11, 'a' at 12 and 'b' at 13, so expected codes can be read off by hand. An entry
// with no glyph array compares as an empty list. Text and codes are checked together because each
// edit has to replace both.
std::vector<uint16_t> Glyphs(const StringEntry& e) {
    return e.glyphs ? std::vector<uint16_t>(e.glyphs.get(), e.glyphs.get() + e.length) : std::vector<uint16_t>();
}

// Alphabet "0123456789%Xab" with the second 'a' wasted; entries 0 "ab" (ID NAME), 1 "a".
class StringsEditTest : public StringsTestFolder {
protected:
    // The base part runs first because WriteStrings needs the folder it creates. A failed load is
    // fatal here, so no test body runs on an empty table.
    void SetUp() override {
        StringsTestFolder::SetUp();
        ASSERT_EQ(m_strings.LoadStringsXML(
                      WriteStrings("0123456789%Xaba", "<T ID=\"NAME\">ab</T><T ID=\"OTHER\">a</T>").c_str()),
                  S_OK);
    }
    CStringsManager m_strings;
};

TEST_F(StringsEditTest, SetStringRefusesBadIndicesAndEmptyResults) {
    // The loader adds its not-found entry after the two strings, so size is 3 and the indices
    // tried are -1, 3 (one past the end) and 103.
    const int size = static_cast<int>(m_strings.m_entries.size());
    for (int bad : {-1, size, size + 100}) EXPECT_EQ(m_strings.SetString(bad, u"%d", 5), -1) << bad;
    EXPECT_EQ(m_strings.SetString(0, u"%s", u""), -1);
    EXPECT_EQ(m_strings.SetString(0, u""), -1);
    EXPECT_EQ(m_strings.m_entries[0]->View(), u"ab");      // the old text stays
    EXPECT_EQ(Glyphs(*m_strings.m_entries[0]), (std::vector<uint16_t>{12, 13}));
}

TEST_F(StringsEditTest, SetStringKeepsTheHashAndCountsMissingCharacters) {
    // The second call formats the entry's own text into it.
    EXPECT_EQ(m_strings.SetString(0, u"%d%%", 45), 0);
    EXPECT_EQ(m_strings.m_entries[0]->View(), u"45%");
    EXPECT_EQ(Glyphs(*m_strings.m_entries[0]), (std::vector<uint16_t>{4, 5, 10}));
    EXPECT_EQ(m_strings.m_entries[0]->hash, HashId(u"NAME", 4));

    // The argument points into the text being replaced, so the old buffer must outlive the
    // formatting. Only '!' is missing from the alphabet, hence 1: real spaces get the same code
    // but are not counted.
    EXPECT_EQ(m_strings.SetString(0, u"%dX %s !", 2, m_strings.m_entries[0]->text.get()), 1);
    EXPECT_EQ(m_strings.m_entries[0]->View(), u"2X 45% !");
    EXPECT_EQ(Glyphs(*m_strings.m_entries[0]),
              (std::vector<uint16_t>{2, 11, GLYPH_SPACE, 4, 5, 10, GLYPH_SPACE, GLYPH_SPACE}));

    // Cut at 4999 characters like every formatted entry.
    const std::u16string big(6000, u'a');
    EXPECT_EQ(m_strings.SetString(1, u"%s", big.c_str()), 0);
    EXPECT_EQ(m_strings.m_entries[1]->length, 4999);
    EXPECT_EQ(m_strings.m_entries[1]->glyphs[4998], 12);
}

TEST_F(StringsEditTest, FormatEntryFillsACallerOwnedEntry) {
    StringEntry entry;
    m_strings.FormatEntry(&entry, u"%s", u"ba1");
    EXPECT_EQ(entry.View(), u"ba1");
    EXPECT_EQ(entry.hash, 0);
    EXPECT_EQ(Glyphs(entry), (std::vector<uint16_t>{13, 12, 1}));

    // The hash is cleared even when the result is empty, whereas SetString keeps the hash of the
    // entry it rewrites.
    entry.hash = 77;
    m_strings.FormatEntry(&entry, u"%s", u"");      // an empty result leaves the entry empty
    EXPECT_EQ(entry.text, nullptr);
    EXPECT_EQ(entry.glyphs, nullptr);
    EXPECT_EQ(entry.length, 0);
    EXPECT_EQ(entry.hash, 0);
    m_strings.FormatEntry(nullptr, u"x");            // nothing to fill, nothing to crash
}

TEST_F(StringsEditTest, CopiesOfEntriesAreIndependent) {
    StringEntry original;
    m_strings.FormatEntry(&original, u"ab");
    StringEntry copy = original;
    // Reformatting the source would change or free the copy's text if the two shared buffers.
    m_strings.FormatEntry(&original, u"9");
    EXPECT_EQ(copy.View(), u"ab");
    EXPECT_EQ(Glyphs(copy), (std::vector<uint16_t>{12, 13}));
    StringEntry empty;
    copy = empty;
    EXPECT_EQ(copy.text, nullptr);
    EXPECT_EQ(copy.length, 0);
}

TEST_F(StringsEditTest, CharacterLookupAndConversionDisagreeOnMissingCharacters) {
    struct Case {
        char16_t c;
        int index;
    };
    const Case cases[] = {{u'0', 0}, {u'X', 11}, {u'a', 12}, {u'b', 13}, {u'\n', GLYPH_NEWLINE}, {u' ', GLYPH_SPACE},
                          {u'q', -1}, {u'\u00E9', -1}};
    for (const Case& c : cases) EXPECT_EQ(m_strings.GetCharIdx(c.c), c.index) << static_cast<int>(c.c);

    StringEntry entry;
    m_strings.FormatEntry(&entry, u"qa\u00E9");
    char16_t missing[8];
    EXPECT_EQ(m_strings.ConvertToGlyphs(&entry, missing, 8), 2);
    EXPECT_EQ(std::u16string(missing), u"q\u00E9");
    EXPECT_EQ(Glyphs(entry), (std::vector<uint16_t>{GLYPH_SPACE, 12, GLYPH_SPACE}));

    // A short list keeps what fits and the count stays whole.
    char16_t two[2];
    // Two places hold 'q' and the terminator, while the result still counts both missing
    // characters.
    EXPECT_EQ(m_strings.ConvertToGlyphs(&entry, two, 2), 2);
    EXPECT_EQ(std::u16string(two), u"q");

    StringEntry none;
    // The buffer still starts with 'q' from the first conversion, so the zero proves the list is
    // terminated even for an empty entry.
    EXPECT_EQ(m_strings.ConvertToGlyphs(&none, missing, 8), 0);
    EXPECT_EQ(missing[0], 0);
    EXPECT_EQ(none.glyphs, nullptr);
}

} // namespace
