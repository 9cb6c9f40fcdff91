// The game as a player installs it: `cmake --install` into a prefix with a space in it, moved to
// a folder whose name is not UTF-8, started through a link in a folder of PATH; and the Debian
// package unpacked into a fresh folder. Each must reach the main menu and end with exit 0, and
// an installation without its data must end with the critical report naming where it looked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/GameProcess.h"
#include "platform/ImageCodec.h"
#include "platform/System.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kStartLimit = 180s;   // a sanitizer build on a software renderer starts slowly
constexpr auto kEndLimit = 60s;
constexpr int kIconSizes[] = {48, 64, 128, 256};

// Runs a tool to its end with its output in `log`; its exit code, or -1 when it could not run.
int RunTool(std::vector<std::string> args, const fs::path& log) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasTool(const std::string& name, const fs::path& scratch) {
    return RunTool({"sh", "-c", "command -v " + name}, scratch / "which.log") == 0;
}

fs::path MakeWorld(const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / ("tolvaren-" + name + "-XXXXXX")).string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

// Starts the program in a world of its own, waits for the loading at start-up to end (the high
// scores are written then, just before the main menu), lets the menu run, and ends it as the
// desktop does. Returns the game's error.log.
std::string RunToTheMenuAndEnd(const fs::path& program, const fs::path& world) {
    const fs::path user = world / "share" / "Brenvik" / "Tolvaren";
    e2e::GameProcess game(program, world, "game");
    EXPECT_TRUE(game.Spawned());
    const bool loaded = e2e::WaitFor([&] { return fs::exists(user / "hs.dat") || !game.Running(); }, kStartLimit);
    EXPECT_TRUE(loaded && game.Running()) << game.Stderr();
    EXPECT_FALSE(e2e::WaitFor([&] { return !game.Running(); }, 2s)) << "ended in the menu:\n" << game.Stderr();
    game.Terminate();
    EXPECT_EQ(game.WaitExitCode(kEndLimit), 0) << game.Stderr();
    return e2e::ReadText(user / "error.log");
}

void ExpectLaidOutUnder(const fs::path& prefix) {
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / "tolvaren"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "tolvaren" / "Data" / "strings.xml"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "tolvaren" / "Splashes" / "splashes.xml"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "doc" / "tolvaren" / "README.md"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "applications" / "tolvaren.desktop"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "metainfo" / "org.brenvik.Tolvaren.metainfo.xml"));
    for (const int size : kIconSizes) {
        const std::string box = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = prefix / "share" / "icons" / "hicolor" / box / "apps" / "tolvaren.png";
        const std::string bytes = e2e::ReadText(icon);
        plat::detail::DecodedImage image;
        ASSERT_EQ(plat::detail::DecodeImageBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image),
                  S_OK) << icon;
        EXPECT_EQ(image.width, static_cast<uint32_t>(size)) << icon;
        EXPECT_EQ(image.height, static_cast<uint32_t>(size)) << icon;
        // A real picture: opaque in the middle, see-through in the corner.
        EXPECT_EQ(image.argb[(size / 2) * size + size / 2] >> 24, 0xFFu) << icon;
        EXPECT_EQ(image.argb[0] >> 24, 0u) << icon;
    }
}

void ExpectValidMenuEntry(const fs::path& prefix, const fs::path& scratch) {
    if (!HasTool("desktop-file-validate", scratch) || !HasTool("appstreamcli", scratch))
        GTEST_SKIP() << "desktop-file-validate or appstreamcli missing (scripts/install-deps installs them)";
    const fs::path log = scratch / "validate.log";
    EXPECT_EQ(RunTool({"desktop-file-validate", (prefix / "share" / "applications" / "tolvaren.desktop").string()}, log), 0)
        << e2e::ReadText(log);
    EXPECT_EQ(RunTool({"appstreamcli", "validate", "--no-net",
                       (prefix / "share" / "metainfo" / "org.brenvik.Tolvaren.metainfo.xml").string()},
                      log),
              0)
        << e2e::ReadText(log);
}

// One installation for the whole program: it copies some 15 MB.
class InstalledGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_world = MakeWorld("install");
        s_prefix = s_world / "pre fix";
        const fs::path log = s_world / "install.log";
        s_installed = RunTool({"cmake", "--install", TOLVAREN_BIN_DIR, "--prefix", s_prefix.string()}, log) == 0;
        s_installLog = e2e::ReadText(log);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(s_world, ec);
    }
    void SetUp() override { ASSERT_TRUE(s_installed) << s_installLog; }

    static inline fs::path s_world, s_prefix;
    static inline bool s_installed = false;
    static inline std::string s_installLog;
};

TEST_F(InstalledGame, LaysOutItsFilesLikeALinuxGameWithAValidMenuEntry) {
    ExpectLaidOutUnder(s_prefix);
    ExpectValidMenuEntry(s_prefix, s_world);
}

TEST_F(InstalledGame, StartsFromAnOddlyNamedPrefixThroughALinkInPathAndFindsItsData) {
    if (!plat::CanStartGraphics()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    // Moved whole: the program finds its data from where it is, wherever that is. Latin-1
    // e-acute is not UTF-8.
    const fs::path moved = s_world / "caf\xe9 games";
    fs::rename(s_prefix, moved);
    const fs::path path = s_world / "on path";
    fs::create_directories(path);
    fs::create_symlink(moved / "bin" / "tolvaren", path / "tolvaren");

    const fs::path run = s_world / "run-linked";
    fs::create_directories(run);
    const std::string log = RunToTheMenuAndEnd(path / "tolvaren", run);
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos) << log;
    EXPECT_EQ(log.find("could not"), std::string::npos) << log;
    fs::rename(moved, s_prefix);
}

TEST_F(InstalledGame, WithoutItsDataEndsWithTheCriticalReportNamingTheFoldersTried) {
    const fs::path data = s_prefix / "share" / "tolvaren" / "Data";
    const fs::path away = s_prefix / "share" / "tolvaren" / "Data.away";
    fs::rename(data, away);
    const fs::path run = s_world / "run-nodata";
    fs::create_directories(run);
    {
        e2e::GameProcess game(s_prefix / "bin" / "tolvaren", run, "game");
        ASSERT_TRUE(game.Spawned());
        const int code = game.WaitExitCode(kEndLimit);
        EXPECT_NE(code, 0) << game.Stderr();
        EXPECT_NE(code, -1000) << game.Stderr();
        const std::string err = game.Stderr();
        // Both folders it looked in: the program's own and the prefix's share folder.
        const size_t said = err.find("no Data folder in");
        ASSERT_NE(said, std::string::npos) << err;
        const std::string tried = err.substr(said);
        EXPECT_NE(tried.find("pre fix\\bin\\"), std::string::npos) << err;
        EXPECT_NE(tried.find("pre fix\\share\\tolvaren\\"), std::string::npos) << err;
    }
    fs::rename(away, data);
}

// The package scripts/package builds (scripts/test builds it before the suite runs).
fs::path BuiltPackage() {
    for (const auto& entry : fs::directory_iterator(TOLVAREN_BIN_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("tolvaren_", 0) == 0 && entry.path().extension() == ".deb") return entry.path();
    }
    return {};
}

TEST(DebianPackage, UnpacksIntoAFreshFolderAndTheGameStartsFromThere) {
    const fs::path deb = BuiltPackage();
    if (deb.empty()) GTEST_SKIP() << "no package built (scripts/package)";
    const fs::path world = MakeWorld("deb");
    const fs::path log = world / "dpkg.log";
    ASSERT_EQ(RunTool({"dpkg-deb", "-f", deb.string(), "Depends"}, log), 0) << e2e::ReadText(log);
    const std::string depends = e2e::ReadText(log);
    for (const char* lib : {"libsdl2", "libepoxy", "libpugixml", "libvorbisfile", "libpng", "libjpeg", "libgl1"})
        EXPECT_NE(depends.find(lib), std::string::npos) << lib << " missing from: " << depends;

    const fs::path root = world / "root";
    ASSERT_EQ(RunTool({"dpkg-deb", "-x", deb.string(), root.string()}, log), 0) << e2e::ReadText(log);
    ExpectLaidOutUnder(root / "usr");
    if (plat::CanStartGraphics()) {
        const fs::path run = world / "run";
        fs::create_directories(run);
        const std::string errors = RunToTheMenuAndEnd(root / "usr" / "bin" / "tolvaren", run);
        EXPECT_EQ(errors.find("CRITICAL"), std::string::npos) << errors;
    }
    ExpectValidMenuEntry(root / "usr", world);
    std::error_code ec;
    fs::remove_all(world, ec);
}

} // namespace
