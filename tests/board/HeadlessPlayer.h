// A player without a window: it plays a level through the board's real frame update with
// injected mouse input, choosing moves greedily (tiles under the move first, then the way
// toward the nearest tile left, or toward the exit once the key is held), using charged
// power-ups at once, carrying items to their obstacles and the key to the open exit.
//
// Three ways to drive it:
//   Play(mode, ordinal)  generates the kit level, loads it through the pure load steps and plays
//                        it to its end with a fixed step;
//   PlayLoaded(step)     plays the level already on the board (one the real game loaded); each
//                        frame step(input) applies the input and runs one frame (by default the
//                        input globals and the board's FrameMove with kDt);
//   NextInput()          one frame's input, for a caller whose own loop runs the frames (a loop
//                        hook): Restart() once the level is on the board, then NextInput() once
//                        a frame until Finished(), then Result().
#pragma once
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <vector>
#include "base/GameRand.h"
#include "base/InputState.h"
#include "base/Random.h"
#include "base/SaveData.h"
#include "base/TickTable.h"
#include "board/BoardEffect.h"
#include "board/Playground.h"
#include "levels/LevelPlan.h"
#include "ui/ControlsManager.h"

namespace boardtest {

// Frames the player spent waiting, by what it waited for, and frames it found no move.
struct PlayStats {
    int waitPhase = 0;       // fade-in, start delay, the end
    int waitBusy = 0;        // a tool or a flight holds the board
    int waitUnsettled = 0;   // pieces move
    int waitTool = 0;        // a tool chosen or running
    int waitEffect = 0;      // a swap, an item or a bolt on its way
    int noMove = 0;          // ready, and no move seen on screen
    int noMoveWithHint = 0;  // ... while the board showed a hint
};

struct PlayResult {
    bool won = false;
    int moves = 0;
    float timeLeft = 0;
    int stars = 0;
    float percent = 0;
    int tilesLeft = 0;
    PlayStats stats;
};

// The mouse for one frame: a screen position and the edge state of the left button.
struct PlayerInput {
    float x = -1, y = -1;
    int button = BUTTON_UP;
};

class HeadlessPlayer {
public:
    static constexpr float kDt = 1.0f / 16.0f;   // a power of two: timers add up exactly
    // A game that clears no tile for this long is stuck; it would only run out its clock.
    static constexpr float kStuckSeconds = 60.0f;
    static constexpr int kMaxFrames = 200000;

    explicit HeadlessPlayer(CPlayground& board) : b(board) {}

    PlayResult Play(int mode, int ordinal) {
        g_levelIndex = ordinal;
        g_random.Seed(4357u + static_cast<unsigned>(ordinal));
        GameSRand(static_cast<unsigned>(ordinal + 1));
        b.ApplyLevelSettings(mode, ordinal);
        b.BuildLevel(datakit::GenerateLevel(ordinal), ordinal);
        const PlayResult r = PlayLoaded();
        g_leftButton = BUTTON_UP;
        return r;
    }

    PlayResult PlayLoaded(const std::function<void(const PlayerInput&)>& step = {}) {
        Restart();
        while (!Finished()) {
            const PlayerInput in = NextInput();
            if (step) step(in);
            else RunFrame(b, in);
        }
        return Result();
    }

    // The default frame: the input into the globals, then the board's frame and the
    // interface's, which fades the hints, in the game's order.
    static void RunFrame(CPlayground& board, const PlayerInput& in) {
        g_mouseXf = in.x, g_mouseYf = in.y;
        g_mouseX = static_cast<int>(in.x), g_mouseY = static_cast<int>(in.y);
        g_leftButton = in.button;
        g_tickTable.Update(kDt, 0);
        board.FrameMove(kDt, 0);
        g_controlsManager.OnFrameMove(kDt, 0);
    }

    // Forgets the game so far; NextInput starts a new one on the level now on the board.
    void Restart() {
        m_result = PlayResult{};
        m_queue.clear();
        m_frames = 0;
        m_tilesSeen = b.m_tilesLeft;
        m_lastProgress = b.m_elapsed;
        m_wonSeen = false;
    }

    PlayerInput NextInput() {
        ++m_frames;
        if (b.m_tilesLeft != m_tilesSeen) m_tilesSeen = b.m_tilesLeft, m_lastProgress = b.m_elapsed;
        if (b.m_phase >= PHASE_WON && !m_wonSeen) {
            m_wonSeen = true;
            m_result.won = true;
            m_result.timeLeft = b.m_timeLimit - b.m_elapsed;
            m_queue.clear();
        }
        // A hint box that waits for a click in it holds the board until it gets one.
        if (g_controlsManager.m_hintState == HINT_SHOWN && g_controlsManager.m_hintClickInBox && m_queue.empty()) {
            const CRectXYWH& box = g_controlsManager.m_hintBox;
            Click(plat::Vec2{static_cast<float>(box.x + box.w / 2), static_cast<float>(box.y + box.h / 2)});
        }
        if (m_queue.empty() && !m_wonSeen) Decide();
        if (m_queue.empty()) return PlayerInput{};
        const Step step = m_queue.front();
        m_queue.pop_front();
        const plat::Vec2 at = step.cellX >= 0 ? Screen(step.cellX, step.cellY) : step.at;
        return {at.x, at.y, step.button};
    }

    // Won and the results counted, out of time, stuck, or out of frames.
    bool Finished() const {
        if (m_frames >= kMaxFrames) return true;
        if (b.m_phase == PHASE_RESULTS) return b.m_subState >= 4;
        if (b.m_phase == PHASE_WON) return false;
        if (b.m_elapsed >= b.m_timeLimit) return true;
        return b.m_elapsed - m_lastProgress > kStuckSeconds && HeldKey() < 0;
    }

    PlayResult Result() const {
        PlayResult r = m_result;
        if (!r.won) r.timeLeft = b.m_timeLimit - b.m_elapsed;
        r.stars = b.m_phase == PHASE_RESULTS ? b.m_stars : 0;
        r.percent = b.m_percent;
        r.tilesLeft = b.m_tilesLeft;
        return r;
    }

private:
    CPlayground& b;
    PlayResult m_result;
    // One frame of the action under way: a screen point, or a cell whose point is found in the
    // frame it is used, since the camera may still be moving.
    struct Step {
        plat::Vec2 at;
        int cellX = -1, cellY = -1;
        int button = BUTTON_UP;
    };
    std::deque<Step> m_queue;
    int m_frames = 0;
    int m_tilesSeen = 0;
    float m_lastProgress = 0;
    bool m_wonSeen = false;

    void Put(plat::Vec2 at, int button) { m_queue.push_back({at, -1, -1, button}); }
    void Put(CPointXY cell, int button) { m_queue.push_back({{}, cell.x, cell.y, button}); }
    template <class Where> void Click(Where at) {
        Put(at, BUTTON_PRESSED);
        Put(at, BUTTON_RELEASED);
        Put(at, BUTTON_UP);
    }
    static CPointXY At(int x, int y) {
        CPointXY c;
        c.Set(x, y);
        return c;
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
    // A cell the player can see and click: its click point still inside it, and within the rows
    // a chain may take.
    bool OnScreen(int x, int y) const {
        const plat::Vec2 c = Centre(x, y), s = Screen(x, y);
        const SCellWindow& w = b.m_viewWindow;
        return std::abs(s.x - c.x) < 26 && std::abs(s.y - c.y) < 26 && x >= w.x0 && x <= w.x1 && y > w.y0 && y < w.y1;
    }
    plat::Vec2 SlotPoint(int slot) const { return {870.0f + 39 * slot + 19, 605}; }

    bool Ready() const {
        return b.InputAllowed() && b.m_settled && b.m_selectedTool == -1 && b.m_activeTool == -1 &&
               !b.FindEffect(EFFECT_SWAP) && !b.FindEffect(EFFECT_ITEM) && !b.FindEffect(EFFECT_BOLT);
    }
    // A piece a move may take. A hint marks its pieces selected; they are free all the same.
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

    void Decide() {
        if (!Ready()) {
            PlayStats& s = m_result.stats;
            if (b.m_phase != PHASE_PLAY || b.m_phaseTimer > 0) ++s.waitPhase;
            else if (b.m_busy >= 1) ++s.waitBusy;
            else if (!b.m_settled) ++s.waitUnsettled;
            else if (b.m_selectedTool != -1 || b.m_activeTool != -1) ++s.waitTool, PutBack();
            else ++s.waitEffect;
            return;
        }
        if (Act()) {
            ++m_result.moves;
            return;
        }
        ++m_result.stats.noMove;
        if (b.m_hintResult > 0) ++m_result.stats.noMoveWithHint;
    }

    // A tool chosen whose target refused it goes back: the key and items to the inventory,
    // a power-up to its icon.
    void PutBack() {
        const int tool = b.m_selectedTool;
        if (tool == -1 || b.m_activeTool != -1) return;
        Click(tool >= TOOL_EXIT_KEY ? SlotPoint(0) : kPowerUpIcons[std::clamp(tool, 0, POWER_UP_COUNT - 1)]);
    }

    bool Act() {
        const int key = HeldKey();
        if (key >= 0 && b.m_percent >= 80 && ExitOpen() && OnScreen(b.m_exitCell.x, b.m_exitCell.y)) {
            Click(SlotPoint(key));
            Click(b.m_exitCell);
            return true;
        }
        if (UseItem()) return true;
        const int mode = b.m_mode == MODE_CHAIN ? 1 : 0;
        for (int j = 0; j < POWER_UP_COUNT; ++j) {
            if (b.m_charge[static_cast<size_t>(j)] < kChargeThresholds[mode][j]) continue;
            if (j == TOOL_SHUFFLE) {
                Click(kPowerUpIcons[j]);
                return true;
            }
            int tx = -1, ty = -1, best = -1;
            for (int x = 0; x < b.m_width; ++x)
                for (int y = 0; y < b.m_height; ++y) {
                    if (!Free(x, y)) continue;
                    int n = 0;
                    for (int dx = -1; dx <= 1; ++dx)
                        for (int dy = -1; dy <= 1; ++dy) n += Tile(x + dx, y + dy);
                    if (n > best) best = n, tx = x, ty = y;
                }
            if (tx < 0) continue;
            Click(kPowerUpIcons[j]);
            Click(At(tx, ty));
            return true;
        }
        if (b.m_mode == MODE_CHAIN ? Chain() : Swap()) return true;
        return FollowHint();
    }

    // An item in the inventory goes onto an obstacle of its kind on screen.
    bool UseItem() {
        for (int s = 0; s < INVENTORY_SLOTS; ++s) {
            const int tool = b.m_inventory[static_cast<size_t>(s)];
            if (tool < TOOL_ITEM_A || tool > TOOL_ITEM_C) continue;
            const int kind = KIND_OBSTACLE_A + (tool - TOOL_ITEM_A);
            for (int x = 0; x < b.m_width; ++x)
                for (int y = 0; y < b.m_height; ++y) {
                    const CBoardPiece* p = b.PieceAt(x, y);
                    if (!p || p->m_kind != kind || p->m_state != PIECE_IDLE || !OnScreen(x, y)) continue;
                    Click(SlotPoint(s));
                    Click(At(x, y));
                    return true;
                }
        }
        return false;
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

    void SwapCells(int ax, int ay, int bx, int by) {
        Click(At(ax, ay));
        Put(At(bx, by), BUTTON_PRESSED);
        Put(At(bx, by), BUTTON_RELEASED);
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
        if (ba < 0) return false;
        SwapCells(ba, bb, bc, bd);
        return true;
    }

    // Depth-first over fitting neighbours, up to a length that keeps the search small. A joker
    // fits any piece and any piece fits after it, as the chain input takes them.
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

    void Drag(const std::vector<CPointXY>& path) {
        Put(path[0], BUTTON_PRESSED);
        for (const CPointXY& c : path) Put(c, BUTTON_HELD);
        Put(path.back(), BUTTON_RELEASED);
        Put(path.back(), BUTTON_UP);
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
        if (out.size() < 3) return false;
        Drag(out);
        return true;
    }

    // The board's own hint, when it points at pieces the player can click.
    bool FollowHint() {
        const int n = std::min(b.m_hintLength, HINT_PATH_CAPACITY);
        if (b.m_hintResult <= 0 || n < 2) return false;
        std::vector<CPointXY> path;
        for (int i = 0; i < n; ++i) {
            const CBoardPiece* p = b.m_hintPath[static_cast<size_t>(i)];
            if (!p || !OnScreen(p->m_cell.x, p->m_cell.y)) return false;
            path.push_back(p->m_cell);
        }
        if (b.m_mode == MODE_CHAIN) Drag(path);
        else SwapCells(path[0].x, path[0].y, path[1].x, path[1].y);
        return true;
    }
};

} // namespace boardtest
