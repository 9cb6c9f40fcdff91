// The real program on a real X display (a virtual X server with a window manager, started
// here). Its window destroyed from outside, as a desktop's "close window" of last resort or a
// crashed window manager does it, must end the game at once, with a clean exit and its files
// whole, and free it to be started again. A critical message box (shown by a helper process)
// must not keep the game from ending when asked, nor outlive it. Skipped where no virtual X
// server can start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CampaignFiles.h"
#include "FrameFiles.h"
#include "GameProcess.h"
#include "base/SaveData.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using e2e::GameProcess;
using e2e::ReadText;
using e2e::WaitFor;

// A program of the machine, started with its output going to `log`.
class Helper {
public:
    Helper(const std::vector<std::string>& args, const fs::path& log, const std::string& display = "") {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
        if (!display.empty()) env.push_back("DISPLAY=" + display);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        m_started = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Helper() { Stop(); }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;
    pid_t Pid() const { return m_pid; }
    bool Running() {
        if (!m_started) return false;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) m_started = false;
        return m_started;
    }
    void Stop() {
        if (!Running()) return;
        ::kill(m_pid, SIGTERM);
        if (!WaitFor([this] { return !Running(); }, 5s)) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_started = false;
    }

private:
    pid_t m_pid = -1;
    bool m_started = false;
};

// The output of a short command; empty when it failed.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    if (::pclose(pipe) != 0) return {};
    return out;
}

bool OnPath(const char* program) { return !Output(std::string("command -v ") + program).empty(); }

class RealDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xdotool"})
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps installs it)";
        std::string pattern = (fs::temp_directory_path() / "tolvaren-xclose-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_world = pattern;
        // Displays set aside for this test first; any free one after them.
        for (const int number : {42, 43, 44, 45, 46, 47}) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
                fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            const std::string display = ":" + std::to_string(number);
            auto server = std::make_unique<Helper>(
                std::vector<std::string>{"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                m_world / "xvfb.log");
            // Ours only once its lock names it: tests started at the same time may try the same
            // number, and the display that answers could be another test's server.
            const auto ours = [&] { return LockOwner(number) == server->Pid() && DisplayAnswers(display); };
            if (WaitFor([&] { return !server->Running() || ours(); }, 10s) && server->Running() && ours()) {
                m_server = std::move(server);
                m_display = display;
                break;
            }
        }
        if (!m_server) GTEST_SKIP() << "no virtual X server could start:\n" << ReadText(m_world / "xvfb.log");
        m_windowManager = std::make_unique<Helper>(std::vector<std::string>{"openbox"}, m_world / "openbox.log", m_display);
    }
    void TearDown() override {
        m_windowManager.reset();
        m_server.reset();
        std::error_code ec;
        if (!m_world.empty()) fs::remove_all(m_world, ec);
    }
    // The process that holds display `number`'s lock (the X server writes its id there).
    static pid_t LockOwner(int number) {
        std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
        long pid = -1;
        lock >> pid;
        return lock ? static_cast<pid_t>(pid) : -1;
    }
    static bool DisplayAnswers(const std::string& display) {
        return !Output("DISPLAY=" + display + " xdotool getdisplaygeometry 2>/dev/null").empty();
    }
    std::string XDoTool(const std::string& arguments) const {
        return Output("DISPLAY=" + m_display + " xdotool " + arguments + " 2>/dev/null");
    }
    fs::path UserFolder() const { return m_world / "share" / "Brenvik" / "Tolvaren"; }
    // The game's window once it is shown (after start-up has set its mode); empty when the game
    // ended first.
    std::string ShownWindow(GameProcess& game) const {
        std::string window;
        WaitFor(
            [&] {
                window = XDoTool("search --onlyvisible --pid " + std::to_string(game.Pid()));
                return !window.empty() || !game.Running();
            },
            120s);
        if (!game.Running()) return {};
        return window.substr(0, window.find('\n'));
    }
    // A press held across a few frames, as a hand does it: a press and release within one frame
    // could be seen as neither. At the game's coordinates while it is in a window.
    void Click(const std::string& window, int x, int y) const {
        XDoTool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
        std::this_thread::sleep_for(400ms);
        XDoTool("mousedown 1");
        std::this_thread::sleep_for(150ms);
        XDoTool("mouseup 1");
    }
    std::vector<std::string> OnThisDisplay() const { return {"DISPLAY=" + m_display, "SDL_VIDEODRIVER=x11"}; }

    fs::path m_world;
    std::string m_display;
    std::unique_ptr<Helper> m_server;
    std::unique_ptr<Helper> m_windowManager;
};

TEST_F(RealDisplay, AWindowDestroyedFromOutsideEndsTheGameCleanly) {
    GameProcess game(TOLVAREN_EXE, m_world, "game", OnThisDisplay());
    ASSERT_TRUE(game.Spawned());
    // The game's window, once it is shown (after start-up has set its mode).
    const std::string window = ShownWindow(game);
    ASSERT_FALSE(window.empty()) << game.Stderr();
    // At the main menu: the splash screens and the loading take a few seconds.
    ASSERT_FALSE(WaitFor([&] { return !game.Running(); }, 12s)) << game.Stderr();
    const std::string settings = ReadText(UserFolder() / "settings.dat");
    ASSERT_FALSE(settings.empty());

    XDoTool("windowclose " + window);   // XDestroyWindow: no close request, the window is gone
    const auto closed = std::chrono::steady_clock::now();
    // A generous limit for a loaded machine; the game itself takes a fraction of a second.
    EXPECT_EQ(game.WaitExitCode(30s), 0) << game.Stderr();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count();
    std::printf("the game ended %.2f s after its window was destroyed\n", seconds);
    EXPECT_NE(game.Stderr().find("destroyed from outside"), std::string::npos) << game.Stderr();
    EXPECT_EQ(ReadText(UserFolder() / "settings.dat"), settings);

    // Nothing holds the single-instance lock any more: the next start runs.
    GameProcess next(TOLVAREN_EXE, m_world, "next", OnThisDisplay());
    ASSERT_TRUE(WaitFor([&] { return !XDoTool("search --onlyvisible --pid " + std::to_string(next.Pid())).empty() ||
                                     !next.Running(); },
                        120s));
    EXPECT_TRUE(next.Running()) << next.Stderr();
    next.Terminate();
    EXPECT_EQ(next.WaitExitCode(30s), 0) << next.Stderr();
}

// A returning player who has seen the story and stands before the first board position, in a
// window (so that clicks land at the game's own coordinates): Play opens the book, and the
// book's start button the level.
void PrepareReturningPlayer(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "settings.dat", std::ios::binary).write(std::string(10, '\0').data(), 10);
    const char16_t list[] = u"\xFEFF" u"1\nMira\n0\n";
    std::ofstream(folder / "users.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(list), sizeof list - sizeof list[0]);
    SSaveData save;
    save.m_introSeen = 1;
    save.m_levelIndex = 1;
    for (int32_t& shown : save.m_chapterIntroShown) shown = 1;
    const std::vector<uint8_t> bytes = save.Encode();
    std::ofstream(folder / "Mira.sav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
}

// Where the window is destroyed: the clicks (game coordinates) that lead there from the menu,
// each followed by the time it takes to settle.
struct ClosePlace {
    const char* name;
    std::vector<std::pair<int, int>> clicks;
};

class RealDisplayPlaces : public RealDisplay, public ::testing::WithParamInterface<ClosePlace> {};

TEST_P(RealDisplayPlaces, AWindowDestroyedInTheBookOrALevelEndsTheGameWithItsFilesWhole) {
    PrepareReturningPlayer(UserFolder());
    const std::string settings = ReadText(UserFolder() / "settings.dat");
    GameProcess game(TOLVAREN_EXE, m_world, "game", OnThisDisplay());
    ASSERT_TRUE(game.Spawned());
    const std::string window = ShownWindow(game);
    ASSERT_FALSE(window.empty()) << game.Stderr();
    // The splash screens and the loading, then the menu settles.
    ASSERT_FALSE(WaitFor([&] { return !game.Running(); }, 12s)) << game.Stderr();
    for (const auto& [x, y] : GetParam().clicks) {
        Click(window, x, y);
        ASSERT_FALSE(WaitFor([&] { return !game.Running(); }, 6s)) << game.Stderr();
    }

    // What the player saw when the window went, for a person to judge.
    if (OnPath("import"))
        Output("DISPLAY=" + m_display + " import -window root " +
               (e2e::FramesFolder("realdisplay") / (std::string(GetParam().name) + ".png")).string());
    XDoTool("windowclose " + window);
    EXPECT_EQ(game.WaitExitCode(30s), 0) << game.Stderr();
    EXPECT_NE(game.Stderr().find("destroyed from outside"), std::string::npos) << game.Stderr();
    EXPECT_EQ(ReadText(UserFolder() / "settings.dat"), settings);
    const e2e::ProgressFile progress = e2e::ReadProgress(UserFolder() / "Mira.sav");
    EXPECT_TRUE(progress.whole);
    EXPECT_EQ(progress.data.m_introSeen, 1);
    EXPECT_EQ(progress.data.m_levelIndex, 1);
    EXPECT_NE(ReadText(UserFolder() / "users.dat").find(std::string("M\0i\0r\0a\0", 8)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Places, RealDisplayPlaces,
                         ::testing::Values(ClosePlace{"Book", {{512, 610}}},
                                           ClosePlace{"Level", {{512, 610}, {860, 620}}}),
                         [](const ::testing::TestParamInfo<ClosePlace>& info) { return std::string(info.param.name); });

// Where an X event watcher's report says a window first mapped: the size its (window manager's)
// frame had at that moment, "WxH" at "X,Y"; empty when the report never shows it mapped.
std::string FirstMappedGeometry(const std::string& report, unsigned long window) {
    std::istringstream in(report);
    std::string line, frame, geometry, event;
    char id[32];
    std::snprintf(id, sizeof id, "window 0x%lx,", window);
    while (std::getline(in, line)) {
        if (line.rfind("ReparentNotify", 0) == 0 || line.rfind("ConfigureNotify", 0) == 0 ||
            line.rfind("MapNotify", 0) == 0) {
            event = line.substr(0, line.find(' '));
            continue;
        }
        if (event.empty()) continue;
        const std::string what = event;
        event.clear();
        // The second line names the window the event is about after "event 0x...,".
        const size_t about = line.find(" window 0x");
        if (about == std::string::npos) continue;
        const std::string named = line.substr(about + 1, line.find(',', about) - about);
        if (what == "ReparentNotify" && named == id && frame.empty()) {
            const size_t parent = line.find("parent ");
            if (parent != std::string::npos) frame = "window " + line.substr(parent + 7, line.find(',', parent) - parent - 7) + ",";
            continue;
        }
        if (frame.empty() || named != frame) continue;
        if (what == "ConfigureNotify") {
            const size_t at = line.find('(');
            geometry = line.substr(at, line.find_last_not_of(", ") + 1 - at);
        }
        if (what == "MapNotify") return geometry;
    }
    return {};
}

// A player whose stored choice is full screen never sees the game's window otherwise: it is
// first shown at the display's size, not as a decorated window that full screen replaces.
TEST_F(RealDisplay, AFullScreenWindowIsFirstShownAtTheDisplaysSize) {
    if (!OnPath("xev")) GTEST_SKIP() << "xev is not installed (scripts/install-deps installs it)";
    const fs::path report = m_world / "xev.log";
    Helper watcher({"xev", "-root", "-event", "substructure"}, report, m_display);
    // The watcher listens once the root's events reach it; its first lines say so.
    std::this_thread::sleep_for(1s);
    GameProcess game(TOLVAREN_EXE, m_world, "game", OnThisDisplay());   // no settings yet: full screen
    ASSERT_TRUE(game.Spawned());
    const std::string window = ShownWindow(game);
    ASSERT_FALSE(window.empty()) << game.Stderr();
    std::this_thread::sleep_for(1s);
    const std::string shown = FirstMappedGeometry(ReadText(report), std::stoul(window));
    EXPECT_EQ(shown, "(0,0), width 1280, height 1024") << ReadText(report);
    EXPECT_EQ(ReadText(UserFolder() / "settings.dat").substr(9, 1), std::string(1, '\1'));
    game.Terminate();
    EXPECT_EQ(game.WaitExitCode(30s), 0) << game.Stderr();
}

// The pixels that differ between the same square of two screenshots (small colour noise
// ignored); -1 when ImageMagick could not tell.
long SquareDifference(const fs::path& a, const fs::path& b, int x, int y, int side) {
    const std::string crop = " -crop " + std::to_string(side) + "x" + std::to_string(side) + "+" +
                             std::to_string(x) + "+" + std::to_string(y) + " +repage ";
    const fs::path ca = a.string() + ".square.png", cb = b.string() + ".square.png";
    Output("convert " + a.string() + crop + ca.string() + " && convert " + b.string() + crop + cb.string());
    const std::string count =
        Output("compare -metric AE -fuzz 10% " + ca.string() + " " + cb.string() + " null: 2>&1; true");
    try {
        return std::stol(count);
    } catch (const std::exception&) {
        return -1;
    }
}

// The game draws its own cursor; switching to full screen moves the picture under a pointer that
// stays still, and the cursor must be drawn where the pointer is at once, not where it was in the
// old picture until the mouse moves.
TEST_F(RealDisplay, AfterASwitchToFullScreenTheOwnCursorIsWhereThePointerIs) {
    for (const char* tool : {"import", "convert", "compare"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (ImageMagick)";
    PrepareReturningPlayer(UserFolder());
    std::string settings = ReadText(UserFolder() / "settings.dat");
    settings[8] = 1;   // the game's own cursor
    std::ofstream(UserFolder() / "settings.dat", std::ios::binary).write(settings.data(), 10);
    GameProcess game(TOLVAREN_EXE, m_world, "game", OnThisDisplay());
    ASSERT_TRUE(game.Spawned());
    const std::string window = ShownWindow(game);
    ASSERT_FALSE(window.empty()) << game.Stderr();
    ASSERT_FALSE(WaitFor([&] { return !game.Running(); }, 12s)) << game.Stderr();
    Click(window, 693, 703);   // Options
    ASSERT_FALSE(WaitFor([&] { return !game.Running(); }, 2s)) << game.Stderr();
    Click(window, 352, 357);   // its full-screen box; the pointer stays on it
    ASSERT_FALSE(WaitFor([&] { return !game.Running(); }, 4s)) << game.Stderr();
    const std::string pointer = XDoTool("getmouselocation --shell");
    int px = -1, py = -1;
    std::sscanf(pointer.c_str(), "X=%d\nY=%d", &px, &py);
    ASSERT_GT(px, 20) << pointer;
    ASSERT_GT(py, 20) << pointer;
    const fs::path still = e2e::FramesFolder("realdisplay") / "fullscreen-cursor-still.png";
    const fs::path moved = e2e::FramesFolder("realdisplay") / "fullscreen-cursor-moved.png";
    Output("DISPLAY=" + m_display + " import -window root " + still.string());
    // A move away and back: now the game surely knows where the pointer is.
    XDoTool("mousemove_relative 4 0");
    std::this_thread::sleep_for(300ms);
    XDoTool("mousemove_relative -- -4 0");
    std::this_thread::sleep_for(1s);
    Output("DISPLAY=" + m_display + " import -window root " + moved.string());
    EXPECT_EQ(XDoTool("getmouselocation --shell"), pointer);
    const std::string geometry = XDoTool("getwindowgeometry --shell " + window);
    EXPECT_NE(geometry.find("WIDTH=1280"), std::string::npos) << "full screen did not take: " << geometry;
    EXPECT_EQ(SquareDifference(still, moved, px - 8, py - 8, 48), 0) << "pointer at " << px << ", " << py;
    game.Terminate();
    EXPECT_EQ(game.WaitExitCode(30s), 0) << game.Stderr();
}

// The children of a process, from all its threads.
std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::vector<pid_t> children;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::istringstream in(ReadText(task.path() / "children"));
        pid_t child = 0;
        while (in >> child) children.push_back(child);
    }
    return children;
}

// Gone, or a zombie nobody has reaped yet: either way it shows nothing any more.
bool ProcessGone(pid_t pid) {
    const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return stat.empty() || close == std::string::npos || stat.compare(close + 2, 1, "Z") == 0;
}

// A copy of the program without its data, which is critical.
fs::path ProgramWithoutData(const fs::path& world) {
    const fs::path program = world / "program" / "tolvaren";
    fs::create_directories(program.parent_path());
    fs::copy_file(TOLVAREN_EXE, program);
    return program;
}

TEST_F(RealDisplay, ACriticalBoxEndsOnTermAndItsHelperGoesWithTheGame) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGKILL");
        const fs::path world = m_world / (signal == SIGTERM ? "term" : "kill");
        fs::create_directories(world);
        GameProcess game(ProgramWithoutData(world), world, "game", OnThisDisplay());
        ASSERT_TRUE(game.Spawned());
        // The box is up once the game has its helper.
        std::vector<pid_t> helpers;
        ASSERT_TRUE(WaitFor([&] { return !(helpers = ChildrenOf(game.Pid())).empty() || !game.Running(); }, 120s))
            << game.Stderr();
        ASSERT_TRUE(game.Running()) << game.Stderr();
        ::kill(game.Pid(), signal);
        if (signal == SIGTERM) {
            // Ended as after the box's OK: with the critical report's status, and its text on
            // standard error, since the player did not read it.
            EXPECT_EQ(game.WaitExitCode(30s), 254) << game.Stderr();
            EXPECT_NE(game.Stderr().find("CRITICAL ERROR in"), std::string::npos) << game.Stderr();
        } else {
            EXPECT_TRUE(WaitFor([&] { return !game.Running(); }, 30s));
        }
        for (const pid_t helper : helpers)
            EXPECT_TRUE(WaitFor([&] { return ProcessGone(helper); }, 10s)) << "helper " << helper << " outlived the game";
    }
}

} // namespace
