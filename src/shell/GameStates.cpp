// Leaving and entering the game states, the screen transitions and the frame capture. A state
// change first lets go of what the old state owned, then loads what the new one needs; a screen
// that cannot load is reported critically and the change still completes.
#include "shell/GameStates.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/content/SoundIds.h"
#include "board/Playground.h"
#include "book/Interlevel.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "media/TextureManager.h"
#include "platform/Framework.h"
#include "platform/SpriteBatch.h"
#include "platform/Texture.h"
#include "screens/Back.h"
#include "shell/Credits.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "base/HighScores.h"
#include "base/LevelNumbering.h"
#include "shell/LoadingTimeline.h"
#include "base/Paths.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "base/WideFormat.h"
#include "shell/WindowPolicy.h"
#include "ui/ControlsManager.h"

// Switches between game states, either at once or behind a transition. A request stores the target
// and starts a covering half; the per-frame update advances it, performs the change when the cover
// is complete, then runs an uncovering half. Rendering reads the same globals to draw the cover,
// so update and render share no other link. Transitions that show the old frame copy it at the
// time of the request, before the old state is released.
int g_gameState = GAME_STATE_NONE;
int g_subState = 0;
uint8_t g_transitionActive = 0;
// Kept from the request until the covering half ends, when they are passed to SetGameState.
int g_transitionTarget = 0, g_transitionArgA = 0, g_transitionArgB = 0;
int g_transitionType = TRANSITION_FADE;
// 0 while the old state is being covered, 1 while the new one is being uncovered.
int g_transitionPhase = 0;
float g_transitionProgress = 0.0f;
bool g_transitionCaptured = false;

namespace {

// [type][half]
constexpr std::array<std::array<float, 2>, 4> kTransitionSpeeds = {{
    {3.0f, 3.0f},     // fade
    {10.0f, 2.0f},    // zoom: a quick cover, a slow zoom out of the old frame
    {50.0f, 2.0f},    // page
    {50.0f, 50.0f},   // capture fade
}};

constexpr const char* MUSIC_GROUP = "music";
// The capture fills only this part of the 512 x 512 texture; drawn at scale 2 it covers 1024 x
// 768.
constexpr int CAPTURE_WIDTH = 512, CAPTURE_HEIGHT = 384;

void ReportScreenFailure(HRESULT hr) {
    if (FAILED(hr))
        ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"CRITICAL - FAILED(hr) HR=%x", static_cast<unsigned>(hr));
}

void StopMusic() { g_pSoundManager.StopGroup(MUSIC_GROUP, true, true); }

// "Unless the track is playing, play it": a track still fading out after a stop counts as not
// playing, or a state entered during the fade would stay silent.
void StartMusic(int sound) { g_pSoundManager.PlayMusic(sound); }

// Runs while g_gameState still holds the old state. States that fall to the default, such as the
// splashes and loading, have nothing released here.
void LeaveGameState(int state) {
    switch (state) {
    case GAME_STATE_MAKER:
    case GAME_STATE_MAINMENU:
    case GAME_STATE_HIDDEN_OBJECTS:
    case GAME_STATE_SWAP_TILES:
    case GAME_STATE_ROTATE_TILES:
        g_back.Release();
        break;
    case GAME_STATE_INTRO:
    case GAME_STATE_ENDING:
        StopMusic();
        g_back.Release();
        break;
    case GAME_STATE_CREDITS:
        // The credit texts live in the board's effect list; a level must start with it empty.
        g_playground.FreeEffects();
        // The credits load the main menu's screen for its emblem, so it has to be released here
        // too.
        g_back.Release();
        break;
    case GAME_STATE_BOARD: g_playground.UnloadLevel(); break;
    case GAME_STATE_BOOK: g_interlevel.Clear(); break;
    default: break;
    }
}

// An argA above 0 also opens the high scores, with argA - 1 passed to the list: 3 passes 2. With 0
// the plain menu appears.
void EnterMainMenu(int argA) {
    UpdateUserStrings();
    ReportScreenFailure(g_back.ChangeState(BACK_MAINMENU, 0, 0));
    if (g_currentUser == -1) g_controlsManager.ShowLayer("LAYER_ID_ADDUSER", 0.0f, 512, 384);
    StartMusic(SND_MUSIC_MENU);
    if (argA > 0) {
        // The table was last built before the scores changed (the campaign's end enters the
        // player's total on its way here): the player must see the table as it stands now.
        BuildHighScoreTable();
        const int layer = g_controlsManager.ShowLayer("LAYER_ID_HIGHSCORES", 0.0f, 512, 384);
        // The layer number is used as an index, so a negative number, one past the end or an empty
        // slot skips the list setting and the menu still opens.
        if (layer >= 0 && static_cast<size_t>(layer) < g_controlsManager.m_openLayers.size() &&
            g_controlsManager.m_openLayers[static_cast<size_t>(layer)])
            g_controlsManager.m_openLayers[static_cast<size_t>(layer)]->SetControlParam("CTRL_SCORESLIST_HIGHSCORES", 5,
                                                                                       argA - 1, 10);
    }
}

void EnterBoard(int mode, int ordinal) {
    StopMusic();
    g_controlsManager.CloseAllLayers(true);
    // Going from board to board skips LeaveGameState, because the state number is unchanged, so
    // the old level has to be unloaded here.
    g_playground.UnloadLevel();
    char16_t tiles[MAX_PATH_CHARS], panel[MAX_PATH_CHARS];
    FormatPath(tiles, MAX_PATH_CHARS, u"%s\\levels\\tiles1.bsx", g_dataFolder);
    FormatPath(panel, MAX_PATH_CHARS, u"%s\\interfaces\\igminterface.bsx", g_dataFolder);
    ReportScreenFailure(g_playground.LoadSprites(tiles, panel));
    ReportScreenFailure(g_playground.LoadLevel(mode, ordinal));
}

// Entering the book also saves the game. The chapter picture is loaded between the two halves of a
// transition, so the uncovering half of a page transition can already show it.
void EnterBook(int argA) {
    g_controlsManager.CloseAllLayers(true);
    SaveGame();
    char16_t path[MAX_PATH_CHARS];
    FormatPath(path, MAX_PATH_CHARS, u"%s\\interlevel\\interlevel.bsx", g_dataFolder);
    ReportScreenFailure(g_interlevel.Load(path));

    // File numbers start at 1: a LevelChapter result of 0 gives back1_il.jpg.
    FormatPath(path, MAX_PATH_CHARS, u"%s\\3d\\back%d_il.jpg", g_dataFolder, LevelChapter(g_levelIndex) + 1);
    if (FAILED(g_textureManager.ReplaceTexture(g_bookTextures[4], path, plat::FORMAT_A8R8G8B8)))
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Could not load book page texture!\n%s\n", path);

    // Only a capture this very transition made shows the frame just left.
    if (argA != 0 && (g_renderCaps & RENDERCAPS_CAPTURE) && g_transitionActive && g_transitionCaptured) {
        g_interlevel.m_mode = IL_FROM_CAPTURE;
        g_interlevel.m_step = 0;
        g_interlevel.m_stepTimer = 0.0f;
    }
    StartMusic(SND_MUSIC_MENU);
}

// A failed screen is reported but does not stop the remaining steps of its case, so music and
// substate are still set.
void EnterGameState(int state, int argA, int argB) {
    switch (state) {
    case GAME_STATE_SPLASHES:
        // A missing or broken splash list only skips the splashes (the screen moves on to the
        // maker by itself), so its result is no reason to end the game.
        (void)g_back.ChangeState(BACK_SPLASHES, 0, 0);
        g_subState = 0;
        break;
    case GAME_STATE_MAKER:
        ReportScreenFailure(g_back.ChangeState(BACK_MAKER, 0, 0));
        g_subState = 0;
        break;
    case GAME_STATE_LOADING: ReportScreenFailure(g_back.ChangeState(BACK_LOADING, 0, 0)); break;
    case GAME_STATE_INTRO:
    case GAME_STATE_ENDING:
        g_controlsManager.CloseAllLayers(true);
        ReportScreenFailure(g_back.ChangeState(state == GAME_STATE_INTRO ? BACK_INTRO : BACK_ENDING, 0, 0));
        StopMusic();
        StartMusic(SND_MUSIC_LEVELS_B);
        break;
    case GAME_STATE_MAINMENU: EnterMainMenu(argA); break;
    case GAME_STATE_CREDITS:
        g_controlsManager.CloseAllLayers(true);
        ReportScreenFailure(g_back.ChangeState(BACK_MAINMENU, 0, 0));
        // Starts the texts from the beginning; otherwise a second visit would resume where the
        // last one stopped.
        g_creditsTimer = 0.0f;
        StartMusic(SND_MUSIC_MENU);
        g_subState = argA;
        break;
    case GAME_STATE_BOARD: EnterBoard(argA, argB); break;
    case GAME_STATE_BOOK: EnterBook(argA); break;
    case GAME_STATE_HIDDEN_OBJECTS:
    case GAME_STATE_SWAP_TILES:
    case GAME_STATE_ROTATE_TILES:
        // The mini-game states are the screen's states by number.
        static_assert(int{GAME_STATE_HIDDEN_OBJECTS} == int{BACK_HIDDEN_OBJECTS} &&
                      int{GAME_STATE_SWAP_TILES} == int{BACK_SWAP_TILES} &&
                      int{GAME_STATE_ROTATE_TILES} == int{BACK_ROTATE_TILES});
        StopMusic();
        ReportScreenFailure(g_back.ChangeState(state, argA, argB));
        break;
    default:
        LogMessageA("SetGameState: there is no game state %d; nothing is shown.\n", state);
        break;
    }
}

// The texture manager keeps ownership, so the pointer is fetched anew for each draw. An index
// outside the manager's list gives null.
plat::Texture* BookChapterPicture() {
    const int i = g_bookTextures[4];
    if (i < 0 || static_cast<size_t>(i) >= g_textureManager.m_textures.size()) return nullptr;
    return g_textureManager.m_textures[static_cast<size_t>(i)]->texture.get();
}

} // namespace

// Speeds are progress per second, so 3 makes a half last a third of a second and 50 makes it last
// 0.02 s. An unknown type or phase gives 0, on which UpdateTransition does not advance.
float TransitionSpeed(int type, int phase) {
    if (type < 0 || type >= static_cast<int>(kTransitionSpeeds.size()) || phase < 0 || phase > 1) return 0.0f;
    return kTransitionSpeeds[static_cast<size_t>(type)][static_cast<size_t>(phase)];
}

// Opacity rises in phase 0 and falls in phase 1: progress 0.25 gives 63 in the first and 191 in
// the second. The clamp keeps the result within one byte.
uint32_t TransitionAlphaByte(int phase, float progress) {
    const float a = phase == 0 ? progress : 1.0f - progress;
    return static_cast<uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f);
}

// Changes state immediately, without a cover. The old state is left before g_gameState changes,
// and the new number is in place before entering, so code run by the entry sees the new state.
// Asking for the current state skips the leaving step but enters again.
void SetGameState(int state, int argA, int argB) {
    g_particleManager.RemoveAll();
    if (state != g_gameState) LeaveGameState(g_gameState);
    g_gameState = state;
    g_controlsManager.HideTooltip(true);
    g_controlsManager.CancelHint(true);
    EnterGameState(state, argA, argB);
}

// A request made during a running transition replaces it entirely and starts again from phase 0.
void RequestGameState(int state, int argA, int argB, int type) {
    g_transitionProgress = 0.0f;
    g_transitionPhase = 0;
    g_transitionActive = 1;
    g_transitionTarget = state;
    g_transitionArgA = argA;
    g_transitionArgB = argB;
    g_transitionType = type;
    g_transitionCaptured = false;
    // Both types draw the old frame, so it must be copied now. On failure the capability bit is
    // cleared, which makes later captures fail at once, and this transition becomes a plain fade.
    if (type == TRANSITION_ZOOM || type == TRANSITION_CAPTURE_FADE) {
        if (FAILED(saveBackBuffer())) {
            g_renderCaps &= static_cast<uint16_t>(~RENDERCAPS_CAPTURE);
            g_transitionType = TRANSITION_FADE;
        } else {
            g_transitionCaptured = true;
        }
    }
}

// With a fade at 3 per second and steps of 0.04 s, progress grows by 0.12, so the ninth step
// completes a half. Progress past 1 is discarded, not carried into the next half.
void UpdateTransition(float dt) {
    if (!g_transitionActive) return;
    const float speed = TransitionSpeed(g_transitionType, g_transitionPhase);
    if (speed <= 0.0f) return;
    g_transitionProgress += dt * speed;
    if (g_transitionProgress < 1.0f) return;
    if (g_transitionPhase == 0) {
        // Phase first: the new state may itself request a transition, which must win.
        g_transitionProgress = 0.0f;
        g_transitionPhase = 1;
        // Nothing in this branch may write transition state after this call, or it would overwrite
        // a request made while entering.
        SetGameState(g_transitionTarget, g_transitionArgA, g_transitionArgB);
    } else {
        g_transitionActive = 0;
        g_transitionProgress = 0.0f;
        g_transitionCaptured = false;
    }
}

// Recolours the shared quad and draws it straight to the device, outside the sprite batch. Callers
// flush the batch first so that sprites already queued end up underneath. It leaves texture stage
// 0 empty and the world transform at identity.
void DrawFullScreenQuad(plat::Device* device, uint32_t argb) {
    if (!device) return;
    for (plat::ScreenVertex& v : g_fullScreenQuad) v.color = argb;
    device->SetFVF(plat::FVF_XYZRHW | plat::FVF_DIFFUSE | plat::FVF_TEX1);
    device->SetTexture(0, nullptr);
    device->SetTransform(plat::TransformType::World, g_matIdentity);
    device->DrawPrimitiveUP(plat::PrimitiveType::TriangleStrip, 2, g_fullScreenQuad.data(), sizeof(plat::ScreenVertex));
}

void RenderTransition(plat::Device* device) {
    if (!g_transitionActive || !device) return;
    if (g_pSprite) g_pSprite->Flush();
    const uint32_t alpha = TransitionAlphaByte(g_transitionPhase, g_transitionProgress);
    if (g_transitionType == TRANSITION_FADE) {
        // Black with varying opacity: an alpha of 127 gives 0x7F000000.
        DrawFullScreenQuad(device, alpha << 24);
        return;
    }
    // Without a batch the other types draw nothing, yet UpdateTransition still carries the state
    // change through.
    if (!g_pSprite) return;

    plat::Texture* texture = g_pCaptureTexture;
    uint32_t colour = (alpha << 24) | 0xFFFFFF;
    float scale = 2.0f;
    bool centred = false;
    switch (g_transitionType) {
    case TRANSITION_ZOOM:
        // The old frame grows from scale 2 to 5 while it fades out; at progress 0.5 it is drawn at
        // 3.5. In phase 0 it stays at full-screen size.
        if (g_transitionPhase == 1) scale = 2.0f + 3.0f * g_transitionProgress;
        centred = true;
        break;
    case TRANSITION_PAGE: texture = BookChapterPicture(); break;
    case TRANSITION_CAPTURE_FADE:
        // The old frame stays opaque during the covering half, so the picture holds still until
        // the new state is in place, and then fades away.
        if (g_transitionPhase == 0) colour = 0xFFFFFFFF;
        break;
    default: return;
    }

    plat::Matrix transform;
    plat::MatrixScaling(&transform, scale, scale, 1.0f);
    if (centred) {
        plat::Matrix translation, scaling = transform;
        plat::MatrixTranslation(&translation, 512.0f, 384.0f, 0.0f);
        // Scaling comes first, so the offset to the screen's middle is not multiplied by it.
        // Together with the centre given to Draw, this puts the picture's point (256, 192) at
        // (512, 384) at every scale, so the zoom grows from the middle.
        plat::MatrixMultiply(&transform, &scaling, &translation);
    }
    const plat::RectI source{0, 0, CAPTURE_WIDTH, CAPTURE_HEIGHT};
    const plat::Vec3 centre{CAPTURE_WIDTH / 2.0f, CAPTURE_HEIGHT / 2.0f, 0.0f};
    g_pSprite->SetTransform(transform);
    g_pSprite->Draw(texture, &source, centred ? &centre : nullptr, nullptr, colour);
    // The batch is shared, so the scale must not carry over to whatever is drawn next.
    g_pSprite->SetTransform(g_matIdentity);
}

// Copies the whole frame, reduced, into the capture texture. A missing texture clears the
// capability here, while a missing device or a failed copy only returns the error;
// RequestGameState then clears the bit for any failure.
HRESULT CaptureFrame(plat::Device* device) {
    if (!(g_renderCaps & RENDERCAPS_CAPTURE)) return E_FAIL;
    if (!g_pCaptureTexture) {
        g_renderCaps &= static_cast<uint16_t>(~RENDERCAPS_CAPTURE);
        return E_FAIL;
    }
    if (!device) {
        LogMessageA("Failed getting d3dDevice in saveBackBuffer()\n");
        return E_FAIL;
    }
    const plat::RectI target{0, 0, CAPTURE_WIDTH, CAPTURE_HEIGHT};
    const plat::RectI frame{0, 0, plat::kFrameWidth, plat::kFrameHeight};
    const HRESULT hr = device->CopyFrameToTexture(g_pCaptureTexture, target, frame);
    if (FAILED(hr)) {
        ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(hr));
        return hr;
    }
    return S_OK;
}

HRESULT saveBackBuffer() { return CaptureFrame(plat::GetDevice()); }
