// The kit's interfaces.xml loaded by the game's loader: no warning, every layer and control the
// game names in the layer and of the kind the game expects, fonts and strings that exist, and
// an interface collection with the animations other code reaches by index.
#include "InterfacesFixture.h"

#include "ui/CinematicDialog.h"
#include "ui/ListControls.h"
#include "ui/SimpleControls.h"

namespace uitest {
namespace {

// Loads the real interfaces.xml before each test and checks the resulting layer definitions
// against what the game relies on. Control finds a control by layer and id and reports a missing
// one or a wrong type; other checks walk m_definitions or ask the sprite collection for frame
// counts and rectangles. Fonts and strings are resolved through m_fonts and g_stringsManager, so a
// changed id in the data shows up here. A new layer, control or animation that code reaches by
// name or index needs its entry in the tables below.
class InterfacesData : public InterfacesTest {
protected:
    void SetUp() override {
        InterfacesTest::SetUp();
        // A failed assertion in SetUp keeps the test body from running, so no test works on a
        // half-loaded manager.
        ASSERT_EQ(m_mgr.LoadInterfacesXML(KitFile("interfaces/interfaces.xml").c_str()), S_OK);
    }
    // The control of that id in the layer, checked to be of that type.
    const CCtrlBase* Control(const char* layer, const char* control, uint8_t type) {
        const CLayer* l = Definition(layer);
        if (!l) {
            // Recorded without ending the test, so one run can list several missing controls.
            ADD_FAILURE() << layer << " is missing";
            return nullptr;
        }
        const CCtrlBase* c = l->FindControl(control);
        if (!c) {
            ADD_FAILURE() << control << " is missing from " << layer;
            return nullptr;
        }
        EXPECT_EQ(c->m_type, type) << control << " in " << layer;
        return c;
    }
};

// The load already ran in SetUp, so the log holds whatever the loader complained about.
TEST_F(InterfacesData, LoadsWithoutAnyWarning) { EXPECT_EQ(Log(), ""); }

TEST_F(InterfacesData, EveryLayerAndControlTheGameNames) {
    // The controls listed are the required ones, and extra controls in a layer pass. The cancel
    // column is exact: a cancel button where it says false fails as well.
    const struct {
        const char* layer;
        std::vector<std::pair<const char*, uint8_t>> controls;
        bool cancel;   // holds the cancel button
    } layers[] = {
        {"LAYER_ID_USERS", {{"CTRL_LISTBOX_USERS", CT_LISTBOX}, {"CTRL_BUT_OK", CT_BUTTON}, {"CTRL_BUT_ADDPLAYERWND", CT_BUTTON},
                            {"CTRL_BUT_DELPLAYERWND", CT_BUTTON}}, true},
        {"LAYER_ID_ADDUSER", {{"CTRL_INPUT_NEWPLAYER", CT_INPUTBOX}, {"CTRL_BUT_NEWPLAYER", CT_BUTTON}}, false},
        {"LAYER_ID_ADDUSERCANCEL", {{"CTRL_INPUT_NEWPLAYER", CT_INPUTBOX}, {"CTRL_BUT_NEWPLAYER", CT_BUTTON}}, true},
        {"LAYER_ID_DELUSER", {{"CTRL_BUT_DEL_OK", CT_BUTTON}}, true},
        {"LAYER_ID_MSG_NAMEEXISTS", {}, true},
        {"LAYER_ID_MSG_NAMESHORT", {}, true},
        {"LAYER_ID_HIGHSCORES", {{"CTRL_SCORESLIST_HIGHSCORES", CT_SCORESLIST}}, true},
        {"LAYER_ID_OPTIONS", {{"CTRL_SLIDER_SOUNDVOL", CT_SLIDER}, {"CTRL_SLIDER_MUSICVOL", CT_SLIDER},
                              {"CTRL_CHECK_FULLSCREEN", CT_CHECKBOX}, {"CTRL_CHECK_CUSTOMCURSOR", CT_CHECKBOX},
                              {"CTRL_BUT_OK", CT_BUTTON}}, true},
        {"LAYER_ID_OPTIONSMM", {{"CTRL_SLIDER_SOUNDVOL", CT_SLIDER}, {"CTRL_SLIDER_MUSICVOL", CT_SLIDER},
                                {"CTRL_CHECK_FULLSCREEN", CT_CHECKBOX}, {"CTRL_CHECK_CUSTOMCURSOR", CT_CHECKBOX},
                                {"CTRL_BUT_OK", CT_BUTTON}, {"CTRL_BUT_CREDITS", CT_BUTTON}}, true},
        {"LAYER_ID_EXITGAME", {{"CTRL_BUT_EXITGAME", CT_BUTTON}}, true},
        {"LAYER_ID_INGAME", {{"CTRL_BUT_IGM_OPTIONS", CT_BUTTON}, {"CTRL_BUT_IGM_SCORES", CT_BUTTON},
                             {"CTRL_BUT_IGM_EXIT", CT_BUTTON}}, true},
        {"LAYER_ID_IGM_RESTART", {{"CTRL_BUT_IGM_RESTARTOK", CT_BUTTON}}, true},
        {"LAYER_ID_IGM_EXITGAME", {{"CTRL_BUT_IGM_EXITOK", CT_BUTTON}}, true},
        {"LAYER_ID_LEVELEND", {{"CTRL_BUT_CONTINUELEVEL", CT_BUTTON}, {"CTRL_BUT_RESTARTLEVEL", CT_BUTTON}}, false},
    };
    for (const auto& l : layers) {
        for (const auto& [id, type] : l.controls) Control(l.layer, id, type);
        const CLayer* def = Definition(l.layer);
        ASSERT_NE(def, nullptr) << l.layer;
        // Tells LAYER_ID_ADDUSER, which must offer no way to cancel, from LAYER_ID_ADDUSERCANCEL,
        // which must.
        EXPECT_EQ(def->FindControl("CTRL_BUT_CANCEL") != nullptr, l.cancel) << l.layer;
        EXPECT_TRUE(def->m_isBlocking) << l.layer;
        EXPECT_EQ(def->m_originX, 0);
        EXPECT_EQ(def->m_originY, 0);
    }
    // Places the game would misuse them: credits and the restart never in the in-game menu.
    for (const char* bad : {"CTRL_BUT_CREDITS", "CTRL_BUT_EXITGAME", "CTRL_BUT_IGM_RESTARTOK"}) {
        // Uses FindControl directly because absence is the wanted result here; Control would
        // report it as a failure.
        EXPECT_EQ(Definition("LAYER_ID_INGAME")->FindControl(bad), nullptr) << bad;
        EXPECT_EQ(Definition("LAYER_ID_OPTIONS")->FindControl(bad), nullptr) << bad;
    }
    const auto* scores = static_cast<const CCtrlScoresList*>(Control("LAYER_ID_HIGHSCORES", "CTRL_SCORESLIST_HIGHSCORES", CT_SCORESLIST));
    EXPECT_EQ(scores->m_stringID, 145);
    EXPECT_EQ(scores->m_scoresStringID, 155);
    const TexturedFont* font = m_fonts.GetFontByIdx(scores->m_fontID);
    // Ten rows must fit, each counted with its spacing: rows of 20 with a spacing of 4 need a
    // height of at least 240.
    EXPECT_GE(scores->m_rect.h, 10 * (font->RowSpacing + font->RowHeight));
    const CCtrlBase* list = Control("LAYER_ID_USERS", "CTRL_LISTBOX_USERS", CT_LISTBOX);
    const TexturedFont* listFont = m_fonts.GetFontByIdx(list->m_fontID);
    // Strictly more than two rows, so a list exactly two rows high fails.
    EXPECT_GT(list->m_rect.h, 2 * (listFont->RowSpacing + listFont->RowHeight));
    const auto* name = static_cast<const CCtrlInputbox*>(Control("LAYER_ID_ADDUSER", "CTRL_INPUT_NEWPLAYER", CT_INPUTBOX));
    EXPECT_EQ(name->m_maxLen, 10);
}

TEST_F(InterfacesData, SevenDialogsWithPagesForTheThreeSpeakers) {
    for (int n = 1; n <= 7; ++n) {
        const std::string id = "LAYER_ID_DIALOG" + std::to_string(n);
        const CLayer* layer = Definition(id.c_str());
        ASSERT_NE(layer, nullptr) << id;
        EXPECT_TRUE(layer->m_isBlocking) << id;
        // Must stop the test on failure, because the next lines read m_controls[0].
        ASSERT_EQ(layer->m_controls.size(), 1u) << id;
        // The cast below is valid only for this type, so a mismatch has to end the test before it.
        ASSERT_EQ(layer->m_controls[0]->m_type, CT_CINEMATICDIALOG) << id;
        const auto* dialog = static_cast<const CCtrlCinematicDialog*>(layer->m_controls[0].get());
        // At least one page and at most 20; the loop below then reads only entries 0 to
        // m_pageCount - 1.
        EXPECT_GE(dialog->m_pageCount, 1);
        EXPECT_LE(dialog->m_pageCount, 20);
        for (int p = 0; p < dialog->m_pageCount; ++p) {
            // The three speakers are numbered 0 to 2.
            EXPECT_GE(dialog->m_pageCharacter[static_cast<size_t>(p)], 0);
            EXPECT_LE(dialog->m_pageCharacter[static_cast<size_t>(p)], 2);
            // A page that points at the fallback entry has no text of its own.
            EXPECT_NE(dialog->m_pageString[static_cast<size_t>(p)], g_stringsManager.m_fallbackIdx);
        }
    }
}

TEST_F(InterfacesData, EveryControlHasItsFontStringAndFrames) {
    // Frames each control type reads, by the animation its animID names.
    auto framesNeeded = [](uint8_t type) {
        // The counts are minimums for the animation a control names, so a control that reads one
        // more frame needs its number raised here. Types not listed, such as labels, need none.
        switch (type) {
        case CT_BUTTON: return 9;
        case CT_WINDOW: return 5;
        case CT_FRAME: case CT_SCORESLIST: return 9;
        case CT_LISTBOX: return 14;
        case CT_SLIDER: return 8;
        case CT_CHECKBOX: return 2;
        case CT_INPUTBOX: return 4;
        case CT_CINEMATICDIALOG: return 14;
        default: return 0;
        }
    };
    for (const auto& layer : m_mgr.m_definitions) {
        EXPECT_NE(layer->m_id, 0);
        for (const auto& c : layer->m_controls) {
            // Frames and sliders are the only types let off the font check; a new type without
            // text has to be added here.
            const bool needsFont = c->m_type != CT_FRAME && c->m_type != CT_SLIDER;
            if (needsFont) {
                EXPECT_NE(m_fonts.GetFontByIdx(c->m_fontID), nullptr) << int(c->m_type);
            }
            // Labels are skipped altogether, so their m_animID may hold anything.
            if (c->m_type != CT_LABEL) {
                EXPECT_GE(m_mgr.m_sprites.GetFrameCount(c->m_animID), framesNeeded(c->m_type)) << int(c->m_type);
            }
            // A negative id means the control has no string, which is allowed; any other must not
            // be the fallback entry.
            if (c->m_stringID >= 0) {
                EXPECT_NE(c->m_stringID, g_stringsManager.m_fallbackIdx) << int(c->m_type);
            }
        }
    }
}

TEST_F(InterfacesData, TheCollectionHasTheAnimationsReachedByIndex) {
    const struct {
        int anim, frames;
    } fixed[] = {{0, 5}, {1, 1}, {7, 9}, {8, 9}, {9, 2}, {11, 2}, {12, 5}, {13, 12}, {14, 9}};
    // Each pair is an animation index and its least frame count: {13, 12} needs frames 0 to 11 in
    // animation 13, which include the arrow's frame 9 read below. Inserting an animation in the
    // middle of the collection shifts the later indexes and breaks this mapping.
    for (const auto& f : fixed) EXPECT_GE(m_mgr.m_sprites.GetFrameCount(f.anim), f.frames) << f.anim;
    // The darkening is drawn ten times its size from (0, 0): it must cover the screen.
    const CRectXYWH dark = m_mgr.m_sprites.GetFrameRect(9, 0);
    // The art must be at least 103 by 77: 103 * 10 is 1030, while a width of 102 gives 1020 and
    // fails.
    EXPECT_GE(dark.w * 10, 1030);
    EXPECT_GE(dark.h * 10, 770);
    // The hint arrow points left with its tip at the anchor: the art lies right of it.
    const CRectXYWH arrow = m_mgr.m_sprites.GetFrameRect(13, 9);
    // The rectangle is relative to the anchor, so its left edge may lie on the anchor or up to two
    // pixels left of it.
    EXPECT_LE(arrow.x, 0);
    EXPECT_GE(arrow.x, -2);
    // Together with the next check this puts the anchor strictly between top and bottom: y = -16
    // with a height of 32 spans -16 to 16 and passes, while y = 0 fails.
    EXPECT_LT(arrow.y, 0);
    EXPECT_GT(arrow.y + arrow.h, 0);
}

} // namespace
} // namespace uitest
