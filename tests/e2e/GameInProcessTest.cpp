// The whole entry run inside the test: start-up, a few turns of the real loop on the virtual
// clock, a posted quit, shut-down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "GameProcess.h"
#include "platform/Framework.h"
#include "platform/System.h"
#include "shell/GameStates.h"
#include "shell/Startup.h"

namespace {

namespace fs = std::filesystem;

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

uint64_t s_lastTurn = 0;

TEST(GameInProcess, RunsTurnsUntilTheQuitMessageAndEndsWithZero) {
    // Headless whatever the caller set: a real sound card would log a warning on a machine
    // without one.
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    if (!plat::CanStartGraphics()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    std::string pattern = (fs::temp_directory_path() / "tolvaren-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path world = pattern;
    fs::create_directories(world / "run");
    {
        ScopedEnv data("XDG_DATA_HOME", (world / "share").string());
        ScopedEnv runtime("XDG_RUNTIME_DIR", (world / "run").string());

        s_lastTurn = 0;
        plat::UseVirtualClock(true);
        plat::SetLoopHook([](uint64_t turn) {
            s_lastTurn = turn;
            if (turn == 5) plat::PostQuit(0);
        });

        EXPECT_EQ(WinMain(), 0);
        plat::UseVirtualClock(false);
    }
    EXPECT_GE(s_lastTurn, 5u);
    EXPECT_EQ(g_gameState, GAME_STATE_SPLASHES);
    const fs::path user = world / "share" / "Brenvik" / "Tolvaren";
    EXPECT_TRUE(fs::exists(user / "settings.dat"));
    EXPECT_EQ(e2e::ReadText(user / "error.log"), "");

    std::error_code ec;
    fs::remove_all(world, ec);
}

} // namespace
