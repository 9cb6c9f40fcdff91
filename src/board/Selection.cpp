// The player's selection of pieces, shared with the move hint through each piece's mark.
#include "board/Playground.h"

void CPlayground::ClearSelection(bool resetPulse) {
    for (auto& column : m_cells) {
        for (CBoardCell& cell : column) {
            if (!cell.m_piece) continue;
            cell.m_piece->m_selected = 0;
            if (resetPulse) cell.m_piece->m_pulse = 0;
        }
    }
    m_selectionCount = 0;
    m_dragging = false;
    m_chainState = -1;
    if (!m_cells.empty()) ClearHint();
}
