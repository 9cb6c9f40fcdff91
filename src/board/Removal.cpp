// What the removal of a marked piece means for its kind: tile layers, ice, locks, crates,
// stones, obstacles, the released objects and the specials' blasts and bolts.
#include <cmath>
#include "base/GameRand.h"
#include "base/LoadedAssets.h"
#include "base/WideFormat.h"
#include "base/content/SoundIds.h"
#include "board/BoardSounds.h"
#include "board/Playground.h"
#include "board/RemovalDebris.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"

namespace {
// Settles what one marked piece does to the board: RemoveMarked either strips ice or one lock and
// returns the piece to idle, or puts it in the vanishing state with a timer chosen by kind. No
// piece is freed here. Neighbours are reached through Blast, BreakAdjacentCrates and
// SendLightning, which flags its targets and starts bolts towards them. Points gather in a local
// bonus paid at the end, except for the thaw, lock and treasure awards, which are paid on the
// spot.
constexpr int LIGHTNING_BOLTS = 10;
constexpr int BOLT_TRIES = 20;

void ScoreText(const CBoardPiece& p, const char16_t* text, TexturedFont* font, float scale, float vy) {
    const plat::Vec2 pos{p.m_pos.x + 32, p.m_pos.y + 32}, vel{0, vy};
    g_particleManager.AddTextParticle(font, text, &pos, nullptr, &vel, 0.7f, scale, -0.2f, 0, 0, 0.2f, 0, 0xFFFFFFFFu, 8);
}

void PointsText(const CBoardPiece& p, int points) {
    char16_t text[32];
    FormatW(text, 32, u"%d", points);
    ScoreText(p, text, g_pFontMed, 0.8f, -10);
}
} // namespace

// Needs m_layers above 1, which both callers check, since 1 is the bare cell. The debris comes
// before the decrement because its frames are chosen by the layer being broken.
void CPlayground::BreakTileLayer(CBoardCell& cell, const CBoardPiece& piece) {
    g_particleManager.EmitSplinters(piece.m_pos.x + 32, piece.m_pos.y + 32, 8);
    AddPieceDebris(Debris::Tile, piece, 6, cell.m_layers);
    --cell.m_layers;
    UpdateTilesCleared(1);
    PlayOnce(SND_TILE_BREAK);
}

void CPlayground::RemoveMarked(CBoardCell& cell, int x, int y) {
    CBoardPiece& p = *cell.m_piece;
    const float cx = p.m_pos.x + 32, cy = p.m_pos.y + 32;
    float bonus = 0;
    // Runs before the ice and lock branches, so those find nothing left and the piece goes on to
    // its own removal in the same call. With m_layers 3, ice and two locks the bonus here is 50 +
    // 10 + 10 = 70.
    if (p.m_flags & PIECE_FLAG_CLEAR_ALL_LAYERS) {
        if (cell.m_layers > 1) {
            g_particleManager.EmitSplinters(cx, cy, 8);
            AddPieceDebris(Debris::Tile, p, 6, cell.m_layers);
            UpdateTilesCleared(cell.m_layers - 1);
            bonus = 25.0f * static_cast<float>(cell.m_layers - 1);
            cell.m_layers = 1;
        }
        if (p.m_frozen) {
            p.m_frozen = 0;
            AddPieceDebris(Debris::Ice, p, 7);
            bonus += 10;
        }
        if (p.m_locks) {
            bonus += 5.0f * p.m_locks;
            p.m_locks = 0;
            PlayOnce(SND_LOCK);
            AddPieceDebris(Debris::Lock, p, 8);
            FreePlaceholdersBelow(x, y);
        }
    }
    const SCellWindow& w = m_viewWindow;
    // Cells on the window's edges count as in view. A frozen or locked colour piece out of view
    // skips the two branches below and goes straight to removal, but the tile layer under it
    // stays.
    const bool inView = !(x < w.x0 || x > w.x1 || y < w.y0 || y > w.y1);
    if (!inView) p.m_flags |= PIECE_FLAG_OUT_OF_VIEW;

    // Ice takes the whole hit and returns before the switch, so locks, special and tile layer are
    // untouched. In view, a piece with ice and two locks needs four hits: ice, lock, lock, then
    // the piece.
    if (p.m_kind < KIND_COLOUR_COUNT && p.m_frozen && inView) {
        p.m_frozen = 0;
        p.m_state = PIECE_IDLE;
        AddPieceDebris(Debris::Ice, p, 7);
        PlayOnce(SND_THAW);
        AddScore(10);
        PointsText(p, 10);
        return;
    }
    if (p.m_kind < KIND_COLOUR_COUNT && p.m_locks && inView) {
        --p.m_locks;
        p.m_speed = 0;
        p.m_state = PIECE_IDLE;
        PlayOnce(SND_LOCK);
        if (p.m_locks == 0) FreePlaceholdersBelow(x, y);
        p.m_selected = 0;
        p.m_pulse = 0;
        AddPieceDebris(Debris::Lock, p, 6);
        AddScore(5);
        PointsText(p, 5);
        return;
    }
    switch (p.m_kind) {
    case KIND_JOKER:
        p.m_timer = 0.6f;
        p.m_state = PIECE_VANISHING;
        g_particleManager.EmitPuff(cx, cy, 0x20);
        if (cell.m_layers > 1 && inView) BreakTileLayer(cell, p);
        AddPieceDebris(Debris::FlyOff, p, 1);
        BreakAdjacentCrates(x, y);
        bonus += 10;
        break;
    case KIND_STONE:
        p.m_timer = 1.0f;
        p.m_state = PIECE_VANISHING;
        g_pSoundManager.Play(SND_STONE, 0);
        g_particleManager.EmitSplinters(cx, cy, 8);
        AddPieceDebris(Debris::Stone, p, 8);
        bonus += 10;
        break;
    case KIND_CRATE:
    case KIND_FIXED_CRATE:
        p.m_timer = 1.0f;
        p.m_state = PIECE_VANISHING;
        g_particleManager.EmitSplinters(cx, cy, 8);
        AddPieceDebris(Debris::Crate, p, 5);
        if (p.m_kind == KIND_FIXED_CRATE) AddPieceDebris(Debris::Lock, p, 8);
        PlayOnce(SND_CRATE);
        bonus += 25;
        break;
    case KIND_OBSTACLE_A: PlayOnce(SND_STONE), p.m_state = PIECE_VANISHING, p.m_timer = 0.4f; break;
    case KIND_OBSTACLE_B: PlayOnce(SND_OBSTACLE_B), p.m_state = PIECE_VANISHING, p.m_timer = 0.2f; break;
    case KIND_OBSTACLE_C: PlayOnce(SND_OBSTACLE_C), p.m_state = PIECE_VANISHING, p.m_timer = 0.2f; break;
    case KIND_ZOOM_OUT:
        g_particleManager.EmitSizedBurst(cx, cy, 2.0f, 0xFFFFFFFFu, 0x20);
        m_zoomTarget = 0.6f;
        m_zoomOutTimer = 20.0f;
        g_pSoundManager.Play(SND_BONUS, 0);
        p.m_state = PIECE_VANISHING;
        p.m_timer = 1.0f;
        break;
    case KIND_PORTAL:
        // The target is a cell; the effect gets the world pixels of its centre, so column 5
        // becomes 64 * 5 + 32 = 352.
        m_cameraTarget = p.m_portalTarget;
        AddEffect(EFFECT_CAMERA_TRAVEL, cx, cy, static_cast<float>(BOARD_CELL_PIXELS * p.m_portalTarget.x + 32),
                  static_cast<float>(BOARD_CELL_PIXELS * p.m_portalTarget.y + 32), 0, 0, 0);
        p.m_timer = 1.0f;
        p.m_state = PIECE_VANISHING;
        break;
    case KIND_ITEM_A:
    case KIND_ITEM_B:
    case KIND_ITEM_C: {
        p.m_state = PIECE_VANISHING;
        p.m_timer = 1.0f;
        g_particleManager.EmitBurst(cx, cy, 0xFFFFFFFFu, 0x20);
        const plat::Vec2 centre{cx, cy};
        plat::Vec2 screen;
        // The item effect is given a screen position, unlike the portal and bolt effects, which
        // get world positions.
        WorldToScreen(&screen, &centre);
        AddEffect(EFFECT_ITEM, screen.x, screen.y, 0, 0, p.m_kind, 0, 0);
        break;
    }
    case KIND_TREASURE:
        g_particleManager.EmitSizedBurst(cx, cy, 1.0f, 0xFFFDB727u, 0x20);
        AddPieceDebris(Debris::Coins, p, 20);
        g_pSoundManager.Play(SND_TREASURE, 0);
        AddScore(500);
        ScoreText(p, u"+500", g_pFontOrange, 1.5f, -40);
        p.m_state = PIECE_VANISHING;
        p.m_timer = 1.0f;
        break;
    default:
        if (p.m_kind < KIND_COLOUR_COUNT) {
            // The selection holds raw piece pointers, so it is dropped before one of its pieces
            // starts to vanish.
            if (p.m_selected) ClearSelection(false);
            if (p.m_special == SPECIAL_BOMB) Blast(x, y, BLAST_SMALL);
            if (p.m_special == SPECIAL_LIGHTNING) SendLightning(p);
            p.m_timer = 0.6f;
            p.m_state = PIECE_VANISHING;
            // A piece turning into a bomb or lightning stays on the board: vanishing is
            // overwritten with idle. The puff, the tile break and the crate check below still run
            // for it.
            if (p.m_flags & (PIECE_FLAG_TO_BOMB | PIECE_FLAG_TO_LIGHTNING)) {
                p.m_state = PIECE_IDLE;
                p.m_flags |= PIECE_FLAG_CHECK_ON_LANDING;
            }
            g_particleManager.EmitPuff(cx, cy, 0x20);
            if (cell.m_layers > 1 && inView) {
                BreakTileLayer(cell, p);
                bonus += 25;
            }
            if (p.m_flags & PIECE_FLAG_FLY_OFF) AddPieceDebris(Debris::FlyOff, p, 1);
            BreakAdjacentCrates(x, y);
        } else {
            p.m_state = PIECE_VANISHING;
            p.m_timer = 1.0f;
        }
        break;
    }
    if (bonus > 0) {
        AddScore(bonus);
        PointsText(p, static_cast<int>(std::floor(bonus)));
    }
}

// Fires up to ten bolts at random idle pieces in the view window. Cells are drawn by trial, and a
// bolt that finds no target in 20 tries is dropped, which bounds the work when few pieces qualify.
void CPlayground::SendLightning(const CBoardPiece& from) {
    const float cx = from.m_pos.x + 32, cy = from.m_pos.y + 32;
    g_particleManager.EmitSizedBurst(cx, cy, 2.0f, 0xFFA1FDFFu, 0x20);
    g_pSoundManager.Play(SND_LIGHTNING, 0);
    const SCellWindow& w = m_viewWindow;
    // Both spans are divisors in the modulo below, so the early return also prevents a division by
    // zero.
    const int spanX = w.x1 - w.x0 - 2, spanY = w.y1 - w.y0 - 2;
    // A window under three cells has no inner cells to aim at.
    if (spanX <= 0 || spanY <= 0) return;
    for (int bolt = 0; bolt < LIGHTNING_BOLTS; ++bolt) {
        for (int tries = 0; tries < BOLT_TRIES; ++tries) {
            const int x = w.x0 + 1 + GameRand() % spanX;
            const int y = w.y0 + 1 + GameRand() % spanY;
            CBoardPiece* target = PieceAt(x, y);
            if (!target || target->m_state != PIECE_IDLE || target->m_selected || target->m_kind > KIND_COLOUR_LIKE ||
                (target->m_flags & PIECE_FLAG_BOLT_TARGET))
                continue;
            // The target's state is left idle here, so this flag is what keeps a later bolt from
            // choosing the same piece again.
            target->m_flags |= PIECE_FLAG_BOLT_TARGET;
            AddEffect(EFFECT_BOLT, cx, cy, target->m_pos.x + 32, target->m_pos.y + 32, x, y, 1);
            break;
        }
    }
}
