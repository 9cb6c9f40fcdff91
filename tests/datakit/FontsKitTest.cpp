// The kit's fonts: the four files the game adds load with the game's own loader, in order and
// under their IDs, with one drawable glyph per alphabet character cut cleanly from a
// power-of-two sheet; and the kit writes the same bytes every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fonts/GameFonts.h"
#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "platform/Files.h"
#include "platform/Texture.h"
#include "base/Paths.h"
#include "base/WideText.h"
#include "strings/Alphabet.h"

namespace {

namespace fs = std::filesystem;

std::u16string GamePath(const std::string& p) {
    return plat::GamePath(p);
}

class FontsKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tolvaren-fontkit-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        WStrCopy(g_userFolder, MAX_PATH_CHARS, (GamePath(m_dir.string()) + u"\\").c_str());
    }
    void TearDown() override {
        g_userFolder[0] = 0;
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
};

TEST_F(FontsKitTest, TheGameLoadsTheFourFontsWithAGlyphPerAlphabetCharacter) {
    const std::u16string data = GamePath(std::string(TOLVAREN_BIN_DIR) + "/Data");
    CStringsManager strings;
    ASSERT_EQ(strings.LoadStringsXML((data + u"\\strings.xml").c_str()), S_OK);
    ASSERT_EQ(strings.m_alphabet, datakit::KitAlphabet());

    CTexturedFontsManager fonts;
    fonts.SetManagersPtr(&strings);
    const char* files[] = {"fontsmall", "fontmed", "fontorange", "fontcomic"};
    const char* ids[] = {"FONTID_SMALL", "FONTID_MED", "FONTID_ORANGE", "FONTID_COMIC"};
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(files[f]);
        const std::u16string path = data + u"\\fonts\\" + FromUtf8(files[f]) + u".bsx";
        int index = -1;
        ASSERT_EQ(fonts.AddFontXML(path.c_str(), &index), S_OK);
        EXPECT_EQ(index, f);
        EXPECT_EQ(fonts.GetFontIdx(ids[f]), f);
        const TexturedFont& font = *fonts.GetFontByIdx(f);
        ASSERT_EQ(font.m_glyphCount, static_cast<int>(strings.m_alphabet.size()));

        // The sheet as the game decodes it: power-of-two sizes, every glyph inside it.
        std::vector<uint32_t> argb;
        plat::ImageInfo info;
        ASSERT_EQ(plat::DecodeImageFile(font.m_texturePath, argb, info), S_OK);
        EXPECT_EQ(info.width & (info.width - 1), 0u);
        EXPECT_EQ(info.height & (info.height - 1), 0u);
        EXPECT_GT(font.RowHeight, 0);
        EXPECT_GT(font.RowSpacing, 0);
        EXPECT_GT(font.SpaceSize, 0);
        for (int g = 0; g < font.m_glyphCount; ++g) {
            SCOPED_TRACE(g);
            const plat::RectI& r = font.m_glyphRects[g];
            ASSERT_GE(r.left, 0);
            ASSERT_GE(r.top, 0);
            ASSERT_LE(r.right, static_cast<int>(info.width));
            ASSERT_LE(r.bottom, static_cast<int>(info.height));
            EXPECT_GT(font.m_glyphWidths[g] + font.LetterSpacing, 0);
            // The row line is the baseline: glyph tops sit above it, bottoms below it.
            EXPECT_LE(font.m_glyphOffsetsY[g], -font.RowHeight);
            EXPECT_GT(font.m_glyphOffsetsY[g] + font.m_glyphHeights[g], 0);
            bool ink = false;
            for (int y = r.top; y < r.bottom && !ink; ++y)
                for (int x = r.left; x < r.right && !ink; ++x) ink = (argb[y * info.width + x] >> 24) != 0;
            EXPECT_TRUE(ink) << "blank glyph for U+" << std::hex << static_cast<unsigned>(strings.m_alphabet[g]);
            // Neighbouring glyphs keep a clear gutter so scaled text does not bleed.
            for (int o = g + 1; o < font.m_glyphCount; ++o) {
                const plat::RectI& q = font.m_glyphRects[o];
                const bool apart = q.left >= r.right + 1 || r.left >= q.right + 1 || q.top >= r.bottom + 1 ||
                                   r.top >= q.bottom + 1;
                ASSERT_TRUE(apart) << "glyphs " << g << " and " << o << " touch";
            }
        }
    }
}

TEST_F(FontsKitTest, WritesTheSameBytesEveryRun) {
    ASSERT_TRUE(datakit::WriteGameFonts(m_dir / "one", datakit::KitAlphabet()));
    ASSERT_TRUE(datakit::WriteGameFonts(m_dir / "two", datakit::KitAlphabet()));
    int files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(m_dir / "one")) {
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream a(e.path(), std::ios::binary), b(m_dir / "two" / e.path().filename(), std::ios::binary);
        const std::string bytesA((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
        const std::string bytesB((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(bytesA.empty());
        EXPECT_EQ(bytesA, bytesB);
        ++files;
    }
    EXPECT_EQ(files, 8);   // four fonts, each a file and a sheet
}

} // namespace
