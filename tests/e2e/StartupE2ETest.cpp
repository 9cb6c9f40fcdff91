// The real program, started as a player would start it (headless): it makes the player's
// folder, runs, ends cleanly when asked, refuses to run twice, and reports a missing strings
// file before it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"
#include "platform/System.h"

namespace {

using namespace std::chrono_literals;
using e2e::GameProcess;
using e2e::ReadText;
using e2e::WaitFor;
namespace fs = std::filesystem;

constexpr auto kStartLimit = 120s;   // a sanitizer build on a software renderer is slow to start
constexpr auto kEndLimit = 60s;

class GameE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!plat::CanStartGraphics()) GTEST_SKIP() << "no OpenGL 3.3 context here";
        std::string pattern = (fs::temp_directory_path() / "tolvaren-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_world = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        if (!m_world.empty()) fs::remove_all(m_world, ec);
    }
    fs::path UserFolder() const { return m_world / "share" / "Brenvik" / "Tolvaren"; }
    // The settings are read after the window and the device exist, just before the loop runs.
    bool Started() const { return fs::exists(UserFolder() / "settings.dat"); }

    fs::path m_world;
};

TEST_F(GameE2ETest, StartsRunsAndEndsCleanlyOnTerm) {
    GameProcess game(TOLVAREN_EXE, m_world, "game");
    ASSERT_TRUE(game.Spawned());
    ASSERT_TRUE(WaitFor([&] { return Started() || !game.Running(); }, kStartLimit)) << game.Stderr();
    ASSERT_TRUE(game.Running()) << "ended on its own:\n" << game.Stderr();
    // Still there after a while of running frames.
    ASSERT_FALSE(WaitFor([&] { return !game.Running(); }, 2s)) << game.Stderr();

    game.Terminate();
    EXPECT_EQ(game.WaitExitCode(kEndLimit), 0) << game.Stderr();
    EXPECT_TRUE(fs::is_directory(UserFolder()));
    EXPECT_TRUE(fs::exists(UserFolder() / "error.log"));
    EXPECT_EQ(ReadText(UserFolder() / "error.log"), "");
}

TEST_F(GameE2ETest, SecondStartLeavesTheFirstRunning) {
    GameProcess first(TOLVAREN_EXE, m_world, "first");
    ASSERT_TRUE(WaitFor([&] { return Started() || !first.Running(); }, kStartLimit)) << first.Stderr();
    ASSERT_TRUE(first.Running()) << first.Stderr();

    GameProcess second(TOLVAREN_EXE, m_world, "second");
    EXPECT_EQ(second.WaitExitCode(kEndLimit), 0) << second.Stderr();
    EXPECT_TRUE(first.Running());

    first.Terminate();
    EXPECT_EQ(first.WaitExitCode(kEndLimit), 0) << first.Stderr();
}

TEST_F(GameE2ETest, ASecondCopyOnTheSameFilesWithAnotherRuntimeFolderEnds) {
    GameProcess first(TOLVAREN_EXE, m_world, "first");
    ASSERT_TRUE(WaitFor([&] { return Started() || !first.Running(); }, kStartLimit)) << first.Stderr();
    ASSERT_TRUE(first.Running()) << first.Stderr();

    const fs::path otherRuntime = m_world / "run-second";
    fs::create_directories(otherRuntime);
    fs::permissions(otherRuntime, fs::perms::owner_all, fs::perm_options::replace);
    // A copy that ran would empty the log at its start.
    std::ofstream(UserFolder() / "error.log", std::ios::app) << "entry of the first\n";
    GameProcess second(TOLVAREN_EXE, m_world, "second", {"XDG_RUNTIME_DIR=" + otherRuntime.string()});
    EXPECT_EQ(second.WaitExitCode(kEndLimit), 0) << second.Stderr();
    EXPECT_NE(second.Stderr().find("Another game uses the player files"), std::string::npos) << second.Stderr();
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(ReadText(UserFolder() / "error.log"), "entry of the first\n");

    first.Terminate();
    EXPECT_EQ(first.WaitExitCode(kEndLimit), 0) << first.Stderr();
}

TEST_F(GameE2ETest, MissingStringsFileIsReportedAndEnds) {
    // The program finds its data beside itself, so a copy beside an empty Data/ has no strings.
    const fs::path program = m_world / "program" / "tolvaren";
    fs::create_directories(program.parent_path() / "Data");
    fs::copy_file(TOLVAREN_EXE, program);

    GameProcess game(program, m_world, "game");
    ASSERT_TRUE(game.Spawned());
    // -2, the critical report's quit value: a failed start is no success.
    EXPECT_EQ(game.WaitExitCode(kStartLimit), 254) << game.Stderr();

    // No display for a box: its title and text go to standard error.
    const std::string err = game.Stderr();
    EXPECT_NE(err.find("Critical Error!"), std::string::npos) << err;
    EXPECT_NE(err.find("Critical Error! Failed loading strings XML."), std::string::npos) << err;
    const std::string log = ReadText(UserFolder() / "error.log");
    EXPECT_NE(log.find("Critical Error! Failed loading strings XML."), std::string::npos) << log;
    EXPECT_NE(log.find("CRITICAL ERROR in"), std::string::npos) << log;
}

} // namespace
