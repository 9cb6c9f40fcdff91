// The search for a possible move: a swap that makes a run of three in swap mode, a path of
// three fitting pieces in chain mode. Only the middle of the view window is searched, so the
// hint always points at something on screen.
#include "board/Playground.h"

namespace {
// The order a chain path tries its next piece: right, up, down, left.
constexpr SDirection kPathOrder[4] = {{1, 0}, {0, -1}, {0, 1}, {-1, 0}};

bool Movable(const CBoardPiece* p) { return p && p->IsColourLike() && !p->IsFrozenOrLocked(); }
} // namespace

bool CPlayground::MarkGroup(int x, int y, int kind) {
    CBoardPiece* p = PieceAt(x, y);
    if (!p || p->m_kind > KIND_COLOUR_LIKE || p->m_selected || p->m_scale < 1.0f || !InSearchWindow(x, y)) return false;
    if (p->m_state != PIECE_IDLE && !(p->m_state == PIECE_FALLING && p->m_speed < 0)) return false;
    if (p->m_kind != kind && p->m_kind != KIND_JOKER && kind != KIND_JOKER) return false;
    // The hint path holds 100 pieces; a longer path is still a path.
    if (m_hintLength >= HINT_PATH_CAPACITY) return false;
    p->m_selected = 1;
    m_hintPath[static_cast<size_t>(m_hintLength++)] = p;
    for (const SDirection& d : kPathOrder)
        if (MarkGroup(x + d.dx, y + d.dy, p->m_kind)) break;
    return true;
}

int CPlayground::FindGroup() {
    for (int x = m_viewWindow.x0 + 1; x <= m_viewWindow.x1 - 1; ++x) {
        for (int y = m_viewWindow.y0 + 2; y <= m_viewWindow.y1 - 2; ++y) {
            const CBoardPiece* p = PieceAt(x, y);
            if (!p || p->m_state != PIECE_IDLE || p->m_kind > KIND_COLOUR_LIKE) continue;
            m_hintLength = 0;
            MarkGroup(x, y, p->m_kind);
            if (m_hintLength >= 3) {
                m_hintAnim = 0;
                m_hintResult = 1;
                m_noMoveTimer = 5.0f;
                return m_hintLength;
            }
            for (int i = 0; i < m_hintLength; ++i) m_hintPath[static_cast<size_t>(i)]->m_selected = 0;
            m_hintLength = 0;
        }
    }
    return 0;
}

int CPlayground::FindPossibleMove() {
    if (m_mode == MODE_CHAIN) {
        const int r = FindGroup();
        if (r != 0) return r;
    } else {
        m_hintLength = 0;
        auto kindAt = [this](int x, int y) {
            const CBoardPiece* p = InSearchWindow(x, y) ? PieceAt(x, y) : nullptr;
            return p ? p->m_kind : -1;
        };
        auto movableAt = [this](int x, int y) -> CBoardPiece* {
            CBoardPiece* p = InSearchWindow(x, y) ? PieceAt(x, y) : nullptr;
            return Movable(p) ? p : nullptr;
        };
        auto hit = [this](CBoardPiece* u, CBoardPiece* other) {
            m_hintPath[0] = u;
            m_hintPath[1] = other;
            m_hintLength = 2;
            return 1;
        };
        for (int x = m_viewWindow.x0 + 1; x <= m_viewWindow.x1 - 1; ++x) {
            for (int y = m_viewWindow.y0 + 2; y <= m_viewWindow.y1 - 2; ++y) {
                CBoardPiece* p = PieceAt(x, y);
                if (!p || p->m_kind > KIND_COLOUR_LIKE) continue;
                const int k = p->m_kind;
                // Two in a line, and a piece of that kind one step beside the third cell. The third
                // cell must hold another kind: a swap of two equal pieces is no move.
                for (int d = 0; d < 4; ++d) {
                    const SDirection dir = kDirections[d];
                    if (kindAt(x + dir.dx, y + dir.dy) != k) continue;
                    const int qx = x + 2 * dir.dx, qy = y + 2 * dir.dy;
                    CBoardPiece* q = movableAt(qx, qy);
                    if (!q || q->m_kind == k) continue;
                    for (int e = 0; e < 4; ++e) {
                        if (e == (d + 2) % 4) continue;
                        CBoardPiece* u = movableAt(qx + kDirections[e].dx, qy + kDirections[e].dy);
                        if (u && u->m_kind == k) return hit(u, q);
                    }
                }
                // A gap: the same kind on both sides of P, and that kind once more beside P.
                if (p->IsFrozenOrLocked()) continue;
                for (int d = 0; d < 4; ++d) {
                    const SDirection dir = kDirections[d];
                    const int g = kindAt(x + dir.dx, y + dir.dy);
                    if (g < 0 || g > KIND_COLOUR_LIKE || g == k || kindAt(x - dir.dx, y - dir.dy) != g) continue;
                    for (int e = 0; e < 4; ++e) {
                        if (e == d || e == (d + 2) % 4) continue;
                        CBoardPiece* u = movableAt(x + kDirections[e].dx, y + kDirections[e].dy);
                        if (u && u->m_kind == g) return hit(u, p);
                    }
                }
            }
        }
    }
    const int mode = m_mode == MODE_CHAIN ? 1 : 0;
    for (int j = 0; j < POWER_UP_COUNT; ++j)
        if (kChargeThresholds[mode][j] <= m_charge[static_cast<size_t>(j)]) return -1 - j;
    return 0;
}
