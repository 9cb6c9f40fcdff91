// The real program's memory in its menu: the peak resident set the kernel recorded (VmHWM),
// read from /proc once loading has ended and the set has settled. A sanitizer build keeps
// shadow memory of its own, so the figure means nothing there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/GameProcess.h"
#include "platform/System.h"

namespace {

using namespace std::chrono_literals;
using e2e::GameProcess;
using e2e::WaitFor;
namespace fs = std::filesystem;

// The game's peak once it shows its menu: 117 to 121 MB on a 15-core machine with the software
// renderer, and about 10 MB more on the CI machine. It is the menu's steady state, or in some runs
// a bump of 2 to 3 MB above it as the menu starts (its pictures go up and its shaders are
// compiled); the start-up screens stay below it. About 80 MB of it are the libraries' pages, all
// there before the first picture is drawn (the renderer's compiler 57 MB, its driver 8 MB); about
// 35 MB the renderer's own memory: the uploaded menu pictures (9 MB), the window's buffer, the
// frame and the context (9 MB), the shader compiler's lasting state (8 MB), per-frame scene data (3
// to 4 MB) and the vertex ring (1 MB). The capture holds nothing until the first capture. The
// sounds hold under 3 MB (the music stays compressed). The limit keeps 10 to 15 MB over the CI
// figure, which is known only roughly, and catches what was mended: decoded music, pictures held
// twice and decode holes had the peak at 150 to 165 MB.
constexpr long kPeakLimitKb = 145L * 1024;

// A field of /proc/<pid>/status in kB, or -1 when the process or the field is gone.
long StatusKb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

TEST(GameMemory, MenuPeakStaysUnderTheLimit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory is in every figure";
#endif
    if (!plat::CanStartGraphics()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    std::string pattern = (fs::temp_directory_path() / "tolvaren-memory-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path world = pattern;
    {
        GameProcess game(TOLVAREN_EXE, world, "game");
        ASSERT_TRUE(game.Spawned());
        // The high-score file is written as loading reads the game's data; the sounds follow
        // within the same second. Then the resident set must stop growing.
        const fs::path scores = world / "share" / "Brenvik" / "Tolvaren" / "hs.dat";
        ASSERT_TRUE(WaitFor([&] { return fs::exists(scores) || !game.Running(); }, 120s)) << game.Stderr();
        ASSERT_TRUE(game.Running()) << game.Stderr();
        long last = -1;
        int steady = 0;
        ASSERT_TRUE(WaitFor(
            [&] {
                const long peak = StatusKb(game.Pid(), "VmHWM");
                steady = peak == last ? steady + 1 : 0;
                last = peak;
                std::this_thread::sleep_for(200ms);
                return steady >= 15 || peak < 0;
            },
            120s));
        const long peak = StatusKb(game.Pid(), "VmHWM");
        ASSERT_GT(peak, 0);
        RecordProperty("VmHWM_kB", std::to_string(peak));
        std::printf("peak resident set in the menu: %ld kB\n", peak);
        EXPECT_LT(peak, kPeakLimitKb) << "peak resident set " << peak / 1024 << " MB";
        game.Terminate();
        EXPECT_EQ(game.WaitExitCode(60s), 0) << game.Stderr();
    }
    std::error_code ec;
    fs::remove_all(world, ec);
}

} // namespace
