// The real game, in-process on the virtual clock, left for ten minutes of game time in each of
// three places a player lingers: the main menu, the open book and a board level. Over each
// stay the resident set (from /proc) must stay flat, and so must the live particles, the
// board's effects and the textures: what grows a little with every frame or every move shows
// only in a long run. A sanitizer build runs three minutes in each place and checks the counts
// only; its shadow memory is in every resident figure. The last frame of each stay goes under
// frames/longrun/.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FrameFiles.h"
#include "GameProcess.h"
#include "InProcessGame.h"
#include "base/GameRand.h"
#include "base/GameStateRequests.h"
#include "base/LevelNumbering.h"
#include "base/Profiles.h"
#include "base/Random.h"
#include "base/SaveData.h"
#include "board/Playground.h"
#include "book/Interlevel.h"
#include "book/InterlevelModes.h"
#include "media/ParticleManager.h"
#include "media/TextureManager.h"
#include "platform/Framework.h"
#include "platform/Texture.h"
#include "ui/ControlsManager.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
constexpr double kStaySeconds = 180;
#else
constexpr bool kSanitized = false;
constexpr double kStaySeconds = 600;
#endif
// A coarse step, and of a stay only one turn in twenty drawn, once a second of game time (the
// software renderer takes tens of milliseconds a frame): 36 000 turns and 1 800 drawn frames
// keep the run within CI time. Every timer of the game is stepped by the frame time, so
// neither changes what a long run looks at.
constexpr double kStep = 1.0 / 20.0;
constexpr uint64_t kDrawEvery = 20;
// Loading has ended, the music and the place's own pictures are in, pools have filled.
constexpr double kSettleSeconds = 20;
// The first and the last minute of a stay are compared: long enough for the ambient particles
// of the menu and the book to come round to their fewest.
constexpr double kWindowSeconds = 60;
// The resident set may move by this much over a stay: the allocator keeps freed blocks in
// its arenas, and the software renderer compiles a variant of its shaders the first time a
// combination of states is drawn. A leak of a texture or a sound a minute is far above it.
constexpr long kRssSlackKb = 4 * 1024;
// The fewest particles alive at once (the floor between bursts) may rise by this much: the
// ambient particles of the menu and the book come and go a few at a time.
constexpr size_t kParticleSlack = 8;

constexpr uint64_t Turns(double seconds) { return static_cast<uint64_t>(seconds / kStep + 0.5); }

long SelfStatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

struct Counts {
    size_t particles = 0;        // sprite and text particles
    size_t effects = 0;          // the board's effect list
    size_t listTextures = 0;     // pictures the texture list holds loaded
    size_t liveTextures = 0;     // every texture of every owner
};

Counts CountsNow() {
    Counts c;
    c.particles = g_particleManager.m_spriteParticles.size() + g_particleManager.m_textParticles.size();
    c.effects = g_playground.m_effects.size();
    c.listTextures = g_textureManager.LoadedCount();
    c.liveTextures = plat::Texture::LiveCount();
    return c;
}

// The smallest and the largest figures seen over a window of turns.
struct Range {
    Counts low, high;
    bool any = false;
    void Add(const Counts& c) {
        auto take = [&](size_t Counts::*f) {
            low.*f = any ? std::min(low.*f, c.*f) : c.*f;
            high.*f = any ? std::max(high.*f, c.*f) : c.*f;
        };
        for (auto f : {&Counts::particles, &Counts::effects, &Counts::listTextures, &Counts::liveTextures}) take(f);
        any = true;
    }
};

struct Stay {
    std::string name;
    long rssStartKb = -1, rssEndKb = -1;
    // The lowest resident set of the first and of the last window: a frame's own swing (its
    // particles, the rasteriser's scene data) is a few MB, so single readings are compared
    // only for the record and the floors for the verdict.
    long rssFirstLowKb = -1, rssLastLowKb = -1;
    Range first, last;
    Counts start, end;
    int actions = 0;             // what the player did meanwhile (hovers, moves)
    int actionsBeforeLast = 0;   // ... before the last window
    double seconds = 0;          // wall-clock time of the stay
    bool done = false;
};

enum Place : int { MENU, BOOK, BOARD };
constexpr int PLACES = 3;
const char* const kPlaceNames[PLACES] = {"menu", "book", "board"};

struct LongRun {
    int place = MENU;
    bool named = false;
    bool entering = false;
    bool arrived = false;
    uint64_t since = 0;          // the turn the current step began
    bool buttonDown = false;
    int button = 0;
    bool drawingPaused = false;
    int moveStep = 0;            // the board: where a move of the player stands
    uint64_t moveTurn = 0;
    int toolUsed = -1;
    int toolAttempts = 0;
    plat::Vec2 partner;          // the second piece of the swap under way, on screen
    std::chrono::steady_clock::time_point wallStart;
    Stay stays[PLACES];
};
LongRun s_run;

constexpr int kRightButton = 1;

void Press(int x, int y, int button = 0) {
    plat::InjectMouseMove(x, y);
    plat::InjectMouseButton(button, true);
    s_run.buttonDown = true;
    s_run.button = button;
}

bool Settled() { return !g_transitionActive && g_controlsManager.m_openLayers.empty(); }

// The menu and the book: the player's mouse wanders over the buttons and rests between them,
// never clicking, so the hover glows, tooltips and their sounds come and go all the time.
void Wander(uint64_t t, const std::vector<std::pair<int, int>>& spots) {
    constexpr uint64_t kEvery = Turns(4.0);
    if (t % kEvery != 0) return;
    const size_t i = static_cast<size_t>(t / kEvery) % (spots.size() + 1);
    if (i == spots.size()) plat::InjectMouseMove(512, 300);   // away from everything
    else plat::InjectMouseMove(spots[i].first, spots[i].second);
    ++s_run.stays[s_run.place].actions;
}

plat::Vec2 ScreenOf(const CBoardPiece& piece) {
    const plat::Vec2 centre{piece.m_pos.x + BOARD_CELL_PIXELS / 2, piece.m_pos.y + BOARD_CELL_PIXELS / 2};
    plat::Vec2 s;
    g_playground.WorldToScreen(&s, &centre);
    return s;
}

// Where a power-up goes: a colour piece at rest well inside the view, another one at each try,
// so a piece the tool refuses is not tried for ever.
const CBoardPiece* PieceForATool(int attempt) {
    const CPlayground& b = g_playground;
    const SCellWindow& w = b.m_viewWindow;
    std::vector<const CBoardPiece*> pieces;
    for (int x = w.x0 + 2; x < w.x1 - 2; ++x)
        for (int y = w.y0 + 2; y < w.y1 - 2; ++y) {
            const CBoardPiece* p = b.PieceAt(x, y);
            if (p && p->IsColourLike() && !p->IsFrozenOrLocked() && p->m_state == PIECE_IDLE) pieces.push_back(p);
        }
    if (pieces.empty()) return nullptr;
    return pieces[static_cast<size_t>(attempt * 7) % pieces.size()];
}

// The board: left alone, a level stops its clock when the time runs out and then sits still,
// which says nothing about a long game. So the player here plays as someone in no hurry does:
// waits until the game points at a move (its hint comes after five idle seconds), makes that
// swap, and fires each power-up as soon as it is charged. The exit key is never carried to the
// exit, so the level stays in play for the whole stay with matches, cascades, bolts and
// floating texts going on.
void PlayTheBoard(uint64_t turn) {
    CPlayground& b = g_playground;
    LongRun& r = s_run;
    const uint64_t t = turn - r.moveTurn;
    switch (r.moveStep) {
    case 0: {
        // A tip of the game (the first-time hints) is read and clicked away.
        if (g_controlsManager.m_hintState == HINT_SHOWN) {
            const CRectXYWH& box = g_controlsManager.m_hintBox;
            if (t % 20 == 19) Press(box.x + box.w / 2, box.y + box.h / 2);
            return;
        }
        if (!b.InputAllowed() || !b.m_settled || b.m_activeTool != -1) return;
        // A tool still in hand or a piece still picked a while after the move: put it back.
        if (b.m_selectedTool != -1 || b.m_selectionCount > 0) {
            if (t > Turns(2.0)) {
                Press(430, 400, kRightButton);
                r.moveTurn = turn;
            }
            return;
        }
        const int mode = b.m_mode == MODE_CHAIN ? 1 : 0;
        for (int j = 0; j < std::min(g_unlockedPowerUps, POWER_UP_COUNT); ++j) {
            if (b.m_charge[static_cast<size_t>(j)] < kChargeThresholds[mode][j]) continue;
            Press(static_cast<int>(kPowerUpIcons[j].x), static_cast<int>(kPowerUpIcons[j].y));
            r.toolUsed = j;
            r.moveStep = j == TOOL_SHUFFLE ? 3 : 1;
            r.moveTurn = turn;
            return;
        }
        if (b.m_hintResult > 0 && b.m_hintLength == 2) {
            // Picking the first piece puts the hint away: its partner is remembered now.
            const plat::Vec2 s = ScreenOf(*b.m_hintPath[0]);
            r.partner = ScreenOf(*b.m_hintPath[1]);
            Press(static_cast<int>(s.x), static_cast<int>(s.y));
            r.moveStep = 2;
            r.moveTurn = turn;
        }
        return;
    }
    case 1:   // the power-up is chosen: onto a piece
        if (t < 3) return;
        if (const CBoardPiece* p = PieceForATool(r.toolAttempts++)) {
            const plat::Vec2 s = ScreenOf(*p);
            Press(static_cast<int>(s.x), static_cast<int>(s.y));
        } else {
            Press(static_cast<int>(kPowerUpIcons[r.toolUsed].x), static_cast<int>(kPowerUpIcons[r.toolUsed].y));
        }
        r.moveStep = 3;
        r.moveTurn = turn;
        return;
    case 2:   // the first piece is picked: onto its partner of the hint
        if (t < 3) return;
        Press(static_cast<int>(r.partner.x), static_cast<int>(r.partner.y));
        r.moveStep = 3;
        r.moveTurn = turn;
        return;
    case 3:   // the move is made; the board takes it from here
        if (t < 3) return;
        ++r.stays[BOARD].actions;
        r.moveStep = 0;
        r.moveTurn = turn;
        return;
    default: return;
    }
}

// Puts the game in the next place; true once it is there and shows it.
bool Enter(uint64_t turn) {
    LongRun& r = s_run;
    if (!r.entering) {
        if (!Settled()) return false;
        r.entering = true;
        r.since = turn;
        switch (r.place) {
        case BOOK:
            // The open book of a campaign under way: its third position, chapter page seen.
            g_levelIndex = 3;
            g_gameMode = 0;
            g_chapterPageFlags.fill(1);
            RequestGameState(GAME_STATE_BOOK, 0, 0, TRANSITION_FADE);
            break;
        case BOARD:
            // The first board level with all four power-ups.
            g_levelIndex = 10;
            g_gameMode = 0;
            RequestGameState(GAME_STATE_BOARD, 0, NormalLevelOrdinal(g_levelIndex), TRANSITION_FADE);
            break;
        default: break;
        }
        return false;
    }
    if (g_transitionActive) return false;
    switch (r.place) {
    case MENU: return g_gameState == GAME_STATE_MAINMENU;
    case BOOK: return g_gameState == GAME_STATE_BOOK && g_interlevel.m_mode == IL_MENU;
    case BOARD: return g_gameState == GAME_STATE_BOARD && g_playground.m_phase == PHASE_PLAY;
    default: return false;
    }
}

void Keep(const std::string& name) {
    std::vector<uint32_t> frame;
    plat::Device* device = plat::GetDevice();
    if (device && device->ReadFramePixels(frame)) e2e::KeepFrame("longrun", name, frame);
}

// Rendering is paused on the turns that are not drawn (frame moves go on): the seam the
// framework offers for a frame nobody sees.
void DrawThisTurn(bool draw) {
    if (s_run.drawingPaused == !draw) return;
    s_run.drawingPaused = !draw;
    plat::PauseRendering(!draw);
}

void Drive(uint64_t turn) {
    LongRun& r = s_run;
    // A press lasts one turn, so the next press is a new edge.
    if (r.buttonDown) {
        plat::InjectMouseButton(r.button, false);
        r.buttonDown = false;
    }
    // Far past every stay: something held the run up.
    if (turn > Turns(PLACES * (kStaySeconds + kSettleSeconds + 120) + 600)) {
        plat::PostQuit(0);
        return;
    }
    if (!r.named) {
        // A first start asks for the player's name.
        if (g_gameState != GAME_STATE_MAINMENU || g_transitionActive) return;
        if (r.since == 0) r.since = turn;
        const uint64_t waited = turn - r.since;
        if (waited == 10) plat::InjectText("Tarn");
        if (waited == 12) plat::InjectKey(13, true);
        if (waited == 13) plat::InjectKey(13, false);
        if (waited > 13 && g_controlsManager.m_openLayers.empty()) {
            r.named = true;
            // The game seeds its dice from the clock at start-up: one seed makes every run
            // play the same boards and bursts, so the counts compared below are the same.
            g_random.Seed(4357);
            GameSRand(1);
        }
        return;
    }
    if (r.place == PLACES) {
        DrawThisTurn(true);
        plat::PostQuit(0);
        return;
    }
    Stay& stay = r.stays[r.place];
    if (!r.arrived) {
        if (!Enter(turn)) return;
        r.arrived = true;
        r.since = turn;
        r.moveStep = 0;
        r.moveTurn = turn;
        stay.name = kPlaceNames[r.place];
        return;
    }
    const uint64_t t = turn - r.since;
    switch (r.place) {
    case MENU: Wander(t, {{512, 610}, {124, 700}, {334, 700}, {690, 700}, {900, 700}}); break;
    case BOOK: Wander(t, {{380, 70}, {640, 70}, {860, 620}, {70, 690}}); break;
    case BOARD: PlayTheBoard(turn); break;
    default: break;
    }
    const uint64_t settle = Turns(kSettleSeconds), stayTurns = Turns(kStaySeconds), window = Turns(kWindowSeconds);
    // The turn before the stay ends is drawn: its frame is the one kept.
    DrawThisTurn(t % kDrawEvery == kDrawEvery - 1 || t >= settle + stayTurns);
    if (t == settle) {
        stay.rssStartKb = SelfStatusKb("VmRSS");
        stay.start = CountsNow();
        r.wallStart = std::chrono::steady_clock::now();
    }
    const auto lowest = [](long& low) {
        const long now = SelfStatusKb("VmRSS");
        if (now > 0 && (low < 0 || now < low)) low = now;
    };
    if (t >= settle && t < settle + window) {
        stay.first.Add(CountsNow());
        lowest(stay.rssFirstLowKb);
    }
    if (t == settle + stayTurns - window) stay.actionsBeforeLast = stay.actions;
    if (t >= settle + stayTurns - window && t < settle + stayTurns) {
        stay.last.Add(CountsNow());
        lowest(stay.rssLastLowKb);
    }
    if (t == settle + stayTurns) {
        stay.rssEndKb = SelfStatusKb("VmRSS");
        stay.end = CountsNow();
        stay.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - r.wallStart).count();
        stay.done = g_gameState == (r.place == MENU ? GAME_STATE_MAINMENU
                                    : r.place == BOOK ? GAME_STATE_BOOK
                                                      : GAME_STATE_BOARD);
        Keep(std::to_string(r.place + 1) + "-" + stay.name + "-after-a-long-stay");
        // Back to the menu, the way to every other place.
        DrawThisTurn(true);
        ++r.place;
        r.arrived = false;
        r.entering = false;
        if (r.place < PLACES) RequestGameState(GAME_STATE_MAINMENU, 0, 0, TRANSITION_FADE);
    }
}

std::string Describe(const Counts& c) {
    char text[160];
    std::snprintf(text, sizeof text, "particles %zu, effects %zu, list textures %zu, live textures %zu", c.particles,
                  c.effects, c.listTextures, c.liveTextures);
    return text;
}

TEST(LongRun, TheMenuTheBookAndABoardLevelStayFlatOverTenMinutesEach) {
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    s_run = LongRun{};
    const e2e::InProcessRun run = e2e::RunGameInProcess("tolvaren-longrun", Drive, kStep);
    EXPECT_EQ(run.result, 0);
    const std::string log = e2e::ReadText(run.UserFolder() / "error.log");
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos) << log;
    EXPECT_TRUE(s_run.named);
    for (const Stay& s : s_run.stays) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.done) << "the stay did not end where it began";
        std::printf("[ long run ] %s: %.0f s of game time in %.1f s; %d player actions\n", s.name.c_str(),
                    kStaySeconds, s.seconds, s.actions);
        std::printf("[ long run ] %s: VmRSS %ld kB -> %ld kB (%+ld kB)\n", s.name.c_str(), s.rssStartKb, s.rssEndKb,
                    s.rssEndKb - s.rssStartKb);
        std::printf("[ long run ] %s: lowest VmRSS, first minute %ld kB, last minute %ld kB (%+ld kB)\n", s.name.c_str(),
                    s.rssFirstLowKb, s.rssLastLowKb, s.rssLastLowKb - s.rssFirstLowKb);
        std::printf("[ long run ] %s: start %s\n", s.name.c_str(), Describe(s.start).c_str());
        std::printf("[ long run ] %s: end   %s\n", s.name.c_str(), Describe(s.end).c_str());
        std::printf("[ long run ] %s: first window %s .. %s\n", s.name.c_str(), Describe(s.first.low).c_str(),
                    Describe(s.first.high).c_str());
        std::printf("[ long run ] %s: last window  %s .. %s\n", s.name.c_str(), Describe(s.last.low).c_str(),
                    Describe(s.last.high).c_str());
        RecordProperty(s.name + "_rss_start_kB", std::to_string(s.rssStartKb));
        RecordProperty(s.name + "_rss_end_kB", std::to_string(s.rssEndKb));
        if (!kSanitized) {
            ASSERT_GT(s.rssFirstLowKb, 0);
            EXPECT_LE(s.rssLastLowKb - s.rssFirstLowKb, kRssSlackKb);
        }
        // What leaks stays: it lifts the floor between bursts. The peaks are only reported, as
        // one blast or bolt storm of a move makes a thousand particles at once.
        EXPECT_LE(s.last.low.particles, s.first.low.particles + kParticleSlack);
        EXPECT_LE(s.last.low.effects, s.first.low.effects);
        // Nothing is loaded while a place is shown.
        EXPECT_EQ(s.end.listTextures, s.start.listTextures);
        EXPECT_EQ(s.end.liveTextures, s.start.liveTextures);
        EXPECT_EQ(s.last.high.liveTextures, s.first.high.liveTextures);
    }
    // The board was played to the end, not left standing.
    const Stay& board = s_run.stays[BOARD];
    EXPECT_GE(board.actions, kStaySeconds / 30);
    EXPECT_GE(board.actions - board.actionsBeforeLast, 2);
    ClearUsers();
    g_currentUser = -1;
}

} // namespace
