// The cell pass of a frame of play: torches and glow, the per-piece steps, and the idle,
// falling, vanishing and recolouring states (removal is in Removal.cpp). Each column goes to
// the refill as soon as its cells are done.
#include <algorithm>
#include "base/GameRand.h"
#include "base/TickTable.h"
#include "base/content/AnimIds.h"
#include "base/content/SoundIds.h"
#include "board/BoardSounds.h"
#include "board/Playground.h"
#include "board/RemovalDebris.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"

namespace {
// With dt in seconds these are pixels per second squared and pixels per second. A piece starting
// from rest meets the speed cap after 2000 / 2400 = 0.83 s, by which time it has fallen about 833
// pixels, or 13 cells of 64.
constexpr float GRAVITY = 2400.0f;
constexpr float MAX_FALL_SPEED = 2000.0f;
constexpr float CHAIN_SLOW_BELOW = 160.0f;
// Outside swap mode a landing piece sinks this far below its target and then climbs back at
// CHAIN_RISE_SPEED: 6 pixels at 40 per second take 0.15 s.
constexpr float CHAIN_OVERSHOOT = 6.0f;
constexpr float CHAIN_RISE_SPEED = -40.0f;
constexpr float GROW_RATE = 5.0f;

// Whether a period of ms milliseconds ended in this frame.

} // namespace

// Each column is walked from the bottom up, so a piece sees the one beneath it as already moved in
// this frame; the chain-mode test in FallingStep depends on that. m_motion is rebuilt on every
// call and ends up true when there is an empty playable cell or a piece that was not idle when its
// turn came.
void CPlayground::UpdateCells(float dt) {
    m_motion = false;
    for (int x = 0; x < m_width; ++x) {
        bool gap = false;
        for (int y = m_height - 1; y >= 0; --y) {
            CBoardCell& cell = *Cell(x, y);
            // Runs ahead of the playable test because torches stand in cells that are not
            // playable.
            TorchStep(cell, x, y, dt);
            if (!cell.m_playable) continue;
            if (cell.m_layers == 1 && cell.m_glow < 1) cell.m_glow = std::min(cell.m_glow + dt, 1.0f);
            if (!cell.m_piece) {
                gap = true;
                m_motion = true;
                continue;
            }
            CBoardPiece& piece = *cell.m_piece;
            PieceSteps(piece, x, y, dt);
            // The state is dispatched once per frame, so a piece that IdleStep marks or sets
            // falling is handled in its new state from the next frame on. VanishingStep can
            // destroy the piece, so the reference must not be used after the switch.
            switch (piece.m_state) {
            case PIECE_IDLE: IdleStep(piece, x, y, dt); break;
            case PIECE_FALLING: FallingStep(piece, x, y, dt); break;
            case PIECE_MARKED: RemoveMarked(cell, x, y); break;
            case PIECE_VANISHING: VanishingStep(cell, x, y, dt); break;
            case PIECE_RECOLOURING: RecolourStep(piece, x, y, dt); break;
            default: break;   // a swapping piece is moved by its effect
            }
        }
        // Set from what the loop saw: a cell that VanishingStep empties in this same pass does not
        // count as a gap until the next frame.
        if (gap) m_columnFlags[static_cast<size_t>(x)] |= 1;
        RefillColumn(x);
    }
}

// State 1 is a torch catching light: its glow climbs to 1, and state 2 then keeps it burning with
// a sparkle every 50 ms. The second test follows directly, so a torch can sparkle in the frame in
// which it becomes fully lit.
void CPlayground::TorchStep(CBoardCell& cell, int x, int y, float dt) {
    if (!m_dark || cell.m_decoration != DECORATION_TORCH || cell.m_playable) return;
    if (cell.m_torchState == 1 && cell.m_glow < 1) {
        cell.m_glow += dt;
        if (cell.m_glow >= 1) cell.m_glow = 1, cell.m_torchState = 2;
    }
    if (cell.m_torchState == 2 && TickFired(50))
        AddSparkle(static_cast<float>(BOARD_CELL_PIXELS * x + 32), static_cast<float>(BOARD_CELL_PIXELS * y + 32), 1.0f, 1.6f,
                   0.2f);
}

void CPlayground::PieceSteps(CBoardPiece& piece, int x, int y, float dt) {
    if (piece.m_shineDelay > 0) piece.m_shineDelay -= 1.5f * dt;
    // Recolouring pieces are left out because RecolourStep drives their alpha from its own timer.
    // When it finishes it leaves alpha at 0, and this line then fades the new piece in over a
    // quarter of a second.
    if (piece.m_kind <= KIND_JOKER && piece.m_alpha < 1 && piece.m_state != PIECE_RECOLOURING)
        piece.m_alpha = std::min(piece.m_alpha + 4.0f * dt, 1.0f);
    // Loaded pieces start below scale 0 along a diagonal; they grow in at the falling rate,
    // or they would stay invisible and out of every chain.
    if (piece.m_scale < 1 && piece.m_state != PIECE_VANISHING && piece.m_state != PIECE_FALLING)
        piece.m_scale = std::min(piece.m_scale + GROW_RATE * dt, 1.0f);
    if (piece.m_kind == KIND_JOKER) {
        // Runs from 0 up to the number of colours and starts again at 0; with 6 colours one round
        // takes 6 / 1.5 = 4 s.
        piece.m_jokerCycle += 1.5f * dt;
        if (piece.m_jokerCycle >= static_cast<float>(m_colourCount)) piece.m_jokerCycle = 0;
    }
    if (m_objectHintTimer <= 0) CheckObjectHint(&piece, x, y);
    // Tests the state before the state's own step has run, so a piece that comes to rest in this
    // frame still counts as motion.
    if (piece.m_state != PIECE_IDLE) m_motion = true;
}

void CPlayground::IdleStep(CBoardPiece& piece, int x, int y, float dt) {
    if (piece.m_selected) {
        piece.m_selectTime += dt;
        // The pulse follows the shared m_selectionPulse at 2 per second, and is left alone while
        // it is within 0.001 of it.
        if (piece.m_pulse < m_selectionPulse - 0.001f) piece.m_pulse = std::min(piece.m_pulse + 2.0f * dt, 1.0f);
        else if (piece.m_pulse > m_selectionPulse + 0.001f && piece.m_pulse > 0)
            piece.m_pulse = std::max(piece.m_pulse - 2.0f * dt, 0.0f);
        if (TickFired(20)) {
            const float ox = GameRandRange(-2, 2), oy = GameRandRange(-0.8f, 0.8f);
            piece.m_offset = {ox, oy};
        }
    } else if (piece.m_pulse > 0) {
        piece.m_pulse = std::max(piece.m_pulse - 2.0f * dt, 0.0f);
    }
    // y grows downwards, so a target below the position means there is room to fall. The speed
    // starts at 0 and the first movement comes in the next frame, through FallingStep.
    if (piece.m_pos.y < piece.m_target.y) {
        piece.m_state = PIECE_FALLING;
        piece.m_speed = 0;
    }
    // The kind's own step looks at the state just set: a piece that starts to fall neither
    // sparkles nor is released, but the special conversion below runs for it all the same.
    const bool idle = piece.m_state == PIECE_IDLE;
    const float cx = piece.m_pos.x + m_halfCellF.x, cy = piece.m_pos.y + m_halfCellF.y;
    // A range test: it relies on the kinds from KIND_PORTAL to KIND_TREASURE being numbered
    // without a stranger in between.
    if (piece.m_kind >= KIND_PORTAL && piece.m_kind <= KIND_TREASURE) {
        if (idle && TickFired(50)) AddSparkle(cx, cy, 0.5f, 1.1f, 0.5f);
        if (idle && CountTilesAround(x, y) < 1) piece.m_state = PIECE_MARKED;
    } else if (piece.m_kind == KIND_EXIT) {
        // The variant works as a latch: it goes from 0 to 1 once, so the burst and the sound are
        // not repeated. Unlike the sparkle below, this does not wait for the piece to be idle.
        if (piece.m_variant == 0 && CountTilesAround(x, y) < 1) {
            piece.m_variant = 1;
            g_particleManager.EmitBurst(cx, cy, 0xFFFFFFFFu, 0x20);
            g_pSoundManager.Play(SND_EXIT_OPENS, 0);
        }
        if (idle && piece.m_variant == 1 && TickFired(50)) AddSparkle(cx, cy, 0.5f, 1.1f, 0.5f);
    } else if (piece.m_kind == KIND_OBSTACLE_C && idle && TickFired(200)) {
        const int frame = 6 + (GameRand() & 1);
        const plat::Vec2 pos{piece.m_pos.x + 32, piece.m_pos.y + GameRandRange(0, 32)};
        const plat::Vec2 vel{0, 20};
        const float life = GameRandRange(1.3f, 1.8f), scale = GameRandRange(0.8f, 1.2f);
        g_particleManager.AddParticle(PARTICLE_LEAF_EMBER, false, frame, &pos, nullptr, &vel, life, scale, 0.2f, 0, 0,
                                      0.5f, 0.4f, 0xFFFFFFFFu, 0x20);
    }
    // The swap's match check sets these flags, and the change is made here once the piece is
    // handled as idle. The bomb is tested first; if both flags were set, the lightning flag would
    // stay and replace the bomb on a later idle step.
    if (piece.m_flags & PIECE_FLAG_TO_BOMB) {
        piece.m_flags &= static_cast<uint8_t>(~PIECE_FLAG_TO_BOMB);
        piece.m_special = SPECIAL_BOMB;
        g_pSoundManager.Play(SND_DING, 0);
    } else if (piece.m_flags & PIECE_FLAG_TO_LIGHTNING) {
        piece.m_flags &= static_cast<uint8_t>(~PIECE_FLAG_TO_LIGHTNING);
        piece.m_special = SPECIAL_LIGHTNING;
        g_pSoundManager.Play(SND_DING, 0);
    }
}

void CPlayground::FallingStep(CBoardPiece& piece, int x, int y, float dt) {
    // A negative speed means the piece is on its way back up from the overshoot. It becomes idle
    // on reaching the target, and gravity is skipped meanwhile, or it would be pulled down again.
    if (piece.m_speed < 0) {
        piece.m_pos.y += piece.m_speed * dt;
        if (piece.m_pos.y <= piece.m_target.y) {
            piece.m_pos.y = piece.m_target.y;
            piece.m_speed = 0;
            piece.m_state = PIECE_IDLE;
        }
        return;
    }
    float acceleration = GRAVITY;
    // In chain mode a piece gains no speed while the one directly below is falling slower than
    // CHAIN_SLOW_BELOW, which spreads a column out as it drops. At 60 frames per second a piece
    // gains about 40 per frame, so one that starts together with its lower neighbour stays put for
    // about three frames. A neighbour that is rising back has a negative speed and does not hold
    // it.
    if (m_mode == MODE_CHAIN) {
        const CBoardCell* below = Cell(x, y + 1);
        const CBoardPiece* under = below && below->m_playable ? below->m_piece.get() : nullptr;
        if (under && under->m_state == PIECE_FALLING && under->m_speed >= 0 && under->m_speed < CHAIN_SLOW_BELOW)
            acceleration = 0;
    }
    piece.m_speed = std::min(piece.m_speed + acceleration * dt, MAX_FALL_SPEED);
    // PieceSteps leaves falling pieces out of its growth, so it happens here at the same rate.
    if (piece.m_scale < 1) piece.m_scale = std::min(piece.m_scale + GROW_RATE * dt, 1.0f);
    piece.m_pos.y += piece.m_speed * dt;
    if (m_mode == MODE_SWAP) {
        if (piece.m_pos.y >= piece.m_target.y) {
            // Swap mode stops dead on the target, without overshoot, and leaves this flag on the
            // piece.
            piece.m_flags |= PIECE_FLAG_CHECK_ON_LANDING;
            piece.m_pos.y = piece.m_target.y;
            piece.m_speed = 0;
            piece.m_state = PIECE_IDLE;
            piece.m_scale = 1;
            PlayOnce(SND_REST);
        }
    } else if (piece.m_pos.y >= piece.m_target.y + CHAIN_OVERSHOOT) {
        PlayOnce(SND_REST);
        piece.m_pos.y = piece.m_target.y + CHAIN_OVERSHOOT;
        // The sign sends the next call into the rising branch at the top, which is where the piece
        // finally becomes idle.
        piece.m_speed = CHAIN_RISE_SPEED;
        piece.m_scale = 1;
    }
}

// The timer doubles as the scale, so a piece whose timer starts at 1 shrinks away in a third of a
// second. It keeps its cell until then, which stops the column from seeing a gap too early.
void CPlayground::VanishingStep(CBoardCell& cell, int x, int y, float dt) {
    CBoardPiece& piece = *cell.m_piece;
    piece.m_timer -= 3.0f * dt;
    piece.m_scale = piece.m_timer;
    if (piece.m_timer > 0) return;
    const plat::Vec2 centre{piece.m_pos.x + 32, piece.m_pos.y + 32};
    switch (piece.m_kind) {
    case KIND_OBSTACLE_A:
        g_particleManager.EmitSplinters(centre.x, centre.y, 8);
        AddPieceDebris(Debris::ObstacleA, piece, 4);
        RemoveAdjacentOfKind(x, y, KIND_OBSTACLE_A);
        break;
    case KIND_OBSTACLE_B:
        g_particleManager.EmitSplinters(centre.x, centre.y, 8);
        AddPieceDebris(Debris::ObstacleB, piece, 6);
        RemoveAdjacentOfKind(x, y, KIND_OBSTACLE_B);
        break;
    case KIND_OBSTACLE_C:
        AddPieceDebris(Debris::ObstacleC, piece, 3);
        RemoveAdjacentOfKind(x, y, KIND_OBSTACLE_C);
        break;
    default: break;
    }
    // Has to come before the reset, as the test reads the kind and the locks of the piece that is
    // about to be destroyed.
    if (piece.m_kind > 25 || piece.m_locks > 0) FreePlaceholdersBelow(x, y);
    cell.m_piece.reset();
}

void CPlayground::RecolourStep(CBoardPiece& piece, int x, int y, float dt) {
    piece.m_timer -= 4.0f * dt;
    // Alpha is capped at 1, so a timer that starts above 1 acts as a delay. From 2, the piece
    // stays opaque for 0.25 s and then fades for another 0.25 s before it changes.
    piece.m_alpha = std::min(piece.m_timer, 1.0f);
    if (piece.m_timer > 0) return;
    if (m_mode == MODE_SWAP) {
        // In swap mode the new variant was settled beforehand in m_shuffleTable, indexed by column
        // and then row; other modes draw a kind at random here.
        piece.m_variant = m_shuffleTable[static_cast<size_t>(x)][static_cast<size_t>(y)];
        piece.m_kind = m_kinds[static_cast<size_t>(piece.m_variant)];
    } else {
        piece.m_kind = RandomPieceKind(x, y, &piece.m_variant, true);
    }
    piece.m_state = PIECE_IDLE;
    piece.m_alpha = 0;
    const float bx = piece.m_pos.x + GameRandRange(0, 64), by = piece.m_pos.y + GameRandRange(0, 64);
    g_particleManager.EmitSizedBurst(bx, by, 0.6f, 0xFFDB7A00u, 0x20);
}

// Clears the placeholders in the column under (x, y). Empty cells and ordinary pieces are passed
// over; the walk ends at the first other piece with a kind above 25 or at a fixed crate, so
// placeholders beneath that one stay.
void CPlayground::FreePlaceholdersBelow(int x, int y) {
    for (int r = y + 1; r < m_height; ++r) {
        CBoardCell& cell = *Cell(x, r);
        if (!cell.m_piece) continue;
        const int kind = cell.m_piece->m_kind;
        if (kind == KIND_PLACEHOLDER) {
            cell.m_piece.reset();
            continue;
        }
        if (kind > 25 || kind == KIND_FIXED_CRATE) return;
    }
}
