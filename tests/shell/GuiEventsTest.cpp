// The handler of the layers' reports, on the real layer manager holding small definitions with
// the identifiers the game uses, in a temporary per-user folder: players made, refused, deleted
// and switched; the options saved or not; the level result; which layers a button closes.
#include "ProfilesTestFolder.h"

#include <cstring>
#include <memory>

#include "base/GameStateRequests.h"
#include "base/HashId.h"
#include "shell/GuiEvents.h"
#include "shell/WindowPolicy.h"
#include "ui/ControlsManager.h"
#include "ui/ListControls.h"
#include "ui/SimpleControls.h"

namespace {

// Layer and control identifiers are compared as hashes. Both the definitions and the events sent
// by the tests take theirs from here, so the two sides agree as long as the text is spelled the
// same.
int32_t H(const char* id) { return HashId(id, static_cast<int>(std::strlen(id))); }

// At namespace scope because CountToggle is a plain function without access to the fixture; SetUp
// sets it back to zero for each test.
int s_toggles = 0;
// Put in place of the full-screen switch, so the check box can be tested by counting calls,
// without a window changing its mode.
HRESULT CountToggle() {
    ++s_toggles;
    return S_OK;
}

// Fills the global layer manager with hand-made definitions, opens layers from them and sends
// events straight to OnGUIEvent. A closed layer is only marked and stays findable until the
// manager's next frame. The tests rely on this: they look at closing layers right after a click,
// with no frame in between.
class GuiEvents : public ProfilesTestFolder {
protected:
    void SetUp() override {
        ProfilesTestFolder::SetUp();
        Define("LAYER_ID_USERS", {{CT_LISTBOX, "CTRL_LISTBOX_USERS"}, {CT_BUTTON, "CTRL_BUT_OK"},
                                  {CT_BUTTON, "CTRL_BUT_DELPLAYERWND"}, {CT_BUTTON, "CTRL_BUT_CANCEL"}});
        for (const char* id : {"LAYER_ID_ADDUSER", "LAYER_ID_ADDUSERCANCEL"})
            Define(id, {{CT_INPUTBOX, "CTRL_INPUT_NEWPLAYER"}, {CT_BUTTON, "CTRL_BUT_NEWPLAYER"}});
        for (const char* id : {"LAYER_ID_OPTIONS", "LAYER_ID_OPTIONSMM"})
            Define(id, {{CT_SLIDER, "CTRL_SLIDER_SOUNDVOL"}, {CT_SLIDER, "CTRL_SLIDER_MUSICVOL"},
                        {CT_CHECKBOX, "CTRL_CHECK_FULLSCREEN"}, {CT_CHECKBOX, "CTRL_CHECK_CUSTOMCURSOR"}});
        Define("LAYER_ID_HIGHSCORES", {{CT_SCORESLIST, "CTRL_SCORESLIST_HIGHSCORES"}});
        // These layers need only exist to be opened, found and closed. Other buttons the tests
        // click on them, such as CTRL_BUT_DEL_OK, have no control here, because a click is sent as
        // a pair of identifiers.
        for (const char* id : {"LAYER_ID_DELUSER", "LAYER_ID_MSG_NAMESHORT", "LAYER_ID_MSG_NAMEEXISTS", "LAYER_ID_INGAME",
                               "LAYER_ID_LEVELEND", "LAYER_ID_IGM_RESTART", "LAYER_ID_IGM_EXITGAME", "LAYER_ID_DELUSER"})
            Define(id, {{CT_BUTTON, "CTRL_BUT_CANCEL"}});
        // The definitions are pushed in by hand, so the flag that says they are loaded has to be
        // set by hand too.
        g_controlsManager.m_loaded = true;
        g_toggleFullScreen = &CountToggle;
        s_toggles = 0;
    }
    // The manager and the player state are globals that outlive the fixture. Open layers go first,
    // while the manager is still intact, then the definitions, and the folder's own clean-up comes
    // last.
    void TearDown() override {
        ClearLayers();
        g_controlsManager.m_definitions.clear();
        g_controlsManager.m_topLayer = nullptr;
        g_controlsManager.m_loaded = false;
        g_toggleFullScreen = &DXUTToggleFullScreen;
        // Continuing after a level requests a state change, and no test here runs the transition
        // to its end, so it is cancelled for the next test.
        g_transitionActive = 0;
        g_currentUser = -1;
        ProfilesTestFolder::TearDown();
    }
    // Builds one layer definition from pairs of control type and name. Ownership moves from the
    // control to its layer and from the layer to the manager, so clearing m_definitions frees
    // everything made here.
    static void Define(const char* id, std::vector<std::pair<uint8_t, const char*>> controls) {
        auto layer = std::make_unique<CLayer>();
        layer->m_id = H(id);
        for (const auto& [type, name] : controls) {
            std::unique_ptr<CCtrlBase> c(CreateControl(type));
            c->m_id = H(name);
            if (type == CT_INPUTBOX) {
                static_cast<CCtrlInputbox*>(c.get())->m_maxLen = 259;   // longer than a name: the handler cuts
                layer->m_hasInputbox = true;
            }
            layer->m_controls.push_back(std::move(c));
        }
        g_controlsManager.m_definitions.push_back(std::move(layer));
    }
    // Open layers are the manager's to delete: closed at once, they go in the next frame.
    static void ClearLayers() {
        g_controlsManager.CloseAllLayers(true);
        g_controlsManager.OnFrameMove(0.0f, 0.0f);
    }
    // ShowLayer gives an index into the open layers, negative when nothing was opened, which
    // becomes null here. The pointer is borrowed: the manager deletes the layer in the frame after
    // it closes, so it must not be used after ClearLayers.
    static CLayer* Show(const char* id) {
        const int i = g_controlsManager.ShowLayer(id, 0.0f, 512, 384);
        return i < 0 ? nullptr : g_controlsManager.m_openLayers[static_cast<size_t>(i)];
    }
    // Also true for a layer that is already closing, until the next frame removes it.
    static bool Open(const char* id) { return g_controlsManager.FindLayer(id) != nullptr; }
    // False both for a layer that stays open and for one that is not there at all, so only a true
    // result proves that the layer exists.
    static bool Closing(const char* id) {
        CLayer* l = g_controlsManager.FindLayer(id);
        return l && (l->m_flags & LAYER_CLOSING);
    }
    // Calls the handler directly, past the mouse and the controls. Neither the layer nor the
    // button has to be open, which lets tests send events from layers that are not shown.
    static void Click(const char* layer, const char* control) { OnGUIEvent(H(layer), H(control), EVENT_CLICK, 0, 0); }
    static void Type(CLayer* layer, const char16_t* name) {
        auto* box = static_cast<CCtrlInputbox*>(layer->FindControl("CTRL_INPUT_NEWPLAYER"));
        WStrCopy(box->m_text, std::size(box->m_text), name);
        // The length is kept beside the text and must match it. It is measured on the stored copy,
        // so it stays right even if the copy was cut to the buffer.
        box->m_len = static_cast<int>(WStrLen(box->m_text));
    }
};

TEST_F(GuiEvents, NewPlayerNameRules) {
    // Two characters are too few and three are enough. Longer names are cut to ten before they are
    // compared, ignoring case: ABCDEFGHIJXY becomes ABCDEFGHIJ and so clashes with abcdefghij,
    // while ABCDEFGHIJKL is stored as ABCDEFGHIJ when nobody has that name.
    const struct {
        const char16_t* typed;
        std::vector<const char16_t*> existing;
        const char* message;   // the message layer opened, or null when the player is made
        const char16_t* stored;
    } cases[] = {
        {u"Ab", {}, "LAYER_ID_MSG_NAMESHORT", nullptr},
        {u"anna", {u"Anna"}, "LAYER_ID_MSG_NAMEEXISTS", nullptr},
        {u"ABCDEFGHIJXY", {u"abcdefghij"}, "LAYER_ID_MSG_NAMEEXISTS", nullptr},
        {u"ABCDEFGHIJKL", {u"Anna"}, nullptr, u"ABCDEFGHIJ"},
        {u"Kim", {}, nullptr, u"Kim"},
        // The box takes only name characters; a name that would leave the folder is refused anyway.
        {u"ab/../cd", {}, "LAYER_ID_MSG_NAMESHORT", nullptr},
    };
    for (const auto& c : cases) {
        ClearUsers();
        ClearLayers();
        for (const char16_t* name : c.existing) AddUser(name);
        g_currentUser = c.existing.empty() ? -1 : 0;
        CLayer* layer = Show("LAYER_ID_ADDUSERCANCEL");
        Type(layer, c.typed);
        Click("LAYER_ID_ADDUSERCANCEL", "CTRL_BUT_NEWPLAYER");
        if (c.message) {
            EXPECT_TRUE(Open(c.message)) << ToUtf8(c.typed);
            EXPECT_EQ(g_users.size(), c.existing.size());
            // A refusal leaves the entry layer open under the message, so the player can type
            // another name.
            EXPECT_FALSE(Closing("LAYER_ID_ADDUSERCANCEL"));
            continue;
        }
        ASSERT_EQ(g_users.size(), c.existing.size() + 1) << ToUtf8(c.typed);
        EXPECT_EQ(std::u16string(g_users.back()->name), c.stored);
        // The new player is added at the end of the list and becomes the current one.
        EXPECT_EQ(g_currentUser, static_cast<int>(g_users.size()) - 1);
        EXPECT_TRUE(Exists("users.dat"));
        // The progress file is named after the cut name, not the typed one: ABCDEFGHIJ.sav for
        // ABCDEFGHIJKL.
        EXPECT_TRUE(Exists(ToUtf8(c.stored) + ".sav"));
        EXPECT_TRUE(Closing("LAYER_ID_ADDUSERCANCEL"));
    }
}

// A name typed when nobody plays yet may already have a progress file (a list of players lost):
// a whole one is that player's game and is continued; only a damaged one is replaced, after it
// was kept aside. A listed name typed then is that player.
TEST_F(GuiEvents, ANewPlayerWithAProgressFileGetsTheirGameBack) {
    SSaveData anna;
    anna.m_totalScore = 11111;
    anna.m_levelIndex = 5;
    const Bytes whole = anna.Encode(), cut(100, 7);
    struct Case {
        const char* what;
        // The address also tells the cases apart: the checks below compare it with &whole and
        // &cut.
        const Bytes* file;   // Anna.sav before, or none
        bool listed;         // Anna is on the list (recovered), nobody current
        const char16_t* typed;
        int32_t score;
    };
    const Case cases[] = {
        {"whole file", &whole, false, u"Anna", 11111},
        {"whole file, listed", &whole, true, u"anna", 11111},
        {"damaged file", &cut, false, u"Anna", 0},
        {"no file", nullptr, false, u"Anna", 0},
    };
    for (const Case& c : cases) {
        ClearUsers();
        ClearLayers();
        // Files of the case before must not leak in: the damaged case leaves Anna.sav and
        // Anna.sav.damaged, and the case without a file expects neither at its start.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directory(m_folder);
        if (c.file) Write("Anna.sav", *c.file);
        if (c.listed) AddUser(u"Anna");
        // Set after AddUser, so that nobody is current even when Anna is listed. With Anna
        // current, typing anna is refused as an existing name, as the name rules test shows.
        g_currentUser = -1;
        Type(Show("LAYER_ID_ADDUSER"), c.typed);
        Click("LAYER_ID_ADDUSER", "CTRL_BUT_NEWPLAYER");
        // One player in the listed case as well: typing anna picks the listed Anna, with the
        // list's spelling, and adds no second record.
        ASSERT_EQ(g_users.size(), 1u) << c.what;
        EXPECT_EQ(g_currentUser, 0) << c.what;
        EXPECT_FALSE(Open("LAYER_ID_MSG_NAMEEXISTS")) << c.what;
        EXPECT_TRUE(Closing("LAYER_ID_ADDUSER")) << c.what;
        EXPECT_EQ(g_totalScore, c.score) << c.what;
        EXPECT_EQ(g_users[0]->score, c.score) << c.what;
        EXPECT_EQ(std::u16string(g_users[0]->name), u"Anna") << c.what;
        ASSERT_TRUE(Exists("Anna.sav")) << c.what;
        EXPECT_EQ(Read("Anna.sav").size(), SAVE_FILE_SIZE) << c.what;
        if (c.file == &whole) {
            // Continuing must leave a whole file byte for byte as it was, not only keep its score.
            EXPECT_EQ(Read("Anna.sav"), whole) << c.what;
        }
        EXPECT_EQ(Exists("Anna.sav.damaged"), c.file == &cut) << c.what;
        if (c.file == &cut) {
            EXPECT_EQ(Read("Anna.sav.damaged"), cut) << c.what;
        }
    }
}

TEST_F(GuiEvents, NewPlayerRefreshesTheOpenPlayersListAndClosesEverything) {
    AddUser(u"Anna");
    g_currentUser = 0;
    Show("LAYER_ID_USERS");
    CLayer* add = Show("LAYER_ID_ADDUSERCANCEL");
    Type(add, u"Bert");
    Click("LAYER_ID_ADDUSERCANCEL", "CTRL_BUT_NEWPLAYER");
    // The click has already marked the players layer as closing, but no frame has run, so its list
    // can still be read.
    const auto* list = static_cast<CCtrlListbox*>(g_controlsManager.FindLayer("LAYER_ID_USERS")->FindControl("CTRL_LISTBOX_USERS"));
    EXPECT_EQ(list->m_stringID, 27);
    // Bert was added after Anna, so the new player is row 1 of 2 and is the one selected.
    EXPECT_EQ(list->m_selection, 1);
    EXPECT_EQ(list->m_count, 2);
    EXPECT_TRUE(Closing("LAYER_ID_USERS"));
}

TEST_F(GuiEvents, DeletingDownToOnePlayerDisablesTheDeleteButton) {
    AddUser(u"Anna");
    AddUser(u"Bert");
    g_currentUser = 0;
    SaveUsers();
    // The progress is saved under the current player's name, so Bert has to be current for
    // Bert.sav to appear.
    g_currentUser = 1;
    SaveGame();
    ASSERT_TRUE(Exists("Bert.sav"));
    CLayer* users = Show("LAYER_ID_USERS");
    // Without the players layer open, the confirmation deletes nothing.
    Show("LAYER_ID_DELUSER");
    g_controlsManager.CloseLayer(H("LAYER_ID_USERS"), true);
    // Closing alone would leave the layer findable; this frame really removes it before the
    // confirmation is clicked.
    g_controlsManager.OnFrameMove(0.01f, 0.0f);
    Click("LAYER_ID_DELUSER", "CTRL_BUT_DEL_OK");
    EXPECT_EQ(g_users.size(), 2u);
    ClearLayers();

    users = Show("LAYER_ID_USERS");
    // Selects row 1, Bert, who is also the current player, so the deletion has to hand the game
    // over to Anna at index 0.
    users->SetControlParam("CTRL_LISTBOX_USERS", 5, 1, 2);
    Click("LAYER_ID_USERS", "CTRL_BUT_DELPLAYERWND");
    ASSERT_TRUE(Open("LAYER_ID_DELUSER"));
    Click("LAYER_ID_DELUSER", "CTRL_BUT_DEL_OK");
    ASSERT_EQ(UserNames(), std::vector<std::u16string>{u"Anna"});
    EXPECT_FALSE(Exists("Bert.sav"));
    EXPECT_EQ(g_currentUser, 0);
    EXPECT_TRUE(Closing("LAYER_ID_DELUSER"));
    EXPECT_FALSE(Closing("LAYER_ID_USERS"));
    EXPECT_TRUE(users->FindControl("CTRL_BUT_DELPLAYERWND")->m_disabled);
    // With one player the delete button opens nothing.
    ClearLayers();
    Show("LAYER_ID_USERS");
    // The event goes straight to the handler, so this shows that the handler itself refuses, not
    // merely that a disabled button takes no clicks.
    Click("LAYER_ID_USERS", "CTRL_BUT_DELPLAYERWND");
    EXPECT_FALSE(Open("LAYER_ID_DELUSER"));
}

TEST_F(GuiEvents, SwitchingTakesOnlyARowThatIsAPlayer) {
    AddUser(u"Anna");
    AddUser(u"Bert");
    g_currentUser = 0;
    // The current player carries over from one row to the next. Row 7 is past the two players and
    // comes after row 1, so keeping player 1 can be told from falling back to player 0. The layer
    // closes in each case.
    for (auto [row, want] : {std::pair{1, 1}, {7, 1}, {0, 0}}) {
        ClearLayers();
        CLayer* users = Show("LAYER_ID_USERS");
        users->SetControlParam("CTRL_LISTBOX_USERS", 5, row, 2);
        Click("LAYER_ID_USERS", "CTRL_BUT_OK");
        EXPECT_EQ(g_currentUser, want) << row;
        EXPECT_TRUE(Closing("LAYER_ID_USERS"));
    }
}

TEST_F(GuiEvents, ContinuingStoresTheLevelResultOnceAndOpensTheBook) {
    AddUser(u"Anna");
    g_currentUser = 0;
    g_levelIndex = 16;
    g_totalScore = 1000;
    g_playground.m_mode = 1;
    g_playground.m_stars = 2;
    // The fraction is dropped, not rounded: 1000 + 123.9 gives a total of 1123.
    g_playground.m_levelScore = 123.9f;
    Show("LAYER_ID_LEVELEND");
    Click("LAYER_ID_LEVELEND", "CTRL_BUT_CONTINUELEVEL");
    EXPECT_EQ(g_saveData.Word(117), 13);
    EXPECT_EQ(g_levelIndex, 17);
    EXPECT_EQ(g_totalScore, 1123);
    EXPECT_EQ(g_transitionTarget, GAME_STATE_BOOK);
    // The layer stops taking clicks at once, so a second click cannot skip a level.
    EXPECT_TRUE(Closing("LAYER_ID_LEVELEND"));
    // The playground is a global, so the mode and stars set above are put back for the tests that
    // follow.
    g_playground.m_mode = 0;
    g_playground.m_stars = 0;
}

TEST_F(GuiEvents, CancelClosesOnlyItsOwnLayer) {
    for (const char* id : {"LAYER_ID_USERS", "LAYER_ID_ADDUSERCANCEL", "LAYER_ID_INGAME"}) Show(id);
    // The cancel button has the same identifier on several layers, so the layer's identifier
    // decides. The one cancelled is neither the first nor the last opened, which rules out closing
    // by position.
    Click("LAYER_ID_ADDUSERCANCEL", "CTRL_BUT_CANCEL");
    EXPECT_TRUE(Closing("LAYER_ID_ADDUSERCANCEL"));
    EXPECT_FALSE(Closing("LAYER_ID_USERS"));
    EXPECT_FALSE(Closing("LAYER_ID_INGAME"));
}

TEST_F(GuiEvents, OptionsSaveOnOkOnlyAndTheCheckBoxesTakeEffect) {
    CLayer* options = Show("LAYER_ID_OPTIONSMM");
    // A slider reports its position and its range: 735 of 1000 is 0.735, and 1500 of 1000 is held
    // at 1.0. The volumes change at once, before OK or Cancel.
    OnGUIEvent(H("LAYER_ID_OPTIONSMM"), H("CTRL_SLIDER_SOUNDVOL"), EVENT_SLIDER, 735, 1000);
    OnGUIEvent(H("LAYER_ID_OPTIONSMM"), H("CTRL_SLIDER_MUSICVOL"), EVENT_SLIDER, 1500, 1000);
    EXPECT_FLOAT_EQ(g_soundsVolume, 0.735f);
    EXPECT_FLOAT_EQ(g_musicVolume, 1.0f);
    Click("LAYER_ID_OPTIONSMM", "CTRL_BUT_CANCEL");
    EXPECT_FALSE(Exists("settings.dat"));
    EXPECT_TRUE(Closing("LAYER_ID_OPTIONSMM"));
    // Removes the cancelled layer, so the closing check after OK can only be met by the new one.
    ClearLayers();
    Show("LAYER_ID_OPTIONSMM");
    Click("LAYER_ID_OPTIONSMM", "CTRL_BUT_OK");
    EXPECT_TRUE(Exists("settings.dat"));
    EXPECT_TRUE(Closing("LAYER_ID_OPTIONSMM"));
    (void)options;

    OnGUIEvent(H("LAYER_ID_OPTIONS"), H("CTRL_CHECK_FULLSCREEN"), EVENT_CHECKBOX, 1, 0);
    EXPECT_EQ(s_toggles, 1);
    EXPECT_EQ(g_fullScreen, 1);
    // Deleted so that its return proves the cursor check box saves the settings by itself, without
    // OK.
    std::filesystem::remove(File("settings.dat"));
    OnGUIEvent(H("LAYER_ID_OPTIONS"), H("CTRL_CHECK_CUSTOMCURSOR"), EVENT_CHECKBOX, 1, 0);
    EXPECT_EQ(g_customCursor, 1);
    EXPECT_EQ(g_customCursorSetting, 1);   // the stored choice follows, so the next start keeps it
    EXPECT_TRUE(Exists("settings.dat"));
    EXPECT_EQ(s_toggles, 1);
}

TEST_F(GuiEvents, TheInGameMenuOpensTheOptionsWithTheCurrentValues) {
    // The two volumes differ, and so do the two check boxes, so a value handed to the wrong
    // control would show.
    g_soundsVolume = 0.735f;
    g_musicVolume = 0.2f;
    g_fullScreen = 1;
    g_customCursor = 0;
    Show("LAYER_ID_INGAME");
    Click("LAYER_ID_INGAME", "CTRL_BUT_IGM_OPTIONS");
    CLayer* options = g_controlsManager.FindLayer("LAYER_ID_OPTIONS");
    ASSERT_NE(options, nullptr);
    EXPECT_FLOAT_EQ(static_cast<CCtrlSlider*>(options->FindControl("CTRL_SLIDER_SOUNDVOL"))->m_value, 0.735f);
    EXPECT_FLOAT_EQ(static_cast<CCtrlSlider*>(options->FindControl("CTRL_SLIDER_MUSICVOL"))->m_value, 0.2f);
    EXPECT_TRUE(static_cast<CCtrlCheckbox*>(options->FindControl("CTRL_CHECK_FULLSCREEN"))->m_checked);
    EXPECT_FALSE(static_cast<CCtrlCheckbox*>(options->FindControl("CTRL_CHECK_CUSTOMCURSOR"))->m_checked);
    // Rules that need their layer do nothing from another one.
    Click("LAYER_ID_USERS", "CTRL_BUT_IGM_EXIT");
    EXPECT_FALSE(Open("LAYER_ID_IGM_EXITGAME"));
    Click("LAYER_ID_INGAME", "CTRL_BUT_IGM_EXIT");
    EXPECT_TRUE(Open("LAYER_ID_IGM_EXITGAME"));
    Click("LAYER_ID_INGAME", "CTRL_BUT_IGM_SCORES");
    CLayer* scores = g_controlsManager.FindLayer("LAYER_ID_HIGHSCORES");
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(static_cast<CCtrlScoresList*>(scores->FindControl("CTRL_SCORESLIST_HIGHSCORES"))->m_highlightRow, 10);
}

} // namespace
