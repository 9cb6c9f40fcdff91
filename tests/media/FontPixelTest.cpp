// Real frames of text: the kit's four fonts drawn through a GL device and read back as pixels,
// so a glyph sheet that is cut wrongly, a texture that never uploads or an alignment that puts
// the text in the wrong place shows up as light where it should not be (or none where it should).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "platform/Files.h"
#include "platform/GfxDevice.h"
#include "platform/GfxTestSupport.h"
#include "platform/HeadlessContext.h"
#include "platform/SpriteBatch.h"
#include "base/DrawingServices.h"
#include "base/Paths.h"
#include "base/WideText.h"

namespace {

namespace fs = std::filesystem;

const char* const kFontFiles[] = {"fontsmall", "fontmed", "fontorange", "fontcomic"};

std::u16string GamePath(const fs::path& p) {
    return plat::GamePath(p.string());
}

// Faint edge pixels of a glyph are left out; the orange font drawn white still clears this.
bool Lit(uint32_t argb) {
    return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF) > 96;
}

// The bounding box of the lit pixels (empty when count is 0), optionally over a region only.
struct LitBox {
    int minX = plat::kFrameWidth, minY = plat::kFrameHeight, maxX = -1, maxY = -1;
    int count = 0;
};

class FontPixel : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tolvaren-fontpix-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        WStrCopy(g_userFolder, MAX_PATH_CHARS, (GamePath(m_dir) + u"\\").c_str());
        m_savedSprite = g_pSprite;
        m_savedDevice = g_pFontDevice;
        m_savedStrings = g_pStringsManager;

        m_context = std::make_unique<plat::HeadlessContext>();
        if (!m_context->Ok()) GTEST_SKIP() << "no OpenGL here: " << m_context->Error();
        m_device = &m_context->GetDevice();
        m_batch = std::make_unique<plat::SpriteBatch>(m_device);
        g_pSprite = m_batch.get();
        gfxtest::Set2DStates(*m_device);
        plat::Matrix ortho;
        plat::MatrixOrthoOffCenterLH(&ortho, 0, 1024, 768, 0, 0, 1);
        m_device->SetTransform(plat::TransformType::Projection, ortho);

        const fs::path data = fs::path(TOLVAREN_BIN_DIR) / "Data";
        ASSERT_EQ(m_strings.LoadStringsXML(GamePath(data / "strings.xml").c_str()), S_OK);
        ASSERT_FALSE(m_strings.m_entries.empty());
        m_fonts.SetManagersPtr(&m_strings);
        // The device first, so every font gets its texture as it loads.
        ASSERT_EQ(m_fonts.OnCreateDevice(m_device), S_OK);
        for (const char* name : kFontFiles) {
            int index = -1;
            const fs::path file = data / "fonts" / (std::string(name) + ".bsx");
            ASSERT_EQ(m_fonts.AddFontXML(GamePath(file).c_str(), &index), S_OK) << name;
            ASSERT_NE(m_fonts.GetFontByIdx(index)->m_texture, nullptr) << name;
        }
    }
    void TearDown() override {
        m_fonts.OnDestroyDevice();
        m_fonts.RemoveAll();
        m_batch.reset();
        g_pSprite = m_savedSprite;
        g_pFontDevice = m_savedDevice;
        g_pStringsManager = m_savedStrings;
        g_userFolder[0] = 0;
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Entry 0 of the loaded strings, rewritten to the given text; returns its index.
    int UseText(const char16_t* text) {
        EXPECT_EQ(m_strings.SetString(0, u"%s", text), 0) << "the kit alphabet covers the test text";
        return 0;
    }

    // One frame: black, then what `draw` queues, read back top row first.
    template <typename Draw>
    void Frame(Draw draw) {
        ASSERT_EQ(m_device->Clear(0xFF000000u, 1.0f), S_OK);
        ASSERT_EQ(m_device->BeginScene(), S_OK);
        ASSERT_EQ(m_batch->Begin(plat::SPRITE_ALPHABLEND | plat::SPRITE_OBJECTSPACE), S_OK);
        draw();
        ASSERT_EQ(m_batch->Flush(), S_OK);
        ASSERT_EQ(m_batch->End(), S_OK);
        m_device->EndScene();
        ASSERT_TRUE(m_device->ReadFramePixels(m_pixels));
        ASSERT_EQ(m_pixels.size(), static_cast<size_t>(plat::kFrameWidth) * plat::kFrameHeight);
    }

    LitBox Scan(int top = 0, int bottom = plat::kFrameHeight) const {
        LitBox box;
        for (int y = std::max(0, top); y < std::min(bottom, plat::kFrameHeight); ++y)
            for (int x = 0; x < plat::kFrameWidth; ++x) {
                if (!Lit(m_pixels[static_cast<size_t>(y) * plat::kFrameWidth + x])) continue;
                ++box.count;
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        return box;
    }

    fs::path m_dir;
    plat::SpriteBatch* m_savedSprite = nullptr;
    plat::Device* m_savedDevice = nullptr;
    CStringsManager* m_savedStrings = nullptr;
    std::unique_ptr<plat::HeadlessContext> m_context;   // outlives the textures below
    plat::Device* m_device = nullptr;
    std::unique_ptr<plat::SpriteBatch> m_batch;
    CStringsManager m_strings;
    CTexturedFontsManager m_fonts;
    std::vector<uint32_t> m_pixels;
};

TEST_F(FontPixel, ALineOfEachFontLightsWhereItIsDrawnAndNowhereElse) {
    const int idx = UseText(u"Gems fall quickly");
    constexpr int kX = 200, kY = 300;
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(kFontFiles[f]);
        TexturedFont& font = *m_fonts.GetFontByIdx(f);
        const TextExtent extent = font.MeasureString(m_strings.m_entries[idx].get());
        ASSERT_GT(extent.w, 0);
        Frame([&] { font.DrawStringIdx(idx, kX, kY, 0, 0xFFFFFFFFu); });
        const LitBox box = Scan();
        ASSERT_GT(box.count, extent.w) << "the glyphs show";
        // A few pixels of slack for the glyphs' own bearings; a wrong cut or offset is far more.
        constexpr int kSlack = 6;
        EXPECT_GE(box.minX, kX - kSlack);
        EXPECT_LE(box.maxX, kX + extent.w + kSlack);
        EXPECT_GT(box.maxX - box.minX, extent.w * 3 / 4) << "the whole line, not one glyph";
        EXPECT_GE(box.minY, kY - font.RowHeight - kSlack);
        EXPECT_LE(box.maxY, kY + 2 * (font.RowHeight + font.RowSpacing) + kSlack);
    }
}

TEST_F(FontPixel, BoxesPlaceTheirTextByAlignment) {
    enum class Where { Left, Centre, Right };
    struct Case { const char* name; unsigned flags; Where where; };
    const Case cases[] = {
        {"left", 0, Where::Left},
        {"centre", TEXT_CENTER, Where::Centre},
        {"right", TEXT_RIGHT, Where::Right},
    };
    const int idx = UseText(u"Three in a row");
    constexpr int kX = 150, kY = 200, kW = 700, kH = 120;
    constexpr int kSlack = 6;
    for (int f = 0; f < 4; ++f) {
        TexturedFont& font = *m_fonts.GetFontByIdx(f);
        const int width = font.MeasureString(m_strings.m_entries[idx].get()).w;
        ASSERT_LT(width, kW / 2) << kFontFiles[f] << ": the box must leave room to tell the sides apart";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kFontFiles[f]) + " " + c.name);
            Frame([&] { font.DrawStringBox(idx, kX, kY, kW, kH, c.flags, 0xFFFFFFFFu); });
            const LitBox box = Scan();
            ASSERT_GT(box.count, 0);
            switch (c.where) {
            case Where::Left:
                EXPECT_NEAR(box.minX, kX, kSlack);
                EXPECT_LT(box.maxX, kX + kW / 2);
                break;
            case Where::Centre:
                EXPECT_NEAR((box.minX + box.maxX) / 2, kX + kW / 2, kSlack);
                break;
            case Where::Right:
                EXPECT_NEAR(box.maxX, kX + kW, kSlack);
                EXPECT_GT(box.minX, kX + kW / 2);
                break;
            }
        }
    }
}

TEST_F(FontPixel, AWrappedBoxLightsSeveralRowsInsideItsWidth) {
    const int idx = UseText(u"Swap two gems to line up three of a kind and watch the board fall into place");
    constexpr int kX = 300, kY = 150, kW = 260, kH = 400;
    constexpr int kSlack = 6;
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(kFontFiles[f]);
        TexturedFont& font = *m_fonts.GetFontByIdx(f);
        const int pitch = font.RowHeight + font.RowSpacing;
        const int rows = font.MeasureStringBox(idx, kW).h / pitch;
        ASSERT_GE(rows, 2) << "the text is long enough to wrap";
        Frame([&] { font.DrawStringBox(idx, kX, kY, kW, kH, TEXT_WRAP, 0xFFFFFFFFu); });
        const LitBox all = Scan();
        ASSERT_GT(all.count, 0);
        EXPECT_GE(all.minX, kX - kSlack);
        EXPECT_LE(all.maxX, kX + kW + kSlack) << "every row stays inside the box's width";
        // Each row's band, round its row line, has light of its own.
        int litBands = 0;
        for (int r = 0; r < rows; ++r) {
            const int line = kY + font.RowHeight + r * pitch;
            litBands += Scan(line - font.RowHeight / 2, line).count > 0;
        }
        EXPECT_EQ(litBands, rows);
        EXPECT_GT(all.maxY - all.minY, pitch) << "more than one row band is lit";
    }
}

} // namespace
