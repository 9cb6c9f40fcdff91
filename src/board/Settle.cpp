// The step after the cell pass: the swap-mode cascade with its combo, the shuffle when no move
// is left, and the diagonal shine wave over the pieces on screen.
#include "base/content/SoundIds.h"
#include "board/Playground.h"
#include "media/SoundManager.h"

namespace {
constexpr float SHINE_INTERVAL = 20.0f;
} // namespace

void CPlayground::SettleBoard() {
    if (m_objectHintTimer <= 0) m_objectHintTimer = 1.0f;
    if (m_motion) {
        m_noMoveTimer = 5.0f;
        m_settled = false;
        if (m_hintResult != 0) ClearHint();
        return;
    }
    if (m_settled) return;
    if (m_mode == MODE_SWAP) {
        bool cascade = false;
        for (int x = 0; x < m_width; ++x) {
            for (int y = m_height - 1; y >= 0; --y) {
                CBoardPiece* p = PieceAt(x, y);
                if (!p || !(p->m_flags & PIECE_FLAG_CHECK_ON_LANDING) || p->m_state > PIECE_MARKED) continue;
                p->m_flags &= static_cast<uint8_t>(~PIECE_FLAG_CHECK_ON_LANDING);
                bool tile = false;
                if (CheckMatchAt(x, y, &tile, true) >= 3) cascade = true;
            }
        }
        if (cascade) {
            ++m_combo;
            g_pSoundManager.Play(SND_CASCADE, 0);
            g_pSoundManager.SetFrequency(SND_COMBO, 3.0f + 0.25f * static_cast<float>(m_combo));
            g_pSoundManager.Play(SND_COMBO, 0);
            // Not settled: the cascade has just marked pieces. A tool that waits for a still
            // board would hold the columns now and their gaps could never fill again.
            return;
        }
        m_combo = 0;
    }
    if (FindPossibleMove() == 0) AutomaticShuffle();
    ClearHint();
    m_settled = true;
}

void CPlayground::StartShineWave() {
    if (m_phase >= PHASE_WON) {
        m_shineTimer = SHINE_INTERVAL;
        return;
    }
    const SCellWindow& w = m_viewWindow;
    for (int x = w.x0; x < w.x1; ++x)
        for (int y = w.y0; y < w.y1; ++y) {
            const CBoardCell* cell = Cell(x, y);
            if (!cell || !cell->m_playable || !cell->m_piece) continue;
            CBoardPiece& p = *cell->m_piece;
            if (p.m_frozen || p.m_shineDelay > 0) continue;
            p.m_shineDelay = 1.0f + 0.15f * static_cast<float>(x - w.x0) + 0.15f * static_cast<float>(y - w.y0);
        }
}

void CPlayground::StopShineWave() {
    m_shineTimer = SHINE_INTERVAL;
    for (auto& column : m_cells)
        for (CBoardCell& cell : column)
            if (cell.m_playable && cell.m_piece) cell.m_piece->m_shineDelay = 0;
}
