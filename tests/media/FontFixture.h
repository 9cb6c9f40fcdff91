// Shared fixture of the font tests: a temporary folder holding small font files with known
// metrics, the error log redirected there, a device without GL and the shared sprite batch,
// and helpers that turn "a b\nc" into glyph codes and read back what the batch queued.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "platform/Files.h"
#include "platform/GfxDevice.h"
#include "platform/SpriteBatch.h"
#include "platform/Texture.h"
#include "base/DrawingServices.h"
#include "base/Paths.h"
#include "base/WideText.h"

namespace fonttest {

namespace fs = std::filesystem;

// The test font: 26 glyphs 'a'..'z', each 10 wide and 14 high with its top 10 above the row
// line, except 'z', which is 20 high and reaches 16 above it (to cross a box's top edge).
constexpr int kGlyphW = 10, kGlyphH = 14, kGlyphOY = -10;
constexpr int kTallH = 20, kTallOY = -16;
constexpr int kRowHeight = 12, kRowSpacing = 4, kSpaceSize = 5;
constexpr int kSheetW = 512, kSheetH = 32;

inline std::string FontXml(const std::string& fontData, const std::string& image = "<Image>sheet.png</Image>",
                           int glyphs = 26, const std::string& version = "2") {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SpriteCollection Version=\"" << version << "\">\n"
        << fontData << "\n<Modules>\n";
    for (int i = 0; i < glyphs; ++i)
        xml << "<Module ImageIdx=\"0\" X=\"" << i * 12 << "\" Y=\"0\" W=\"" << kGlyphW << "\" H=\""
            << (i == 25 ? kTallH : kGlyphH) << "\"/>\n";
    xml << "</Modules>\n<!-- glyph i is letter i -->\n<FrameModules>\n";
    for (int i = 0; i < glyphs; ++i)
        xml << "<FrameModule ModuleIdx=\"" << i << "\" OX=\"3\" OY=\"" << (i == 25 ? kTallOY : kGlyphOY)
            << "\" Flags=\"7\"/>\n";
    xml << "</FrameModules>\n" << image << "\n</SpriteCollection>\n";
    return xml.str();
}

inline const std::string kStandardFontData =
    "<FontData ID=\"FONTID_TEST\" LetterSpacing=\"0\" RowSpacing=\"4\" RowHeight=\"12\" SpaceSize=\"5\"/>";

// Glyph codes of a text in the test alphabet 'a'..'z'; '#' stands for a code past the glyphs.
inline std::vector<uint16_t> Codes(const std::u16string& text) {
    std::vector<uint16_t> codes;
    for (char16_t c : text) {
        if (c == u' ') codes.push_back(GLYPH_SPACE);
        else if (c == u'\n') codes.push_back(GLYPH_NEWLINE);
        else if (c == u'#') codes.push_back(200);
        else codes.push_back(static_cast<uint16_t>(c - u'a'));
    }
    return codes;
}

// A string entry holding the codes of a text.
inline std::unique_ptr<StringEntry> MakeEntry(const std::u16string& text) {
    auto entry = std::make_unique<StringEntry>();
    const std::vector<uint16_t> codes = Codes(text);
    entry->length = static_cast<int32_t>(codes.size());
    if (!codes.empty()) {
        entry->glyphs = std::make_unique<uint16_t[]>(codes.size());
        std::copy(codes.begin(), codes.end(), entry->glyphs.get());
        entry->text = std::make_unique<char16_t[]>(text.size() + 1);
        std::copy(text.begin(), text.end(), entry->text.get());
    }
    return entry;
}

// What one queued sprite shows: its top-left on screen, its size and the source rectangle.
struct Drawn {
    float x, y, w, h;
    int srcLeft, srcTop, srcRight, srcBottom;
    uint32_t colour = 0;
};

inline std::u16string GamePath(const fs::path& p) {
    return plat::GamePath(p.string());
}

class FontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tolvaren-fonts-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        std::u16string user = GamePath(m_dir) + u"\\";
        WStrCopy(g_userFolder, MAX_PATH_CHARS, user.c_str());
        WriteSheet("sheet.png");
        m_device = std::make_unique<plat::Device>();
        m_batch = std::make_unique<plat::SpriteBatch>(m_device.get());
        m_savedSprite = g_pSprite;
        g_pSprite = m_batch.get();
        m_batch->Begin(plat::SPRITE_ALPHABLEND | plat::SPRITE_OBJECTSPACE);
        m_savedDevice = g_pFontDevice;
        m_savedStrings = g_pStringsManager;
    }
    void TearDown() override {
        m_batch->End();
        g_pSprite = m_savedSprite;
        g_pFontDevice = m_savedDevice;
        g_pStringsManager = m_savedStrings;
        g_userFolder[0] = 0;
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    void WriteSheet(const std::string& name) {
        std::vector<uint32_t> white(kSheetW * kSheetH, 0xFFFFFFFFu);
        ASSERT_TRUE(plat::WritePNG((m_dir / name).string().c_str(), white.data(), kSheetW, kSheetH));
    }
    std::u16string WriteFile(const std::string& name, const std::string& content) {
        std::ofstream(m_dir / name, std::ios::binary) << content;
        return GamePath(m_dir / name);
    }
    std::u16string PathOf(const std::string& name) const { return GamePath(m_dir / name); }

    // Loads the standard font with the device set, so it has its texture.
    void LoadStandard(TexturedFont& font) {
        const std::u16string path = WriteFile("test.bsx", FontXml(kStandardFontData));
        g_pFontDevice = m_device.get();
        ASSERT_EQ(font.loadFontXML(path.c_str()), S_OK);
        ASSERT_NE(font.m_texture, nullptr);
    }

    std::string Log() const {
        std::ifstream in(m_dir / "error.log", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        // The log writes line breaks as CR LF; compare against the game's own "\n" texts.
        std::string text = s.str();
        std::erase(text, '\r');
        return text;
    }

    // The sprites queued since the last Take, in order.
    std::vector<Drawn> Take() {
        std::vector<Drawn> out;
        for (const plat::SpriteBatch::QueuedSprite& q : m_batch->Queued()) {
            const float tw = q.texture ? static_cast<float>(q.texture->Width()) : 1.0f;
            const float th = q.texture ? static_cast<float>(q.texture->Height()) : 1.0f;
            out.push_back({q.x[0], q.y[0], q.x[1] - q.x[0], q.y[2] - q.y[0],
                           static_cast<int>(std::lround(q.u0 * tw)), static_cast<int>(std::lround(q.v0 * th)),
                           static_cast<int>(std::lround(q.u1 * tw)), static_cast<int>(std::lround(q.v1 * th)),
                           q.color});
        }
        m_batch->Flush();
        return out;
    }

    fs::path m_dir;
    std::unique_ptr<plat::Device> m_device;
    std::unique_ptr<plat::SpriteBatch> m_batch;
    plat::SpriteBatch* m_savedSprite = nullptr;
    plat::Device* m_savedDevice = nullptr;
    CStringsManager* m_savedStrings = nullptr;
};

} // namespace fonttest
