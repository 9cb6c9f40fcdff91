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
#include "base/GameRand.h"
#include "base/LevelNumbering.h"
#include "base/Profiles.h"
#include "base/Random.h"
#include "base/SaveData.h"
#include "board/BoardEffect.h"
#include "board/HeadlessPlayer.h"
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

// The test's own clicks (a torch, a dialog page, a hint box), one turn each. The moves come
// from the headless player, whose inputs go through the same event queue.
class MousePlayer {
public:
    explicit MousePlayer(CPlayground& board) : b(board) {}

    bool Busy() const { return !m_steps.empty(); }
    void Turn() {
        if (m_steps.empty()) return;
        Inject(m_steps.front());
        m_steps.pop_front();
    }
    static void Inject(const MouseStep& s) {
        if (s.x >= 0) plat::InjectMouseMove(s.x, s.y);
        if (s.button != 0) plat::InjectMouseButton(0, s.button > 0);
    }
    // One frame of the headless player's input as events: a move, and the press or release.
    static void Inject(const boardtest::PlayerInput& in) {
        const int button = in.button == BUTTON_PRESSED ? 1 : in.button == BUTTON_RELEASED ? -1 : 0;
        Inject(MouseStep{in.x >= 0 ? int(std::lround(in.x)) : -1, in.y >= 0 ? int(std::lround(in.y)) : -1, button});
    }
    void Click(plat::Vec2 at) {
        m_steps.push_back({int(std::lround(at.x)), int(std::lround(at.y)), 1});
        m_steps.push_back({-1, -1, -1});
        m_steps.push_back({});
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
    CPlayground& b;
    std::deque<MouseStep> m_steps;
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
// anything else; then the headless player's moves (the key, a charged power-up or a swap).
void PlayLevel(MousePlayer& player, boardtest::HeadlessPlayer& headless, uint64_t turn, const std::string& firstFrame,
               bool lightATorch) {
    if (DismissWhatCovers(player, turn)) return;
    if (!s_play.kept.count(firstFrame)) {
        if (!player.Ready()) return;
        Keep(firstFrame, s_play.kept);
        headless.Restart();
        return;
    }
    if (lightATorch && s_play.torchesLit == 0) {
        // Only between two of the headless player's moves, never with a piece of one selected.
        if (!player.Ready() || g_playground.m_selectionCount != 0) return;
        if (player.LightTorch()) {
            ++s_play.torchesLit;
            MarkFrame("play-7-dark-torch", turn + 50);
            return;
        }
    }
    MousePlayer::Inject(headless.NextInput());
    const int moves = headless.Result().moves;
    // A few turns after the first move's second press, the two pieces are on their way.
    if (moves >= 1 && s_play.moves == 0) MarkFrame("play-2-move", turn + 6);
    if (!lightATorch) s_play.moves = moves;
}

void Drive(uint64_t turn) {
    static MousePlayer player(g_playground);
    static boardtest::HeadlessPlayer headless(g_playground);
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
        // The game seeds its dice from the clock at start-up: one seed makes every run play
        // the same boards, so a win and a power-up within the turns allowed are certain.
        g_random.Seed(4357);
        GameSRand(1);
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
        PlayLevel(player, headless, turn, "play-1-first", false);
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
        PlayLevel(player, headless, turn, "play-6-dark", true);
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
    std::printf("moves %d, stars %d\n", s_play.moves, s_play.stars);
    ClearUsers();
    g_currentUser = -1;
}

} // namespace
