// A progress file survives the game being killed while it saves: the real game runs as a child
// process that saves again and again (each record all one number), is killed with SIGKILL at
// many moments, and each time the file left behind is read with the game's own decoder: a whole
// record, the old one or a new one, never a mixture or a short file.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "CampaignFiles.h"
#include "GameProcess.h"
#include "InProcessGame.h"
#include "TestPlayer.h"
#include "base/GameStateRequests.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "platform/Framework.h"
#include "ui/ControlsManager.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildVariable = "TOLVAREN_SAVE_KILL_CHILD";
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 3;
#else
constexpr int kKills = 10;
#endif

// The child: once the menu is up, a player of its own and a save in every turn, each record
// holding its turn's number in every word. Marker files tell the parent the saving has begun
// and that a third record is whole on disk.
TEST(CampaignSaveKillChild, SavesInEveryTurnUntilKilled) {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (!std::getenv(kChildVariable) || !data) GTEST_SKIP() << "only run as the child of the save-kill test";
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    const fs::path world = fs::path(data).parent_path();
    int32_t record = 0;
    e2e::RunGameInProcess(
        "tolvaren-save-kill",
        [&](uint64_t turn) {
            if (turn > 200000) plat::PostQuit(0);
            // Nothing here is looked at: the way to the menu need not be drawn.
            if (turn == 1) plat::SetDrawEvery(1000);
            if (g_gameState != GAME_STATE_MAINMENU || g_transitionActive) return;
            if (g_users.empty()) {
                e2e::EnsureCurrentPlayer(u"Mira");
                g_controlsManager.CloseAllLayers(true);
            }
            ++record;
            for (int w = 0; w < SAVE_WORD_COUNT; ++w) g_saveData.Word(w) = record;
            SaveGame();
            if (record == 1) std::ofstream(world / "saving") << "1";
            if (record == 3) std::ofstream(world / "saved-three") << "3";
        },
        0.1, world);
}

TEST(CampaignSaveKill, AProgressFileIsWholeAfterTheGameIsKilledWhileSaving) {
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    const fs::path self = fs::read_symlink("/proc/self/exe");
    e2e::ScopedEnv child(kChildVariable, "1");
    e2e::ScopedEnv filter("GTEST_FILTER", "CampaignSaveKillChild.*");
    std::set<int32_t> recordsSeen;
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        std::string pattern = (fs::temp_directory_path() / "tolvaren-save-kill-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        const fs::path world = pattern;
        const fs::path file = world / "share" / "Brenvik" / "Tolvaren" / "Mira.sav";
        {
            e2e::GameProcess game(self, world, "child");
            ASSERT_TRUE(game.Spawned());
            // The first kill falls right after the first save; the others after the third, so
            // they leave a later record however slowly this machine saves, each at a different
            // moment of the stream of saves.
            const fs::path marker = world / (k == 0 ? "saving" : "saved-three");
            ASSERT_TRUE(e2e::WaitFor([&] { return fs::exists(marker) || !game.Running(); },
                                     std::chrono::seconds(120)))
                << game.Stderr();
            ASSERT_TRUE(game.Running()) << "the child ended before it was killed\n" << game.Stderr();
            std::this_thread::sleep_for(std::chrono::microseconds(k * 4500));
            ::kill(game.Pid(), SIGKILL);
            e2e::WaitFor([&] { return !game.Running(); }, std::chrono::seconds(30));
        }
        const e2e::ProgressFile p = e2e::ReadProgress(file);
        EXPECT_TRUE(p.whole) << fs::file_size(file) << " bytes";
        const int32_t first = p.data.Word(0);
        EXPECT_GE(first, 1);
        int mixed = 0;
        for (int w = 0; w < SAVE_WORD_COUNT; ++w) mixed += p.data.Word(w) != first;
        EXPECT_EQ(mixed, 0) << "words of different saves in one file";
        recordsSeen.insert(first);
        std::error_code ec;
        fs::remove_all(world, ec);
    }
    // The kills fell at different points of the stream of saves, not all before the second.
    EXPECT_GT(recordsSeen.size(), 1u);
}

} // namespace
