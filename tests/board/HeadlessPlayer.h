// A player without a window: it loads a kit level through the pure load steps and plays it
// through the board's real frame update with a fixed step and injected mouse input, choosing
// moves greedily (tiles under the move first, then the way toward the nearest tile left), using
// charged power-ups at once and carrying the exit key to the exit.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>
#include "base/GameRand.h"
#include "base/InputState.h"
#include "base/Random.h"
#include "base/SaveData.h"
#include "base/TickTable.h"
#include "board/BoardEffect.h"
#include "board/Playground.h"
#include "levels/LevelPlan.h"

namespace boardtest {

struct PlayStats {
    int notPlay = 0, busy = 0, unsettled = 0, tool = 0, effect = 0, noMove = 0, noMoveButHint = 0, offScreenHint = 0;
};

struct PlayResult {
    PlayStats stats;
    bool won = false;
    int moves = 0;
    float timeLeft = 0;
    int stars = 0;
};

class HeadlessPlayer {
public:
    static constexpr float kDt = 1.0f / 16.0f;   // a power of two: timers add up exactly

    explicit HeadlessPlayer(CPlayground& board) : b(board) {}
    bool diag = false;

    PlayResult Play(int mode, int ordinal) {
        g_levelIndex = ordinal;
        g_random.Seed(4357u + static_cast<unsigned>(ordinal));
        GameSRand(static_cast<unsigned>(ordinal + 1));
        b.ApplyLevelSettings(mode, ordinal);
        b.BuildLevel(datakit::GenerateLevel(ordinal), ordinal);
        PlayResult r;
        int frames = 0;
        // A game that clears no tile for a long while is stuck; it would only run out its clock.
        int tilesLeft = b.m_tilesLeft;
        float lastProgress = 0;
        while (b.m_phase < PHASE_WON && b.m_elapsed < b.m_timeLimit && frames < 200000) {
            if (b.m_tilesLeft != tilesLeft) tilesLeft = b.m_tilesLeft, lastProgress = b.m_elapsed;
            if (b.m_elapsed - lastProgress > 60 && HeldKey() < 0) break;
            if (Ready()) {
                if (Act()) ++r.moves;
                else {
                    ++r.stats.noMove;
                    if (diag) {
                        const int h = b.FindPossibleMove();
                        if (h > 0) ++r.stats.noMoveButHint;
                        b.ClearHint();
                    }
                }
            } else {
                if (!b.InputAllowed()) {
                    if (b.m_phase != PHASE_PLAY || b.m_phaseTimer > 0) ++r.stats.notPlay;
                    else ++r.stats.busy;
                } else if (!b.m_settled) ++r.stats.unsettled;
                else if (b.m_selectedTool != -1 || b.m_activeTool != -1) ++r.stats.tool;
                else ++r.stats.effect;
                Frame(-1, -1, BUTTON_UP);
            }
            ++frames;
        }
        r.won = b.m_phase >= PHASE_WON;
        r.timeLeft = b.m_timeLimit - b.m_elapsed;
        for (int i = 0; i < 400 && b.m_phase == PHASE_WON; ++i) Frame(-1, -1, BUTTON_UP);
        r.stars = b.m_stars;
        g_leftButton = BUTTON_UP;
        return r;
    }

private:
    CPlayground& b;

    void Frame(float sx, float sy, int button) {
        g_mouseXf = sx, g_mouseYf = sy;
        g_mouseX = static_cast<int>(sx), g_mouseY = static_cast<int>(sy);
        g_leftButton = button;
        g_tickTable.Update(kDt, 0);
        b.FrameMove(kDt, 0);
    }
    void Click(plat::Vec2 at) {
        Frame(at.x, at.y, BUTTON_PRESSED);
        Frame(at.x, at.y, BUTTON_RELEASED);
        Frame(at.x, at.y, BUTTON_UP);
    }
    plat::Vec2 Centre(int x, int y) const {
        const plat::Vec2 centre{64.0f * x + 32, 64.0f * y + 32};
        plat::Vec2 s;
        b.WorldToScreen(&s, &centre);
        return s;
    }
    // Where to click a cell: its centre, pulled inside the part of the screen the board takes
    // (the panel starts at x 855, the top bar ends at y 50).
    plat::Vec2 Screen(int x, int y) const {
        const plat::Vec2 c = Centre(x, y);
        return {std::clamp(c.x, 8.0f, 848.0f), std::clamp(c.y, 58.0f, 760.0f)};
    }
public:
    // A cell the player can see and click: its click point still inside it, and within the rows
    // a chain may take.
    bool OnScreen(int x, int y) const {
        const plat::Vec2 c = Centre(x, y), s = Screen(x, y);
        const SCellWindow& w = b.m_viewWindow;
        return std::abs(s.x - c.x) < 26 && std::abs(s.y - c.y) < 26 && x >= w.x0 && x <= w.x1 && y > w.y0 && y < w.y1;
    }
private:
    bool Ready() const {
        return b.InputAllowed() && b.m_settled && b.m_selectedTool == -1 && b.m_activeTool == -1 &&
               !b.FindEffect(EFFECT_SWAP) && !b.FindEffect(EFFECT_ITEM) && !b.FindEffect(EFFECT_BOLT);
    }
    bool Free(int x, int y) const {
        const CBoardPiece* p = b.PieceAt(x, y);
        return p && p->IsColourLike() && !p->IsFrozenOrLocked() && p->m_state == PIECE_IDLE && p->m_scale >= 1 &&
               (!p->m_selected || b.m_selectionCount == 0) && OnScreen(x, y);
    }
    int Kind(int x, int y) const {
        const CBoardPiece* p = b.PieceAt(x, y);
        return p && p->IsColourLike() && p->m_state == PIECE_IDLE ? p->m_kind : -1;
    }
    bool Tile(int x, int y) const {
        const CBoardCell* c = b.Cell(x, y);
        return c && c->m_playable && c->m_layers > 1;
    }
    // The exit opens once the tiles around it are cleared.
    bool ExitOpen() const {
        const CBoardPiece* e = b.PieceAt(b.m_exitCell.x, b.m_exitCell.y);
        return e && e->m_kind == KIND_EXIT && e->m_variant == 1;
    }
    // The way to go: the exit once the key is held, else the nearest tile left.
    float Pull(int x, int y) const {
        if (HeldKey() >= 0) return -std::hypot(float(x - b.m_exitCell.x), float(y - b.m_exitCell.y));
        float best = 1e9f;
        for (int cx = 0; cx < b.m_width; ++cx)
            for (int cy = 0; cy < b.m_height; ++cy)
                if (Tile(cx, cy)) best = std::min(best, std::hypot(float(cx - x), float(cy - y)));
        return best < 1e9f ? -best : 0;
    }
    int HeldKey() const {
        for (int s = 0; s < INVENTORY_SLOTS; ++s)
            if (b.m_inventory[static_cast<size_t>(s)] == TOOL_EXIT_KEY) return s;
        return -1;
    }

    bool Act() {
        const int key = HeldKey();
        if (key >= 0 && b.m_percent >= 80 && ExitOpen() && OnScreen(b.m_exitCell.x, b.m_exitCell.y)) {
            Click({870.0f + 39 * key + 19, 605});
            Click(Screen(b.m_exitCell.x, b.m_exitCell.y));
            return true;
        }
        const int mode = b.m_mode == MODE_CHAIN ? 1 : 0;
        for (int j = 0; j < POWER_UP_COUNT; ++j) {
            if (b.m_charge[static_cast<size_t>(j)] < kChargeThresholds[mode][j]) continue;
            Click(kPowerUpIcons[j]);
            if (j != TOOL_SHUFFLE) {
                int tx = -1, ty = -1, best = -1;
                for (int x = 0; x < b.m_width; ++x)
                    for (int y = 0; y < b.m_height; ++y) {
                        if (!Free(x, y)) continue;
                        int n = 0;
                        for (int dx = -1; dx <= 1; ++dx)
                            for (int dy = -1; dy <= 1; ++dy) n += Tile(x + dx, y + dy);
                        if (n > best) best = n, tx = x, ty = y;
                    }
                if (tx < 0) { Click(kPowerUpIcons[j]); continue; }
                Click(Screen(tx, ty));
            }
            return true;
        }
        return b.m_mode == MODE_CHAIN ? Chain() : Swap();
    }

    int RunThrough(int x, int y, int k, int ax, int ay, int bx, int by, int& tiles) const {
        auto kindAt = [&](int cx, int cy) {
            if (cx == ax && cy == ay) return Kind(bx, by);
            if (cx == bx && cy == by) return Kind(ax, ay);
            return Kind(cx, cy);
        };
        int total = 0;
        for (int d = 0; d < 2; ++d) {
            const int dx = d == 0, dy = d == 1;
            int lo = 0, hi = 0;
            while (kindAt(x - (lo + 1) * dx, y - (lo + 1) * dy) == k) ++lo;
            while (kindAt(x + (hi + 1) * dx, y + (hi + 1) * dy) == k) ++hi;
            if (lo + hi + 1 < 3) continue;
            total += lo + hi + 1;
            for (int i = -lo; i <= hi; ++i) tiles += Tile(x + i * dx, y + i * dy);
        }
        return total;
    }

    bool Swap() {
        float best = -1e9f;
        int ba = -1, bb = -1, bc = -1, bd = -1;
        for (int x = 0; x < b.m_width; ++x)
            for (int y = 0; y < b.m_height; ++y) {
                if (!Free(x, y)) continue;
                for (int d = 0; d < 2; ++d) {
                    const int x2 = x + (d == 0), y2 = y + (d == 1);
                    if (!Free(x2, y2) || Kind(x, y) == Kind(x2, y2)) continue;
                    int tiles = 0;
                    const int n = RunThrough(x, y, Kind(x2, y2), x, y, x2, y2, tiles) +
                                  RunThrough(x2, y2, Kind(x, y), x, y, x2, y2, tiles);
                    if (n < 3) continue;
                    const float score = 10.0f * tiles + n + 3.0f * Pull(x, y);
                    if (score > best) best = score, ba = x, bb = y, bc = x2, bd = y2;
                }
            }
        if (ba < 0) {
            Frame(-1, -1, BUTTON_UP);
            return false;
        }
        Click(Screen(ba, bb));
        const plat::Vec2 s = Screen(bc, bd);
        Frame(s.x, s.y, BUTTON_PRESSED);
        Frame(s.x, s.y, BUTTON_RELEASED);
        return true;
    }

    // Depth-first over same-coloured neighbours, up to a length that keeps the search small.
    // A joker fits any piece and any piece fits after it, as the chain input takes them.
    void Extend(std::vector<CPointXY>& path, float& best, std::vector<CPointXY>& out, int& budget) const {
        if (--budget < 0) return;
        if (path.size() >= 3) {
            int tiles = 0;
            for (const CPointXY& c : path) tiles += Tile(c.x, c.y);
            const float score = 10.0f * tiles + path.size() + 3.0f * Pull(path.back().x, path.back().y);
            if (score > best) best = score, out = path;
        }
        if (path.size() >= 10) return;
        const CPointXY at = path.back();
        const int k = Kind(at.x, at.y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const int nx = at.x + dx, ny = at.y + dy;
                if ((dx == 0 && dy == 0) || !Free(nx, ny)) continue;
                const int nk = Kind(nx, ny);
                if (nk != k && nk != KIND_JOKER && k != KIND_JOKER) continue;
                if (!CPlayground::AreAdjacent(at.x, at.y, nx, ny)) continue;
                bool used = false;
                for (const CPointXY& c : path) used |= c.x == nx && c.y == ny;
                if (used) continue;
                CPointXY next;
                next.Set(nx, ny);
                path.push_back(next);
                Extend(path, best, out, budget);
                path.pop_back();
            }
    }

    bool Chain() {
        float best = -1e9f;
        std::vector<CPointXY> out, path;
        for (int x = 0; x < b.m_width; ++x)
            for (int y = 0; y < b.m_height; ++y) {
                if (!Free(x, y)) continue;
                CPointXY c;
                c.Set(x, y);
                path.assign(1, c);
                int budget = 400;
                Extend(path, best, out, budget);
            }
        if (out.size() < 3) {
            Frame(-1, -1, BUTTON_UP);
            return false;
        }
        plat::Vec2 s = Screen(out[0].x, out[0].y);
        Frame(s.x, s.y, BUTTON_PRESSED);
        for (const CPointXY& c : out) s = Screen(c.x, c.y), Frame(s.x, s.y, BUTTON_HELD);
        Frame(s.x, s.y, BUTTON_RELEASED);
        Frame(s.x, s.y, BUTTON_UP);
        return true;
    }
};

} // namespace boardtest
