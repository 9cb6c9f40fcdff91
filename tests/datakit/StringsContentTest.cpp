// The strings file the kit writes, read back with the game's own loader: every position the
// game uses exists, every ID is unique, every character of every text (and of what the game
// formats at run time) is in the alphabet, and the same bytes come out on every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "Generators.h"
#include "media/StringsManager.h"
#include "base/ErrorLog.h"
#include "base/Paths.h"
#include "base/WideFormat.h"
#include "base/WideText.h"
#include "strings/Alphabet.h"
#include "base/content/StringIds.h"
#include "strings/StringTexts.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPositionsUsed = 224;   // the highest position the game addresses is 223

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StringsContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tolvaren-kit-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        WStrCopy(m_savedUserFolder, MAX_PATH_CHARS, g_userFolder);
        WStrCopy(g_userFolder, MAX_PATH_CHARS, (FromUtf8(m_folder.string()) + u"/").c_str());
        ClearErrorLog();
        const std::u16string path = FromUtf8(TOLVAREN_BIN_DIR "/Data/strings.xml");
        ASSERT_EQ(m_strings.LoadStringsXML(path.c_str()), S_OK);
    }
    void TearDown() override {
        m_strings.Release();
        WStrCopy(g_userFolder, MAX_PATH_CHARS, m_savedUserFolder);
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    std::string Log() const { return ReadBytes(m_folder / "error.log"); }
    const StringEntry& Entry(int i) const { return *m_strings.m_entries[static_cast<size_t>(i)]; }

    CStringsManager m_strings;
    fs::path m_folder;
    char16_t m_savedUserFolder[MAX_PATH_CHARS] = {};
};

TEST_F(StringsContentTest, LoadsWithoutAnyReport) {
    EXPECT_EQ(Log(), "");   // no missing characters, no empty IDs, no version warning
    ASSERT_GE(static_cast<int>(m_strings.m_entries.size()) - 1, kPositionsUsed);
    EXPECT_EQ(std::u16string(m_strings.m_language), u"en");
    EXPECT_EQ(Entry(0).View(), u"Tolvaren");
}

TEST_F(StringsContentTest, EveryPositionHasAUniqueIdAndAText) {
    std::set<int32_t> hashes;
    const int count = static_cast<int>(m_strings.m_entries.size()) - 1;
    ASSERT_EQ(count, STRING_COUNT);
    for (int i = 0; i < count; ++i) {
        EXPECT_NE(Entry(i).hash, 0) << i;
        EXPECT_TRUE(hashes.insert(Entry(i).hash).second) << "duplicate ID at " << i;
        EXPECT_GT(Entry(i).length, 0) << i;
        // Generators name strings by these IDs: each must lead back to its own position.
        const std::u16string id = FromUtf8(std::string(kStringNames[static_cast<size_t>(i)]));
        EXPECT_EQ(m_strings.getStrIdx(id.c_str()), i) << ToUtf8(id);
    }
    EXPECT_EQ(Log(), "");
}

TEST_F(StringsContentTest, TextsFitWhereTheGameShowsThem) {
    for (int i = 135; i <= 144; ++i) EXPECT_LE(Entry(i).length, 10) << "default high-score name " << i;
    for (int i = 0; i < static_cast<int>(m_strings.m_entries.size()); ++i) EXPECT_LT(Entry(i).length, 1000) << i;
}

TEST_F(StringsContentTest, RunTimeTextsAreDrawable) {
    struct Case {
        int index;
        std::u16string text;
    };
    // The formats the game applies, with the widest values they take.
    const std::u16string version = FormatWString(u"v%s", u"2.0.30");
    const std::u16string percent = FormatWString(u"%s %d%%", Entry(83).text.get(), 100);
    const std::u16string combo = FormatWString(u"%dX %s", 12, Entry(98).text.get());
    const std::u16string chapter = FormatWString(u"%s %d", Entry(11).text.get(), 7);
    const std::u16string score = FormatWString(u"+%d x%d -1234567890/", 250, 3);
    const std::u16string greeting = FormatWString(u"%s %s !", Entry(76).text.get(), u"Zoe09");
    for (const std::u16string& text : {version, percent, combo, chapter, score, greeting}) {
        EXPECT_EQ(m_strings.SetString(60, u"%s", text.c_str()), 0) << ToUtf8(text);
    }
    // Every character a player may type in a name is accepted by the keyboard entry.
    for (char16_t c : std::u16string(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")) {
        EXPECT_GE(m_strings.GetCharIdx(c), 0) << static_cast<char>(c);
    }
    const StringEntry& notFound = Entry(m_strings.m_fallbackIdx);
    for (int k = 0; k < notFound.length; ++k) EXPECT_NE(notFound.glyphs[k], GLYPH_SPACE) << k;
}

TEST_F(StringsContentTest, AlphabetIsTheKitsOneAlphabet) {
    const std::u16string& alphabet = datakit::KitAlphabet();
    EXPECT_EQ(m_strings.m_alphabet, alphabet);
    EXPECT_LT(alphabet.size(), 5000u);
    std::set<char16_t> seen;
    for (char16_t c : alphabet) {
        EXPECT_NE(c, u' ');
        EXPECT_NE(c, u'\n');
        EXPECT_FALSE(c >= 0xD800 && c <= 0xDFFF) << "outside the basic plane";
        EXPECT_TRUE(seen.insert(c).second) << "duplicate " << static_cast<int>(c);
    }
}

TEST_F(StringsContentTest, SameBytesOnEveryRun) {
    const fs::path a = m_folder / "a", b = m_folder / "b";
    ASSERT_TRUE(datakit::WriteStrings(a));
    ASSERT_TRUE(datakit::WriteStrings(b));
    const std::string bytes = ReadBytes(a / "Data" / "strings.xml");
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, ReadBytes(b / "Data" / "strings.xml"));
    EXPECT_EQ(bytes, ReadBytes(TOLVAREN_BIN_DIR "/Data/strings.xml"));
}

} // namespace
