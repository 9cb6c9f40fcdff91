// Bitmap fonts: loading the font file (good and bad), glyph lookup and measuring, drawing on
// one line with the text flags, the glint sweep, fitting to a width, and the fonts manager.
#include "FontFixture.h"

#include "platform/System.h"
#include "base/AdditiveBlend.h"
#include "base/HashId.h"

namespace fonttest {
namespace {

// The empty subclass gives these tests their own suite name, while the helpers, the temporary
// folder and the headless device come from FontFixture.
class FontTest : public FontFixture {};

TEST_F(FontTest, LoadsGlyphTablesAndMetricsFromTheFile) {
    TexturedFont font;
    LoadStandard(font);
    EXPECT_TRUE(font.m_loaded);
    EXPECT_EQ(font.m_glyphCount, 26);
    // The second argument is the number of UTF-16 units in the ID, 11 for FONTID_TEST. The font
    // keeps this hash as its identity, so the expected value is computed by the same function.
    EXPECT_EQ(font.m_idHash, HashId(u"FONTID_TEST", 11));
    EXPECT_EQ(font.RowHeight, kRowHeight);
    EXPECT_EQ(font.RowSpacing, kRowSpacing);
    EXPECT_EQ(font.SpaceSize, kSpaceSize);
    EXPECT_EQ(font.LetterSpacing, 0);
    // Glyph 3: module 3 at x 36; OX and Flags of the frame module play no part.
    EXPECT_EQ(font.m_glyphRects[3].left, 36);
    // The right edge is the left edge plus the module's width, 36 + 10 = 46. Left edges lie 12
    // apart on the sheet, which is why glyph 3 starts at 36.
    EXPECT_EQ(font.m_glyphRects[3].right, 46);
    EXPECT_EQ(font.m_glyphRects[3].bottom, kGlyphH);
    // The last glyph has its own offset and height, so a loader that copied one glyph's values to
    // the whole table would fail here.
    EXPECT_EQ(font.m_glyphOffsetsY[25], kTallOY);
    EXPECT_EQ(font.m_glyphHeights[25], kTallH);
    // The picture sits beside the font file.
    EXPECT_EQ(std::u16string(font.m_texturePath), PathOf("sheet.png"));
    EXPECT_EQ(font.m_texture->Width(), static_cast<uint32_t>(kSheetW));
}

// The rows leave out different attributes of FontData, down to the whole element. What is missing
// must come out as letter spacing 0, row spacing 15, row height 20 and space 5, and a font without
// an ID gets hash 0 and a log line but still loads.
TEST_F(FontTest, AbsentAttributesKeepTheirDefaultsAndAnEmptyIdIsNameless) {
    struct Case { const char* fontData; int32_t hash; bool nameless; int letter, rowSpacing, rowHeight, space; };
    const Case cases[] = {
        {"<FontData ID=\"F\"/>", HashId(u"F", 1), false, 0, 15, 20, 5},
        {"<FontData RowHeight=\"9\"/>", 0, true, 0, 15, 9, 5},
        {"", 0, true, 0, 15, 20, 5},
        // Empty counts as absent, so an absent FontID of the interfaces file cannot find it.
        {"<FontData ID=\"\" SpaceSize=\"7\" LetterSpacing=\"-2\"/>", 0, true, -2, 15, 20, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontData);
        const std::u16string path = WriteFile("d.bsx", FontXml(c.fontData));
        TexturedFont font;
        font.RowHeight = 99;   // a reload must start again from the defaults
        // With no device the loader reads the tables and skips the texture, so these rows test the
        // attributes alone and need no picture.
        g_pFontDevice = nullptr;
        ASSERT_EQ(font.loadFontXML(path.c_str()), S_OK);
        EXPECT_EQ(font.m_idHash, c.hash);
        // The comparison works both ways: the report must be in the log for a nameless font and
        // must not be there for a named one.
        EXPECT_EQ(Log().find("LoadFontXML->Nameless font!") != std::string::npos, c.nameless);
        EXPECT_EQ(font.LetterSpacing, c.letter);
        EXPECT_EQ(font.RowSpacing, c.rowSpacing);
        EXPECT_EQ(font.RowHeight, c.rowHeight);
        EXPECT_EQ(font.SpaceSize, c.space);
        // Deleting the log here lets the next row see only its own messages. Otherwise an earlier
        // nameless font would satisfy the search for a later one.
        std::filesystem::remove(m_dir / "error.log");
    }
}

// A refused file must give a failing result, a report that names the cause, and a font left empty
// enough to be drawn without reading a glyph. The range checks are tried with values at or beyond
// the 32-bit limits, where later sums of advances and rows would overflow.
TEST_F(FontTest, BadFilesAreRefusedWithTheirReport) {
    // Empty content stands for a file that does not exist. withDevice decides whether the load
    // gets as far as creating the texture, which is the step where an absent picture becomes an
    // error.
    struct Case { const char* name; std::string content; bool withDevice; const char* report; };
    const Case cases[] = {
        {"missing", "", false, "Unable to load Font XML:"},
        {"not XML", "this is <not xml", false, "Unable to load Font XML:"},
        {"version 1", FontXml(kStandardFontData, "<Image>sheet.png</Image>", 26, "1"), false,
         "SpriteCollection XML wrong version:"},
        {"module past the end",
         "<SpriteCollection Version=\"2\"><Modules><M W=\"4\"/></Modules>"
         "<FrameModules><F ModuleIdx=\"0\"/><F ModuleIdx=\"1\"/></FrameModules><Image>sheet.png</Image></SpriteCollection>",
         false, "glyph 1 names module 1, but the file has 1 modules"},
        {"negative module",
         "<SpriteCollection Version=\"2\"><FrameModules><F ModuleIdx=\"-1\"/></FrameModules></SpriteCollection>",
         false, "glyph 0 names module -1"},
        {"picture outside the folder", FontXml(kStandardFontData, "<Image>..\\sheet.png</Image>"), false,
         "Font XML image name not allowed:"},
        {"no picture with a device", FontXml(kStandardFontData, ""), true, "TexturedFont::loadFontXML->createTexture"},
        {"picture missing with a device", FontXml(kStandardFontData, "<Image>gone.png</Image>"), true,
         "TexturedFont::loadFontXML->createTexture"},
        // Metrics that would overflow the sum of a line's advances or a box's rows.
        {"huge letter spacing", FontXml("<FontData ID=\"F\" LetterSpacing=\"2147483647\"/>"), false,
         "LetterSpacing=2147483647 is outside -4096 .. 4096"},
        {"row height beyond 32 bits", FontXml("<FontData ID=\"F\" RowHeight=\"99999999999\"/>"), false,
         "RowHeight=99999999999 is outside 0 .. 4096"},
        {"huge glyph width",
         "<SpriteCollection Version=\"2\"><Modules><M X=\"4\" W=\"2147483647\"/></Modules>"
         "<FrameModules><F ModuleIdx=\"0\"/></FrameModules><Image>sheet.png</Image></SpriteCollection>",
         false, "W=2147483647 is outside 0 .. 4096"},
        {"huge glyph offset",
         "<SpriteCollection Version=\"2\"><Modules><M W=\"4\"/></Modules>"
         "<FrameModules><F ModuleIdx=\"0\" OY=\"-2147483648\"/></FrameModules><Image>sheet.png</Image></SpriteCollection>",
         false, "OY=-2147483648 is outside -4096 .. 4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_dir / "error.log");
        // The absent name is one that this loop never writes, so the first row really meets a
        // missing file, while the other rows overwrite the same bad.bsx.
        const std::u16string path = c.content.empty() ? PathOf("absent.bsx") : WriteFile("bad.bsx", c.content);
        g_pFontDevice = c.withDevice ? m_device.get() : nullptr;
        TexturedFont font;
        EXPECT_TRUE(FAILED(font.loadFontXML(path.c_str())));
        EXPECT_FALSE(font.m_loaded);
        EXPECT_EQ(font.m_glyphCount, 0);
        // The texture must be null as well as the glyph count zero, since the rows with a device
        // fail after the glyph tables have been read.
        EXPECT_EQ(font.m_texture, nullptr);
        EXPECT_NE(Log().find(c.report), std::string::npos) << Log();
        // Whatever was left behind, drawing must read nothing.
        const auto e = MakeEntry(u"abc");
        // With a glyph count of 0 the three letters count as codes without a glyph and advance by
        // SpaceSize each. The return value is therefore still a width, although nothing is queued.
        EXPECT_EQ(font.DrawString(e.get(), 0, 0, 0, 0xFFFFFFFF), 3 * font.SpaceSize);
        EXPECT_TRUE(Take().empty());
    }
}

// Letter spacing follows each glyph, the last one included, but not a space or a code without a
// glyph. So "ab" is 2 * (10 + 2) = 24, "a b" is 12 + 5 + 12 = 29 and "a#" is 12 + 5 = 17. The
// height starts at one RowHeight even for an empty text, and a break adds RowHeight + RowSpacing,
// 12 + 4 = 16.
TEST_F(FontTest, MeasuresAdvancesAndRows) {
    const std::u16string path = WriteFile(
        "m.bsx", FontXml("<FontData ID=\"M\" LetterSpacing=\"2\" RowSpacing=\"4\" RowHeight=\"12\" SpaceSize=\"5\"/>"));
    TexturedFont font;
    ASSERT_EQ(font.loadFontXML(path.c_str()), S_OK);
    struct Case { const char16_t* text; int w, h; };
    const Case cases[] = {
        {u"", 0, 12},
        {u"ab", 24, 12},
        {u"a b", 29, 12},
        {u"a\nb", 24, 12 + 16},       // the break adds a row, not width
        {u"\n\n", 0, 12 + 2 * 16},
        {u"a#", 17, 12},              // a code past the glyphs advances like a space
    };
    for (const Case& c : cases) {
        const auto e = MakeEntry(c.text);
        const TextExtent size = font.MeasureString(e.get());
        EXPECT_EQ(size.w, c.w) << "text " << ToUtf8(c.text);
        EXPECT_EQ(size.h, c.h) << "text " << ToUtf8(c.text);
    }
    EXPECT_EQ(font.MeasureString(nullptr).w, 0);
}

// The text "ab" is 20 wide and anchored at x 100, so centring starts it at 90 and right alignment
// at 80. TEXT_BASELINE lifts the glyphs by 12 and TEXT_VCENTER by half of that. Where two flags of
// one axis are set together, TEXT_RIGHT beats TEXT_CENTER and TEXT_BASELINE beats TEXT_VCENTER.
TEST_F(FontTest, DrawStringPlacesTheLineByItsFlags) {
    TexturedFont font;
    LoadStandard(font);
    struct Case { unsigned flags; float startX; float top; };
    const Case cases[] = {
        {0, 100, 52},
        {TEXT_CENTER, 90, 52},
        {TEXT_RIGHT, 80, 52},
        {TEXT_CENTER | TEXT_RIGHT, 80, 52},
        {TEXT_BASELINE, 100, 40},
        {TEXT_VCENTER, 100, 46},
        {TEXT_BASELINE | TEXT_VCENTER, 100, 40},
        {0x01 | 0x08, 100, 52},                          // inert bits
        {TEXT_WRAP | TEXT_CLIP | TEXT_JUSTIFY, 100, 52},  // box-only bits
    };
    const auto e = MakeEntry(u"ab");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The returned width stays 20 whatever the flags, because they move the line and do not
        // change its advances.
        EXPECT_EQ(font.DrawString(e.get(), 100, 50, c.flags, 0xFF123456), 20);
        // Take also empties the queue, so the count of two below belongs to this row alone.
        const std::vector<Drawn> d = Take();
        ASSERT_EQ(d.size(), 2u);
        EXPECT_FLOAT_EQ(d[0].x, c.startX);
        EXPECT_FLOAT_EQ(d[1].x, c.startX + 10);
        EXPECT_FLOAT_EQ(d[0].y, c.top);
        EXPECT_EQ(d[0].colour, 0xFF123456u);
        EXPECT_EQ(d[1].srcLeft, 12);   // glyph 'b'
    }
}

TEST_F(FontTest, DrawStringSpacesLineBreaksAndMissingGlyphs) {
    TexturedFont font;
    LoadStandard(font);
    // The advances are 10 + 5 + 10 + 5 + 10 = 40: three glyphs, with the break and the missing '#'
    // taking a space of 5 each. Right-aligned at 100 the line starts at 60, which puts b at 75 and
    // c at 90.
    const auto e = MakeEntry(u"a\nb#c");
    // A right-aligned text ends exactly at x, and the break counts as a space on one line.
    EXPECT_EQ(font.DrawString(e.get(), 100, 0, TEXT_RIGHT, 0xFFFFFFFF), 40);
    const std::vector<Drawn> d = Take();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_FLOAT_EQ(d[0].x, 60);
    EXPECT_FLOAT_EQ(d[1].x, 75);
    EXPECT_FLOAT_EQ(d[2].x, 90);
    EXPECT_FLOAT_EQ(d[2].x + d[2].w, 100);
    const auto empty = MakeEntry(u"");
    EXPECT_EQ(font.DrawString(empty.get(), 100, 0, TEXT_RIGHT, 0xFFFFFFFF), 0);
    EXPECT_EQ(font.DrawString(nullptr, 100, 0, 0, 0xFFFFFFFF), 0);
    EXPECT_TRUE(Take().empty());
}

// The text is 40 wide, and the scale is maxWidth / 40 only when the text is wider than the limit.
// A limit of 30 gives 0.75, while 100 and exactly 40 leave it at 1, so short texts are not
// stretched. The result is the width after scaling.
TEST_F(FontTest, FitScalesOnlyTextsWiderThanTheWidth) {
    TexturedFont font;
    LoadStandard(font);
    const auto e = MakeEntry(u"abcd");
    struct Case { int maxWidth; int result; float scale; };
    const Case cases[] = {{100, 40, 1.0f}, {40, 40, 1.0f}, {20, 20, 0.5f}, {30, 30, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxWidth);
        EXPECT_EQ(font.DrawStringFit(e.get(), 100, 50, c.maxWidth, 0, 0xFFFFFFFF), c.result);
        const std::vector<Drawn> d = Take();
        ASSERT_EQ(d.size(), 4u);
        EXPECT_FLOAT_EQ(d[0].x, 100);
        EXPECT_FLOAT_EQ(d[1].x, 100 + 10 * c.scale);
        // The anchor (100, 50) is the fixed point of the scaling. The row height and the glyph's
        // offset below it shrink together, while the 50 itself does not.
        EXPECT_FLOAT_EQ(d[0].y, 50 + (kRowHeight + kGlyphOY) * c.scale);
        EXPECT_FLOAT_EQ(d[0].w, 10 * c.scale);
        // The fit works through the batch's transform, which other drawing shares. Left in place,
        // its scale in (0, 0) or its shift in (3, 0) would distort whatever is drawn next.
        EXPECT_FLOAT_EQ(m_batch->GetTransform()(0, 0), 1.0f);   // the identity again
        EXPECT_FLOAT_EQ(m_batch->GetTransform()(3, 0), 0.0f);
    }
    // Alignment acts around the anchor in the scaled space.
    EXPECT_EQ(font.DrawStringFit(e.get(), 100, 50, 20, TEXT_RIGHT, 0xFFFFFFFF), 20);
    // The text is 40 * 0.5 = 20 wide once scaled, so it starts at 100 - 20 = 80 and still ends at
    // the anchor.
    EXPECT_FLOAT_EQ(Take()[0].x, 80);
    // Nothing to measure: drawn unscaled instead of by an infinite scale.
    const auto breaks = MakeEntry(u"\n");
    // A lone break measures 0 wide, and 0 is more than the limit of -5, so a plain comparison of
    // widths would go on to divide by zero. Drawing it still advances by one space.
    EXPECT_EQ(font.DrawStringFit(breaks.get(), 100, 50, -5, 0, 0xFFFFFFFF), kSpaceSize);
    EXPECT_FLOAT_EQ(m_batch->GetTransform()(0, 0), 1.0f);
}

// The glint's centre is the start plus progress times the text's width, here 100 + progress * 45.
// A glyph is lit by the distance of its left edge from that centre: at progress 1 the centre is
// 145, so with radius 12 the glyph at 135 is lit and the one at 125 is not. The result is 0 when
// the glint lies wholly off the text.
TEST_F(FontTest, HighlightSweepsAWhiteGlintOverTheGlyphs) {
    TexturedFont font;
    LoadStandard(font);
    // The same device is asked for its blend state at the end of each row.
    g_pFontDevice = m_device.get();
    const auto e = MakeEntry(u"ab de");   // glyphs at 100, 110, 125, 135
    struct Case { float progress, radius; int result; size_t lit; };
    const Case cases[] = {
        {0.0f, 30.0f, 45, 3},    // 100 full, 110 and 125 fading, 135 beyond the radius
        {1.0f, 12.0f, 45, 1},    // only the last glyph, 10 from the end
        {10.0f, 30.0f, 0, 0},    // far past the end: no second pass
        {-2.0f, 30.0f, 0, 0},
        {0.5f, 0.0f, 45, 0},     // no radius: the pass runs but lights nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        // The additive pass is bracketed by flushes, so count what was drawn and what is queued.
        const uint64_t drawnBefore = m_batch->SpritesDrawn();
        EXPECT_EQ(font.DrawStringHighlight(e.get(), 100, 50, c.progress, c.radius, 0, 0xFF808080), c.result);
        // The returned sprites are not needed. The call moves those still queued into the drawn
        // count, which matters in the rows without a second pass, where no flush has happened yet.
        Take();
        // The normal pass draws four sprites, because the space in "ab de" has none, and the glint
        // adds one for each lit glyph.
        EXPECT_EQ(m_batch->SpritesDrawn() - drawnBefore, 4 + c.lit);
        EXPECT_EQ(g_additiveBlend, 0);   // switched off again
        EXPECT_EQ(m_device->GetRenderState(plat::RS::DestBlend), plat::BLEND_INVSRCALPHA);
    }
}

TEST_F(FontTest, ManagerAddsFindsAndReleasesFonts) {
    CStringsManager strings;
    CTexturedFontsManager manager;
    const std::u16string path = WriteFile("a.bsx", FontXml(kStandardFontData));
    // The index starts at a value no font here gets, so the next check proves that a failed call
    // overwrites it with -1.
    int index = 7;
    EXPECT_EQ(manager.AddFontXML(path.c_str(), &index), E_FAIL);
    EXPECT_EQ(index, -1);
    EXPECT_NE(Log().find("CTexturedFontsManager::AddFontXML -> global strings manager pointer not set!\n"
                         "Call SetManagersPtr(strMgr) first!"), std::string::npos);

    manager.SetManagersPtr(&strings);
    EXPECT_EQ(g_pStringsManager, &strings);
    ASSERT_EQ(manager.AddFontXML(path.c_str(), &index), S_OK);
    EXPECT_EQ(index, 0);
    const std::u16string other = WriteFile("b.bsx", FontXml("<FontData ID=\"FONTID_OTHER\"/>"));
    ASSERT_EQ(manager.AddFontXML(other.c_str(), &index), S_OK);
    EXPECT_EQ(index, 1);
    ASSERT_EQ(manager.AddFontXML(path.c_str(), nullptr), S_OK);   // a duplicate ID is kept but unreachable
    // A failed load adds no entry, so the list still has the three fonts added before it, counting
    // the duplicate.
    EXPECT_EQ(manager.AddFontXML(PathOf("none.bsx").c_str(), &index), E_FAIL);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(manager.m_fonts.size(), 3u);

    // The lookup ignores case, in narrow and wide form alike. Fonts 0 and 2 share this ID, and the
    // first one added is found.
    EXPECT_EQ(manager.GetFontIdx("fontid_test"), 0);
    EXPECT_EQ(manager.GetFontIdxW(u"FONTID_TEST"), 0);
    EXPECT_EQ(manager.GetFontIdx("FONTID_OTHER"), 1);
    EXPECT_EQ(manager.GetFont("FontId_Other"), manager.GetFontByIdx(1));
    EXPECT_EQ(manager.GetFontIdx("NOPE"), -1);
    EXPECT_NE(Log().find("GetFontIdx could not find fontID NOPE\n"), std::string::npos);
    EXPECT_EQ(manager.GetFontIdxW(u""), -1);
    EXPECT_EQ(manager.GetFont("NOPE"), nullptr);
    // Index 3 is one past the last font, so together with -1 this covers both ends of the range.
    EXPECT_EQ(manager.GetFontByIdx(3), nullptr);
    EXPECT_EQ(manager.GetFontByIdx(-1), nullptr);

    // RemoveAll drops the strings manager along with the fonts, which is why the call below fails
    // with a file that loaded before.
    manager.RemoveAll();
    EXPECT_TRUE(manager.m_fonts.empty());
    EXPECT_EQ(manager.AddFontXML(path.c_str(), &index), E_FAIL);   // needs SetManagersPtr again
}

TEST_F(FontTest, DeviceHooksCreateAndDropTextures) {
    CStringsManager strings;
    CTexturedFontsManager manager;
    manager.SetManagersPtr(&strings);
    const std::u16string path = WriteFile("a.bsx", FontXml(kStandardFontData));
    ASSERT_EQ(manager.AddFontXML(path.c_str(), nullptr), S_OK);   // no device yet: no texture
    // The pointer is used through all the device changes below, which holds because the hooks
    // touch the textures and leave the font objects in the list.
    TexturedFont* font = manager.GetFontByIdx(0);
    EXPECT_EQ(font->m_texture, nullptr);

    EXPECT_EQ(manager.OnCreateDevice(m_device.get()), S_OK);
    EXPECT_EQ(g_pFontDevice, m_device.get());
    EXPECT_NE(font->m_texture, nullptr);
    // Losing the device clears the global pointer, and the reset sets it again. The texture is
    // checked only after the reset, when drawing resumes.
    EXPECT_EQ(manager.OnLostDevice(), S_OK);
    EXPECT_EQ(g_pFontDevice, nullptr);
    EXPECT_EQ(manager.OnResetDevice(m_device.get()), S_OK);
    EXPECT_EQ(g_pFontDevice, m_device.get());
    EXPECT_NE(font->m_texture, nullptr);
    EXPECT_EQ(manager.OnDestroyDevice(), S_OK);
    EXPECT_EQ(font->m_texture, nullptr);
    EXPECT_EQ(g_pFontDevice, nullptr);
    // A second creation after the destroy must rebuild the texture from the font's stored path,
    // without another AddFontXML.
    EXPECT_EQ(manager.OnCreateDevice(m_device.get()), S_OK);
    EXPECT_NE(font->m_texture, nullptr);
}

TEST_F(FontTest, AFontWhoseTextureFailsOnCreateDrawsNothingAfterwards) {
    CStringsManager strings;
    CTexturedFontsManager manager;
    manager.SetManagersPtr(&strings);
    const std::u16string path = WriteFile("a.bsx", FontXml(kStandardFontData));
    ASSERT_EQ(manager.AddFontXML(path.c_str(), nullptr), S_OK);
    // The font loaded without a device, so its tables are filled but its picture has not been
    // opened. Deleting the picture now makes OnCreateDevice the first step to fail.
    std::filesystem::remove(m_dir / "sheet.png");

    // The failure raises a message box. The preset answer lets the test run on without a user, and
    // it is cleared straight afterwards so that it does not leak into other tests.
    plat::SetMessageBoxAnswer(plat::MsgAnswer::Ok);
    const HRESULT hr = manager.OnCreateDevice(m_device.get());
    plat::SetMessageBoxAnswer(std::nullopt);
    EXPECT_TRUE(FAILED(hr));
    EXPECT_NE(Log().find("FAILED(hr) HRESULT="), std::string::npos);

    // The font stays in the list (the shell still holds it until the quit is handled) but its
    // tables are gone: drawing advances by spaces and reads nothing.
    TexturedFont* font = manager.GetFontByIdx(0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->m_glyphCount, 0);
    const auto e = MakeEntry(u"abc");
    EXPECT_EQ(font->DrawString(e.get(), 0, 0, TEXT_CENTER, 0xFFFFFFFF), 3 * font->SpaceSize);
    // Progress 0 puts the glint on the text, so the second pass is not skipped and also has to
    // cope with the empty tables.
    EXPECT_EQ(font->DrawStringHighlight(e.get(), 0, 0, 0.0f, 30.0f, 0, 0xFFFFFFFF), 3 * font->SpaceSize);
    EXPECT_TRUE(Take().empty());
}

} // namespace
} // namespace fonttest
