// Runs the real game entry inside the test process: headless drivers, a fresh temporary
// world for the per-user and runtime folders, the virtual clock and a hook at every turn.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include "platform/Framework.h"
#include "platform/System.h"
#include "shell/Startup.h"

namespace e2e {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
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

// Headless whatever the caller set (a real sound card would log a warning on a machine
// without one); false when no OpenGL 3.3 context can be had here.
inline bool UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return plat::CanStartGraphics();
}

struct InProcessRun {
    fs::path world;
    int result = -1;
    fs::path UserFolder() const { return world / "share" / "Brenvik" / "Tolvaren"; }
};

// One run of WinMain until the hook posts the quit message: in a fresh world, or in the world
// of an earlier run when one is given (a second start of the game on the same machine).
inline InProcessRun RunGameInProcess(const char* name, std::function<void(uint64_t)> hook,
                                     double frameStep = 1.0 / 60.0, const fs::path& earlierWorld = {}) {
    InProcessRun run;
    if (earlierWorld.empty()) {
        std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            ADD_FAILURE() << "no temporary folder";
            return run;
        }
        run.world = pattern;
    } else {
        run.world = earlierWorld;
    }
    fs::create_directories(run.world / "run");
    ScopedEnv data("XDG_DATA_HOME", (run.world / "share").string());
    ScopedEnv runtime("XDG_RUNTIME_DIR", (run.world / "run").string());
    plat::UseVirtualClock(true, frameStep);
    plat::SetLoopHook(std::move(hook));
    run.result = WinMain();
    plat::SetLoopHook(nullptr);
    plat::UseVirtualClock(false);
    return run;
}

} // namespace e2e
