// Gravity and refill of one column: pieces fall into the gaps below them, new pieces enter
// above the first thing that does not fall, and a locked piece gets placeholders below it.
#include "board/Playground.h"

namespace {
bool HoldsUpTheColumn(const CBoardCell& cell) {
    const CBoardPiece* p = cell.m_piece.get();
    return !cell.m_playable || (p && (p->m_frozen || p->m_kind > 14));
}
} // namespace

// Works from the bottom row up, so that each gap takes the nearest piece above it and the gap this
// leaves is filled later in the same pass. Columns without the refill bit, or held by a tool, are
// left alone.
void CPlayground::RefillColumn(int x) {
    if (x < 0 || x >= m_width) return;
    uint8_t& flags = m_columnFlags[static_cast<size_t>(x)];
    if (!(flags & 1) || (flags & 2)) return;
    int made = 0;
    for (int y = m_height - 1; y >= 0; --y) {
        CBoardCell& cell = *Cell(x, y);
        if (!cell.m_playable || (cell.m_piece && cell.m_piece->m_frozen)) {
            // Stacking starts afresh above a cell that blocks the fall.
            made = 0;
            continue;
        }
        if (cell.m_piece || y < 1) continue;
        int r = y - 1;
        while (r >= 0 && Cell(x, r)->m_playable && !Cell(x, r)->m_piece) --r;
        if (r < 0) continue;
        CBoardCell& source = *Cell(x, r);
        CBoardPiece* above = source.m_piece.get();
        const float px = static_cast<float>(BOARD_CELL_PIXELS * x), py = static_cast<float>(BOARD_CELL_PIXELS * y);
        if (HoldsUpTheColumn(source)) {
            auto piece = std::make_unique<CBoardPiece>();
            piece->m_kind = RandomPieceKind(x, y, &piece->m_variant, false);
            piece->m_target = {px, py};
            piece->m_cell.Set(x, y);
            piece->m_state = PIECE_FALLING;
            // Each further new piece starts one cell higher, so they do not overlap. With the
            // blocker at row 0 and gaps at rows 3, 2 and 1, they start at y = 0, -64 and -128,
            // with scales 0, -0.5 and -1.
            piece->m_pos = {px, static_cast<float>(BOARD_CELL_PIXELS * (r - made))};
            piece->m_scale = -0.5f * static_cast<float>(made);
            if (m_mode == MODE_SWAP) piece->m_flags = PIECE_FLAG_CHECK_ON_LANDING;
            cell.m_piece = std::move(piece);
            ++made;
        } else if (above->m_locks > 0) {
            // The locked piece stays where it is, and the placeholder is put in the gap at rest,
            // with position and target equal.
            auto filler = std::make_unique<CBoardPiece>();
            filler->m_kind = KIND_PLACEHOLDER;
            filler->m_pos = filler->m_target = {px, py};
            filler->m_cell.Set(x, y);
            cell.m_piece = std::move(filler);
        } else if (above->m_state == PIECE_MARKED || above->m_state == PIECE_VANISHING ||
                   above->m_state == PIECE_SWAPPING) {
            return;   // wait until it is gone or back at rest; the column keeps its gap bit
        } else {
            if (above->m_state == PIECE_FALLING) {
                // A piece already falling keeps its downward speed and goes on without a stop;
                // only upward speed is cancelled.
                if (above->m_speed < 0) above->m_speed = 0;
            } else {
                above->m_state = PIECE_FALLING;
                above->m_speed = 0;
                if (above->m_selected) ClearSelection(false);
            }
            // Only the target and cell change. The position is kept, so the piece travels down
            // from where it is instead of jumping.
            above->m_target.y = py;
            above->m_cell.Set(x, y);
            cell.m_piece = std::move(source.m_piece);
        }
        flags &= static_cast<uint8_t>(~1u);
    }
}
