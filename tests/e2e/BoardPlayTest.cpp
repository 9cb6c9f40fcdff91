// The real game, in-process, plays the first board level to its win with the mouse alone: every
// press goes through the platform's event queue and the shell's button edges, as a player's
// would. Then it enters the first dark level and lights a torch. Frames go under frames/board/:
// the level's first frame, a move, a cascade with its particles, a power-up at work, the
// results window with its stars and the dark level.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "FrameFiles.h"
#include "GameProcess.h"
#include "InProcessGame.h"
#include "base/LevelNumbering.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "board/BoardEffect.h"
#include "board/Playground.h"
#include "media/ParticleManager.h"
#include "platform/Framework.h"
#include "shell/GameStates.h"
#include "ui/ControlsManager.h"

namespace {

constexpr int kFirstDarkOrdinal = 28;

// One turn of the mouse: where it goes and what the left button does there.
struct MouseStep {
    int x = -1, y = -1;    // -1: stays where it is
    int button = 0;        // 1 press, -1 release, 0 nothing
};

// Picks the player's next action from the board as the screen shows it, and turns it into
// mouse steps one turn each.
class MousePlayer {
public:
    explicit MousePlayer(CPlayground& board) : b(board) {}

    bool Busy() const { return !m_steps.empty(); }
    void Turn() {
        if (m_steps.empty()) return;
        const MouseStep s = m_steps.front();
        m_steps.pop_front();
        if (s.x >= 0) plat::InjectMouseMove(s.x, s.y);
        if (s.button != 0) plat::InjectMouseButton(0, s.button > 0);
    }
    void Click(plat::Vec2 at) {
        m_steps.push_back({int(std::lround(at.x)), int(std::lround(at.y)), 1});
        m_steps.push_back({-1, -1, -1});
        m_steps.push_back({});
    }
    void Wait(int turns) {
        for (int i = 0; i < turns; ++i) m_steps.push_back({});
    }

    plat::Vec2 Screen(int x, int y) const {
        const plat::Vec2 centre{64.0f * x + 32, 64.0f * y + 32};
        plat::Vec2 s;
        b.WorldToScreen(&s, &centre);
        return s;
    }
    bool OnScreen(int x, int y) const {
        const plat::Vec2 s = Screen(x, y);
        return s.x > 40 && s.x < 820 && s.y > 80 && s.y < 730;
    }
    // The board takes a move: in play, at rest, no tool or flight under way, no hint in the way.
    bool Ready() const {
        return b.InputAllowed() && b.m_settled && b.m_selectedTool == -1 && b.m_activeTool == -1 &&
               g_controlsManager.m_hintState == HINT_HIDDEN && g_controlsManager.m_openLayers.empty() &&
               !b.FindEffect(EFFECT_SWAP) && !b.FindEffect(EFFECT_ITEM) && !b.FindEffect(EFFECT_BOLT) &&
               !b.FindEffect(EFFECT_CAMERA_TRAVEL);
    }

    int KeySlot() const {
        for (int s = 0; s < INVENTORY_SLOTS; ++s)
            if (b.m_inventory[size_t(s)] == TOOL_EXIT_KEY) return s;
        return -1;
    }
    // The key goes onto the open exit once it is on screen.
    bool UseKey() {
        const int slot = KeySlot();
        if (slot < 0 || b.m_percent < 80 || !OnScreen(b.m_exitCell.x, b.m_exitCell.y)) return false;
        Click({870.0f + 39.0f * slot + 19, 605});
        Click(Screen(b.m_exitCell.x, b.m_exitCell.y));
        return true;
    }
    // A charged power-up on the piece with the most tiles around it (the shuffle needs none).
    int UsePowerUp() {
        const int mode = b.m_mode == MODE_CHAIN ? 1 : 0;
        for (int j = 0; j < g_unlockedPowerUps && j < POWER_UP_COUNT; ++j) {
            if (b.m_charge[size_t(j)] < kChargeThresholds[mode][j]) continue;
            int best = -1, tx = 0, ty = 0;
            for (int x = 0; x < b.m_width; ++x)
                for (int y = 0; y < b.m_height; ++y) {
                    if (!Movable(x, y)) continue;
                    int n = 0;
                    for (int i = -1; i <= 1; ++i)
                        for (int k = -1; k <= 1; ++k) n += TileAt(x + i, y + k);
                    if (n > best) best = n, tx = x, ty = y;
                }
            if (best < 0 && j != TOOL_SHUFFLE) continue;
            Click(kPowerUpIcons[j]);
            if (j != TOOL_SHUFFLE) Click(Screen(tx, ty));
            return j;
        }
        return -1;
    }
    // The swap that clears the most tiles, then the one that charges the power-ups, then the
    // longest runs, then the one nearest to what is left to do (the tiles, or the exit with the
    // key in hand).
    bool Swap() {
        float best = -1e9f;
        int ax = 0, ay = 0, bx = 0, by = 0;
        for (int x = 0; x < b.m_width; ++x)
            for (int y = 0; y < b.m_height; ++y)
                for (const SDirection d : {SDirection{1, 0}, SDirection{0, 1}}) {
                    const int x2 = x + d.dx, y2 = y + d.dy;
                    if (!Movable(x, y) || !Movable(x2, y2) || KindAt(x, y) == KindAt(x2, y2)) continue;
                    const Gain g = SwapGain(x, y, x2, y2);
                    if (g.pieces == 0) continue;
                    const float score = 10.0f * g.tiles + g.pieces + 6.0f * g.charges - 2.0f * Distance(x, y);
                    if (score > best) best = score, ax = x, ay = y, bx = x2, by = y2;
                }
        if (best < -1e8f) return false;
        Click(Screen(ax, ay));
        Click(Screen(bx, by));
        return true;
    }
    // Every torch in view not yet burning gets a click.
    bool LightTorch() {
        for (int t = 0; t < b.m_torchCount; ++t) {
            const CPointXY c = b.m_torches[size_t(t)];
            const CBoardCell* cell = b.Cell(c.x, c.y);
            if (!cell || cell->m_torchState != 0 || !OnScreen(c.x, c.y)) continue;
            Click(Screen(c.x, c.y));
            return true;
        }
        return false;
    }

private:
    struct Gain { int pieces = 0, tiles = 0, charges = 0; };

    CPlayground& b;
    std::deque<MouseStep> m_steps;

    int KindAt(int x, int y) const {
        const CBoardPiece* p = b.PieceAt(x, y);
        return p && p->IsColourLike() && p->m_state == PIECE_IDLE ? p->m_kind : -1;
    }
    bool Movable(int x, int y) const {
        const CBoardPiece* p = b.PieceAt(x, y);
        return KindAt(x, y) >= 0 && p->m_kind != KIND_JOKER && !p->IsFrozenOrLocked() && p->m_scale >= 1 &&
               !p->m_selected && OnScreen(x, y);
    }
    bool TileAt(int x, int y) const {
        const CBoardCell* c = b.Cell(x, y);
        return c && c->m_playable && c->m_layers > 1;
    }
    float Distance(int x, int y) const {
        if (KeySlot() >= 0) return std::hypot(float(x - b.m_exitCell.x), float(y - b.m_exitCell.y));
        float d = 0;
        bool any = false;
        for (int cx = 0; cx < b.m_width; ++cx)
            for (int cy = 0; cy < b.m_height; ++cy)
                if (TileAt(cx, cy)) {
                    const float e = std::hypot(float(cx - x), float(cy - y));
                    if (!any || e < d) d = e, any = true;
                }
        return d;
    }
    // The runs the two swapped pieces make in their new places, and the tiles under them.
    Gain SwapGain(int x1, int y1, int x2, int y2) const {
        auto after = [&](int x, int y) {
            if (x == x1 && y == y1) return KindAt(x2, y2);
            if (x == x2 && y == y2) return KindAt(x1, y1);
            return KindAt(x, y);
        };
        std::set<std::pair<int, int>> cleared;
        for (const CPointXY at : {CPointXY{x1, y1}, CPointXY{x2, y2}}) {
            const int k = after(at.x, at.y);
            for (const SDirection d : {SDirection{1, 0}, SDirection{0, 1}}) {
                int from = 0, to = 0;
                while (after(at.x - (from + 1) * d.dx, at.y - (from + 1) * d.dy) == k) ++from;
                while (after(at.x + (to + 1) * d.dx, at.y + (to + 1) * d.dy) == k) ++to;
                if (from + to + 1 < 3) continue;
                for (int i = -from; i <= to; ++i) cleared.insert({at.x + i * d.dx, at.y + i * d.dy});
            }
        }
        Gain g;
        g.pieces = int(cleared.size());
        const int mode = b.m_mode == MODE_CHAIN ? 1 : 0;
        for (const auto& [x, y] : cleared) {
            g.tiles += TileAt(x, y);
            const int v = b.PieceAt(x, y)->m_variant;
            g.charges += v < g_unlockedPowerUps && v < POWER_UP_COUNT && b.m_charge[size_t(v)] < kChargeThresholds[mode][v];
        }
        return g;
    }
};

void Keep(const std::string& name, std::set<std::string>& kept) {
    std::vector<uint32_t> frame;
    plat::Device* device = plat::GetDevice();
    if (device && device->ReadFramePixels(frame) && e2e::KeepFrame("board", name, frame)) kept.insert(name);
}

int LevelOfOrdinal(int ordinal) {
    for (int level = 0; level < 200; ++level)
        if (NormalLevelOrdinal(level) == ordinal) return level;
    return -1;
}

enum class Stage { Menu, FirstLevel, Results, DarkLevel, Done };

struct Play {
    Stage stage = Stage::Menu;
    uint64_t since = 0;            // the turn the stage began
    uint64_t mark = 0;             // a turn to take a frame at, 0 none
    std::string markName;
    int moves = 0;
    int powerUps = 0;
    bool won = false;
    bool resultsShown = false;
    int stars = 0;
    int torchesLit = 0;
    std::set<std::string> kept;
};
Play s_play;

void Enter(int ordinal, uint64_t turn) {
    g_controlsManager.CloseAllLayers(true);
    g_levelIndex = LevelOfOrdinal(ordinal);
    g_gameMode = MODE_SWAP;
    SetGameState(GAME_STATE_BOARD, MODE_SWAP, ordinal);
    s_play.since = turn;
    plat::InjectMouseMove(430, 740);
}

// A blocking layer (the mode's dialog) turns a page a click; a hint box goes at a click inside
// it (or anywhere off the board for one that takes any click).
bool DismissWhatCovers(MousePlayer& player, uint64_t turn) {
    if (player.Busy()) return true;
    auto& cm = g_controlsManager;
    if (!cm.m_openLayers.empty() && !cm.FindLayer("LAYER_ID_LEVELEND")) {
        if (turn % 10 == 0) player.Click({512, 740});
        return true;
    }
    if (cm.m_hintState == HINT_SHOWN) {
        const CRectXYWH& box = cm.m_hintBox;
        player.Click(cm.m_hintClickInBox ? plat::Vec2{box.x + box.w / 2.0f, box.y + box.h / 2.0f} : plat::Vec2{940, 250});
        return true;
    }
    return cm.m_hintState != HINT_HIDDEN;
}

void KeepMarked(uint64_t turn) {
    if (s_play.mark == 0 || turn < s_play.mark) return;
    Keep(s_play.markName, s_play.kept);
    s_play.mark = 0;
}
void MarkFrame(const std::string& name, uint64_t at) {
    if (s_play.kept.count(name) || s_play.mark != 0) return;
    s_play.mark = at;
    s_play.markName = name;
}

// Frames of what happens, whichever level it happens in: a cascade when pieces fall into a new
// run with the particles of the last one still flying, a power-up half-way to its strike.
void WatchForFrames(uint64_t turn) {
    CPlayground& b = g_playground;
    if (b.m_combo >= 1 && g_particleManager.m_spriteParticles.size() > 40) MarkFrame("play-3-cascade", turn);
    if (b.m_activeTool >= 0 && b.m_activeTool < POWER_UP_COUNT && b.m_toolTimer > 0.4f)
        MarkFrame("play-4-power-up", turn);
}

// The level's first frame once it takes moves; then, in the dark level, one torch lit before
// anything else; then the key, a charged power-up or the best swap.
void PlayLevel(MousePlayer& player, uint64_t turn, const std::string& firstFrame, bool lightATorch) {
    if (DismissWhatCovers(player, turn)) return;
    if (!player.Ready()) return;
    if (!s_play.kept.count(firstFrame)) {
        Keep(firstFrame, s_play.kept);
        return;
    }
    if (lightATorch && s_play.torchesLit == 0 && player.LightTorch()) {
        ++s_play.torchesLit;
        MarkFrame("play-7-dark-torch", turn + 50);
        return;
    }
    if (player.UseKey()) return;
    if (player.UsePowerUp() >= 0) {
        ++s_play.powerUps;
        return;
    }
    if (player.Swap()) {
        ++s_play.moves;
        // The second press starts the swap; a few turns on, the two pieces are on their way.
        if (s_play.moves == 1) MarkFrame("play-2-move", turn + 6);
        player.Wait(2);
    }
}

void Drive(uint64_t turn) {
    static MousePlayer player(g_playground);
    Play& p = s_play;
    CPlayground& b = g_playground;
    KeepMarked(turn);
    if (turn > 20000) p.stage = Stage::Done;
    player.Turn();
    switch (p.stage) {
    case Stage::Menu:
        if (g_transitionActive || g_gameState != GAME_STATE_MAINMENU) return;
        if (g_users.empty()) {
            auto* user = new SUserRecord{};
            std::copy_n(u"Player", 7, user->name);
            g_users.push_back(user);
            g_currentUser = 0;
        }
        Enter(0, turn);
        p.stage = Stage::FirstLevel;
        return;
    case Stage::FirstLevel:
        if (g_gameState != GAME_STATE_BOARD) return;
        WatchForFrames(turn);
        if (b.m_phase >= PHASE_WON) {
            p.won = true;
            p.stage = Stage::Results;
            p.since = turn;
            return;
        }
        // The clock has run out: no win to wait for.
        if (b.m_elapsed >= b.m_timeLimit) p.stage = Stage::Done;
        PlayLevel(player, turn, "play-1-first", false);
        return;
    case Stage::Results:
        // The count-up is let run to its end; the level-end layer then opens under the stars.
        if (CLayer* end = g_controlsManager.FindLayer("LAYER_ID_LEVELEND"); end && end->m_alpha >= 1) {
            p.resultsShown = true;
            p.stars = b.m_stars;
            if (p.mark == 0) MarkFrame("play-5-results", turn + 20);
            if (p.kept.count("play-5-results")) {
                Enter(kFirstDarkOrdinal, turn);
                p.stage = Stage::DarkLevel;
            }
        } else if (turn - p.since > 1500) {
            p.stage = Stage::Done;   // no results window: the asserts say so
        }
        return;
    case Stage::DarkLevel:
        if (g_gameState != GAME_STATE_BOARD || b.m_phase != PHASE_PLAY) return;
        WatchForFrames(turn);
        PlayLevel(player, turn, "play-6-dark", true);
        if ((p.kept.count("play-7-dark-torch") && p.kept.count("play-4-power-up") && p.kept.count("play-3-cascade")) ||
            turn - p.since > 4000)
            p.stage = Stage::Done;
        return;
    case Stage::Done: plat::PostQuit(0); return;
    }
}

TEST(BoardPlay, TheFirstLevelIsPlayedToItsWinWithTheMouse) {
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    s_play = Play{};
    const e2e::InProcessRun run = e2e::RunGameInProcess("tolvaren-boardplay", Drive, 0.04);
    EXPECT_EQ(run.result, 0);
    const std::string log = e2e::ReadText(run.UserFolder() / "error.log");
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_TRUE(s_play.won) << s_play.moves << " moves";
    EXPECT_TRUE(s_play.resultsShown);
    EXPECT_GE(s_play.stars, 1);
    EXPECT_GT(s_play.torchesLit, 0);
    for (const char* frame : {"play-1-first", "play-2-move", "play-3-cascade", "play-4-power-up", "play-5-results",
                              "play-6-dark", "play-7-dark-torch"})
        EXPECT_TRUE(s_play.kept.count(frame)) << frame;
    std::printf("moves %d, power-ups %d, stars %d\n", s_play.moves, s_play.powerUps, s_play.stars);
    ClearUsers();
    g_currentUser = -1;
}

} // namespace
