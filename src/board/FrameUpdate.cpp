// One frame of the board, in its fixed order: menu button, clock and fade, background, effects,
// shake, zoom, gauges, camera, darkness, bubbles, the phase, the tool, the input and, in play,
// the cell pass and the settle step.
#include <algorithm>
#include <cmath>
#include <numbers>
#include "base/GameRand.h"
#include "base/InputState.h"
#include "base/TickTable.h"
#include "base/content/AnimIds.h"
#include "base/content/SoundIds.h"
#include "board/Playground.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "screens/Back.h"
#include "ui/ControlsManager.h"

// Advances the board by one frame. Timers, effects, shake, zoom and gauges run in every phase,
// then FrameMove stops early while the grid is empty, because the steps after that work on cells.
// The current phase gets one step, and the tool and the player's input follow it. InputAllowed is
// the gate for that input: it needs the play phase, a phase timer that has run out and a busy
// count below 1.
bool CPlayground::InputAllowed() const { return m_phase == PHASE_PLAY && m_phaseTimer <= 0 && m_busy < 1; }

void CPlayground::FrameMove(float dt, float time) {
    // Captured input halts the whole frame, not just the mouse: the clock, effects and phase
    // timers stand still too.
    if (g_controlsManager.m_inputCaptured) return;
    UpdateMenuButton(dt);
    m_clock += dt;
    m_fade = 1;
    if (m_phase == PHASE_APPEAR) m_fade = m_phaseTimer;
    else if (m_phase == PHASE_WON && m_subState == 3) m_fade = 1 - m_phaseTimer;
    else if (m_phase == PHASE_RESULTS) m_fade = 0;
    g_back.OnFrameMove(dt, time);
    // The animation runs at two path steps a second and starts over past the end, so a path of 4
    // loops in about two seconds.
    if (m_hintLength > 1) {
        m_hintAnim += 2 * dt;
        if (m_hintAnim > static_cast<float>(m_hintLength)) m_hintAnim = 0;
    }
    UpdateEffects(dt, time);
    UpdateShake();
    g_particleManager.UpdateTrails(dt);
    UpdateZoomAndGauges(dt);
    if (m_cells.empty()) return;   // nothing more to do without a level
    UpdateCamera(dt);
    UpdateDarkness();
    UpdateTimeBarBubbles(dt);
    switch (m_phase) {
    case PHASE_APPEAR: AppearStep(dt); break;
    case PHASE_PLAY: PlayStep(dt); break;
    case PHASE_WON: WonStep(dt); break;
    case PHASE_RESULTS: ResultsStep(dt); break;
    default: break;
    }
    UpdateTool(dt, time);
    // Asked after the phase step and the tool, so a change they make to the phase, timer or busy
    // count holds in this same frame.
    if (InputAllowed()) HandleInput(dt);
    // Five selected pieces give 0.5, and ten or more give the full 1.
    m_selectionPulse = std::min(static_cast<float>(m_selectionCount) / 10.0f, 1.0f);
    if (m_hintResult > 0 || m_mode == MODE_SWAP) m_selectionPulse = 0.5f;
    if (m_phase == PHASE_PLAY) {
        m_objectHintTimer -= dt;
        if (MouseOnBoard()) {
            CBoardPiece* p = PieceAt(m_mouseCell.x, m_mouseCell.y);
            // Set only once the delay has run out, so a resting mouse does not restart it each
            // frame.
            if (p && p->m_state == PIECE_IDLE && !p->m_frozen && p->m_shineDelay <= 0) p->m_shineDelay = 1.0f;
        }
        PowerUpPointer();
        UpdateCells(dt);
        SettleBoard();
    }
    g_particleManager.Update(dt);
}

void CPlayground::UpdateMenuButton(float dt) {
    const CRectXYWH r = m_igmSprites.GetFrameRect(IGM_PANEL, 9);
    if (m_phase == PHASE_PLAY && MouseInRectXYWH(r)) {
        g_menuButtonHover = std::min(g_menuButtonHover + 10 * dt, 1.0f);
        if (g_leftButton == BUTTON_PRESSED) {
            // The selection and the chosen tool are dropped before OnEscape runs, so neither is
            // still pending afterwards.
            ClearSelection(true);
            m_selectedTool = -1;
            m_inventorySlot = -1;
            OnEscape();
            g_menuButtonHover = 0;
            g_pSoundManager.Play(SND_CLICK, 0);
        }
    } else {
        g_menuButtonHover = std::max(g_menuButtonHover - 10 * dt, 0.0f);
    }
}

void CPlayground::UpdateShake() {
    if (m_shake <= 0 || !TickFired(20)) return;
    // Each tick keeps nine tenths: a shake of 16 falls to 0.1 after 49 ticks, one of 8 after 42.
    m_shake *= 0.9f;
    const plat::Vec2 dir{static_cast<float>(GameRand()) / 16383.5f - 1, static_cast<float>(GameRand()) / 16383.5f - 1};
    plat::Vec2 unit;
    plat::Vec2Normalize(&unit, &dir);
    m_shakeOffset = {unit.x * m_shake, unit.y * m_shake};
    g_back.m_zoomCentre = {-m_shakeOffset.x * m_zoom, -m_shakeOffset.y * m_zoom};
    // Multiplying alone would leave a tiny offset for a long time, so the rest is cut to zero and
    // the background is centred again.
    if (m_shake <= 0.1f) {
        m_shake = 0;
        m_shakeOffset = {0, 0};
        g_back.m_zoomCentre = {0, 0};
    }
}

void CPlayground::UpdateZoomAndGauges(float dt) {
    if (m_zoomOutTimer > 0) {
        m_zoomOutTimer -= dt;
        if (m_zoomOutTimer <= 0) m_zoomTarget = 1.0f;
    }
    constexpr float eps = 0.00001f;
    // The zoom moves 0.3 a second and lands exactly on the target, so it cannot swing around it.
    // From 0.8 to 1.0 takes about 0.67 seconds.
    if (m_zoom < m_zoomTarget - eps) {
        m_zoom += 0.3f * dt;
        if (m_zoom >= m_zoomTarget - eps) m_zoom = m_zoomTarget;
    } else if (m_zoom > m_zoomTarget + eps) {
        m_zoom -= 0.3f * dt;
        if (m_zoom <= m_zoomTarget + eps) m_zoom = m_zoomTarget;
    }
    m_shineTimer -= dt;
    if (m_shineTimer <= 0) {
        StartShineWave();
        m_shineTimer = 20.0f;
    }
    // A level without tiles shows a full gauge instead of dividing by zero.
    const int left = m_tilesLeft >= 1 ? m_tilesLeft : 0;
    const float p = m_tilesTotal > 0 ? static_cast<float>(m_tilesTotal - left) / static_cast<float>(m_tilesTotal) : 1.0f;
    // The shown value only climbs here, by at most 0.2 a second; with 40 tiles and 10 left it
    // heads for 0.75.
    if (m_shownProgress < p) m_shownProgress = std::min(m_shownProgress + 0.2f * dt, p);
    for (int j = 0; j < POWER_UP_COUNT; ++j) {
        float& flash = m_chargeFlash[static_cast<size_t>(j)];
        if (flash > 0) flash = std::max(flash - 2 * dt, 0.0f);
        float& shown = m_chargeShown[static_cast<size_t>(j)];
        const float charge = m_charge[static_cast<size_t>(j)];
        if (shown < charge) shown = std::min(shown + 20 * dt, charge);
        else if (shown > charge) shown = std::max(shown - 20 * dt, charge);
    }
}

void CPlayground::UpdateTimeBarBubbles(float dt) {
    const CRectXYWH box = m_igmSprites.GetFrameRect(IGM_TIME_BAR, 0);
    const int w = std::max(box.w, 1);
    for (STimeBarBubble& b : g_timeBarBubbles) {
        b.y += b.speed * dt;
        // Speeds are negative, so bubbles rise. One that passes the top re-enters at the bottom
        // with a new column and speed.
        if (b.y < static_cast<float>(box.y)) {
            b.x = static_cast<float>(box.x + GameRand() % w);
            b.y = static_cast<float>(box.y + box.h);
            b.speed = -60.0f - static_cast<float>(GameRand()) / 409.5875f;
        }
    }
}

void CPlayground::PowerUpPointer() {
    if (m_hintResult >= 0 || m_selectedTool != -1 || !TickFired(500)) return;
    // A negative hint result names a power-up: -1 gives icon 0 and -3 gives icon 2. The clamp
    // keeps other values inside the icon table.
    const int j = std::clamp(-1 - m_hintResult, 0, POWER_UP_COUNT - 1);
    const bool above = j < 2;
    const plat::Vec2 pos{kPowerUpIcons[j].x, kPowerUpIcons[j].y + (above ? -50.0f : 50.0f)};
    const plat::Vec2 vel{0, above ? 25.0f : -25.0f};
    g_particleManager.AddParticle(PARTICLE_PETAL, false, 0, &pos, nullptr, &vel, 0.5f, 1.0f, 0,
                                  above ? 0 : std::numbers::pi_v<float>, 0, 0.1f, 0.1f, 0xFFFFFFFFu, 1);
}
