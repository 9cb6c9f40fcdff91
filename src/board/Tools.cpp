// The tools: the four power-ups, the exit key and the three items, each accepted on its kind of
// target and then run step by step until it strikes.
#include <algorithm>
#include "base/ErrorLog.h"
#include "base/GameRand.h"
#include "base/content/AnimIds.h"
#include "base/content/SoundIds.h"
#include "base/content/StringIds.h"
#include "board/Playground.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "ui/ControlsManager.h"

namespace {
constexpr uint32_t TOOL_COLOUR = 0xFF7DC0FFu;
// Upper limit of bolts for one use, not counting the piece the tool was aimed at.
constexpr int COLOUR_BOLTS = 15;
} // namespace

// Only tests and changes nothing, so it serves both at the start in UseTool and again at the
// moment of the strike in UpdateTool.
bool CPlayground::ToolAccepts(int tool, const CBoardPiece* p) const {
    // The shuffle needs no target, so it has to be let through before the null test.
    if (tool == TOOL_SHUFFLE) return true;
    if (!p) return false;   // a direct call on an empty cell
    switch (tool) {
    case TOOL_CLEAR_CELL:
    case TOOL_BLAST: return p->m_kind <= 16;
    case TOOL_COLOUR_BOLTS: return p->m_kind <= KIND_COLOUR_LIKE;
    // The key needs the exit piece itself, 80 percent of the layers cleared and variant 1, all at
    // once.
    case TOOL_EXIT_KEY: return p->m_kind == KIND_EXIT && m_percent >= 80.0f && p->m_variant == 1;
    case TOOL_ITEM_A: return p->m_kind == KIND_OBSTACLE_A;
    case TOOL_ITEM_B: return p->m_kind == KIND_OBSTACLE_B;
    case TOOL_ITEM_C: return p->m_kind == KIND_OBSTACLE_C;
    default: return true;
    }
}

// Checks and starts a tool; its effect comes later, from UpdateTool. False means that nothing was
// started, either because a tool is still running or because the target was refused.
bool CPlayground::UseTool(int tool, int x, int y) {
    // One tool at a time: a second start would raise the busy count twice and lower it once.
    if (m_activeTool != -1) return false;
    m_toolTimer = 0;
    m_toolStep = 0;
    // Higher numbers report success without becoming the active tool, so the busy count is not
    // raised for them.
    if (tool > TOOL_ITEM_C) return true;
    const CBoardPiece* piece = PieceAt(x, y);
    if (!ToolAccepts(tool, piece)) {
        g_pSoundManager.Play(SND_REFUSE, 0);
        return false;
    }
    if (tool == TOOL_SHUFFLE) {
        if (m_mode == MODE_SWAP) BuildShuffleTable();
    } else {
        // The comparison relies on the order of the tool numbers. The three items leave the camera
        // where it is.
        if (tool <= TOOL_COLOUR_BOLTS || tool == TOOL_EXIT_KEY) m_cameraTarget.Set(x, y);
        g_pSoundManager.Play(SND_POWERUP, 0);
        if (tool == TOOL_COLOUR_BOLTS) g_pSoundManager.Play(SND_LIGHTNING, 0);
    }
    m_activeTool = tool;
    m_toolTarget.Set(x, y);
    // Must be matched by exactly one EndTool. RefundTool ends with that call itself, so no path
    // may call both.
    ++m_busy;
    ClearSelection(true);
    return true;
}

void CPlayground::EndTool() {
    m_busy = std::max(m_busy - 1, 0);
    m_activeTool = -1;
}

// Gives back what the active tool cost, then ends it. A power-up gets the full threshold of the
// current mode; an item returns to the inventory.
void CPlayground::RefundTool() {
    const int tool = m_activeTool;
    if (tool >= 0 && tool < POWER_UP_COUNT) {
        m_charge[static_cast<size_t>(tool)] = kChargeThresholds[m_mode == MODE_CHAIN ? 1 : 0][tool];
    } else if (tool >= TOOL_EXIT_KEY && tool <= TOOL_ITEM_C) {
        int slot = m_toolSlot;
        // The slot the item came from is preferred. If it is unknown or has been filled in the
        // meantime, the first slot holding -1 is taken: with slot 0 occupied and slot 1 empty, the
        // item lands in slot 1.
        if (slot < 0 || slot >= INVENTORY_SLOTS || m_inventory[static_cast<size_t>(slot)] != -1) {
            slot = -1;
            for (int s = 0; s < INVENTORY_SLOTS && slot < 0; ++s)
                if (m_inventory[static_cast<size_t>(s)] == -1) slot = s;
        }
        if (slot >= 0) m_inventory[static_cast<size_t>(slot)] = tool;
        else LogMessageA("Tool %d found no target and every inventory slot was taken meanwhile: it is lost\n", tool);
    }
    // Forgotten so that a later refund cannot pick a slot remembered from this use.
    m_toolSlot = -1;
    EndTool();
}

// Changes only bit 2 in each column and keeps the other flags: 5 becomes 7 when held and 5 again
// when released. Gaps in held columns do not fill, so every path of a tool that holds them must
// also release them.
void CPlayground::HoldColumns(bool hold) {
    for (uint8_t& f : m_columnFlags) f = hold ? static_cast<uint8_t>(f | 2) : static_cast<uint8_t>(f & ~2);
}

void CPlayground::ToolFlash(int x, int y) {
    const float cx = static_cast<float>(BOARD_CELL_PIXELS * x + 32), cy = static_cast<float>(BOARD_CELL_PIXELS * y + 32);
    g_particleManager.EmitFlash(cx, cy, TOOL_COLOUR, 40, 32);
    g_particleManager.EmitSwirl(cx, cy, TOOL_COLOUR, 32);
}

// Advances the active tool by dt. m_toolTimer and m_toolStep carry its progress from call to call,
// and most branches simply return until their wait is over.
void CPlayground::UpdateTool(float dt, float time) {
    (void)time;
    if (m_activeTool == -1) return;
    const int tx = m_toolTarget.x, ty = m_toolTarget.y;
    // Looked up anew on each call, since the piece in the cell can change during the wait.
    CBoardPiece* target = PieceAt(tx, ty);
    // After the wait the tool takes whatever its cell holds then: a cascade may have brought
    // another piece there. Only when the cell holds nothing the tool may act on (empty, a piece
    // already vanishing, a kind the tool refuses) is what the player spent given back.
    auto strike = [&]() -> CBoardPiece* {
        // ToolAccepts has to come first: for the tools that strike it refuses a null target, which
        // keeps m_state from being read through it. After a refund the tool has already ended, so
        // callers just return.
        if (ToolAccepts(m_activeTool, target) && target->m_state != PIECE_VANISHING) return target;
        RefundTool();
        return nullptr;
    };
    switch (m_activeTool) {
    case TOOL_CLEAR_CELL:
        m_toolTimer += dt;
        if (m_toolTimer < 1) return;
        if (CBoardPiece* p = strike()) {
            // The tool only marks the piece and sets its flag; the removal is not done here.
            p->m_state = PIECE_MARKED;
            p->m_flags |= PIECE_FLAG_CLEAR_ALL_LAYERS;
            ToolFlash(tx, ty);
            m_shake = 16;
            g_pSoundManager.Play(SND_STRIKE, 0);
            EndTool();
        }
        return;
    case TOOL_BLAST:
        m_toolTimer += dt;
        if (m_toolTimer < 1) return;
        if (!target) {   // a blast on an empty cell does nothing at all
            RefundTool();
            return;
        }
        ClearSelection(false);
        // The blast does not go through strike(), so a piece of another kind that has moved in is
        // blasted as well.
        Blast(tx, ty, BLAST_LARGE);
        m_shake = 16;
        g_pSoundManager.Play(SND_BOMB, 0);
        EndTool();
        return;
    case TOOL_COLOUR_BOLTS:
        if (m_toolStep == 0) {
            m_toolTimer += dt;
            // Waiting for a settled board matters because columns held over open gaps would stay
            // empty.
            if (m_toolTimer >= 1 && m_settled) {
                m_shake = 16;
                HoldColumns(true);
                m_toolTimer = 1;
                m_toolStep = 1;
            }
        } else if (m_toolStep == 1) {
            // Ten times the normal speed: the timer runs from 1 to 0 in a tenth of a second.
            m_toolTimer -= 10 * dt;
            if (m_toolTimer > 0 || !m_settled) return;
            CBoardPiece* p = strike();
            if (!p) {
                // strike() has ended the tool, so the last step will not run and the hold from the
                // first step must be lifted here.
                HoldColumns(false);
                return;
            }
            const plat::Vec2 c{p->m_pos.x + 32, p->m_pos.y + 32};
            g_particleManager.AddParticle(PARTICLE_RING_FLASH, false, 0, &c, nullptr, nullptr, 0.6f, 1.0f, 10.0f, 0,
                                          0, 0.3f, 0.05f, 0x88FFFFFFu, 32);
            g_particleManager.EmitFlash(c.x, c.y, 0xFFFFFFFFu, 30, 32);
            g_particleManager.EmitBurst(c.x, c.y, 0xFFFFFFFFu, 32);
            HoldColumns(true);
            p->m_state = PIECE_MARKED;
            // The bolt flag must be on the target before the search below, which skips flagged
            // pieces; otherwise the target would be found as its own nearest match at distance 0.
            p->m_flags |= PIECE_FLAG_BOLT_TARGET | PIECE_FLAG_CLEAR_ALL_LAYERS | PIECE_FLAG_FLY_OFF;
            for (int i = 0; i < COLOUR_BOLTS; ++i) {
                CPointXY found;
                FindNearestOfKind(&found, tx, ty, p->m_kind);
                if (found.x < 0) break;
                CBoardPiece* other = PieceAt(found.x, found.y);
                AddEffect(EFFECT_BOLT, c.x, c.y, other->m_pos.x + 32, other->m_pos.y + 32, found.x, found.y, 1);
                // Flagging each hit makes the next search return the next nearest piece instead of
                // the same one.
                other->m_flags |= PIECE_FLAG_BOLT_TARGET;
            }
            m_toolTimer = 1;
            g_pSoundManager.Play(SND_BOMB, 0);
            m_toolStep = 2;
        } else {
            m_toolTimer -= dt;
            // Both must be over, the one-second wait and the last bolt in flight, before the
            // columns may move again.
            if (m_toolTimer > 0 || FindEffect(EFFECT_BOLT)) return;
            m_toolTimer = 0;
            StartShineWave();
            HoldColumns(false);
            EndTool();
        }
        return;
    case TOOL_SHUFFLE: {
        // Target (0, 0) stands for a shuffle started from the icon. Only that one gets the flying
        // effect and the shake.
        const bool fromIcon = tx == 0 && ty == 0;
        if (m_toolStep == 0) {
            if (!m_settled) return;
            HoldColumns(true);
            m_toolTimer = 1;
            m_toolStep = 1;
            if (fromIcon) AddEffect(EFFECT_SHUFFLE, 412, 918, 412, -250, 0, 0, 0);
        } else if (m_toolStep == 1) {
            if (fromIcon) m_shake = 16;
            m_toolTimer -= 10 * dt;
            if (m_toolTimer > 0) return;
            m_toolTimer = 1;
            m_toolStep = 2;
            for (int x = 0; x < m_width; ++x)
                for (int y = 0; y < m_height; ++y) {
                    CBoardCell& cell = *Cell(x, y);
                    CBoardPiece* p = cell.m_piece.get();
                    // Special kinds and frozen or locked pieces keep what they are.
                    if (!cell.m_playable || !p || p->m_kind >= KIND_COLOUR_LIKE || p->IsFrozenOrLocked()) continue;
                    p->m_state = PIECE_RECOLOURING;
                    // Each piece gets its own random timer, so they do not all run in step; a
                    // GameRand of 16384 gives about 3.
                    p->m_timer = static_cast<float>(GameRand()) / 5461.1665f;
                }
        } else {
            m_toolTimer -= dt;
            if (m_toolTimer > 0 || FindEffect(EFFECT_SHUFFLE)) return;
            m_toolTimer = 0;
            StartShineWave();
            HoldColumns(false);
            EndTool();
        }
        return;
    }
    // Ends the level by moving the phase to PHASE_WON, from which point StartShineWave starts no
    // new wave.
    case TOOL_EXIT_KEY:
        m_toolTimer += dt;
        if (m_toolTimer < 1) return;
        ClearSelection(true);
        StopShineWave();
        m_phaseTimer = 0;
        m_phase = PHASE_WON;
        m_subState = 0;
        g_controlsManager.HideTooltip(false);
        g_controlsManager.CancelHint(false);
        ToolFlash(tx, ty);
        m_shake = 16;
        AddFloatingText(EFFECT_TEXT, 512, 384, STR_WELL_DONE, 2, 1.0f, 2.0f, 0xFFFFFFFFu);
        g_pSoundManager.StopGroup("music", true, true);
        if (!g_pSoundManager.IsPlaying(SND_WIN)) g_pSoundManager.Play(SND_WIN, 0);
        if (!g_pSoundManager.IsPlaying(SND_TADA)) g_pSoundManager.Play(SND_TADA, 0);
        m_activeTool = -1;   // the busy count stays raised: the level has ended
        return;
    case TOOL_ITEM_A:
    case TOOL_ITEM_B:
    case TOOL_ITEM_C:
        // Runs at double speed, so items strike after half a second.
        m_toolTimer += 2 * dt;
        if (m_toolTimer < 1) return;
        if (CBoardPiece* p = strike()) {
            const bool shake = m_activeTool != TOOL_ITEM_C;
            p->m_state = PIECE_MARKED;
            ToolFlash(tx, ty);
            if (shake) m_shake = 16;
            g_pSoundManager.Play(SND_STRIKE, 0);
            EndTool();
        }
        return;
    default: EndTool(); return;
    }
}

// Searches the view window for the nearest unflagged piece of the kind. The result is (-1, -1)
// when there is none.
void CPlayground::FindNearestOfKind(CPointXY* out, int x, int y, int kind) {
    out->Set(-1, -1);
    int best = 0;
    for (int cy = m_viewWindow.y0; cy <= m_viewWindow.y1; ++cy)
        for (int cx = m_viewWindow.x0; cx <= m_viewWindow.x1; ++cx) {
            const CBoardCell* cell = Cell(cx, cy);
            if (!cell || !cell->m_playable || !cell->m_piece) continue;
            const CBoardPiece& p = *cell->m_piece;
            if (p.m_kind != kind || (p.m_flags & PIECE_FLAG_BOLT_TARGET)) continue;
            // Squared distance is enough for comparing: an offset of (0, 2) gives 4 and beats (2,
            // 1) with 5. On a tie the first one found stays, scanning row by row from y0.
            const int d = (cx - x) * (cx - x) + (cy - y) * (cy - y);
            if (out->x < 0 || d < best) out->Set(cx, cy), best = d;
        }
}
