// Start-up with its optional pictures gone, as the real program: no Splashes folder and no
// maker's picture. The game must go on to the loading screen, not end over them nor hang.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "GameProcess.h"
#include "platform/System.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(StartupFallback, MissingSplashesAndMakerPictureAreSkipped) {
    if (!plat::CanStartGraphics()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    std::string pattern = (fs::temp_directory_path() / "tolvaren-fallback-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path world = pattern;
    // The program finds its content beside itself: a copy with Data linked in, file by file,
    // all but the maker's picture, and no Splashes folder at all.
    const fs::path program = world / "program" / "tolvaren";
    fs::create_directories(program.parent_path() / "Data");
    fs::copy_file(TOLVAREN_EXE, program);
    const fs::path data = fs::path(TOLVAREN_BIN_DIR) / "Data";
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
        if (entry.path().filename() != "brenvik.jpg")
            fs::create_symlink(entry.path(), program.parent_path() / "Data" / entry.path().filename());

    const fs::path log = world / "share" / "Brenvik" / "Tolvaren" / "error.log";
    e2e::GameProcess game(program, world, "game");
    ASSERT_TRUE(game.Spawned());
    const bool skipped = e2e::WaitFor(
        [&] { return e2e::ReadText(log).find("its screen is skipped") != std::string::npos || !game.Running(); }, 120s);
    EXPECT_TRUE(skipped) << game.Stderr();
    // Still running a while later: nothing of this was critical.
    EXPECT_FALSE(e2e::WaitFor([&] { return !game.Running(); }, 3s)) << game.Stderr();
    game.Terminate();
    EXPECT_EQ(game.WaitExitCode(60s), 0) << game.Stderr();

    const std::string text = e2e::ReadText(log);
    EXPECT_NE(text.find("brenvik.jpg"), std::string::npos) << text;
    EXPECT_EQ(text.find("CRITICAL"), std::string::npos) << text;
    EXPECT_EQ(text.find("splash texture"), std::string::npos) << text;   // a missing list is no picture failure

    std::error_code ec;
    fs::remove_all(world, ec);
}

} // namespace
