// The board's effect list: flights that act when they arrive (bolts, charge orbs, items, camera
// travels), the swap with its match check, floating texts and the shuffle sweep.
#include <algorithm>
#include <cmath>
#include <numbers>
#include "base/Ease.h"
#include "base/GameRand.h"
#include "base/InputState.h"
#include "base/LoadedAssets.h"
#include "base/SaveData.h"
#include "base/TickTable.h"
#include "base/WideFormat.h"
#include "base/content/AnimIds.h"
#include "base/content/SoundIds.h"
#include "base/content/StringIds.h"
#include "board/BoardEffect.h"
#include "board/Playground.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "ui/ControlsManager.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float FLIGHT_SPEED = 800.0f;
// A flight of no length would divide by zero in its easing.
constexpr float MIN_FLIGHT = 0.05f;

float FlightTime(plat::Vec2 a, plat::Vec2 b) {
    const float d = std::hypot(b.x - a.x, b.y - a.y);
    return std::max(d / FLIGHT_SPEED + GameRandRange(0, 0.4f), MIN_FLIGHT);
}

// Callers pass the mask that goes with their coordinates: 0x20 for positions on the board, 0x40
// for positions on the screen.
void Spark(int anim, int frame, plat::Vec2 pos, float life, uint8_t mask) {
    const plat::Vec2 vel{GameRandRange(-20, 20), GameRandRange(-20, 20)};
    const float scale = GameRandRange(0.6f, 1.2f), rotation = GameRandRange(0, kPi), spin = GameRandRange(-4, 4);
    g_particleManager.AddParticle(anim, false, frame, &pos, nullptr, &vel, life, scale, -0.2f, rotation, spin, 0.4f, 0.1f,
                                  0xFFFFFFFFu, mask);
}

void SparkPair(plat::Vec2 pos, float lifeLo, float lifeHi, uint8_t mask) {
    Spark(2, 1, pos, GameRandRange(lifeLo, lifeHi), mask);
    Spark(1, 0, pos, GameRandRange(lifeLo, lifeHi), mask);
}

// The three sparks of a camera travel or an orb.
void SparkTrio(plat::Vec2 pos, uint8_t mask) {
    Spark(2, 1, pos, GameRandRange(0.3f, 0.5f), mask);
    Spark(2, 1, pos, GameRandRange(0.3f, 0.5f), mask);
    Spark(1, 0, pos, GameRandRange(0.3f, 0.5f), mask);
}

// t is not clamped: a timer that steps past 1 gives a point slightly beyond b.
plat::Vec2 Lerp(plat::Vec2 a, plat::Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Bolts and orbs fly an eased arc that bows out by their swing and comes back to the line.
void Arc(CBoardEffect& e) {
    const float f = e.m_timer / e.m_duration;
    const plat::Vec2 p = Lerp(e.m_start, e.m_target, Ease(f));
    // The bow is 0 at both ends and 1 halfway. A swing of 100 shifts the flight by 100 at f = 0.5
    // and by about 71 at f = 0.25.
    const float bow = std::sin(kPi * f);
    e.m_pos = {p.x + bow * e.m_swing.x, p.y + bow * e.m_swing.y};
}
} // namespace

// Returns the length of the list after adding, so the new effect's index is one less than the
// result, and it holds only until an earlier effect is erased.
int CPlayground::AddFloatingText(int type, float x, float y, int stringIndex, int fontIndex, float scale, float hold,
                                 uint32_t colour) {
    auto e = std::make_unique<CBoardEffect>();
    e->m_type = type;
    e->m_layers = EFFECT_LAYER_SCREEN;
    if (type == EFFECT_TEXT) {
        e->m_start = e->m_pos = {x, y};
        e->m_index = stringIndex;
        e->m_font = fontIndex;
        // For a text m_duration holds the drawing scale, which DrawText multiplies in; UpdateText
        // takes its timing from m_timer and m_hold alone.
        e->m_duration = scale;
        e->m_hold = hold;
        e->m_sprite.colour = colour;
    }
    m_effects.push_back(std::move(e));
    return static_cast<int>(m_effects.size());
}

// The meaning of the numbers depends on the type. For a bolt, a and b are the target cell and c
// goes to StartTrail; for an orb, a is the power-up; for an item, a is the piece kind. A swap
// passes cell coordinates as its two points, where the flights pass pixels. The result is the new
// list length, as in AddFloatingText.
int CPlayground::AddEffect(int type, float x0, float y0, float x1, float y1, int a, int b, int c) {
    auto e = std::make_unique<CBoardEffect>();
    e->m_type = type;
    e->m_layers = EFFECT_LAYER_SCREEN;
    const plat::Vec2 from{x0, y0}, to{x1, y1};
    switch (type) {
    case EFFECT_BOLT:
        e->m_layers = EFFECT_LAYER_BOARD;
        e->m_start = e->m_pos = from;
        e->m_target = to;
        e->m_cell.Set(a, b);
        // For bolts and orbs m_index is the trail's handle, which their updates pass back to
        // UpdateTrail in every frame.
        e->m_index = g_particleManager.StartTrail(c, 15, 4.5f);
        e->m_swing.x = GameRandRange(-100, 100);
        e->m_swing.y = GameRandRange(-100, 100);
        e->m_duration = FlightTime(from, to);
        // Paired with the decrement in UpdateBolt when the bolt arrives. Camera travels count in
        // the same way, and a new way of ending either effect must keep the two balanced.
        ++m_busy;
        break;
    case EFFECT_CHARGE_ORB: {
        e->m_start = e->m_pos = from;
        e->m_target = to;
        e->m_cell.x = a;
        e->m_index = g_particleManager.StartTrail(1, 15, 4.5f);
        g_particleManager.UpdateTrail(e->m_index, x0, y0, 15);
        const float theta = GameRandRange(0, 2 * kPi);
        // An orb bows out by 150 pixels in a random direction, whereas a bolt draws each axis
        // separately, up to 100 either way.
        e->m_swing = {150 * std::sin(theta), 150 * std::cos(theta)};
        e->m_duration = FlightTime(from, to);
        break;
    }
    case EFFECT_SWAP:
        e->m_layers = EFFECT_LAYER_NONE;
        // These are column and row numbers kept as floats; UpdateSwap casts them back to integers.
        e->m_start = from;
        e->m_target = to;
        e->m_cell.Set(a, b);
        break;
    case EFFECT_ITEM: {
        e->m_start = e->m_pos = from;
        // The slot here only decides where the flight ends: slot 2 gives x = 890 + 80 = 970.
        // UpdateItem asks again on arrival for the slot it stores into.
        const int slot = FreeInventorySlot();
        e->m_target = {static_cast<float>(890 + 40 * slot), 600};
        e->m_index = a;
        e->m_angle = 0;
        g_pSoundManager.Play(SND_FLY, 0);
        break;
    }
    case EFFECT_CAMERA_TRAVEL:
        ++m_busy;
        ClearSelection(false);
        e->m_layers = EFFECT_LAYER_BOARD;
        e->m_start = e->m_pos = from;
        e->m_target = to;
        e->m_duration = FlightTime(from, to);
        g_pSoundManager.Play(SND_FLY, 0);
        g_particleManager.EmitSizedBurst(x0, y0, 1.0f, 0xFFFFFFFFu, 0x20);
        break;
    case EFFECT_SHUFFLE:
        e->m_start = e->m_pos = from;
        e->m_target = to;
        break;
    default: break;
    }
    m_effects.push_back(std::move(e));
    return static_cast<int>(m_effects.size());
}

void CPlayground::UpdateEffects(float dt, float time) {
    (void)time;
    // Backwards, and by index: arrivals may append new effects (a swap's match sends orbs),
    // which wait for the next frame.
    for (size_t i = m_effects.size(); i-- > 0;) {
        // An update may also shorten the list, so the index is checked again before it is used.
        if (i >= m_effects.size()) continue;
        // Refers to the effect itself and not to the vector's element, so it stays valid when an
        // update appends and the vector reallocates.
        CBoardEffect& e = *m_effects[i];
        bool done = false;
        switch (e.m_type) {
        case EFFECT_TEXT: done = UpdateText(e, dt); break;
        case EFFECT_ITEM: done = UpdateItem(e, dt); break;
        case EFFECT_CAMERA_TRAVEL: done = UpdateCameraTravel(e, dt); break;
        case EFFECT_CHARGE_ORB: done = UpdateOrb(e, dt); break;
        case EFFECT_BOLT: done = UpdateBolt(e, dt); break;
        case EFFECT_SWAP: done = UpdateSwap(e, dt); break;
        case EFFECT_SHUFFLE: done = UpdateShuffle(e, dt); break;
        default: break;
        }
        // New effects go to the end, so i still names the finished one. With 5 effects, if number
        // 2 adds two more they take places 5 and 6, and the loop goes on with number 1.
        if (done) m_effects.erase(m_effects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Returns the earliest added effect of this type, or null. The list keeps ownership, so the
// pointer ends with the effect.
CBoardEffect* CPlayground::FindEffect(int type) {
    for (auto& e : m_effects)
        if (e->m_type == type) return e.get();
    return nullptr;
}

void CPlayground::FreeEffects() {
    while (!m_effects.empty()) m_effects.pop_back();
    m_effects.shrink_to_fit();
}

// State 0 fades in over a third of a second, 1 holds, 2 fades out, and 3 waits for the mouse.
// m_timer is the fade level in states 0 and 2 and the remaining time in state 1, so each change of
// state has to load it afresh.
bool CPlayground::UpdateText(CBoardEffect& e, float dt) {
    switch (e.m_state) {
    case 0:
        e.m_timer += 3 * dt;
        if (e.m_timer >= 1) {
            e.m_timer = e.m_hold;
            // A negative hold means the text stays until a click. A hold of 0 passes through state
            // 1 and starts to fade in the next frame.
            e.m_state = e.m_hold >= 0 ? 1 : 3;
        }
        return false;
    case 1:
        e.m_timer -= dt;
        if (e.m_timer <= 0) e.m_timer = 1, e.m_state = 2;
        return false;
    case 2:
        e.m_timer -= 3 * dt;
        return e.m_timer <= 0;
    case 3:
        // Tests for any state other than up, so a button that is already held when the text gets
        // here dismisses it at once.
        if (g_leftButton != BUTTON_UP) e.m_timer = 1, e.m_state = 2;
        return false;
    default: return true;
    }
}

bool CPlayground::UpdateItem(CBoardEffect& e, float dt) {
    // The timer is the fraction of the way covered, so the flight takes 1 / 0.6 = 1.67 s whatever
    // the distance.
    e.m_timer += 0.6f * dt;
    // One full sine wave, added to both axes, makes the item weave by up to 40 pixels. It is 0 at
    // the start, at the middle and at the end, so it does not shift the arrival point.
    const float w = 40 * std::sin(2 * kPi * e.m_timer);
    const plat::Vec2 p = Lerp(e.m_start, e.m_target, e.m_timer);
    e.m_pos = {p.x + w, p.y + w};
    e.m_angle += 8 * dt;
    if (TickFired(20)) SparkPair(e.m_pos, 0.6f, 0.8f, 0x40);
    if (e.m_timer < 1) return false;
    g_particleManager.EmitBurst(e.m_target.x, e.m_target.y, 0xFFFFFFFFu, 0x40);
    // Looked up afresh because the inventory may have changed during the flight.
    const int slot = FreeInventorySlot();
    m_inventory[static_cast<size_t>(slot)] = e.m_index - 15;
    g_pSoundManager.Play(SND_DING, 0);
    if (g_saveData.Word(WORD_HINT_ITEM_STORED) == 0 && !g_controlsManager.m_inputCaptured) {
        const float arrow[4] = {890, 585, 890, 575};
        // Marked as seen only when it was shown: a refused hint comes again.
        if (g_controlsManager.ShowHint(STR_HINT_ITEM_STORED, nullptr, arrow, false, 1.0f)) g_saveData.Word(WORD_HINT_ITEM_STORED) = 1;
    }
    return true;
}

bool CPlayground::UpdateCameraTravel(CBoardEffect& e, float dt) {
    const float eased = Ease(e.m_timer / e.m_duration);
    e.m_pos = Lerp(e.m_start, e.m_target, eased);
    if (TickFired(30)) SparkTrio(e.m_pos, 0x20);
    // Time runs at half speed here, so a travel lasts twice its m_duration: 400 pixels take
    // between 1 and 1.8 s.
    e.m_timer += 0.5f * dt;
    // The camera is led along by moving its target to the cell under the flight; a position of x =
    // 200 gives column 3.
    m_cameraTarget.Set(static_cast<int>(e.m_pos.x / 64), static_cast<int>(e.m_pos.y / 64));
    if (e.m_timer < e.m_duration) return false;
    m_busy = std::max(m_busy - 1, 0);
    g_particleManager.EmitSizedBurst(e.m_pos.x, e.m_pos.y, 2.0f, 0xFFFFFFFFu, 0x20);
    g_pSoundManager.Play(SND_TADA, 0);
    return true;
}

bool CPlayground::UpdateOrb(CBoardEffect& e, float dt) {
    Arc(e);
    if (TickFired(30)) SparkTrio(e.m_pos, 0x40);
    g_particleManager.UpdateTrail(e.m_index, e.m_pos.x, e.m_pos.y, 15);
    e.m_timer += dt;
    if (e.m_timer < e.m_duration) return false;
    // Keeps the index inside the icon, threshold and charge arrays whatever number AddEffect was
    // given.
    const int k = std::clamp(e.m_cell.x, 0, POWER_UP_COUNT - 1);
    const plat::Vec2 icon = kPowerUpIcons[k];
    const float threshold = kChargeThresholds[m_mode == MODE_CHAIN ? 1 : 0][k];
    float& charge = m_charge[static_cast<size_t>(k)];
    charge += 1;
    if (charge >= threshold) {
        // The charge is cut back to the threshold, so orbs that reach a full power-up add nothing
        // but set off the full effects again. With a threshold of 10, the tenth orb fills it, and
        // the eleventh makes 11, which becomes 10.
        charge = threshold;
        g_particleManager.EmitBurst(icon.x, icon.y, 0xFF9999FFu, 0x40);
        g_particleManager.AddParticle(PARTICLE_LIGHT, false, 0, &e.m_pos, nullptr, nullptr, 1.0f, 3.0f, 1.4f,
                                      -kPi / 2, 0, 0.5f, 0.1f, 0xFF98CDFFu, 0x40);
        if (!g_pSoundManager.IsPlaying(SND_CHARGED)) g_pSoundManager.Play(SND_CHARGED, 0);
        if (g_saveData.Word(WORD_HINT_POWER_UP_FULL) == 0 && !g_controlsManager.m_inputCaptured) {
            const float arrow[4] = {icon.x, icon.y - 20, icon.x, icon.y - 40};
            if (g_controlsManager.ShowHint(STR_HINT_POWERUP_FULL, nullptr, arrow, false, 1.0f)) {
                ClearSelection(false);
                g_saveData.Word(WORD_HINT_POWER_UP_FULL) = 1;
            }
        }
    }
    // Every arriving orb makes the icon flash, whether or not it filled the power-up.
    m_chargeFlash[static_cast<size_t>(k)] = 1;
    const float life = GameRandRange(0.6f, 1.0f), scale = GameRandRange(0.4f, 0.8f);
    g_particleManager.AddParticle(PARTICLE_RING_FLASH, false, 0, &icon, nullptr, nullptr, life, scale, 1.4f, 0, 0,
                                  0.4f, 0.1f, 0xFFFFFFFFu, 0x40);
    g_particleManager.AddParticle(PARTICLE_RAYS, false, 0, &icon, nullptr, nullptr, 0.4f, 0.6f, 2.0f, 0, 0, 0.4f,
                                  0.1f, 0xFFFFFFFFu, 0x40);
    return true;
}

bool CPlayground::UpdateBolt(CBoardEffect& e, float dt) {
    Arc(e);
    if (TickFired(50) && GameRand() % 1000 < 500) SparkPair(e.m_pos, 1.0f, 1.0f, 0x20);
    plat::Vec2 screen;
    // The bolt flies in board coordinates while its trail is fed screen points, so the position is
    // converted in each frame with the current view.
    WorldToScreen(&screen, &e.m_pos);
    g_particleManager.UpdateTrail(e.m_index, screen.x, screen.y, 12);
    e.m_timer += dt;
    if (e.m_timer < e.m_duration) return false;
    if (!g_pSoundManager.IsPlaying(SND_CASCADE)) g_pSoundManager.Play(SND_CASCADE, 0);
    // The target is looked up on arrival, since the piece may have gone during the flight. Without
    // one the bolt still shakes the board and gives back its busy count.
    if (CBoardPiece* piece = PieceAt(e.m_cell.x, e.m_cell.y)) {
        // The selection is dropped before the piece is marked, so that it does not go on holding a
        // piece that is due for removal.
        if (piece->m_selected) ClearSelection(false);
        piece->m_state = PIECE_MARKED;
        piece->m_flags |= PIECE_FLAG_FLY_OFF;
    }
    m_shake = 4;
    g_particleManager.EmitSizedBurst(e.m_pos.x, e.m_pos.y, 1.0f, 0xFFA1FDFFu, 0x20);
    m_busy = std::max(m_busy - 1, 0);
    return true;
}

// State 0 slides the two pieces across, state 1 checks for a match, and state 2 slides them back
// after a failed one. Until exchange() runs each cell still owns its old piece and only the drawn
// positions move. The pieces stay out of the cell pass's falling logic while they are
// PIECE_SWAPPING.
bool CPlayground::UpdateSwap(CBoardEffect& e, float dt) {
    const int ax = static_cast<int>(e.m_start.x), ay = static_cast<int>(e.m_start.y);
    const int bx = static_cast<int>(e.m_target.x), by = static_cast<int>(e.m_target.y);
    CBoardCell* cellA = Cell(ax, ay);
    CBoardCell* cellB = Cell(bx, by);
    if (!cellA || !cellB || !cellA->m_piece || !cellB->m_piece) return true;
    const plat::Vec2 pA{64.0f * ax, 64.0f * ay}, pB{64.0f * bx, 64.0f * by};
    // Moves ownership, then brings m_cell, position and target into line with the new cell. A
    // target left at the old place could make IdleStep see the piece as hanging above it and start
    // a fall.
    auto exchange = [&] {
        std::swap(cellA->m_piece, cellB->m_piece);
        cellA->m_piece->m_cell.Set(ax, ay);
        cellA->m_piece->m_pos = cellA->m_piece->m_target = pA;
        cellB->m_piece->m_cell.Set(bx, by);
        cellB->m_piece->m_pos = cellB->m_piece->m_target = pB;
    };
    if (e.m_state == 0 || e.m_state == 2) {
        e.m_timer += 4 * dt;
        const float t = std::min(e.m_timer, 1.0f);
        cellA->m_piece->m_pos = Lerp(pA, pB, t);
        cellB->m_piece->m_pos = Lerp(pB, pA, t);
        if (e.m_timer < 1) return false;
        e.m_timer = 1;
        // Has to precede the match check, which looks at the board as it stands after the swap. On
        // the way back the same call returns both pieces to their first cells.
        exchange();
        if (e.m_state == 2) {
            cellA->m_piece->m_state = PIECE_IDLE;
            cellB->m_piece->m_state = PIECE_IDLE;
            return true;
        }
        e.m_state = 1;
    }
    bool tile = false;
    const int nA = CheckMatchAt(ax, ay, &tile, false);
    const int nB = CheckMatchAt(bx, by, &tile, false);
    // One run is enough for both pieces: counts of 3 and 0 let the swap stand.
    if (nA + nB < 3) {
        // The way back starts in the frame that found no run, so the pieces never rest for a
        // frame on the wrong cells.
        e.m_timer = 0;
        e.m_state = 2;
        // Goes one level deep at most, because state 2 returns before it can reach the match check
        // again.
        return UpdateSwap(e, dt);
    }
    auto crown = [&](CBoardCell* cell, int n, int x, int y) {
        CBoardPiece& p = *cell->m_piece;
        // A piece that is no longer swapping after the check keeps the state it has.
        if (p.m_state == PIECE_SWAPPING) p.m_state = PIECE_IDLE;
        if (n < 5) return;
        // A count of 5 earns a bomb and 6 or more earns lightning; IdleStep carries out the
        // change.
        p.m_flags |= n >= 6 ? PIECE_FLAG_TO_LIGHTNING : PIECE_FLAG_TO_BOMB;
        g_particleManager.EmitSizedBurst(64.0f * x + 32, 64.0f * y + 32, 1.0f, 0xFFFFFFFFu, 0x20);
    };
    crown(cellA, nA, ax, ay);
    crown(cellB, nB, bx, by);
    // The counts are added before squaring, so a double match pays more than two single ones: 3
    // gives 45 points, 4 gives 80, and 3 + 3 gives 180.
    const float points = 5.0f * static_cast<float>((nA + nB) * (nA + nB));
    AddScore(points);
    char16_t text[32];
    FormatW(text, 32, u"%d", static_cast<int>(points));
    const plat::Vec2 at{pB.x + 32, pB.y + 32 - 20}, vel{0, -40};
    g_particleManager.AddTextParticle(g_pFontMed, text, &at, nullptr, &vel, 0.7f, 1.0f, -0.2f, 0, 0, 0.2f, 0, 0xFFFFFFFFu, 8);
    g_pSoundManager.Play(SND_CASCADE, 0);
    g_pSoundManager.SetFrequency(SND_COMBO, 3.0f);
    g_pSoundManager.Play(SND_COMBO, 0);
    // The camera target moves towards the second cell by at most 2 cells on each axis: from 4
    // towards 9 it stops at 6.
    m_cameraTarget.x += std::clamp(bx - m_cameraTarget.x, -2, 2);
    m_cameraTarget.y += std::clamp(by - m_cameraTarget.y, -2, 2);
    return true;
}

bool CPlayground::UpdateShuffle(CBoardEffect& e, float dt) {
    e.m_timer += 0.5f * dt;
    e.m_pos = Lerp(e.m_start, e.m_target, e.m_timer);
    // Set again in every frame so that the shake lasts for the whole sweep, which takes 2 s.
    m_shake = 8;
    if (TickFired(50)) {
        const plat::Vec2 screen{e.m_pos.x + GameRandRange(-150, 150), e.m_pos.y + GameRandRange(-150, 150)};
        plat::Vec2 board;
        // The sweep moves in screen coordinates but the smoke is placed on the board, so the point
        // is converted first.
        plat::Vec2TransformCoord(&board, &screen, &m_screenToWorld);
        const float life = GameRandRange(1.5f, 2.0f), scale = GameRandRange(2, 3);
        const float rotation = GameRandRange(0, 2 * kPi), spin = GameRandRange(-1, 1);
        g_particleManager.AddParticle(PARTICLE_SMOKE, false, 2, &board, nullptr, nullptr, life, scale, 1.0f, rotation,
                                      spin, 1.0f, 0.5f, 0xFFFFFFFFu, 0x20);
    }
    return e.m_timer >= 1;
}
