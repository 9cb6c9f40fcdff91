// The automatic plays of the three mini-games with the injected mouse, one decision a turn:
// the tile swap puts each piece where it belongs, the tile rotate turns each tile upright,
// the hidden-object search clicks the object it asks for. The mini-game and campaign tests
// share them.
#pragma once
#include "platform/Framework.h"
#include "screens/Back.h"
#include "screens/MiniGames.h"
#include "base/GameStateRequests.h"

namespace e2e {

class MiniGameAutoPlay {
public:
    // A fresh game: nothing pressed, and a few turns to let the game appear.
    void Start(int waitTurns) {
        m_moves = 0;
        m_wait = waitTurns;
        m_release = -1;
    }
    // Lets go of the button pressed in the last turn; true when it did (the turn is used up,
    // so the next press is a new edge).
    bool LetGo() {
        if (m_release < 0) return false;
        plat::InjectMouseButton(m_release, false);
        m_release = -1;
        return true;
    }
    // True while the last move is still under way (each call counts one turn of it).
    bool Waiting() {
        if (m_wait <= 0) return false;
        --m_wait;
        return true;
    }
    int Moves() const { return m_moves; }

    // The next move in the running mini-game of this state.
    void Move(int state) {
        switch (state) {
        case GAME_STATE_SWAP_TILES: {
            const int step = m_moves % 2;
            if (NextSwap(step)) {
                ++m_moves;
                m_wait = step == 0 ? 1 : 13;   // let the exchange finish before the next pair
            }
            break;
        }
        case GAME_STATE_ROTATE_TILES:
            if (NextTurn()) {
                ++m_moves;
                m_wait = 1;
            }
            break;
        default:
            if (g_back.m_frame == 0) {
                const HitPoint t = g_back.CurrentTarget();
                Click(t.X, t.Y, 0);
                ++m_moves;
                m_wait = 6;
            }
            break;
        }
    }

private:
    int m_moves = 0;
    int m_wait = 0;       // turns to let pass before the next move
    int m_release = -1;   // the button to let go of in the next turn

    void Click(int x, int y, int button) {
        plat::InjectMouseMove(x, y);
        plat::InjectMouseButton(button, true);
        m_release = button;
    }
    static SBackTile& Tile(int c, int r) { return g_back.m_tileCells[static_cast<size_t>(c)][static_cast<size_t>(r)]; }
    static int CentreX(int c) { return TILE_GRID_LEFT + c * g_back.m_cellPx + g_back.m_cellPx / 2; }
    static int CentreY(int r) { return TILE_GRID_TOP + r * g_back.m_cellPx + g_back.m_cellPx / 2; }

    // One click of the swap game: a tile out of place, then the place its piece belongs to.
    bool NextSwap(int step) {
        const int n = g_back.m_columns;
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) {
                const SBackTile& a = Tile(c, r);
                if (a.state != BACK_TILE_FREE || a.piece == r * n + c) continue;
                const SBackTile& b = Tile(a.piece % n, a.piece / n);
                if (b.state != BACK_TILE_FREE) continue;
                if (step == 0) Click(CentreX(c), CentreY(r), 0);
                else Click(CentreX(a.piece % n), CentreY(a.piece / n), 0);
                return true;
            }
        return false;
    }

    // One press of the rotate game on a tile that is not upright yet.
    bool NextTurn() {
        const int n = g_back.m_columns;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const SBackTile& t = Tile(c, r);
                if (t.state != BACK_TILE_FREE || t.turn == 0) continue;
                Click(CentreX(c), CentreY(r), t.turn == 1 ? 1 : 0);
                return true;
            }
        return false;
    }
};

} // namespace e2e
