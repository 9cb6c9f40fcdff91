// What the menus, the in-game menu and the level-end window do: every control of the layers
// reports here, and the answer changes settings, players, the layers and the game state.
#include "shell/GuiEvents.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/content/StringIds.h"
#include "board/Playground.h"
#include "media/SoundManager.h"
#include "platform/Framework.h"
#include "base/GameStateRequests.h"
#include "base/HashId.h"
#include "base/HighScores.h"
#include "base/InputState.h"
#include "base/LevelNumbering.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "base/Settings.h"
#include "base/WideText.h"
#include "shell/WindowPolicy.h"
#include "ui/ControlsManager.h"
#include "ui/CtrlBase.h"
#include "ui/ListControls.h"
#include "ui/SimpleControls.h"

// Turns a control's report into its effect. OnGUIEvent sorts reports by kind: sliders set a volume
// at once, check boxes flip display settings, and clicks go to Click, which compares hashed layer
// and control ids and runs the matching helper. The helpers that change players share g_users and
// g_currentUser and keep one order: change the list or index, save the users, load or start that
// player's progress, then refresh strings and layers. Game state changes are requested through
// RequestGameState, not made here.
HRESULT (*g_toggleFullScreen)() = &DXUTToggleFullScreen;

namespace {


int32_t H(const char* id) { return HashId(id, static_cast<int>(std::strlen(id))); }

int ShowAtCentre(const char* id) { return g_controlsManager.ShowLayer(id, 0.0f, 512, 384); }

// Turns the index that ShowLayer returned into a layer; an index outside the open layers gives
// nullptr, so callers must test the result.
CLayer* OpenedLayer(int index) {
    if (index < 0 || static_cast<size_t>(index) >= g_controlsManager.m_openLayers.size()) return nullptr;
    return g_controlsManager.m_openLayers[static_cast<size_t>(index)];
}

int PlayerCount() { return static_cast<int>(g_users.size()); }

// The players layer's list shows the players again, with the current one selected.
void RefreshPlayersList() {
    if (CLayer* users = g_controlsManager.FindLayer("LAYER_ID_USERS")) {
        users->SetControlParam("CTRL_LISTBOX_USERS", 0, STR_PLAYER_LIST, 0);
        users->SetControlParam("CTRL_LISTBOX_USERS", 5, g_currentUser, PlayerCount());
    }
}

// The row selected in the players list, or -1 when the layer or the list is not there.
int SelectedPlayer() {
    CLayer* users = g_controlsManager.FindLayer("LAYER_ID_USERS");
    CCtrlBase* list = users ? users->FindControl("CTRL_LISTBOX_USERS") : nullptr;
    // The type is checked before the cast, because FindControl returns only the base class.
    if (!list || list->m_type != CT_LISTBOX) return -1;
    return static_cast<CCtrlListbox*>(list)->m_selection;
}

// Ends in one of three ways: a message layer with nothing changed, an existing player taken over,
// or a new record appended and made current.
void NewPlayer(int layerId) {
    CLayer* layer = g_controlsManager.FindLayerById(layerId);
    CCtrlBase* control = layer ? layer->FindControl("CTRL_INPUT_NEWPLAYER") : nullptr;
    if (!control || control->m_type != CT_INPUTBOX) return;
    const auto* box = static_cast<const CCtrlInputbox*>(control);
    const char16_t* name = box->m_text;
    if (WStrNLen(name, INPUTBOX_MAX_LEN) < 3) {
        g_controlsManager.OpenLayer("LAYER_ID_MSG_NAMESHORT", 0.0f, 512, 384);
        return;
    }
    for (size_t i = 0; i < g_users.size(); ++i) {
        const SUserRecord* user = g_users[i];
        // The comparison ignores ASCII case and stops at USER_NAME_MAX characters, so "Anna" and
        // "ANNA" count as the same player. Null entries are skipped.
        if (!user || WStrNICmpAscii(user->name, name, USER_NAME_MAX) != 0) continue;
        if (g_currentUser != -1) {
            g_controlsManager.OpenLayer("LAYER_ID_MSG_NAMEEXISTS", 0.0f, 512, 384);
            return;
        }
        // Nobody plays yet (a first start, or a list of players rebuilt from their progress
        // files): the one who types a listed name is that player and gets their game back.
        g_currentUser = static_cast<int>(i);
        SaveUsers();
        LoadGame();
        UpdateUserStrings();
        RefreshPlayersList();
        g_controlsManager.CloseAllLayers(false);
        return;
    }
    // The box only takes name characters, but a name also lands in a file name: check it whole.
    char16_t cut[USER_NAME_MAX + 1] = {};
    WStrCopy(cut, USER_NAME_MAX + 1, name);
    if (!IsValidUserName(cut)) {
        g_controlsManager.OpenLayer("LAYER_ID_MSG_NAMESHORT", 0.0f, 512, 384);
        return;
    }
    // g_users holds plain pointers and owns the records; DeletePlayer is where one is freed again.
    auto* record = new SUserRecord{};
    WStrCopy(record->name, USER_NAME_MAX + 1, cut);
    record->score = 0;
    g_users.push_back(record);
    // The index is taken after push_back, so it names the new last entry: with three players
    // already listed, the new one is 3.
    g_currentUser = PlayerCount() - 1;
    SaveUsers();
    StartNewPlayerProgress();
    UpdateUserStrings();
    g_controlsManager.CloseLayer(layerId, false);
    RefreshPlayersList();
    g_controlsManager.CloseAllLayers(false);
}

void DeletePlayer(int layerId) {
    const int selected = SelectedPlayer();
    if (selected < 0 || selected >= PlayerCount()) return;
    // DeleteUserSave takes no argument, so the selected player is made current first, and the call
    // comes while the record still exists.
    g_currentUser = selected;
    DeleteUserSave();
    delete g_users[static_cast<size_t>(selected)];
    g_users.erase(g_users.begin() + selected);
    // After the erase the same index names the next player. Of three players, deleting number 1
    // leaves 1, the former number 2; deleting number 2 leaves an index past the end, which becomes
    // 0. An empty list gives -1, the value NewPlayer reads as nobody playing.
    if (g_currentUser < 0 || g_currentUser >= PlayerCount()) g_currentUser = 0;
    if (g_users.empty()) g_currentUser = -1;
    SaveUsers();
    LoadGame();
    UpdateUserStrings();
    g_controlsManager.CloseLayer(layerId, false);
    RefreshPlayersList();
    if (CLayer* users = g_controlsManager.FindLayer("LAYER_ID_USERS"))
        users->SetControlParam("CTRL_BUT_DELPLAYERWND", 3, PlayerCount() <= 1 ? 1 : 0, 0);
}

void SwitchPlayer(int layerId) {
    // Must come before g_currentUser changes, so that the progress in memory is saved while its
    // own player is still current.
    SaveGame();
    const int selected = SelectedPlayer();
    // The list may show fewer lines than there are players, or none: only a real row switches.
    if (selected >= 0 && selected < PlayerCount()) g_currentUser = selected;
    SaveUsers();
    LoadGame();
    UpdateUserStrings();
    g_controlsManager.CloseLayer(layerId, false);
}

void LevelResult(int layerId) {
    // The layer's buttons would stay live until the transition's midpoint closes every layer;
    // a second click in that time would advance the level twice.
    g_controlsManager.CloseLayer(layerId, false);
    // Packs mode and stars into one number whose lowest bit is always set, so even mode 0 with 0
    // stars stores 1 and differs from 0. Mode 1 with 3 stars gives (1 * 4 + 3) * 2 + 1 = 15. It is
    // stored before g_levelIndex moves on.
    if (g_levelIndex >= 0 && g_levelIndex < LEVEL_COUNT)
        g_levelResults[static_cast<size_t>(g_levelIndex)] = ((g_playground.m_mode * 4 + g_playground.m_stars) * 2) + 1;
    g_levelIndex += 1;
    // The fraction of the level score is dropped: 1234.9 adds 1234. SaveGame follows, so the save
    // holds the new total and the next level index.
    g_totalScore += static_cast<int32_t>(std::floor(g_playground.m_levelScore));
    SaveGame();
    RequestGameState(GAME_STATE_BOOK, 1, 0, TRANSITION_CAPTURE_FADE);
}

void SetVolume(float& volume, const char* group, int value, int extra) {
    // extra is the slider's full range and the divisor, so a zero range leaves the volume alone. A
    // value of 250 out of 1000 gives 0.25.
    if (extra == 0) return;
    float v = static_cast<float>(value) / static_cast<float>(extra);
    ClampFloat(&v, 0.0f, 1.0f);
    volume = v;
    g_pSoundManager.SetGroupVolume(group, v, false);
}

void ShowOptions() {
    CLayer* options = OpenedLayer(ShowAtCentre("LAYER_ID_OPTIONS"));
    if (!options) return;
    // Volumes of 0 to 1 are shown on a scale of 1000, rounded up: 0.2504 becomes 251. SetVolume
    // does the reverse division.
    options->SetControlParam("CTRL_SLIDER_SOUNDVOL", 4, static_cast<int>(std::ceil(g_soundsVolume * 1000.0f)), 1000);
    options->SetControlParam("CTRL_SLIDER_MUSICVOL", 4, static_cast<int>(std::ceil(g_musicVolume * 1000.0f)), 1000);
    options->SetControlParam("CTRL_CHECK_FULLSCREEN", 6, g_fullScreen ? 1 : 0, 0);
    options->SetControlParam("CTRL_CHECK_CUSTOMCURSOR", 6, g_customCursor ? 1 : 0, 0);
}

// Most tests below do not return after a match, so a new branch must not match an id that an
// earlier one handles as well.
void Click(int layerId, int controlId) {
    if (controlId == H("CTRL_BUT_CANCEL")) {
        g_controlsManager.CloseLayer(layerId, false);
        return;
    }
    if (controlId == H("CTRL_BUT_EXITGAME")) {
        SaveGame();
        SaveHighScores();
        g_quitRequested = 1;
        plat::PostQuit(0);
        return;
    }
    if (controlId == H("CTRL_BUT_NEWPLAYER")) NewPlayer(layerId);
    if (controlId == H("CTRL_BUT_DEL_OK")) {
        // layerId is the confirmation layer here; the row to delete is read from the players
        // layer, which must therefore still be found.
        if (g_controlsManager.FindLayer("LAYER_ID_USERS")) DeletePlayer(layerId);
        return;
    }
    const bool options = layerId == H("LAYER_ID_OPTIONS") || layerId == H("LAYER_ID_OPTIONSMM");
    if (options && controlId == H("CTRL_BUT_OK")) {
        SaveSettings();
        g_controlsManager.CloseLayer(layerId, false);
        return;
    }
    const bool users = layerId == H("LAYER_ID_USERS");
    const bool inGame = layerId == H("LAYER_ID_INGAME");
    const bool levelEnd = layerId == H("LAYER_ID_LEVELEND");
    if (users && controlId == H("CTRL_BUT_OK")) SwitchPlayer(layerId);
    if (users && controlId == H("CTRL_BUT_ADDPLAYERWND")) ShowAtCentre("LAYER_ID_ADDUSERCANCEL");
    if (users && controlId == H("CTRL_BUT_DELPLAYERWND") && PlayerCount() > 1) ShowAtCentre("LAYER_ID_DELUSER");
    if (inGame && controlId == H("CTRL_BUT_IGM_EXIT")) ShowAtCentre("LAYER_ID_IGM_EXITGAME");
    if (inGame && controlId == H("CTRL_BUT_IGM_SCORES")) {
        // The table is built before its layer opens; the returned row is the current player's
        // place, or HIGH_SCORE_ROWS when there is none.
        const int row = BuildHighScoreTableWithCurrent();
        if (CLayer* scores = OpenedLayer(ShowAtCentre("LAYER_ID_HIGHSCORES")))
            scores->SetControlParam("CTRL_SCORESLIST_HIGHSCORES", 5, row, 10);
    }
    if (inGame && controlId == H("CTRL_BUT_IGM_OPTIONS")) ShowOptions();
    if (controlId == H("CTRL_BUT_CREDITS")) RequestGameState(GAME_STATE_CREDITS, 0, 0, TRANSITION_FADE);
    if (controlId == H("CTRL_BUT_IGM_EXITOK")) {
        // Leaving a level reloads the progress instead of saving it, so the score of the
        // unfinished level is not added to the total.
        LoadGame();
        g_controlsManager.CloseAllLayers(true);
        g_pSoundManager.StopGroup("music", true, true);
        RequestGameState(GAME_STATE_BOOK, 1, 0, TRANSITION_CAPTURE_FADE);
    }
    if (levelEnd && controlId == H("CTRL_BUT_CONTINUELEVEL")) LevelResult(layerId);
    if (levelEnd && controlId == H("CTRL_BUT_RESTARTLEVEL")) ShowAtCentre("LAYER_ID_IGM_RESTART");
    if (controlId == H("CTRL_BUT_IGM_RESTARTOK")) {
        // LoadGame comes first because the request below reads g_levelIndex, which has to be the
        // loaded one.
        LoadGame();
        RequestGameState(GAME_STATE_BOARD, g_gameMode, NormalLevelOrdinal(g_levelIndex), TRANSITION_FADE);
    }
}

} // namespace

// Event kinds without a case are ignored, and the result is always 0.
int OnGUIEvent(int layerId, int controlId, int event, int value, int extra) {
    switch (event) {
    case EVENT_SLIDER:
        if (controlId == H("CTRL_SLIDER_SOUNDVOL")) SetVolume(g_soundsVolume, "sounds", value, extra);
        if (controlId == H("CTRL_SLIDER_MUSICVOL")) SetVolume(g_musicVolume, "music", value, extra);
        break;
    case EVENT_CHECKBOX:
        if (controlId == H("CTRL_CHECK_FULLSCREEN")) {
            g_fullScreen = value != 0;
            // The flag is set before the switch is called; a null pointer skips the call and keeps
            // the flag.
            if (g_toggleFullScreen) g_toggleFullScreen();
        }
        if (controlId == H("CTRL_CHECK_CUSTOMCURSOR")) {
            // The cursor in use and the stored choice move together, so the next start keeps it.
            g_customCursor = value != 0;
            g_customCursorSetting = g_customCursor;
            SaveSettings();
        }
        break;
    case EVENT_CLICK: Click(layerId, controlId); break;
    default: break;
    }
    return 0;
}
