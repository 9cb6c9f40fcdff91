// What one screen of the real game costs as a whole process: the game runs on the display it
// is given (an X server such as Xvfb) with its real clock, goes to the main menu, the book, a
// board level or a mini-game, and after a settling time measures for some seconds the
// processor time of the whole process (the rasteriser's threads included) and the frames.
// Usage: screen_cost menu|book|board|minigame [seconds]
// Prints one line: screen, cores, CPU ms per frame, frames per second, CPU seconds before the
// main menu was shown, peak resident memory in MB.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "../tests/e2e/TestPlayer.h"
#include "base/GameStateRequests.h"
#include "base/LevelNumbering.h"
#include "base/SaveData.h"
#include "board/Playground.h"
#include "book/Interlevel.h"
#include "book/InterlevelModes.h"
#include "platform/Framework.h"
#include "shell/Startup.h"
#include "ui/ControlsManager.h"

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

enum class Place { Menu, Book, Board, MiniGame };

struct Run {
    Place place = Place::Menu;
    double measureSeconds = 10;
    double settleSeconds = 3;
    double cpuBeforeMenu = -1;
    bool entered = false;
    double arrivedAt = -1;            // wall clock when the screen was reached
    double wall0 = 0, cpu0 = 0;
    uint64_t turn0 = 0;
    bool measuring = false;
    double cores = 0, cpuMsPerFrame = 0, fps = 0;
};
Run s_run;

bool Settled() { return !g_transitionActive && g_controlsManager.m_openLayers.empty(); }

bool There() {
    if (g_transitionActive) return false;
    switch (s_run.place) {
    case Place::Menu: return g_gameState == GAME_STATE_MAINMENU;
    case Place::Book: return g_gameState == GAME_STATE_BOOK && g_interlevel.m_mode == IL_MENU;
    case Place::Board: return g_gameState == GAME_STATE_BOARD && g_playground.m_phase == PHASE_PLAY;
    case Place::MiniGame: return g_gameState == GAME_STATE_HIDDEN_OBJECTS;
    }
    return false;
}

void Enter() {
    switch (s_run.place) {
    case Place::Menu: break;
    case Place::Book:
        g_levelIndex = 3;
        g_gameMode = 0;
        g_chapterPageFlags.fill(1);
        RequestGameState(GAME_STATE_BOOK, 0, 0, TRANSITION_FADE);
        break;
    case Place::Board:
        g_levelIndex = 10;
        g_gameMode = 0;
        RequestGameState(GAME_STATE_BOARD, 0, NormalLevelOrdinal(g_levelIndex), TRANSITION_FADE);
        break;
    case Place::MiniGame: RequestGameState(GAME_STATE_HIDDEN_OBJECTS, 0, 10, TRANSITION_FADE); break;
    }
}

void Hook(uint64_t turn) {
    Run& r = s_run;
    e2e::EnsureCurrentPlayer(u"Bench");
    const double wall = Seconds(CLOCK_MONOTONIC);
    if (r.cpuBeforeMenu < 0) {
        if (g_gameState == GAME_STATE_MAINMENU && !g_transitionActive) r.cpuBeforeMenu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        return;
    }
    if (!r.entered) {
        if (!Settled()) return;
        r.entered = true;
        Enter();
        return;
    }
    if (r.arrivedAt < 0) {
        if (There()) r.arrivedAt = wall;
        return;
    }
    if (!r.measuring) {
        if (wall - r.arrivedAt < r.settleSeconds) return;
        r.measuring = true;
        r.wall0 = wall;
        r.cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        r.turn0 = turn;
        return;
    }
    if (wall - r.wall0 < r.measureSeconds) return;
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - r.cpu0;
    const double spent = wall - r.wall0;
    const auto frames = static_cast<double>(turn - r.turn0);
    r.cores = cpu / spent;
    r.cpuMsPerFrame = frames > 0 ? 1000.0 * cpu / frames : 0;
    r.fps = frames / spent;
    plat::PostQuit(0);
}

} // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "menu";
    if (what == "book") s_run.place = Place::Book;
    else if (what == "board") s_run.place = Place::Board;
    else if (what == "minigame") s_run.place = Place::MiniGame;
    else if (what != "menu") {
        std::fprintf(stderr, "usage: screen_cost menu|book|board|minigame [seconds]\n");
        return 2;
    }
    if (argc > 2) s_run.measureSeconds = std::atof(argv[2]);
    // A world of its own, so no other run's single-instance lock or profiles are in the way.
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "screen-cost-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const fs::path world = pattern;
    fs::create_directories(world / "run");
    setenv("XDG_DATA_HOME", (world / "share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (world / "run").c_str(), 1);
    plat::SetLoopHook(Hook);
    WinMain();
    plat::SetLoopHook(nullptr);
    std::error_code ec;
    fs::remove_all(world, ec);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s cores %.3f cpu_ms_per_frame %.2f fps %.1f cpu_s_before_menu %.2f peak_mb %.0f\n", what.c_str(),
                s_run.cores, s_run.cpuMsPerFrame, s_run.fps, s_run.cpuBeforeMenu, static_cast<double>(usage.ru_maxrss) / 1024.0);
    return s_run.fps > 0 ? 0 : 1;
}
