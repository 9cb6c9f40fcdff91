// The main menu: a painted scene that settles from a zoom, scrolling bands, a swinging
// ornament that trails a stream of motes, and five hot spots that glow under the mouse and,
// once pressed, open their layer or start the game.
#include <array>
#include <cmath>

#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"
#include "base/ErrorLog.h"
#include "base/GameStateRequests.h"
#include "base/Geometry.h"
#include "base/HighScores.h"
#include "base/InputState.h"
#include "base/LoadedAssets.h"
#include "base/Paths.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "base/Settings.h"
#include "base/TickTable.h"
#include "base/WideFormat.h"
#include "base/content/AnimIds.h"
#include "base/content/SoundIds.h"
#include "base/content/StringIds.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "media/TexturedFont.h"
#include "screens/Back.h"
#include "screens/ScreenMaths.h"
#include "ui/ControlsManager.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.14159265f;
constexpr float kGlowSpeed = 10.0f;          // glow units per second
constexpr unsigned kLabelFlags = 0x22;       // centred across and down
constexpr unsigned kGreetingFlags = 0x12;    // centred on its baseline
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// One index serves the frame in ANIM_SPOTS, the row of `kLabels`, the glow and clicked arrays and
// the tooltip. SPOT_PLAY is 2, for example, so it takes tooltip 116 + 2 = 118. Reordering the
// values means reordering all of these.
enum : int { SPOT_PLAYERS = 0, SPOT_SCORES = 1, SPOT_PLAY = 2, SPOT_OPTIONS = 3, SPOT_EXIT = 4 };

// Holds the address of the global font pointer rather than its value, so the table can be built
// before the fonts are loaded and still sees them later.
struct SpotLabel {
    int string;
    TexturedFont* const* font;
};
const std::array<SpotLabel, MENU_SPOT_COUNT> kLabels = {{
    {4, &g_pFontMed}, {3, &g_pFontMed}, {2, &g_pFontOrange}, {5, &g_pFontMed}, {13, &g_pFontMed},
}};

plat::Matrix SpriteScaling(float s) {
    plat::Matrix m;
    plat::MatrixScaling(&m, s, s, 1.0f);
    return m;
}

// Without a sprite object the call does nothing, so callers need no check of their own.
void SetSpriteTransform(const plat::Matrix& m) {
    if (g_pSprite) g_pSprite->SetTransform(m);
}

int ShowLayerOnManager(const char* id, float alpha, int x, int y) { return g_controlsManager.ShowLayer(id, alpha, x, y); }
void SetParamOnManager(int layer, const char* id, int param, int value, int extra) {
    // A negative index, as `showLayer` may return, or one past the open layers is ignored; the
    // cast is reached only after the negative case is ruled out.
    if (layer < 0 || static_cast<size_t>(layer) >= g_controlsManager.m_openLayers.size()) return;
    if (CLayer* l = g_controlsManager.m_openLayers[static_cast<size_t>(layer)]) l->SetControlParam(id, param, value, extra);
}
void ShowTooltipOnManager(int stringIdx, bool quick) { g_controlsManager.ShowTooltip(stringIdx, quick); }
void HideTooltipOnManager(bool reset) { g_controlsManager.HideTooltip(reset); }
int LayersOpenOnManager() { return static_cast<int>(g_controlsManager.m_openLayers.size()); }
bool InputCapturedOnManager() { return g_controlsManager.m_inputCaptured; }

} // namespace

// Entries are matched to the fields by position. The six signatures all differ, so a swapped pair
// would not compile.
const SMenuLayerCalls kControlsManagerCalls = {
    &ShowLayerOnManager,  &SetParamOnManager,   &ShowTooltipOnManager,
    &HideTooltipOnManager, &LayersOpenOnManager, &InputCapturedOnManager,
};

// Runs from 1.3 at alpha 1 to 1.0 at alpha 0. The sine is flat near alpha 0, so the zoom slows
// down as it settles; at alpha 0.5 the scale is about 1.09.
float MenuZoomScale(float alpha) { return 1.0f + 0.3f * (1.0f - std::sin(kHalfPi * alpha + kHalfPi)); }

int BandScrollOffset(float t, float speed) {
    // The second modulo keeps the result in 0..1023 for negative products too: 20 s at 60 gives
    // 1200 and so 176, while -1 gives 1023 instead of -1.
    const auto m = static_cast<long long>(t * speed);
    return static_cast<int>(((m % 1024) + 1024) % 1024);
}

// Steps through frames 0, 1, 2 at sixty a second, so the cycle repeats twenty times a second. The
// time must not be negative, or the remainder could be negative as well.
int OrnamentFrame(float t) { return static_cast<int>(static_cast<long long>(60.0f * t) % 3); }

// x stays at 430 while y swings within 50 pixels of 434. Particles and ornament both take their
// place from here, which keeps the stream attached to the ornament.
plat::Vec2 MenuEmitterPoint(float t) { return {430.0f, 434.0f + 50.0f * std::cos(1.5f * t) * std::sin(0.5f * t)}; }

uint32_t HotSpotGrey(float glow) {
    // Glow 1 gives full brightness, 0 gives 0.8 and -1 gives 0.6, so a pressed spot darkens
    // steadily as its glow sinks.
    const uint32_t level = OpacityByte(0.2f * glow + 0.8f);
    return 0xFF000000u | (level << 16) | (level << 8) | level;
}

int HotSpotLabelShift(bool clicked, float glow) {
    if (clicked) return 1;
    return glow > 0.0f ? -1 : 0;
}

HRESULT CBack::EnterMainMenu() {
    m_timer = 0.0f;
    // Starts the opening zoom; `UpdateMainMenu` takes off 2 per second, so it lasts half a second.
    m_alpha = 1.0f;
    char16_t path[MAX_PATH_CHARS];
    FormatW(path, MAX_PATH_CHARS, u"%s\\interfaces\\mainmenu.bsx", g_dataFolder);
    const HRESULT hr = m_sprites.loadSpriteXML(path);
    // On failure the state and phase keep their old values, and the caller learns of it from the
    // returned code.
    if (FAILED(hr)) {
        ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(hr));
        return hr;
    }
    UpdateUserStrings();
    m_phase = 0;
    m_state = BACK_MAINMENU;
    return S_OK;
}

void CBack::EmitMenuParticles() {
    const plat::Vec2 p = MenuEmitterPoint(m_time);
    if (TickFired(100)) {
        const int frame = GameRand() & 1;
        const plat::Vec2 velocity{-400.0f, 0.0f};
        const float life = RandRange(1.0f, 2.0f);
        const float scale = RandRange(0.6f, 1.4f);
        const float scaleSpeed = RandRange(0.6f, 1.2f);
        const float rotation = RandRange(-1.0f, 1.0f);
        const float rotationSpeed = RandRange(-0.4f, 0.4f);
        g_particleManager.AddParticle(PARTICLE_DRIFT, false, frame, &p, nullptr, &velocity, life, scale, scaleSpeed,
                                      rotation, rotationSpeed, 0.4f, 0.6f, 0x88FFFFFFu, 2);
    }
    if (TickFired(400)) {
        // Two rays from one point, turned half a circle apart.
        for (int ray = 0; ray < 2; ++ray) {
            const plat::Vec2 at{512.0f, RandRange(150.0f, 170.0f)};
            const float life = RandRange(1.6f, 2.4f);
            const float scale = RandRange(2.6f, 3.4f);
            const float rotation = RandRange(-0.5f, 0.5f) + (ray == 1 ? kPi : 0.0f);
            const float rotationSpeed = RandRange(-0.2f, 0.2f);
            g_particleManager.AddParticle(PARTICLE_LIGHT, false, 1, &at, nullptr, nullptr, life, scale, 0.6f, rotation,
                                          rotationSpeed, 0.4f, 0.6f, 0x88FFFFFFu, 4);
        }
    }
}

void CBack::UpdateMainMenu(float dt) {
    if (m_alpha > 0.0f) m_alpha = std::max(0.0f, m_alpha - 2.0f * dt);
    EmitMenuParticles();

    if (m_layers.layersOpen() == 0) {
        int hovered = -1;
        for (int i = 0; i < MENU_SPOT_COUNT; ++i) {
            const CRectXYWH r = m_sprites.GetFrameRect(MENU_ANIM_SPOTS, i);
            float& glow = m_menuGlow[i];
            const bool under = PointInRect(g_mouseX, g_mouseY, r.x, r.y, r.w, r.h);
            if (under) {
                hovered = i;
                if (!m_menuClicked[i] && glow < 1.0f) glow = std::min(1.0f, glow + kGlowSpeed * dt);
            } else if (glow > 0.0f) {
                glow = std::max(0.0f, glow - kGlowSpeed * dt);
            }
            if (under && glow >= 1.0f && TickFired(100)) {
                const plat::Vec2 at{r.x + 10.0f + RandRange(0.0f, static_cast<float>(r.w - 20)),
                                    r.y + 10.0f + RandRange(0.0f, static_cast<float>(r.h - 20))};
                const float scale = RandRange(0.6f, 0.8f);
                g_particleManager.AddParticle(PARTICLE_TWINKLE, false, 0, &at, nullptr, nullptr, 1.0f, scale, 0.2f,
                                              0.0f, 0.0f, 0.4f, 0.4f, 0x66FFFFFFu, 0x40);
            }
            if (m_menuClicked[i]) glow = std::max(-1.0f, glow - kGlowSpeed * dt);
            else if (glow < 0.0f) glow = std::min(0.0f, glow + kGlowSpeed * dt);
        }

        if (hovered >= 0) m_layers.showTooltip(STR_TIP_MENU_PLAYERS + hovered, false);
        else m_layers.hideTooltip(false);

        if (!g_transitionActive && !m_layers.inputCaptured()) {
            for (int i = 0; i < MENU_SPOT_COUNT; ++i) {
                if (!m_menuClicked[i] || m_menuGlow[i] > -1.0f) continue;
                RunMenuSpotAction(i);
                // The game is on its way: this frame's press and particles wait.
                if (i == SPOT_PLAY) return;
                break;
            }
        }

        if (g_leftButton == BUTTON_PRESSED && hovered >= 0) {
            g_pSoundManager.Play(SND_CLICK, 0);
            m_menuClicked[hovered] = 1;
        }
    }
    g_particleManager.Update(dt);
}

void CBack::RunMenuSpotAction(int spot) {
    const int players = static_cast<int>(g_users.size());
    switch (spot) {
    case SPOT_PLAYERS: {
        const int layer = m_layers.showLayer("LAYER_ID_USERS", 0.0f, 512, 384);
        if (layer >= 0) {
            m_layers.setControlParam(layer, "CTRL_LISTBOX_USERS", 0, STR_PLAYER_LIST, 0);
            m_layers.setControlParam(layer, "CTRL_LISTBOX_USERS", 5, g_currentUser, players);
            m_layers.setControlParam(layer, "CTRL_BUT_DELPLAYERWND", 3, players <= 1 ? 1 : 0, 0);
        }
        break;
    }
    case SPOT_SCORES: {
        const int row = BuildHighScoreTable();
        const int layer = m_layers.showLayer("LAYER_ID_HIGHSCORES", 0.0f, 512, 384);
        if (layer >= 0) m_layers.setControlParam(layer, "CTRL_SCORESLIST_HIGHSCORES", 5, row, 10);
        break;
    }
    case SPOT_PLAY:
        // Stays pressed until the state changes, so it acts once.
        m_requestGameState(g_saveData.m_introSeen ? GAME_STATE_BOOK : GAME_STATE_INTRO, 0, 0, TRANSITION_FADE);
        m_layers.hideTooltip(false);
        return;
    case SPOT_OPTIONS: {
        const int layer = m_layers.showLayer("LAYER_ID_OPTIONSMM", 0.0f, 512, 364);
        if (layer >= 0) {
            m_layers.setControlParam(layer, "CTRL_SLIDER_SOUNDVOL", 4, static_cast<int>(std::ceil(g_soundsVolume * 1000.0f)), 1000);
            m_layers.setControlParam(layer, "CTRL_SLIDER_MUSICVOL", 4, static_cast<int>(std::ceil(g_musicVolume * 1000.0f)), 1000);
            m_layers.setControlParam(layer, "CTRL_CHECK_FULLSCREEN", 6, g_fullScreen, 0);
            m_layers.setControlParam(layer, "CTRL_CHECK_CUSTOMCURSOR", 6, g_customCursor, 0);
        }
        break;
    }
    case SPOT_EXIT: m_layers.showLayer("LAYER_ID_EXITGAME", 0.0f, 512, 384); break;
    default: return;
    }
    m_menuClicked[spot] = 0;
}

void CBack::BuildMenuMatrix(plat::Matrix& out) const {
    // Written as a negation so that a NaN also ends in the identity matrix.
    if (!(m_alpha > 0.0f)) {
        plat::MatrixIdentity(&out);
        return;
    }
    const float s = MenuZoomScale(m_alpha);
    plat::Matrix scaling, translation;
    plat::MatrixScaling(&scaling, s, s, 0.0f);
    // Shifts by half of the growth so the centre of the 1024 by 768 screen stays put. At scale 1.3
    // the shift is -153.6 across, and 512 * 1.3 - 153.6 is 512 again. The scaling has to come
    // first in the product, or the shift would be scaled too.
    plat::MatrixTranslation(&translation, (s - 1.0f) * 1024.0f * -0.5f, (s - 1.0f) * 768.0f * -0.5f, 0.0f);
    plat::MatrixMultiply(&out, &scaling, &translation);
}

void CBack::DrawBand(int frame, float y, float speed) {
    const float m = static_cast<float>(BandScrollOffset(m_time, speed));
    SpriteCollection::DrawFrame(&m_sprites, -m, y, MENU_ANIM_SCENE, frame, kWhite);
    SpriteCollection::DrawFrame(&m_sprites, 1024.0f - m, y, MENU_ANIM_SCENE, frame, kWhite);
}

void CBack::RenderMainMenu() {
    plat::Matrix world;
    BuildMenuMatrix(world);
    if (g_pSprite) g_pSprite->Flush();
    if (m_pDevice) m_pDevice->SetTransform(plat::TransformType::World, world);

    SetSpriteTransform(SpriteScaling(2.0f));
    SpriteCollection::DrawFrame(&m_sprites, 0.0f, 0.0f, MENU_ANIM_SCENE, 0, kWhite);
    SetSpriteTransform(g_matIdentity);

    DrawBand(6, 284.0f, 15.0f);
    DrawBand(5, 184.0f, 30.0f);
    DrawBand(1, 718.0f, 60.0f);
    DrawBand(2, 768.0f, 90.0f);
    g_particleManager.RenderParticles(4, true);
    SpriteCollection::DrawFrame(&m_sprites, 512.0f, 185.0f, MENU_ANIM_EMBLEM, 0, kWhite);

    const plat::Vec2 p = MenuEmitterPoint(m_time);
    DrawSwung(MENU_ANIM_ORNAMENT, OrnamentFrame(m_time), -0.2f * std::sin(1.5f * m_time) * std::sin(0.5f * m_time), p.x, p.y);
    g_particleManager.RenderParticles(2, false);
    DrawBand(3, 768.0f, 120.0f);
    DrawBand(4, 768.0f, 180.0f);

    for (int i = 0; i < MENU_SPOT_COUNT; ++i)
        SpriteCollection::DrawFrame(&m_sprites, 0.0f, 0.0f, MENU_ANIM_SPOTS, i,
                                    m_menuClicked[i] ? HotSpotGrey(m_menuGlow[i]) : kWhite);
    EnableAdditiveBlend(m_pDevice);
    for (int i = 0; i < MENU_SPOT_COUNT; ++i)
        if (!m_menuClicked[i] && m_menuGlow[i] > 0.0f)
            SpriteCollection::DrawFrame(&m_sprites, 0.0f, 0.0f, MENU_ANIM_SPOTS, i, WhiteAlpha(OpacityByte(m_menuGlow[i])));
    DisableAdditiveBlend(m_pDevice);

    for (int i = 0; i < MENU_SPOT_COUNT; ++i) {
        TexturedFont* font = *kLabels[i].font;
        if (!font) continue;
        const CRectXYWH r = m_sprites.GetFrameRect(MENU_ANIM_SPOTS, i);
        const uint32_t colour = m_menuClicked[i] ? HotSpotGrey(m_menuGlow[i]) : kWhite;
        font->DrawStringFitIdx(kLabels[i].string, r.x + r.w / 2, r.y + r.h / 2 + HotSpotLabelShift(m_menuClicked[i] != 0, m_menuGlow[i]),
                               r.w - 20, kLabelFlags, colour);
    }

    SetSpriteTransform(g_matIdentity);
    SpriteCollection::DrawFrame(&m_sprites, 0.0f, 0.0f, MENU_ANIM_FOREGROUND, 0, kWhite);
    if (g_currentUser >= 0 && !m_layers.inputCaptured() && g_pFontMed)
        g_pFontMed->DrawStringIdx(STR_GREETING, 512, 20, kGreetingFlags, kWhite);
    g_particleManager.RenderParticles(0x40, true);
}

// Turned by `angle` about the frame's anchor, the anchor placed at (x, y).
void CBack::DrawSwung(int anim, int frame, float angle, float x, float y) {
    plat::Matrix m;
    const plat::Vec2 at{x, y};
    // With no rotation centre given, the turn is about the origin, which is where the frame is
    // drawn, and the move to (x, y) follows it.
    plat::MatrixAffineTransformation2D(&m, 1.0f, nullptr, angle, &at);
    SetSpriteTransform(m);
    SpriteCollection::DrawFrame(&m_sprites, 0.0f, 0.0f, anim, frame, kWhite);
    // Later draws rely on the identity being in place.
    SetSpriteTransform(g_matIdentity);
}
