// Boards from small ASCII maps, built through the game's own pure loading steps.
// Tokens, separated by spaces, one row per string:
//   0..9 a colour of that kind, J joker, . hole, C crate, F fixed crate, S stone,
//   O B Q obstacles A B C, P portal, T treasure, A item A, Z zoom-out, E exit, H placeholder;
//   a suffix * makes a colour frozen, # locked.
#pragma once
#include <string>
#include <vector>
#include "base/GameRand.h"
#include "base/InputState.h"
#include "base/Random.h"
#include "base/SaveData.h"
#include "board/LevelFile.h"
#include "board/Playground.h"
#include "ui/ControlsManager.h"

namespace boardtest {

inline std::vector<std::vector<std::string>> Tokens(const std::vector<std::string>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& row : rows) {
        std::vector<std::string> line;
        size_t i = 0;
        while (i < row.size()) {
            while (i < row.size() && row[i] == ' ') ++i;
            size_t j = i;
            while (j < row.size() && row[j] != ' ') ++j;
            if (j > i) line.push_back(row.substr(i, j - i));
            i = j;
        }
        out.push_back(line);
    }
    return out;
}

inline uint8_t CodeOf(const std::string& t) {
    if (t.size() > 1 && t[1] == '*') return CELL_FROZEN;
    if (t.size() > 1 && t[1] == '#') return CELL_LOCKED;
    switch (t[0]) {
    case 'C': return CELL_CRATE;
    case 'F': return CELL_FIXED_CRATE;
    case 'S': return CELL_STONE;
    case 'O': return CELL_OBSTACLE_A;
    case 'B': return CELL_OBSTACLE_B;
    case 'Q': return CELL_OBSTACLE_C;
    case 'P': return CELL_PORTAL;
    case 'T': return CELL_TREASURE;
    case 'A': return CELL_ITEM_A;
    case 'Z': return CELL_ZOOM_OUT;
    default: return CELL_COLOUR;
    }
}

// The level file an ASCII map stands for; layers from a second map of digits (1 when absent).
inline SLevelFile FileFromMap(const std::vector<std::string>& rows, const std::vector<std::string>& layers = {}) {
    const auto t = Tokens(rows);
    SLevelFile f;
    f.height = static_cast<int>(t.size());
    f.width = static_cast<int>(t[0].size());
    f.cells.resize(static_cast<size_t>(f.width) * f.height);
    bool exitSet = false;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const std::string& tok = t[y][x];
            SLevelCell& c = f.At(x, y);
            if (tok[0] == '.') {
                c.layers = 0;
                continue;
            }
            c.layers = layers.empty() ? 1 : static_cast<uint8_t>(layers[y][x] - '0');
            c.code = CodeOf(tok);
            if (c.code == CELL_PORTAL) c.portalX = 0, c.portalY = 0;
            if (tok[0] == 'E') f.exitX = x, f.exitY = y, exitSet = true;
        }
    if (!exitSet) f.exitX = f.exitY = 0;
    return f;
}

// Builds the board, then puts exactly the map's pieces on it (grown in, idle), and opens the
// search over the whole grid.
inline void BuildFromMap(CPlayground& board, int mode, const std::vector<std::string>& rows,
                         const std::vector<std::string>& layers = {}) {
    g_levelIndex = 0;
    g_random.Seed(4357);
    GameSRand(1);
    // A hint left showing by an earlier board holds back the no-move timer and the hints.
    g_controlsManager.CancelHint(true);
    const SLevelFile file = FileFromMap(rows, layers);
    board.ApplyLevelSettings(mode, 0);
    board.BuildLevel(file, 0);
    const auto t = Tokens(rows);
    for (int y = 0; y < file.height; ++y)
        for (int x = 0; x < file.width; ++x) {
            const std::string& tok = t[y][x];
            CBoardCell& cell = *board.Cell(x + 1, y + 1);
            if (tok[0] == '.') {
                cell.m_piece.reset();
                cell.m_playable = 0;
                continue;
            }
            auto p = std::make_unique<CBoardPiece>();
            p->m_pos = p->m_target = {64.0f * (x + 1), 64.0f * (y + 1)};
            p->m_cell.Set(x + 1, y + 1);
            const char k = tok[0];
            if (k >= '0' && k <= '9') p->m_kind = p->m_variant = k - '0';
            else if (k == 'J') p->m_kind = p->m_variant = KIND_JOKER;
            else if (k == 'C') p->m_kind = KIND_CRATE;
            else if (k == 'F') p->m_kind = KIND_FIXED_CRATE, p->m_locks = 1;
            else if (k == 'S') p->m_kind = KIND_STONE;
            else if (k == 'O') p->m_kind = KIND_OBSTACLE_A;
            else if (k == 'B') p->m_kind = KIND_OBSTACLE_B;
            else if (k == 'Q') p->m_kind = KIND_OBSTACLE_C;
            else if (k == 'P') p->m_kind = KIND_PORTAL;
            else if (k == 'T') p->m_kind = KIND_TREASURE;
            else if (k == 'A') p->m_kind = KIND_ITEM_A;
            else if (k == 'Z') p->m_kind = KIND_ZOOM_OUT;
            else if (k == 'E') p->m_kind = KIND_EXIT;
            else if (k == 'H') p->m_kind = KIND_PLACEHOLDER;
            if (tok.size() > 1 && tok[1] == '*') p->m_frozen = 1;
            if (tok.size() > 1 && tok[1] == '#') p->m_locks = 1;
            cell.m_piece = std::move(p);
            cell.m_playable = 1;
        }
    board.m_viewWindow = {0, -1, board.m_width - 1, board.m_height};
    // A map without tiles counts as cleared at once; its key and texts are not under test.
    board.FreeEffects();
    board.m_inventory = {-1, -1, -1};
}

// A swap-mode board at rest where the piece at (2, 3) has just landed in a row of three 3s:
// the next settle step finds the cascade.
inline void BuildLandedRun(CPlayground& board) {
    BuildFromMap(board, MODE_SWAP, {"1 2 3 4 1", "2 3 4 1 2", "3 3 3 2 4", "4 1 2 1 3"});
    board.m_motion = false;
    board.m_settled = false;
    board.PieceAt(2, 3)->m_flags |= PIECE_FLAG_CHECK_ON_LANDING;
}

// In play, nothing holding the input, the camera over the middle of the board at zoom 1.
inline void ReadyForInput(CPlayground& b) {
    b.m_phase = PHASE_PLAY;
    b.m_phaseTimer = 0;
    b.m_busy = 0;
    b.m_zoom = b.m_zoomTarget = 1.0f;
    b.m_boardBounds = {1, 1, b.m_width - 2, b.m_height - 2};
    b.m_cameraTarget.Set(b.m_width / 2, b.m_height / 2);
    b.m_cameraPos = {64.0f * (b.m_width / 2), 64.0f * (b.m_height / 2)};
    b.UpdateCamera(0);
}

// The mouse over the centre of cell (x, y) on the screen, the left button in the given state.
inline void MouseOnCell(const CPlayground& b, int x, int y, int button) {
    const plat::Vec2 centre{64.0f * x + 32, 64.0f * y + 32};
    plat::Vec2 s;
    b.WorldToScreen(&s, &centre);
    g_mouseXf = s.x, g_mouseYf = s.y;
    g_mouseX = static_cast<int>(s.x), g_mouseY = static_cast<int>(s.y);
    g_leftButton = button;
}

inline int KindAt(const CPlayground& b, int x, int y) {
    const CBoardPiece* p = b.PieceAt(x, y);
    return p ? p->m_kind : -1;
}

inline int StateAt(const CPlayground& b, int x, int y) {
    const CBoardPiece* p = b.PieceAt(x, y);
    return p ? p->m_state : -1;
}

// Marked cells as a map of 'x' and '.', rows of the level (without the border).
inline std::vector<std::string> MarkedMap(const CPlayground& b) {
    std::vector<std::string> rows;
    for (int y = 1; y < b.m_height - 1; ++y) {
        std::string row;
        for (int x = 1; x < b.m_width - 1; ++x) row += StateAt(b, x, y) == PIECE_MARKED ? 'x' : '.';
        rows.push_back(row);
    }
    return rows;
}

} // namespace boardtest
