// Loading strings.xml: positions that never shift, glyph codes, the reports of bad entries and
// the limits of the alphabet and the texts.
#include <string>
#include <vector>

#include "media/StringsTestFolder.h"
#include "base/HashId.h"

namespace {

// Writes small XML files into a temporary folder, loads them and checks three results together:
// the return code, the manager's entries and the text of error.log. An entry's index is its
// position in the file, and one not-found entry follows the last string, so expected sizes are the
// number of strings plus one. Tests that loop over cases clear the log and build a new manager
// each time, because a warning or an entry left by one case would falsify the next.
std::vector<uint16_t> Glyphs(const StringEntry& e) {
    return e.glyphs ? std::vector<uint16_t>(e.glyphs.get(), e.glyphs.get() + e.length) : std::vector<uint16_t>();
}

class StringsLoadTest : public StringsTestFolder {
protected:
    // Release runs after every test, so it must also cope with a manager that was never loaded or
    // was already released. The base then restores the user folder and deletes the files.
    void TearDown() override {
        m_strings.Release();
        StringsTestFolder::TearDown();
    }
    CStringsManager m_strings;
};

// One file with every kind of awkward entry. Positions: 0 FIRST, 1 empty ID, 2 EMPTY, 3 LONG,
// 4 MISSING, 5 FIRST again, 6 CRLF, 7 SPLIT, 8 SPACE, 9 ENT; then the not-found entry.
TEST_F(StringsLoadTest, AwkwardEntriesKeepTheirPositions) {
    const std::string texts = "<T ID=\"FIRST\">abc</T>"
                              "stray text between strings"
                              "<T ID=\"\">ab</T>"
                              "<!-- a comment between strings -->"
                              "<T ID=\"EMPTY\"></T>"
                              "<T ID=\"LONG\">" + std::string(5000, 'a') + "</T>"
                              "<T ID=\"MISSING\">" + std::string(300, 'q') + "a b</T>"
                              "<T ID=\"first\">second</T>"
                              "<T ID=\"CRLF\">a\r\nb</T>"
                              "<T ID=\"SPLIT\">ab<!--x-->cd</T>"
                              "<T ID=\"SPACE\"><![CDATA[ ]]></T>"
                              "<X ID=\"ENT\">&lt;a&amp;&#x42;</X>";
    // The alphabet decodes to a, b, c, a, <, &, B at positions 0 to 6. The second 'a' still takes
    // position 3, which is why '<' has code 4 and the length is 7.
    ASSERT_EQ(m_strings.LoadStringsXML(WriteStrings("abca&lt;&amp;B", texts).c_str()), S_OK);
    EXPECT_TRUE(m_strings.m_loaded);
    EXPECT_EQ(m_strings.m_alphabet, u"abca<&B");
    EXPECT_EQ(m_strings.m_alphabetLength, 7);
    EXPECT_EQ(std::u16string(m_strings.m_language), u"en");

    ASSERT_EQ(m_strings.m_entries.size(), 11u);
    // Ten strings take positions 0 to 9, bad ones included. Dropping one instead of keeping it
    // empty would shift each later index.
    EXPECT_EQ(m_strings.m_fallbackIdx, 10);
    const auto& e = m_strings.m_entries;

    EXPECT_EQ(e[0]->hash, HashId(u"FIRST", 5));
    EXPECT_EQ(Glyphs(*e[0]), (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(e[1]->hash, 0);
    EXPECT_EQ(e[1]->View(), u"ab");
    // Position 3 has 5000 characters, one more than the 4999 that SetString would cut to. The
    // loader stores no text for it rather than a shortened one.
    for (int empty : {2, 3}) {
        EXPECT_EQ(e[empty]->length, 0) << empty;
        EXPECT_EQ(e[empty]->text, nullptr);
        EXPECT_EQ(e[empty]->glyphs, nullptr);
    }
    // 300 times 'q' plus "a b" gives 303, so 'a' is at 300, the space at 301 and 'b' at 302.
    EXPECT_EQ(e[4]->length, 303);
    EXPECT_EQ(e[4]->glyphs[0], GLYPH_SPACE);                    // missing 'q' draws as a space
    EXPECT_EQ(e[4]->glyphs[300], 0);                            // duplicate 'a' maps to its first position
    EXPECT_EQ(e[4]->glyphs[301], GLYPH_SPACE);
    EXPECT_EQ(e[4]->glyphs[302], 1);
    // The XML parser turns the CR LF pair into a single line feed, so no carriage return reaches
    // the glyph conversion.
    EXPECT_EQ(e[6]->View(), u"a\nb");
    EXPECT_EQ(Glyphs(*e[6]), (std::vector<uint16_t>{0, GLYPH_NEWLINE, 1}));
    // A comment splits the element's text in two, and just the part before it is kept.
    EXPECT_EQ(e[7]->View(), u"ab");
    EXPECT_EQ(Glyphs(*e[8]), (std::vector<uint16_t>{GLYPH_SPACE}));
    EXPECT_EQ(e[9]->View(), u"<a&B");
    EXPECT_EQ(Glyphs(*e[9]), (std::vector<uint16_t>{4, 0, 5, 6}));
    EXPECT_EQ(e[10]->View(), u"![StringNotFound]!");
    EXPECT_EQ(e[10]->hash, 0);

    // Duplicate IDs: the first wins, case-insensitively.
    EXPECT_EQ(m_strings.getStrIdx(u"first"), 0);
    EXPECT_EQ(m_strings.getStrIdx(u"CRLF"), 6);

    const std::string log = Log();
    EXPECT_NE(log.find("Strings XML - 0 length string \r\n"), std::string::npos);
    // 300 characters are missing but the report lists 259 of them. The next check, for a run of
    // 260, proves that the list really stops there.
    EXPECT_NE(log.find("(" + std::string(259, 'q') + ") chars not found in string MISSING\r\n"), std::string::npos);
    EXPECT_EQ(log.find(std::string(260, 'q')), std::string::npos);
    // Of "second" only 'c' is in the alphabet, which leaves "seond". The entry repeats an earlier
    // ID, yet it is still converted and reported under the ID as written in the file.
    EXPECT_NE(log.find("(seond) chars not found in string first\r\n"), std::string::npos);
    EXPECT_NE(log.find("string LONG is too long"), std::string::npos);
    EXPECT_EQ(log.find("chars not found in string EMPTY"), std::string::npos);
    // The line break has a glyph code of its own, so it is not reported although the alphabet
    // lacks it.
    EXPECT_EQ(log.find("not found in string CRLF"), std::string::npos);
}

TEST_F(StringsLoadTest, LookupFallsBackToTheNotFoundEntry) {
    ASSERT_EQ(m_strings.LoadStringsXML(WriteStrings("ab", "<T ID=\"\">a</T><T ID=\"B\">b</T>").c_str()), S_OK);
    // Strings at 0 and 1 put the not-found entry at 2. Failed lookups return this valid index, so
    // a caller can draw the result without checking it.
    const int fallback = m_strings.m_fallbackIdx;
    EXPECT_EQ(fallback, 2);
    EXPECT_EQ(m_strings.getStrIdx(u"b"), 1);
    // An empty ID hashes to 5381, never to the 0 of an entry whose ID was empty.
    EXPECT_EQ(m_strings.getStrIdx(u""), fallback);
    EXPECT_EQ(m_strings.getStrIdx(nullptr), fallback);
    EXPECT_EQ(m_strings.getStrIdx(u"NOPE"), fallback);
    EXPECT_EQ(m_strings.m_entries[static_cast<size_t>(fallback)]->View(), u"![StringNotFound]!");
    EXPECT_NE(Log().find("getStrIdx->String not found! NOPE\r\nWARNING in "), std::string::npos);
}

TEST_F(StringsLoadTest, AlphabetLimit) {
    struct Case {
        size_t length;
        HRESULT result;
    };
    // 4999 and 5000 sit on either side of the limit. An alphabet that is too long fails the whole
    // load, unlike a text that is too long, which costs only its own entry.
    for (const Case& c : {Case{0, S_OK}, Case{4999, S_OK}, Case{5000, E_FAIL}, Case{6000, E_FAIL}}) {
        ClearErrorLog();
        CStringsManager strings;
        EXPECT_EQ(strings.LoadStringsXML(WriteStrings(std::string(c.length, 'z'), "<T ID=\"A\">z\nz</T>").c_str()),
                  c.result)
            << c.length;
        const bool failed = FAILED(c.result);
        EXPECT_EQ(strings.m_loaded, failed ? 0 : 1);
        // A successful load holds "A" and the not-found entry. A failed one must leave nothing,
        // not even the not-found entry.
        EXPECT_EQ(strings.m_entries.size(), failed ? 0u : 2u);
        EXPECT_EQ(Log().find("Failed getting Alphabet length.\r\n") != std::string::npos, failed) << c.length;
        if (c.length == 0) {
            // An empty alphabet draws nothing: letters are missing, the line break is not.
            EXPECT_EQ(Glyphs(*strings.m_entries[0]), (std::vector<uint16_t>{GLYPH_SPACE, GLYPH_NEWLINE, GLYPH_SPACE}));
            EXPECT_NE(Log().find("(zz) chars not found in string A"), std::string::npos);
        }
    }
}

TEST_F(StringsLoadTest, WrongRootOrVersionWarnsAndLoads) {
    struct Case {
        const char* root;
        const char* version;
        size_t entries;
        bool warns;
    };
    // The last case shows that the version is not compared as plain text, since "1.0" passes as
    // well as "1". A missing attribute warns just like a wrong number.
    const Case cases[] = {
        {"Other", " Version=\"1\"", 1, true},   // nothing of it is found: only the not-found entry
        {"BrenvikTexts", " Version=\"2\"", 2, true},
        {"BrenvikTexts", "", 2, true},
        {"BrenvikTexts", " Version=\"1.0\"", 2, false},
    };
    for (const Case& c : cases) {
        ClearErrorLog();
        CStringsManager strings;
        const std::u16string path = WriteStrings("ab", "<T ID=\"A\">ab</T>", c.root, c.version);
        ASSERT_EQ(strings.LoadStringsXML(path.c_str()), S_OK) << c.root << c.version;
        EXPECT_EQ(strings.m_entries.size(), c.entries);
        // The index stays valid even when no string was found: with one entry it is 0.
        EXPECT_EQ(strings.m_fallbackIdx, static_cast<int>(c.entries) - 1);
        const bool warned = Log().find("Strings XML wrong version:" + ToUtf8(path) + "\r\n") != std::string::npos;
        EXPECT_EQ(warned, c.warns) << c.root << c.version;
        // Under the wrong root the alphabet is not found either, so it is empty in exactly the
        // case with one entry.
        EXPECT_EQ(strings.m_alphabet.empty(), c.entries == 1);
    }
}

TEST_F(StringsLoadTest, UnreadableFilesFail) {
    struct Case {
        const char* name;
        const char* bytes;
    };
    // A null pointer means the file is never written, while "" creates one of zero bytes. The
    // broken file ends with its elements still open.
    const Case cases[] = {{"missing.xml", nullptr}, {"empty.xml", ""}, {"broken.xml", "<BrenvikTexts Version=\"1\"><Texts>"}};
    for (const Case& c : cases) {
        ClearErrorLog();
        // The path for the absent file is built just as Write would return it, so the log check
        // below works for all three cases.
        const std::u16string path = c.bytes ? Write(c.name, c.bytes) : FromUtf8((m_folder / c.name).string());
        CStringsManager strings;
        EXPECT_EQ(strings.LoadStringsXML(path.c_str()), E_FAIL) << c.name;
        EXPECT_FALSE(strings.m_loaded);
        EXPECT_TRUE(strings.m_entries.empty());
        EXPECT_NE(Log().find("Unable to load XML:" + ToUtf8(path) + "\r\n"), std::string::npos) << c.name;
    }
}

TEST_F(StringsLoadTest, Utf16FileWithMarkIsDecoded) {
    const std::u16string xml = u"\uFEFF<BrenvikTexts Version=\"1\"><Alphabet>\u00E9\u4E2D</Alphabet>"
                               u"<Texts Lang=\"fr\"><T ID=\"A\">\u4E2D\u00E9</T></Texts></BrenvikTexts>";
    std::string bytes;
    for (char16_t c : xml) {
        // The low byte goes first, so the mark U+FEFF becomes FF FE and U+4E2D becomes 2D 4E.
        // Letters such as '<' produce zero bytes, which the std::string carries through to the
        // file.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    ASSERT_EQ(m_strings.LoadStringsXML(Write("utf16.xml", bytes).c_str()), S_OK);
    EXPECT_EQ(m_strings.m_entries[0]->View(), u"\u4E2D\u00E9");
    // The text has the alphabet's two characters in reverse order, so the codes 1, 0 cannot come
    // from simply counting up.
    EXPECT_EQ(Glyphs(*m_strings.m_entries[0]), (std::vector<uint16_t>{1, 0}));
}

TEST_F(StringsLoadTest, ReleaseEmptiesAndAReloadReplaces) {
    const std::u16string path = WriteStrings("ab", "<T ID=\"A\">a</T><T ID=\"B\">b</T>");
    ASSERT_EQ(m_strings.LoadStringsXML(path.c_str()), S_OK);
    ASSERT_EQ(m_strings.LoadStringsXML(path.c_str()), S_OK);
    // Two strings and the not-found entry make 3; appending the second load would give 6.
    EXPECT_EQ(m_strings.m_entries.size(), 3u);    // not appended to the first load
    m_strings.Release();
    EXPECT_FALSE(m_strings.m_loaded);
    EXPECT_TRUE(m_strings.m_entries.empty());
    EXPECT_TRUE(m_strings.m_alphabet.empty());
    m_strings.Release();                            // a second release does nothing
    // With the alphabet gone, a lookup has to report the character as missing rather than return
    // its old position 0.
    EXPECT_EQ(m_strings.GetCharIdx(u'a'), -1);
}

} // namespace
