// One game per user: the lock, the raise request of a second start, and files left by a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/System.h"

namespace fs = std::filesystem;

namespace {

// Checks that one plat::SingleInstance per name gets the lock, and that a refused Acquire leaves a
// raise request which the holder picks up by polling. Each test gets a new temporary folder as
// XDG_RUNTIME_DIR, so its files cannot collide with those of a running game. TearDown restores the
// variable and deletes the folder. The competing instances live in one process, so the lock must
// also hold between objects there.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array.
        char pattern[] = "/tmp/tolvaren-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // Copied before setenv runs, since that call may invalidate the pointer from getenv. The
        // separate flag tells an unset variable from an empty one.
        if (old) m_oldRuntime = old;
        m_hadRuntime = old != nullptr;
        setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
    }
    void TearDown() override {
        if (m_hadRuntime) setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
    std::string m_oldRuntime;
    bool m_hadRuntime = false;
    const std::string m_name = "TolvarenWindowClass";
};

// A socket file bound by a process that is gone: nobody listens on it any more.
void LeaveDeadSocket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Closing does not remove the path that bind created, so the file stays behind with no
    // listener.
    close(fd);
}

} // namespace

TEST_F(SingleInstanceTest, SecondStartIsRefusedAndAsksTheFirstToRaise) {
    plat::SingleInstance first(m_name);
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(fs::exists(m_dir / (m_name + ".lock")));
    EXPECT_FALSE(first.PollRaiseRequest());

    {
        plat::SingleInstance second(m_name);
        EXPECT_FALSE(second.Acquire());
    }
    plat::SingleInstance third(m_name);
    EXPECT_FALSE(third.Acquire());
    // One request per refused start, each reported once.
    EXPECT_TRUE(first.PollRaiseRequest());
    // The free function reads the same pending requests as the holder's method: two refused starts
    // are used up by one call of each.
    EXPECT_TRUE(plat::PollInstanceRaiseRequest());
    EXPECT_FALSE(first.PollRaiseRequest());
    EXPECT_FALSE(plat::PollInstanceRaiseRequest());
}

TEST_F(SingleInstanceTest, TheLockEndsWithTheFirstInstance) {
    {
        plat::SingleInstance first(m_name);
        ASSERT_TRUE(first.Acquire());
    }
    EXPECT_FALSE(plat::PollInstanceRaiseRequest());   // no instance held any more
    plat::SingleInstance next(m_name);
    EXPECT_TRUE(next.Acquire());
    plat::SingleInstance other(m_name + "Other");     // another name is another game
    EXPECT_TRUE(other.Acquire());
}

TEST_F(SingleInstanceTest, FilesLeftByACrashedRunDoNotBlockTheNextStart) {
    struct Case { const char* what; void (*leave)(const fs::path&); };
    const Case cases[] = {
        {"dead socket", [](const fs::path& p) { LeaveDeadSocket(p); }},
        {"plain file in place of the socket", [](const fs::path& p) { std::ofstream(p) << "junk"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A lock file that merely exists must not count; only one that is held blocks a start.
        std::ofstream(m_dir / (m_name + ".lock")) << "";
        c.leave(m_dir / (m_name + ".sock"));
        plat::SingleInstance first(m_name);
        ASSERT_TRUE(first.Acquire());
        plat::SingleInstance second(m_name);
        EXPECT_FALSE(second.Acquire());
        EXPECT_TRUE(first.PollRaiseRequest());
    }
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderTheLockGoesToTmpUnderTheUsersId) {
    unsetenv("XDG_RUNTIME_DIR");
    // /tmp is shared, so the process id keeps simultaneous test runs apart.
    const std::string name = "TolvarenTest" + std::to_string(getpid());
    const fs::path lock = "/tmp/" + name + "-" + std::to_string(getuid()) + ".lock";
    {
        plat::SingleInstance first(name);
        ASSERT_TRUE(first.Acquire());
        EXPECT_TRUE(fs::exists(lock));
        plat::SingleInstance second(name);
        EXPECT_FALSE(second.Acquire());
        EXPECT_TRUE(first.PollRaiseRequest());
    }
    // TearDown only clears the temporary folder, so this file is removed here, once both instances
    // are gone.
    fs::remove(lock);
}

// A copy started with another runtime folder on the same player files: the folder's lock keeps
// it out, and the socket path the first left there lets it raise the first.
TEST_F(SingleInstanceTest, SecondCopyOnTheSameFilesIsRefusedWhateverItsRuntimeFolder) {
    const fs::path files = m_dir / "files";
    fs::create_directories(files);
    const std::u16string gameFolder = plat::AdoptSystemFolder(files.string());
    plat::SingleInstance first(m_name);
    ASSERT_TRUE(first.Acquire());
    ASSERT_TRUE(first.AcquireFolder(gameFolder.c_str()));
    EXPECT_TRUE(first.Held());

    const fs::path otherRuntime = m_dir / "other-run";
    fs::create_directories(otherRuntime);
    setenv("XDG_RUNTIME_DIR", otherRuntime.c_str(), 1);
    {
        plat::SingleInstance second(m_name);
        EXPECT_TRUE(second.Acquire());   // its own runtime folder is free
        EXPECT_FALSE(second.AcquireFolder(gameFolder.c_str()));
        EXPECT_FALSE(second.Held());
    }
    EXPECT_TRUE(first.PollRaiseRequest());

    // Other files, other game.
    fs::create_directories(m_dir / "elsewhere");
    plat::SingleInstance third(m_name);
    ASSERT_TRUE(third.Acquire());
    EXPECT_TRUE(third.AcquireFolder(plat::AdoptSystemFolder((m_dir / "elsewhere").string()).c_str()));
}

TEST_F(SingleInstanceTest, AFolderLockWithoutAUsableSocketPathStillRefuses) {
    const fs::path files = m_dir / "files";
    fs::create_directories(files);
    const std::u16string gameFolder = plat::AdoptSystemFolder(files.string());
    plat::SingleInstance first(m_name);
    ASSERT_TRUE(first.AcquireFolder(gameFolder.c_str()));   // no socket: nothing to raise
    for (const std::string& text : {std::string(), std::string("relative/path"), std::string(300, '/')}) {
        // What a damaged or foreign lock file could hold.
        const int fd = ::open((files / "instance.lock").c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
        plat::SingleInstance second(m_name + "Second");
        EXPECT_FALSE(second.AcquireFolder(gameFolder.c_str())) << text;
    }
}
