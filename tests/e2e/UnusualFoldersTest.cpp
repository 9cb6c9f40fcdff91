// The real program in folders a review found it could not use: a program folder of 300
// characters (it looked for its data in an ancestor), program and data folders whose names hold
// bytes that are not UTF-8 and a backslash (looked for under mangled names), and a data folder
// too long for the game's file names (nothing saved, nothing logged). Also the temporaries a
// killed run left, which the next start removes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"
#include "platform/System.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

fs::path MakeWorld(const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / ("tolvaren-" + name + "-XXXXXX")).string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

// A copy of the program with the generated content linked in beside it.
fs::path InstallProgram(const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path program = folder / "tolvaren";
    fs::copy_file(TOLVAREN_EXE, program);
    for (const char* content : {"Data", "Splashes"})
        fs::create_directory_symlink(fs::path(TOLVAREN_BIN_DIR) / content, folder / content);
    return program;
}

// Runs the game until its settings file appears in `userFolder` (it writes it at start when
// there is none), then ends it; the game's error.log there is returned.
std::string RunUntilSettings(const fs::path& program, const fs::path& world, const fs::path& userFolder) {
    e2e::GameProcess game(program, world, "game");
    EXPECT_TRUE(game.Spawned());
    const bool saved = e2e::WaitFor([&] { return fs::exists(userFolder / "settings.dat") || !game.Running(); }, 120s);
    EXPECT_TRUE(saved) << game.Stderr();
    EXPECT_TRUE(fs::exists(userFolder / "settings.dat")) << game.Stderr();
    game.Terminate();
    EXPECT_EQ(game.WaitExitCode(60s), 0) << game.Stderr();
    return e2e::ReadText(userFolder / "error.log");
}

TEST(UnusualFolders, AProgramFolderTooLongIsRefusedNotCutToAnAncestor) {
    const fs::path world = MakeWorld("longexe");
    fs::path folder = world;
    while (folder.string().size() < 300) folder /= std::string(60, 'p');
    const fs::path program = InstallProgram(folder);
    // Where the cut name would have pointed, data of another program.
    fs::create_directories(world / "Data");
    std::ofstream(world / "Data" / "strings.xml") << "<not the game's/>";

    e2e::GameProcess game(program, world, "game");
    ASSERT_TRUE(game.Spawned());
    EXPECT_EQ(game.WaitExitCode(60s), 254) << game.Stderr();   // -2, the critical report's code
    EXPECT_NE(game.Stderr().find("path is longer than 259 characters"), std::string::npos) << game.Stderr();
    std::error_code ec;
    fs::remove_all(world, ec);
}

TEST(UnusualFolders, FolderNamesWithBytesThatAreNotUtf8AndABackslashWork) {
    if (!plat::CanStartGraphics()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    // Latin-1 e-acute and a literal backslash, in the data folder (world/share) and the program's.
    const fs::path world = MakeWorld("odd") / "caf\xe9 a\\b";
    const fs::path program = InstallProgram(world / "pro\xe9gram\\x");
    const fs::path user = world / "share" / "Brenvik" / "Tolvaren";
    // A killed run's temporary, which the holder of the single-instance lock removes.
    fs::create_directories(user);
    std::ofstream(user / "settings.dat.tmpK1lled") << "half";

    const std::string log = RunUntilSettings(program, world, user);
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos) << log;
    EXPECT_EQ(log.find("Unable to load"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(user / "settings.dat.tmpK1lled"));
    EXPECT_FALSE(fs::exists(world.parent_path() / "caf\xef\xbf\xbd a"));   // the mangled name
    std::error_code ec;
    fs::remove_all(world.parent_path(), ec);
}

TEST(UnusualFolders, ADataFolderTooLongForTheGamesNamesFallsBackBesideTheProgramWithALogLine) {
    if (!plat::CanStartGraphics()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    const fs::path top = MakeWorld("longdata");
    fs::path world = top;
    while (world.string().size() < 270) world /= std::string(60, 'd');
    fs::create_directories(world);
    const fs::path program = InstallProgram(top / "program");
    const fs::path fallback = top / "program" / "UserData";

    const std::string log = RunUntilSettings(program, world, fallback);
    EXPECT_NE(log.find("is too long for the game's file names"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(world / "share" / "Brenvik"));
    std::error_code ec;
    fs::remove_all(top, ec);
}

} // namespace
