// The kit's name box in the new-player panel, typed into as a player does: names in the
// player's own letters (Latin-1 and Latin Extended-A) are taken and drawn with glyphs of the
// box's font; letters and signs the alphabet lacks are refused.
#include "InterfacesFixture.h"

#include "media/TextLayout.h"
#include "ui/SimpleControls.h"

namespace uitest {
namespace {

class NameLetters : public InterfacesTest {
protected:
    void SetUp() override {
        InterfacesTest::SetUp();
        ASSERT_EQ(m_mgr.LoadInterfacesXML(KitFile("interfaces/interfaces.xml").c_str()), S_OK);
        ASSERT_EQ(m_mgr.ShowLayer("LAYER_ID_ADDUSER", 1.0f, 512, 384), 0);
        m_box = static_cast<CCtrlInputbox*>(m_mgr.m_topLayer->FindControl("CTRL_INPUT_NEWPLAYER"));
        ASSERT_NE(m_box, nullptr);
    }
    void TearDown() override {
        m_mgr.CloseAllLayers(true);
        m_mgr.OnFrameMove(0.02f, 0.0f);
        InterfacesTest::TearDown();
    }
    std::u16string Type(std::u16string_view text) {
        while (m_box->m_len > 0) m_mgr.OnKeyDown(8);
        for (char16_t c : text) m_mgr.OnChar(c);
        return std::u16string(m_box->m_text);
    }
    CCtrlInputbox* m_box = nullptr;
};

TEST_F(NameLetters, NamesInThePlayersOwnLettersAreTakenAndDrawn) {
    const TexturedFont* font = m_fonts.GetFontByIdx(m_box->m_fontID);
    ASSERT_NE(font, nullptr);
    for (std::u16string_view name : {u"Renée", u"Søren", u"Łukasz", u"ÆsaÖdmark", u"Žofie", u"Ŷŵen", u"ßÿĸŉſ"}) {
        EXPECT_EQ(Type(name), name) << ToUtf8(std::u16string(name));
        // The box draws what it holds: every typed letter is a glyph of its font, none a gap.
        StringEntry entry;
        g_stringsManager.FormatEntry(&entry, u"%s", m_box->m_text);
        for (uint16_t g : EntryGlyphs(&entry)) {
            EXPECT_NE(g, GLYPH_SPACE) << ToUtf8(std::u16string(name));
            EXPECT_TRUE(font->HasGlyph(g)) << ToUtf8(std::u16string(name));
        }
    }
    // Every letter of both ranges, one at a time.
    for (char16_t c = 0xC0; c <= 0x17F; ++c) {
        if (c == 0xD7 || c == 0xF7) continue;
        EXPECT_EQ(Type(std::u16string(1, c)), std::u16string(1, c)) << "U+" << std::hex << static_cast<int>(c);
    }
}

TEST_F(NameLetters, LettersAndSignsOutsideTheAlphabetAreRefused) {
    const char16_t refused[] = {
        0xD7, 0xF7,            // the multiplication and division signs among the Latin-1 letters
        0xAA, 0xB5, 0xBA,      // ordinal indicators and micro sign: not name letters of the alphabet
        0x180, 0x1F6,          // Latin Extended-B
        0x3A9, 0x436, 0x4E2D,  // Greek, Cyrillic, CJK
        0x20AC, u' ', u'-', u'.', u'\'', 0xA0,
    };
    for (char16_t c : refused) {
        EXPECT_EQ(Type(std::u16string(u"Ren") + c + u"e"), u"Rene") << "U+" << std::hex << static_cast<int>(c);
    }
    // A name of the widest letters still stops at the box's ten.
    EXPECT_EQ(Type(u"ŴŴŴŴŴŴŴŴŴŴŴŴ"), u"ŴŴŴŴŴŴŴŴŴŴ");
}

} // namespace
} // namespace uitest
