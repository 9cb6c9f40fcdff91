// The real game in-process with the interface layers: in the main menu state it opens every
// layer the way its callers do and keeps a picture of each under frames/ui/; a first player is
// typed into the name box with injected keys and created with the injected mouse, a second is
// added with Enter, the players are switched and one deleted with the mouse, and the options'
// slider and check boxes are moved and saved.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "FrameFiles.h"
#include "GameProcess.h"
#include "InProcessGame.h"
#include "platform/Framework.h"
#include "platform/GfxDevice.h"
#include "base/GameStateRequests.h"
#include "base/HashId.h"
#include "base/Profiles.h"
#include "base/Settings.h"
#include "ui/ControlsManager.h"
#include "ui/ListControls.h"
#include "ui/SimpleControls.h"

namespace {
namespace fs = std::filesystem;

// Plays a list of timed steps against the running game: the list is built before the game starts,
// and a hook called with the turn number works through it. The steps inject mouse, keys and text,
// then look at the game's globals, its files and its frames some turns later. Failures and kept
// pictures gather in one shared script object, and the test reports them after the run has ended.
// Order matters, since later steps rely on the players, settings and open layers that earlier ones
// left behind.
constexpr uint64_t kTurnLimit = 30000;

struct Step {
    // Counted from the turn in which the previous step ran. Every wait in the script is at least
    // 1, so no two steps share a turn.
    int wait;                      // turns after the previous step
    std::function<void()> action;
};

// Progress and results of one run. The steps reach it through the global while they run, so the
// test must reset it before it builds a new list.
struct Script {
    std::vector<Step> steps;
    // Index of the step to run next; it equals steps.size() only when the script got to its end.
    size_t next = 0;
    uint64_t due = 0;
    bool started = false;
    std::vector<std::string> kept;
    std::vector<std::string> failures;
    fs::path userFolder;
};
Script s_script;

// Records instead of asserting, so one failed check does not stop the steps after it. It returns
// void, which lets a step leave early with "return Fail(...)".
void Fail(const std::string& what) { s_script.failures.push_back(what); }

// A missing device, an unreadable frame and a picture that could not be kept all count as the same
// failure, and such a name does not enter the kept list.
void Keep(const std::string& name) {
    std::vector<uint32_t> frame;
    plat::Device* device = plat::GetDevice();
    if (!device || !device->ReadFramePixels(frame) || !e2e::KeepFrame("ui", name, frame)) Fail("no frame for " + name);
    else s_script.kept.push_back(name);
}

// The move comes first so that the button goes down at the new position. The release is left to a
// later step, which gives the game turns in which the button is held.
void Press(int x, int y) {
    plat::InjectMouseMove(x, y);
    plat::InjectMouseButton(0, true);
}
void Release() { plat::InjectMouseButton(0, false); }

CLayer* Top() { return g_controlsManager.m_topLayer; }

// Copies the names in list order, so comparing the result checks the order and the number of
// players as well as the spelling.
std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    for (const SUserRecord* u : g_users) names.emplace_back(u->name);
    return names;
}

// The main menu's way of opening the players layer.
void ShowUsers() {
    // ShowLayer gives the layer's index in m_openLayers, or a negative number when it did not
    // open.
    const int i = g_controlsManager.ShowLayer("LAYER_ID_USERS", 0.0f, 512, 384);
    if (i < 0) return Fail("players layer did not open");
    CLayer* l = g_controlsManager.m_openLayers[static_cast<size_t>(i)];
    const int n = static_cast<int>(g_users.size());
    l->SetControlParam("CTRL_LISTBOX_USERS", 0, 27, 0);
    l->SetControlParam("CTRL_LISTBOX_USERS", 5, g_currentUser, n);
    // The last player must not be deletable: with one player this passes 1, with two it passes 0.
    l->SetControlParam("CTRL_BUT_DELPLAYERWND", 3, n <= 1 ? 1 : 0, 0);
}

// Adds three steps, 26 turns in all: open, picture after 20 turns, close. The layer name is
// captured as a bare pointer and used long after this returns, so pass a string literal; the frame
// name is copied.
void ShowAndKeep(std::vector<Step>& steps, const char* layer, const std::string& frame, int dy = 384,
                 std::function<void(CLayer*)> set = {}) {
    steps.push_back({5, [layer, dy, set] {
        const int i = g_controlsManager.ShowLayer(layer, 0.0f, 512, dy);
        if (i < 0) return Fail(std::string(layer) + " did not open");
        if (set) set(g_controlsManager.m_openLayers[static_cast<size_t>(i)]);
    }});
    steps.push_back({20, [frame] { Keep(frame); }});
    steps.push_back({1, [] { g_controlsManager.CloseAllLayers(true); }});
}

// Screen point of a control of the top layer: its rectangle's centre, or a point given from
// its top left.
std::pair<int, int> At(const char* control, int dx = -1, int dy = -1) {
    CLayer* l = Top();
    CCtrlBase* c = l ? l->FindControl(control) : nullptr;
    if (!c) {
        Fail(std::string("no control ") + control);
        return {0, 0};
    }
    const int x = l->m_originX + c->m_rect.x + (dx < 0 ? c->m_rect.w / 2 : dx);
    const int y = l->m_originY + c->m_rect.y + (dy < 0 ? 20 : dy);
    return {x, y};
}

// The control is looked up when the step runs, because its layer does not exist yet while the
// script is being built. The name is kept as a pointer and must be a literal.
void Click(std::vector<Step>& steps, const char* control, int dx = -1, int dy = -1) {
    steps.push_back({3, [control, dx, dy] {
        auto [x, y] = At(control, dx, dy);
        Press(x, y);
    }});
    steps.push_back({3, [] { Release(); }});
}

std::vector<Step> BuildScript() {
    std::vector<Step> s;
    // On a first start the menu asks for a player: the name box without a cancel button.
    s.push_back({30, [] {
        if (!Top() || Top()->m_id != HashId("LAYER_ID_ADDUSER", 16)) Fail("the first start did not ask for a player");
        Keep("adduser");
    }});
    // Two letters are too few for a name; they stay in the box after the refusal and become the
    // start of the full name.
    s.push_back({1, [] { plat::InjectText("Ad"); }});
    Click(s, "CTRL_BUT_NEWPLAYER");
    s.push_back({25, [] {
        if (!g_controlsManager.FindLayer("LAYER_ID_MSG_NAMESHORT")) Fail("a two-letter name was not refused");
        Keep("msg_nameshort");
    }});
    Click(s, "CTRL_BUT_CANCEL");
    s.push_back({25, [] {
        // Added to the "Ad" already in the box: "aTester" is what remains of this text, giving
        // "AdaTester".
        plat::InjectText("a Tester!");   // the space and the mark are not taken
    }});
    s.push_back({4, [] { Keep("adduser_typed"); }});
    Click(s, "CTRL_BUT_NEWPLAYER");
    s.push_back({30, [] {
        if (Names() != std::vector<std::u16string>{u"AdaTester"}) Fail("the first player was not made");
        if (!g_controlsManager.m_openLayers.empty()) Fail("layers still open after the new player");
        if (!fs::exists(s_script.userFolder / "AdaTester.sav")) Fail("no progress file for the first player");
        std::ifstream in(s_script.userFolder / "users.dat", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // The name as it lies in the file, two bytes a letter with the low byte first: 9 letters,
        // 18 bytes. The length is passed explicitly because the text holds zero bytes, and the 1
        // taken off is the literal's own terminator.
        static const char want[] = "A\0d\0a\0T\0e\0s\0t\0e\0r\0";
        if (bytes.find(std::string(want, sizeof want - 1)) == std::string::npos) Fail("users.dat lacks the player");
    }});
    // A second player from the players layer, confirmed with Enter.
    s.push_back({2, ShowUsers});
    s.push_back({20, [] { Keep("users"); }});
    Click(s, "CTRL_BUT_ADDPLAYERWND");
    s.push_back({20, [] { plat::InjectText("Bert"); }});
    s.push_back({4, [] { Keep("addusercancel"); }});
    s.push_back({1, [] { plat::InjectKey(13, true); }});
    s.push_back({2, [] { plat::InjectKey(13, false); }});
    s.push_back({25, [] {
        // The new player goes to the end of the list and becomes the current one, index 1.
        if (Names() != std::vector<std::u16string>{u"AdaTester", u"Bert"} || g_currentUser != 1) Fail("Enter made no player");
    }});
    // Switch to the first player: click its line, then OK.
    s.push_back({2, ShowUsers});
    Click(s, "CTRL_LISTBOX_USERS", 40, 8);
    s.push_back({8, [] { Keep("users_two"); }});
    Click(s, "CTRL_BUT_OK");
    s.push_back({25, [] {
        if (g_currentUser != 0) Fail("the switch did not take the first player");
    }});
    // Delete the second player.
    s.push_back({2, ShowUsers});
    // List lines are 23 pixels apart, so 31 lands 8 pixels into the second line, as 8 did in the
    // first.
    Click(s, "CTRL_LISTBOX_USERS", 40, 23 + 8);
    Click(s, "CTRL_BUT_DELPLAYERWND");
    s.push_back({20, [] { Keep("deluser"); }});
    Click(s, "CTRL_BUT_DEL_OK");
    s.push_back({25, [] {
        if (Names() != std::vector<std::u16string>{u"AdaTester"}) Fail("the second player was not deleted");
        if (fs::exists(s_script.userFolder / "Bert.sav")) Fail("the deleted player's progress stayed");
        CLayer* users = g_controlsManager.FindLayer("LAYER_ID_USERS");
        if (!users || !users->FindControl("CTRL_BUT_DELPLAYERWND")->m_disabled) Fail("delete stayed enabled");
        Keep("users_one");
    }});
    s.push_back({1, [] { g_controlsManager.CloseAllLayers(true); }});
    // The main menu's options: move the sound slider, tick the custom cursor, OK.
    s.push_back({5, [] {
        const int i = g_controlsManager.ShowLayer("LAYER_ID_OPTIONSMM", 0.0f, 512, 364);
        if (i < 0) return Fail("options did not open");
        CLayer* l = g_controlsManager.m_openLayers[static_cast<size_t>(i)];
        // Volumes run from 0 to 1 and are handed over in thousandths, so 0.25 becomes 250 of 1000.
        l->SetControlParam("CTRL_SLIDER_SOUNDVOL", 4, static_cast<int>(std::ceil(g_soundsVolume * 1000)), 1000);
        l->SetControlParam("CTRL_SLIDER_MUSICVOL", 4, static_cast<int>(std::ceil(g_musicVolume * 1000)), 1000);
        l->SetControlParam("CTRL_CHECK_FULLSCREEN", 6, g_fullScreen, 0);
        l->SetControlParam("CTRL_CHECK_CUSTOMCURSOR", 6, g_customCursor, 0);
    }});
    s.push_back({20, [] { Keep("optionsmm"); }});
    s.push_back({1, [] {
        auto* slider = static_cast<CCtrlSlider*>(Top()->FindControl("CTRL_SLIDER_SOUNDVOL"));
        const CRectXYWH& t = slider->m_trackRect;
        // The track's rectangle is measured from the layer's origin, not from the slider. A press
        // a quarter of the way along should give a volume of 0.25; the later check accepts 0.02
        // either way, as the press falls on a whole pixel.
        Press(Top()->m_originX + t.x + t.w / 4, Top()->m_originY + t.y + 10);
    }});
    s.push_back({3, Release});
    Click(s, "CTRL_CHECK_CUSTOMCURSOR", 10, 10);
    s.push_back({4, [] {
        if (std::fabs(g_soundsVolume - 0.25f) > 0.02f) Fail("the sound slider did not set the volume");
        // One click must leave both values at 1, so the box has to start out cleared.
        if (g_customCursor != 1 || g_customCursorSetting != 1) Fail("the cursor box did not take effect");
        Keep("optionsmm_changed");
    }});
    // The switch may not be possible without a display; either way the box shows the outcome.
    for (int i = 0; i < 2; ++i) {
        Click(s, "CTRL_CHECK_FULLSCREEN", 10, 10);
        s.push_back({30, [] {
            auto* box = static_cast<CCtrlCheckbox*>(Top()->FindControl("CTRL_CHECK_FULLSCREEN"));
            if (box->m_checked != (g_fullScreen != 0)) Fail("the full-screen box does not show the outcome");
            if (plat::IsWindowed() == (g_fullScreen != 0)) Fail("the setting does not follow the window");
        }});
    }
    Click(s, "CTRL_BUT_OK");
    s.push_back({25, [] {
        if (!g_controlsManager.m_openLayers.empty()) Fail("OK did not close the options");
        std::ifstream in(s_script.userFolder / "settings.dat", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // The file is compared byte for byte with the settings as they stand now, so it must have
        // been written after the last change.
        const auto saved = EncodeSettings();
        if (bytes != std::string(saved.begin(), saved.end())) Fail("the settings were not saved");
    }});
    // Every other layer, as its caller opens it.
    ShowAndKeep(s, "LAYER_ID_HIGHSCORES", "highscores", 384,
                [](CLayer* l) { l->SetControlParam("CTRL_SCORESLIST_HIGHSCORES", 5, 2, 10); });
    ShowAndKeep(s, "LAYER_ID_OPTIONS", "options");
    ShowAndKeep(s, "LAYER_ID_EXITGAME", "exitgame");
    ShowAndKeep(s, "LAYER_ID_INGAME", "ingame");
    ShowAndKeep(s, "LAYER_ID_IGM_RESTART", "igm_restart");
    ShowAndKeep(s, "LAYER_ID_IGM_EXITGAME", "igm_exitgame");
    ShowAndKeep(s, "LAYER_ID_LEVELEND", "levelend", 540);
    ShowAndKeep(s, "LAYER_ID_MSG_NAMEEXISTS", "msg_nameexists");
    for (int n = 1; n <= 7; ++n) {
        const std::string id = "LAYER_ID_DIALOG" + std::to_string(n);
        // The id is built in the loop, so the step holds its own copy; a pointer to it would be
        // stale by the time the step runs.
        s.push_back({5, [id] {
            if (g_controlsManager.ShowLayer(id.c_str(), 0.0f, 512, 384) < 0) Fail(id + " did not open");
        }});
        s.push_back({40, [n] { Keep("dialog" + std::to_string(n) + "_page1"); }});
        if (n == 1) {
            // Turn to the owl's page and see the dialog close itself after it.
            for (int page = 0; page < 2; ++page) {
                s.push_back({2, [] { Press(512, 700); }});
                s.push_back({3, Release});
                // Does nothing but let 40 turns pass, so that the new page is up before the next
                // press. Two rounds lead from page 1 to page 3, and the press after the picture
                // closes the dialog.
                s.push_back({40, [] {}});
            }
            s.push_back({1, [] { Keep("dialog1_page3"); }});
            s.push_back({2, [] { Press(512, 700); }});
            s.push_back({3, Release});
            s.push_back({30, [] {
                if (g_controlsManager.FindLayer("LAYER_ID_DIALOG1")) Fail("the dialog did not close after its last page");
            }});
        } else if (n == 2) {
            s.push_back({2, [] { Press(512, 700); }});
            s.push_back({3, Release});
            s.push_back({2, [] { Press(512, 700); }});
            s.push_back({3, Release});
            s.push_back({40, [] { Keep("dialog2_page2"); }});
        }
        s.push_back({1, [] { g_controlsManager.CloseAllLayers(true); }});
    }
    // The two overlays over the menu.
    s.push_back({5, [] {
        const float arrow[4] = {760, 600, 880, 700};
        g_controlsManager.ShowHint(198, nullptr, arrow, true, 0.0f);
    }});
    s.push_back({40, [] { Keep("hint"); }});
    s.push_back({1, [] {
        g_controlsManager.CancelHint(true);
        plat::InjectMouseMove(300, 200);
    }});
    s.push_back({3, [] { g_controlsManager.ShowTooltip(116, true); }});
    s.push_back({30, [] { Keep("tooltip"); }});
    // Must stay the last step: the game ends after it, and the test takes an unfinished list for a
    // failure.
    s.push_back({1, [] { plat::PostQuit(0); }});
    return s;
}

// Called once a turn. The script's clock starts only when the main menu is up with no transition
// running, and the first step's wait counts from there.
void Drive(uint64_t turn) {
    Script& sc = s_script;
    if (turn > kTurnLimit) {
        Fail("turn limit");
        plat::PostQuit(0);
        return;
    }
    if (!sc.started) {
        if (g_gameState != GAME_STATE_MAINMENU || g_transitionActive) return;
        sc.started = true;
        sc.due = turn + static_cast<uint64_t>(sc.steps[0].wait);
    }
    while (sc.next < sc.steps.size() && turn >= sc.due) {
        sc.steps[sc.next].action();
        ++sc.next;
        // Counted from the turn the step really ran, not from when it was due, so a delay moves
        // the rest of the script back and keeps the gaps whole.
        if (sc.next < sc.steps.size()) sc.due = turn + static_cast<uint64_t>(sc.steps[sc.next].wait);
    }
}

TEST(UiLayers, PlayersOptionsAndEveryLayerInTheRealGame) {
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    s_script = Script{};
    s_script.steps = BuildScript();
    // The user folder is only known once the run has its world; the script reads it late.
    const e2e::InProcessRun run = e2e::RunGameInProcess("tolvaren-ui", [](uint64_t turn) {
        // Tried again each turn until the variable is there; the steps that look for player and
        // settings files depend on it.
        if (s_script.userFolder.empty()) {
            const char* data = std::getenv("XDG_DATA_HOME");
            if (data) s_script.userFolder = fs::path(data) / "Brenvik" / "Tolvaren";
        }
        Drive(turn);
    });
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(s_script.next, s_script.steps.size()) << "the script stopped early";
    for (const std::string& f : s_script.failures) ADD_FAILURE() << f;
    // The script asks for 29 pictures; this floor catches a run that kept far too few, and each
    // missing one is also listed among the failures.
    EXPECT_GE(s_script.kept.size(), 25u);
    EXPECT_EQ(e2e::ReadText(run.UserFolder() / "error.log"), "");
    std::error_code ec;
    fs::remove_all(run.world, ec);
}

} // namespace
