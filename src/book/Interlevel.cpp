// The book's logic: modes and steps on their timers, the buttons with their glow and clicks,
// the ambient particles, the first-time hints and the request of the next state.
#include "book/Interlevel.h"

#include <algorithm>
#include <numbers>
#include "base/ErrorLog.h"
#include "base/GameRand.h"
#include "base/GameStateRequests.h"
#include "base/Geometry.h"
#include "base/InputState.h"
#include "base/LevelNumbering.h"
#include "base/SaveData.h"
#include "base/TickTable.h"
#include "base/content/AnimIds.h"
#include "base/content/SoundIds.h"
#include "base/content/StringIds.h"
#include "book/BookLayout.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "ui/ControlsManager.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// In glow units per second, so a full change of 1 takes a tenth of a second.
constexpr float kGlowSpeed = 10.0f;
constexpr uint32_t kAmbientColour = 0x88FFFFFFu, kSparkColour = 0xFFFF4444u, kMarkerColour = 0x88CDD4FBu;
constexpr uint8_t kMaskAmbient = 4, kMaskSparks = 64;

float R() { return static_cast<float>(GameRand()); }

// Tells whether the shared tick of this period fired. The slot is the period divided by the
// table's own: with a table period of 50, 1000 maps to slot 20. A missing table, a zero period or
// a slot beyond the count gives false.
bool Fired(int periodMs) {
    const int slot = g_tickTable.periodMs > 0 ? periodMs / g_tickTable.periodMs : -1;
    return slot >= 0 && slot < g_tickTable.count && g_tickTable.fired && g_tickTable.fired[slot] != 0;
}

// Reports a failure and passes the result on unchanged, so it can wrap a return value.
HRESULT Reported(HRESULT hr) {
    if (FAILED(hr)) ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(hr));
    return hr;
}

// Moves v by step toward target, never past it.
float Approach(float v, float target, float step) { return v < target ? std::min(v + step, target) : std::max(v - step, target); }

} // namespace

CInterlevel::~CInterlevel() { Clear(); }

HRESULT CInterlevel::Load(const char16_t* path) {
    // The opening is the one mode whose timer runs down, from 1 to 0. The modes entered through
    // ToMode start at 0 and count up.
    m_stepTimer = 1.0f;
    m_mode = IL_OPENING;
    m_step = 0;
    Clear();
    return m_sprites.loadSpriteXML(path);
}

HRESULT CInterlevel::Clear() {
    m_sprites.Release();
    // Makes the next FrameMove set up the buttons again, which Load relies on because it calls
    // Clear.
    m_initialised = false;
    return S_OK;
}

HRESULT CInterlevel::OnCreateDevice(plat::Device* device) {
    m_pDevice = device;
    return Reported(m_sprites.OnCreateDevice(device));
}

HRESULT CInterlevel::OnResetDevice(plat::Device* device) {
    m_pDevice = device;
    return Reported(m_sprites.OnResetDevice(device));
}

HRESULT CInterlevel::OnLostDevice() {
    m_pDevice = nullptr;
    return Reported(m_sprites.OnLostDevice());
}

HRESULT CInterlevel::OnDestroyDevice() {
    m_pDevice = nullptr;
    return Reported(m_sprites.OnDestroyDevice());
}

// Exactly one of the two mode buttons starts selected: chain for game mode 1, swap for any other
// value. UpdateMenu keeps that rule when the player switches.
void CInterlevel::SetUpButtons() {
    m_selected.fill(0.0f);
    m_hover.fill(0.0f);
    m_selected[g_gameMode == 1 ? BOOK_BUTTON_CHAIN : BOOK_BUTTON_SWAP] = 1.0f;
    m_initialised = true;
}

// Every mode change should come through here, since a step or timer left over from the old mode
// would start the new one in the middle.
void CInterlevel::ToMode(int mode) {
    m_mode = mode;
    m_step = 0;
    m_stepTimer = 0.0f;
}

// Runs the current mode for one frame. While paused, the buttons may still be set up, but time,
// particles and input all stand still.
void CInterlevel::FrameMove(float dt, float, bool paused) {
    if (!m_initialised) SetUpButtons();
    if (paused) return;
    EmitAmbientParticles();
    m_time += dt;

    if (m_mode == IL_OPENING && m_stepTimer > 0.0f) {
        // At double speed the opening lasts half a second.
        m_stepTimer -= 2.0f * dt;
        if (m_stepTimer <= 0.0f) {
            m_mode = IL_MENU;
            m_stepTimer = 0.0f;
            if (g_levelIndex == 2 && g_saveData.Word(WORD_HINT_BOOK_MODES) == 0 && !g_controlsManager.m_inputCaptured) {
                const CRectXYWH box{312, 300, 400, 300};
                const float arrow[4] = {512, 100, 512, 120};
                g_controlsManager.ShowHint(STR_HINT_BOOK_MODES, &box, arrow, false, 0.0f);
                // Set only when the hint was really shown, so if input was captured the hint can
                // still come on a later opening.
                g_saveData.Word(WORD_HINT_BOOK_MODES) = 1;
            }
            // May move on to the chapter page at once; the switch below then already updates the
            // new mode in this same frame.
            CheckChapterPage();
        }
    }

    switch (m_mode) {
    case IL_MENU: UpdateMenu(dt); break;
    case IL_CHAPTER_PAGE: UpdateChapterPage(dt); break;
    case IL_START_LEVEL: UpdateStartLevel(dt); break;
    case IL_FROM_CAPTURE: UpdateFromCapture(dt); break;
    default: break;
    }
    g_particleManager.Update(dt);
}

// Three independent emitters, each on its own tick. Scale, life and turn are drawn at random, so
// the order of the R() calls decides which value gets which number.
void CInterlevel::EmitAmbientParticles() {
    if (Fired(1000)) {
        const plat::Vec2 at{700 + R() / 81.9175f, -5 + R() / 1638.35f};
        const float life = 3 + R() / 32767.0f;
        const float scale = 3 + R() / 16383.5f;
        g_particleManager.AddParticle(PARTICLE_LIGHT, false, 1, &at, nullptr, nullptr, life, scale, 1.0f, 2.3561945f,
                                      0.0f, 0.6f, 0.4f, kAmbientColour, kMaskAmbient);
    }
    if (Fired(300)) {
        const plat::Vec2 at{432 + R() / 187.24f, 635 + R() / 6553.4f};
        const float life = 3 + R() / 32767.0f;
        const float scale = 2 + R() / 32767.0f;
        const float rotation = R() / 163835.0f - 0.1f - kPi / 2;
        g_particleManager.AddParticle(PARTICLE_LIGHT, false, 1, &at, nullptr, nullptr, life, scale, 0.2f, rotation, 0.0f,
                                      1.0f, 1.0f, kAmbientColour, kMaskAmbient);
    }
    if (Fired(50)) {
        for (int button : {BOOK_BUTTON_SWAP, BOOK_BUTTON_CHAIN}) {
            // Only the selected game mode's button throws sparks.
            if (m_selected[static_cast<size_t>(button)] == 0.0f) continue;
            const CRectXYWH box = m_sprites.GetFrameRect(BOOK_ANIM_BUTTONS, button);
            // Picks a point anywhere on the button, its far edges included. The max keeps the
            // divisor of the modulo at 1 or more for any box.
            const plat::Vec2 at{static_cast<float>(box.x + GameRand() % std::max(1, box.w + 1)),
                                static_cast<float>(box.y + GameRand() % std::max(1, box.h + 1))};
            // Subtracting 5 centres the range: R() of 0 gives -5 and 32767 gives 5, so sparks fly
            // in all directions.
            const plat::Vec2 velocity{R() / 3276.7f - 5, R() / 3276.7f - 5};
            const float life = 1 + R() / 32767.0f;
            const float scale = 1 + R() / 32767.0f;
            const float rotation = R() / 10430.06f;
            const float spin = R() / 40958.75f - 0.4f;
            g_particleManager.AddParticle(PARTICLE_SPARK, false, 2, &at, nullptr, &velocity, life, scale, 0.0f, rotation,
                                          spin, 0.5f, 0.5f, kSparkColour, kMaskSparks);
        }
    }
}

// Start and menu are tested as circles with half the width as radius, the others as rectangles.
// For a width of 80, a point 30 right of and 30 below the centre misses, since 1800 is not below
// 1600. An empty box is never hit.
bool CInterlevel::ButtonHit(int button) const {
    const CRectXYWH box = m_sprites.GetFrameRect(BOOK_ANIM_BUTTONS, button);
    if (button == BOOK_BUTTON_START || button == BOOK_BUTTON_MENU) {
        const float dx = static_cast<float>(g_mouseX) - (box.x + box.w * 0.5f);
        const float dy = static_cast<float>(g_mouseY) - (box.y + box.h * 0.5f);
        const float r = box.w * 0.5f;
        return dx * dx + dy * dy < r * r;
    }
    return box.w > 0 && MouseInRectXYWH(box) != 0;
}

int CInterlevel::HoveredButton() {
    struct Test { int button; int tooltip; };
    static constexpr Test kOrder[] = {{BOOK_BUTTON_START, -1},
                                      {BOOK_BUTTON_MENU, STR_TIP_BOOK_MENU},
                                      {BOOK_BUTTON_SWAP, STR_TIP_SWAP},
                                      {BOOK_BUTTON_CHAIN, STR_TIP_CHAIN}};
    // The loop does not stop at the first hit, so where buttons overlap the last one in the table
    // wins. A tooltip of -1 means none.
    int hovered = -1;
    for (const Test& test : kOrder) {
        if (!ButtonHit(test.button)) continue;
        hovered = test.button;
        if (test.tooltip >= 0) g_controlsManager.ShowTooltip(test.tooltip, false);
    }
    return hovered;
}

// Updates the glows first, then handles hover and finally clicks. A click only selects a button;
// start and menu act on a later frame, once their glow shows them fully pressed.
void CInterlevel::UpdateMenu(float dt) {
    int hovered = HoveredButton();
    const float step = kGlowSpeed * dt;
    for (int i = BOOK_BUTTON_START; i <= BOOK_BUTTON_MENU; ++i) {
        float& glow = m_hover[static_cast<size_t>(i)];
        const bool chosen = m_selected[static_cast<size_t>(i)] != 0.0f;
        // One value holds two states: 0 to 1 is the hover glow, 0 down to -1 the pressed look of a
        // selected button. This pair handles hovering; the next pair pulls selected buttons to -1
        // and brings released ones back to 0.
        if (i == hovered && !chosen) glow = std::min(glow + step, 1.0f);
        else if (i != hovered && glow > 0.0f) glow = std::max(glow - step, 0.0f);
        if (!chosen && glow < 0.0f) glow = Approach(glow, 0.0f, step);
        else if (chosen && glow > -1.0f) glow = Approach(glow, -1.0f, step);
    }

    if (Fired(50)) {
        // The level wraps to its place within the chapter: with fifteen markers, position 17 is
        // marker 2. A negative index uses marker 0.
        const BookMarkerPlace m = BookMarker(std::max(0, g_levelIndex) % BOOK_MARKERS);
        const plat::Vec2 at{m.x, m.y};
        const float life = 1 + R() / 81917.5f;
        const float scale = 0.7f + R() / 46810.0f;
        const float rotation = R() / 5215.03f;
        const float spin = R() / 32767.0f - 0.5f;
        g_particleManager.AddParticle(PARTICLE_LIGHT, false, 4, &at, nullptr, nullptr, life, scale, -0.2f, rotation, spin,
                                      0.4f, 0.4f, kMarkerColour, kMaskSparks);
    }

    // Tested after the glow loop, so the corner overrides any button underneath without its index
    // being used for a glow.
    if (MouseInRect(BOOK_CORNER_X, BOOK_CORNER_Y, BOOK_CORNER_W, BOOK_CORNER_H)) {
        hovered = BOOK_BUTTON_CORNER;
        g_controlsManager.ShowTooltip(STR_TIP_CORNER, false);
    } else if (hovered < 0) {
        g_controlsManager.HideTooltip(false);
    }

    // The pressed states below stay true on the following frames, so without this return their
    // action could be repeated while a transition runs.
    if (g_transitionActive) return;
    if (m_selected[BOOK_BUTTON_MENU] != 0.0f && m_hover[BOOK_BUTTON_MENU] <= -1.0f) {
        SaveGame();
        RequestGameState(GAME_STATE_MAINMENU, 0, 0, TRANSITION_FADE);
        return;
    }
    if (m_selected[BOOK_BUTTON_START] != 0.0f && m_hover[BOOK_BUTTON_START] <= -1.0f) {
        // Only starts the departure; UpdateStartLevel requests the level once the animation is
        // over.
        ToMode(IL_START_LEVEL);
        SaveGame();
        return;
    }
    if (g_leftButton != BUTTON_PRESSED) return;
    g_pSoundManager.Play(SND_CLICK, 0);
    g_controlsManager.HideTooltip(false);
    // The click area has its own limits, separate from the hover box, so the page can turn even
    // when nothing counts as hovered.
    if (g_mouseX < BOOK_CORNER_CLICK_X && g_mouseY > BOOK_CORNER_CLICK_Y) ToMode(IL_CHAPTER_PAGE);
    if (hovered < 0) return;
    m_selected[static_cast<size_t>(hovered)] = 1.0f;
    // Clicking the mode that is already active changes nothing, because the other button is not
    // selected then.
    if (hovered == BOOK_BUTTON_SWAP && m_selected[BOOK_BUTTON_CHAIN] != 0.0f) {
        m_selected[BOOK_BUTTON_CHAIN] = 0.0f;
        g_gameMode = 0;
        g_pSoundManager.Play(SND_REST, 0);
    } else if (hovered == BOOK_BUTTON_CHAIN && m_selected[BOOK_BUTTON_SWAP] != 0.0f) {
        m_selected[BOOK_BUTTON_SWAP] = 0.0f;
        g_gameMode = 1;
        g_pSoundManager.Play(SND_REST, 0);
    }
}

// Steps 0 and 4 take a second each and steps 1 and 3 half a second. Step 2 shows the page without
// a timer until the player presses the mouse button; after step 4 the menu returns.
void CInterlevel::UpdateChapterPage(float dt) {
    switch (m_step) {
    case 0:
    case 4:
        m_stepTimer += dt;
        break;
    case 1:
    case 3:
        m_stepTimer += 2.0f * dt;
        break;
    default:
        if (g_leftButton != BUTTON_UP) {
            g_pSoundManager.Play(SND_CLICK, 0);
            // Jumps into the closing half with a fresh timer, as step 2 never advances its own.
            m_step = 3;
            m_stepTimer = 0.0f;
        }
        return;
    }
    if (m_stepTimer < 1.0f) return;
    if (m_step < 4) {
        ++m_step;
        m_stepTimer = 0.0f;
        return;
    }
    ToMode(IL_MENU);
    if (g_levelIndex == 0 && g_saveData.Word(WORD_HINT_BOOK_START) == 0 && !g_controlsManager.m_inputCaptured) {
        const float arrow[4] = {910, 670, 890, 650};
        g_controlsManager.ShowHint(STR_HINT_BOOK_START, nullptr, arrow, false, 0.0f);
        g_saveData.Word(WORD_HINT_BOOK_START) = 1;
    }
}

// Waits one second in step 0 and half a second in step 1, then requests the next state.
void CInterlevel::UpdateStartLevel(float dt) {
    if (m_step == 0) {
        m_stepTimer += dt;
        if (m_stepTimer >= 1.0f) {
            m_step = 1;
            m_stepTimer = 0.0f;
        }
    } else if (m_step == 1) {
        m_stepTimer += 2.0f * dt;
        if (m_stepTimer >= 1.0f) {
            // Step 2 has no branch here, which is what makes the request go out only once.
            m_step = 2;
            m_stepTimer = 0.0f;
            SaveGame();
            const BookNextState next = NextStateForLevel(g_levelIndex, g_gameMode);
            RequestGameState(next.state, next.argA, next.argB, TRANSITION_PAGE);
        }
    }
}

// Two steps of one second each, then the menu. The chapter check must follow ToMode, since it may
// replace the menu with the chapter page.
void CInterlevel::UpdateFromCapture(float dt) {
    m_stepTimer += dt;
    if (m_stepTimer < 1.0f) return;
    if (m_step == 0) {
        m_step = 1;
        m_stepTimer = 0.0f;
        return;
    }
    ToMode(IL_MENU);
    CheckChapterPage();
}

// Opens the chapter page when the player stands on the first level of a chapter whose page has not
// been shown. Positions outside the campaign are turned away before they can index the flags.
void CInterlevel::CheckChapterPage() {
    if (g_levelIndex < 0 || g_levelIndex >= LEVEL_COUNT || g_levelIndex % LEVELS_PER_CHAPTER != 0) return;
    int32_t& shown = g_chapterPageFlags[static_cast<size_t>(BookChapter(g_levelIndex))];
    if (shown != 0) return;
    // This writes through the reference into g_chapterPageFlags, and does so before SaveGame so
    // that the flag is already set when the save is made.
    shown = 1;
    SaveGame();
    ToMode(IL_CHAPTER_PAGE);
}
