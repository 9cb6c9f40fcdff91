// The interfaces loader on small documents: the root's checks, layer and control attributes,
// the label flags, the name box length, dialog pages, and bad data that must only warn.
#include "InterfacesFixture.h"

#include "base/content/StringIds.h"
#include "ui/CinematicDialog.h"
#include "ui/ListControls.h"
#include "ui/SimpleControls.h"

namespace uitest {
namespace {

using InterfacesFile = InterfacesTest;

// Each case wraps its root tag around one empty layer, loads that through the shared m_mgr and
// checks the result, the loaded flag and the log. Version "1.0" and "1" are both good, and a root
// with another name is reported with the same warning as a wrong version.
TEST_F(InterfacesFile, TheRootMustHaveVersionOneAndASpriteCollection) {
    const struct {
        const char* root;
        HRESULT want;
        const char* warning;
    } cases[] = {
        {"<Interfaces Version=\"1.0\" SpriteCollection=\"interface.bsx\">", S_OK, nullptr},
        {"<Interfaces Version=\"2\" SpriteCollection=\"interface.bsx\">", E_FAIL, "Interfaces XML wrong version:"},
        {"<Interfaces SpriteCollection=\"interface.bsx\">", E_FAIL, "Interfaces XML wrong version:"},
        {"<Interfaces Version=\"1\">", E_FAIL, "Interfaces XML didn't specify SpriteCollection!"},
        {"<Other Version=\"1\" SpriteCollection=\"interface.bsx\">", E_FAIL, "Interfaces XML wrong version:"},
        // The collection may only be a file beside the interfaces file.
        {"<Interfaces Version=\"1\" SpriteCollection=\"../../../../etc/passwd\">", E_FAIL, "unusable file name"},
        {"<Interfaces Version=\"1\" SpriteCollection=\"sub\\interface.bsx\">", E_FAIL, "unusable file name"},
        {"<Interfaces Version=\"1\" SpriteCollection=\"..\">", E_FAIL, "unusable file name"},
        {"<Interfaces Version=\"1\" SpriteCollection=\"\">", E_FAIL, "unusable file name"},
    };
    // The log is emptied for each case, because a warning left by the case before could satisfy
    // the search for the same text.
    for (const auto& c : cases) {
        ClearErrorLog();
        std::string root = c.root;
        // The closing tag has to match the root, or the parser would refuse the document before
        // the root's own checks ran.
        std::string close = root.rfind("<Other", 0) == 0 ? "</Other>" : "</Interfaces>";
        const std::u16string path = Write("interfaces.xml", "<?xml version=\"1.0\"?>\n" + root + "<L ID=\"LAYER_X\"/>" + close);
        EXPECT_EQ(m_mgr.LoadInterfacesXML(path.c_str()), c.want) << c.root;
        // The manager is reused, so this also shows that a refused load clears the flag: the first
        // case sets it to true and the second, with Version 2, must bring it back to false.
        EXPECT_EQ(m_mgr.m_loaded, c.want == S_OK) << c.root;
        if (c.warning) {
            EXPECT_NE(Log().find(c.warning), std::string::npos) << c.root;
        }
    }
    ClearErrorLog();
    // Text that is no XML at all fails in the parser, which has a warning of its own.
    const std::u16string broken = Write("broken.xml", "<Interfaces Version=\"1\" <<");
    EXPECT_EQ(m_mgr.LoadInterfacesXML(broken.c_str()), E_FAIL);
    EXPECT_NE(Log().find("Unable to load Interfaces XML:"), std::string::npos);
    const std::u16string missing = FromUtf8((m_folder / "none.xml").string());
    EXPECT_EQ(m_mgr.LoadInterfacesXML(missing.c_str()), E_FAIL);
}

TEST_F(InterfacesFile, LayerAttributesAndTheirDefaults) {
    // The element name does not matter, Layer and Panel both become definitions, and they keep the
    // document's order.
    ASSERT_EQ(LoadLayers("<Layer ID=\"L_PLAIN\"/>"
                         "<Panel ID=\"L_SET\" X=\"5\" Y=\"-7\" isBlocking=\"Yes\" isDarkening=\"1\" isAnimated=\"no\"/>"
                         "<Layer ID=\"L_OFF\" isBlocking=\"false\" isDarkening=\"no\" isAnimated=\"true\"/>"
                         "<Layer/>"),
              S_OK);
    ASSERT_EQ(m_mgr.m_definitions.size(), 4u);
    const CLayer* plain = Definition("L_PLAIN");
    // A layer that sets nothing neither blocks nor darkens, but it is animated.
    EXPECT_FALSE(plain->m_isBlocking);
    EXPECT_FALSE(plain->m_isDarkening);
    EXPECT_TRUE(plain->m_isAnimated);
    const CLayer* set = Definition("L_SET");
    EXPECT_EQ(set->m_originX, 5);
    EXPECT_EQ(set->m_originY, -7);
    // "Yes" and "1" both count as true, and "no" turns off the animation that is on by default.
    EXPECT_TRUE(set->m_isBlocking);
    EXPECT_TRUE(set->m_isDarkening);
    EXPECT_FALSE(set->m_isAnimated);
    EXPECT_FALSE(Definition("L_OFF")->m_isBlocking);
    // A layer without an ID is kept with id 0 and only warned about, so the layers after it would
    // not shift.
    EXPECT_EQ(m_mgr.m_definitions[3]->m_id, 0);
    EXPECT_NE(Log().find("Layer ID empty in file:"), std::string::npos);
}

TEST_F(InterfacesFile, ControlsByTypeWithLabelFlagsNameLengthsAndPages) {
    ASSERT_EQ(LoadLayers(R"(<Layer ID="L">
        <C Type="Label" FontID="FONTID_MED" stringID="STR_UI_BUT_OK"/>
        <Any Type="Label" FontID="FONTID_MED" stringID="STR_UI_BUT_OK" wrapText="true" align="center" valign="vcenter"/>
        <C Type="Label" FontID="FONTID_MED" stringID="STR_UI_BUT_OK" align="right" valign="top"/>
        <C Type="Inputbox" ID="IN_A" animID="A_INPUT" FontID="FONTID_MED" maxLen="300"/>
        <C Type="Inputbox" ID="IN_B" animID="A_INPUT" FontID="FONTID_MED" maxLen="12"/>
        <C Type="Inputbox" ID="IN_C" animID="A_INPUT" FontID="FONTID_MED"/>
        <C Type="button" ID="SKIPPED"/>
        <C Type="Button" ID="B" X="1" Y="2" W="3" H="4" animID="A_BUTTON" FontID="FONTID_SMALL"/>
        <C Type="ScoresList" animID="A_FRAME" FontID="FONTID_MED" stringIDnames="STR_HS_NAME_1" stringIDscores="STR_HS_SCORE_1"/>
        <C Type="CinematicDialog" ID="IGNORED" X="9" animID="A_DIALOG" FontID="FONTID_COMIC">
          <Page stringID="STR_DIALOG1_PAGE1" CharacterID="0"/><P stringID="STR_DIALOG1_PAGE2" CharacterID="2"/>
        </C>
      </Layer>)"),
              S_OK);
    const CLayer* layer = Definition("L");
    ASSERT_NE(layer, nullptr);
    // Ten controls are written and nine arrive: type names are case-sensitive, so "button" is
    // skipped and leaves no gap. The indexes below follow from that: labels 0 to 2, input boxes 3
    // to 5, Button 6, ScoresList 7 and the dialog 8.
    ASSERT_EQ(layer->m_controls.size(), 9u);
    // A label without alignment attributes gets 0x11. The other two values share no bit with it,
    // so given attributes replace the default instead of being added to it.
    EXPECT_EQ(static_cast<const CCtrlLabel*>(layer->m_controls[0].get())->m_textFlags, 0x11);
    EXPECT_EQ(static_cast<const CCtrlLabel*>(layer->m_controls[1].get())->m_textFlags, 0x162);
    EXPECT_EQ(static_cast<const CCtrlLabel*>(layer->m_controls[2].get())->m_textFlags, 0x0C);
    // 259 is both the upper limit and the default: 300 is cut to it, 12 stays, and a missing
    // maxLen gives 259.
    EXPECT_EQ(static_cast<const CCtrlInputbox*>(layer->FindControl("IN_A"))->m_maxLen, 259);
    EXPECT_EQ(static_cast<const CCtrlInputbox*>(layer->FindControl("IN_B"))->m_maxLen, 12);
    EXPECT_EQ(static_cast<const CCtrlInputbox*>(layer->FindControl("IN_C"))->m_maxLen, 259);
    EXPECT_TRUE(layer->m_hasInputbox);
    EXPECT_NE(Log().find("Unknown control: button. Skipping!"), std::string::npos);
    EXPECT_EQ(layer->FindControl("SKIPPED"), nullptr);
    const CCtrlBase* button = layer->FindControl("B");
    ASSERT_NE(button, nullptr);
    // 1 + 2 + 3 + 4 = 10, so all four rectangle attributes were read.
    EXPECT_EQ(button->m_rect.x + button->m_rect.y + button->m_rect.w + button->m_rect.h, 10);
    EXPECT_EQ(button->m_fontID, 0);
    // No stringID at all gives -1, unlike an unknown one, which gets the strings manager's
    // fallback entry.
    EXPECT_EQ(button->m_stringID, -1);
    EXPECT_EQ(button->m_owner, layer);
    const auto* scores = static_cast<const CCtrlScoresList*>(layer->m_controls[7].get());
    // The list's ordinary string field holds stringIDnames, and the scores have a field of their
    // own.
    EXPECT_EQ(scores->m_stringID, 145);
    EXPECT_EQ(scores->m_scoresStringID, 155);
    const auto* dialog = static_cast<const CCtrlCinematicDialog*>(layer->m_controls[8].get());
    // A cinematic dialog takes neither ID nor X from the file: the id stays 0, and the box runs
    // from -512 to 512 around the layer's origin instead of starting at 9.
    EXPECT_EQ(dialog->m_id, 0);
    EXPECT_EQ(dialog->m_rect.x, -512);
    EXPECT_EQ(dialog->m_rect.w, 1024);
    EXPECT_EQ(dialog->m_pageCount, 2);
    EXPECT_EQ(dialog->m_pageCharacter[1], 2);
    EXPECT_EQ(dialog->m_pageString[1], 225);
}

TEST_F(InterfacesFile, BadControlDataWarnsAndGetsSafeValues) {
    std::string pages;
    // 25 pages are five more than a dialog holds, and every fifth one (i = 4, 9, 14, 19, 24) names
    // speaker 7, which does not exist.
    for (int i = 0; i < 25; ++i) pages += "<Page stringID=\"STR_DIALOG1_PAGE1\" CharacterID=\"" + std::to_string(i % 5 == 4 ? 7 : 1) + "\"/>";
    ASSERT_EQ(LoadLayers(R"(<Layer ID="L">
        <C Type="Button" ID="B" animID="A_NOPE" FontID="FONT_NOPE" stringID="STR_NOPE" W="-40" H="999999"/>
        <C Type="Label"/>
        <C Type="Inputbox" ID="IN" animID="A_INPUT" FontID="FONTID_MED" maxLen="-3"/>
        <C Type="CinematicDialog" animID="A_DIALOG" FontID="FONTID_COMIC">)" + pages + R"(</C>
        <C Type="CinematicDialog" animID="A_DIALOG" FontID="FONTID_COMIC"/>
        <C/>
      </Layer>)"),
              S_OK);
    // One load must report all of these, since a bad control does not stop the ones after it from
    // being read.
    const std::string log = Log();
    for (const char* warning : {"Couldn't find animation A_NOPE", "GetFontIdx could not find fontID FONT_NOPE",
                                "getStrIdx->String not found! STR_NOPE", "more than 20 pages", "names speaker 7",
                                "has no pages", "layer \"L\", control \"B\"", "Unknown control: . Skipping!"})
        EXPECT_NE(log.find(warning), std::string::npos) << warning;
    const CLayer* layer = Definition("L");
    const CCtrlBase* button = layer->FindControl("B");
    // An unknown animation or font becomes -1, while an unknown string becomes the fallback entry.
    EXPECT_EQ(button->m_animID, -1);
    EXPECT_EQ(button->m_fontID, -1);
    EXPECT_EQ(button->m_stringID, g_stringsManager.m_fallbackIdx);
    // Sizes are clamped to 0 to 4096: -40 becomes 0 and 999999 becomes 4096.
    EXPECT_EQ(button->m_rect.w, 0);
    EXPECT_EQ(button->m_rect.h, 4096);
    const auto* dialog = static_cast<const CCtrlCinematicDialog*>(layer->m_controls[3].get());
    EXPECT_EQ(dialog->m_pageCount, 20);
    // Pages past the twentieth are dropped, and the bad speakers among those kept (4, 9, 14 and
    // 19) become speaker 0.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(dialog->m_pageCharacter[static_cast<size_t>(i)], i % 5 == 4 ? 0 : 1) << i;
    EXPECT_EQ(static_cast<const CCtrlCinematicDialog*>(layer->m_controls[4].get())->m_pageCount, 0);

    // Opening such a layer and running it must stay inside every table.
    EXPECT_EQ(m_mgr.ShowLayer("L", 0.0f, 512, 384), 0);
    // The button is held down so that the five frames also run the mouse handling over controls
    // with -1 indexes and a dialog without pages.
    g_leftButton = BUTTON_PRESSED;
    for (int i = 0; i < 5; ++i) m_mgr.OnFrameMove(0.02f, 0.0f);
    m_mgr.OnFrameRender();
    m_mgr.OnChar(u'A');
    // With maxLen -3 the box must not take the typed 'A'.
    EXPECT_EQ(static_cast<const CCtrlInputbox*>(m_mgr.m_topLayer->FindControl("IN"))->m_len, 0);
}

TEST_F(InterfacesFile, ASecondLoadStillFindsStringsAndFonts) {
    const std::string layer = R"(<Layer ID="L"><C Type="Label" FontID="FONTID_MED" stringID="STR_UI_BUT_OK"/></Layer>)";
    ASSERT_EQ(LoadLayers(layer), S_OK);
    ASSERT_EQ(LoadLayers(layer), S_OK);
    // One definition after two loads of the same layer: the second load replaces the first instead
    // of adding to it.
    ASSERT_EQ(m_mgr.m_definitions.size(), 1u);
    const CCtrlBase* label = m_mgr.m_definitions[0]->m_controls[0].get();
    EXPECT_EQ(label->m_fontID, 1);
    EXPECT_EQ(label->m_stringID, STR_UI_BUT_OK);
}

} // namespace
} // namespace uitest
