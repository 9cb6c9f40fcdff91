// Runs the built game as a child process in a world of its own: temporary data and runtime
// folders, the headless video and audio drivers, no display, and its output kept in files.
#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Polls until the condition holds; false when the limit ran out first. The limit only keeps a
// broken build from hanging the suite: nothing here measures speed.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class GameProcess {
public:
    // `overrides` ("NAME=value") replace the world's own settings, e.g. another runtime folder.
    GameProcess(const fs::path& program, const fs::path& world, const std::string& name,
                const std::vector<std::string>& overrides = {})
        : m_stdout(world / (name + ".out")), m_stderr(world / (name + ".err")) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // The game must find neither a real display nor the caller's folders.
            static const char* const dropped[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_DATA_HOME=",
                                                  "XDG_RUNTIME_DIR=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER="};
            bool keep = true;
            for (const char* d : dropped) keep = keep && entry.rfind(d, 0) != 0;
            if (keep) env.push_back(entry);
        }
        env.push_back("SDL_VIDEODRIVER=offscreen");
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("XDG_DATA_HOME=" + (world / "share").string());
        env.push_back("XDG_RUNTIME_DIR=" + (world / "run").string());
        fs::create_directories(world / "run");
        fs::permissions(world / "run", fs::perms::owner_all, fs::perm_options::replace);
        for (const std::string& o : overrides) {
            const std::string key = o.substr(0, o.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.rfind(key, 0) == 0; });
            env.push_back(o);
        }

        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string path = program.string();
        char* argv[] = {path.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, m_stdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, m_stderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        m_spawned = posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv, envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (Running()) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Spawned() const { return m_spawned; }
    bool Running() {
        if (!m_spawned || m_finished) return false;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_finished = true;
            m_status = status;
        }
        return !m_finished;
    }
    void Terminate() {
        if (Running()) ::kill(m_pid, SIGTERM);
    }
    // The exit code once it ended by itself within the limit; -1000 otherwise (still running,
    // or killed by a signal).
    int WaitExitCode(std::chrono::seconds limit) {
        if (!WaitFor([this] { return !Running(); }, limit)) return -1000;
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1000;
    }
    std::string Stderr() const { return ReadText(m_stderr); }
    pid_t Pid() const { return m_pid; }

private:
    fs::path m_stdout, m_stderr;
    pid_t m_pid = -1;
    bool m_spawned = false;
    bool m_finished = false;
    int m_status = 0;
};

} // namespace e2e
