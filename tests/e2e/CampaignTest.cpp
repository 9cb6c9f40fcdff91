// The whole campaign in the real game, in-process and headless, from a first start on a clean
// per-user folder: a player is named, the story watched, and every position played in order
// through the book, once in each mode, to the ending and the high-score table. Each run closes
// the game once in the middle of a chapter and starts it again on the same folder, which must
// go on from the saved progress. The sanitizer build plays the first chapter.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CampaignDriver.h"
#include "CampaignFiles.h"
#include "GameProcess.h"
#include "InProcessGame.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kEndLevel = LEVELS_PER_CHAPTER;
#else
constexpr int kEndLevel = LEVEL_COUNT;
#endif

// The headless board player wins every level; one it lost after its retries would still be
// carried to its end by the test so that the rest is played, and reported as a failure.
constexpr bool kPlayerWinsEveryLevel = true;

// Lines the log may hold on a campaign played through: notes, not faults.
const std::vector<std::string> kExpectedLog = {
    "No progress file for player Mira; starting from the beginning.",
};

e2e::CampaignDriver* s_driver = nullptr;

void Turn(uint64_t turn) { s_driver->Turn(turn); }

void Report(const e2e::CampaignDriver& d, double seconds) {
    std::string retried, carried;
    int boardWon = 0, boardLevels = 0;
    for (const auto& [level, o] : d.Outcomes()) {
        if (!IsNormalLevel(level)) continue;
        ++boardLevels;
        boardWon += o.won;
        if (o.attempts > 1) retried += " " + std::to_string(level);
        if (o.carried) carried += " " + std::to_string(level);
    }
    std::printf("campaign, %s mode: reached position %d; board levels won by the player %d of %d; total %lld; %.1f s\n",
                d.Plan().mode == MODE_CHAIN ? "chain" : "swap", d.Reached(), boardWon, boardLevels,
                static_cast<long long>(d.ExpectedTotal()), seconds);
    std::printf("  retried:%s\n  carried over (lost after every retry):%s\n", retried.empty() ? " none" : retried.c_str(),
                carried.empty() ? " none" : carried.c_str());
}

void PlayCampaign(const e2e::CampaignPlan& plan, const char* name) {
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    const auto start = std::chrono::steady_clock::now();
    e2e::CampaignPlan played = plan;
    played.endLevel = kEndLevel;
    e2e::CampaignDriver driver(played);
    s_driver = &driver;

    // The first start, up to the moment the window is closed in the middle of a chapter.
    driver.NewRun();
    const e2e::InProcessRun first = e2e::RunGameInProcess(name, Turn, 0.04);
    EXPECT_EQ(first.result, 0);
    std::string log = e2e::ReadText(first.UserFolder() / "error.log");
    ASSERT_TRUE(driver.QuitAsPlanned()) << "the first run did not get to position " << plan.quitAtLevel << "\n" << log;
    const e2e::ProgressFile saved = e2e::ReadProgress(first.UserFolder() / "Mira.sav");
    EXPECT_TRUE(saved.whole);
    EXPECT_EQ(saved.data.m_levelIndex, plan.quitAtLevel) << "the progress the second start must go on from";
    EXPECT_EQ(saved.data.m_gameMode, plan.mode);

    // The second start on the same folder goes on from there to the end.
    driver.NewRun();
    const e2e::InProcessRun second = e2e::RunGameInProcess(name, Turn, 0.04, first.world);
    EXPECT_EQ(second.result, 0);
    log = e2e::ReadText(second.UserFolder() / "error.log");
    s_driver = nullptr;

    Report(driver, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    for (const std::string& f : driver.Failures()) ADD_FAILURE() << f;
    for (const std::string& line : e2e::UnexpectedLogLines(log, kExpectedLog)) ADD_FAILURE() << "error.log: " << line;

    // Every position was offered by the book in turn, and each one's result was read back.
    for (int level = 0; level < kEndLevel; ++level) {
        const auto it = driver.Outcomes().find(level);
        ASSERT_NE(it, driver.Outcomes().end()) << "position " << level << " was never played";
        EXPECT_TRUE(it->second.checked) << "position " << level << ": its result was not read back";
        if (kPlayerWinsEveryLevel) {
            EXPECT_FALSE(it->second.carried) << "position " << level << " was lost";
        }
    }
    ASSERT_TRUE(driver.Finished()) << "the campaign did not end";
    if (kEndLevel == LEVEL_COUNT) {
        EXPECT_TRUE(driver.EndingSeen());
        EXPECT_GE(driver.HighScoreRow(), 0) << "Mira with " << driver.FinalTotal() << " is not in hs.dat";
        EXPECT_GT(driver.FinalTotal(), 0);
        EXPECT_TRUE(driver.TableShowsPlayer()) << "the table after the ending does not show Mira's total";
    } else {
        EXPECT_EQ(driver.Reached(), kEndLevel);
    }
    std::error_code ec;
    fs::remove_all(first.world, ec);
}

TEST(Campaign, SwapModeFromAFirstStartToTheHighScores) {
    e2e::CampaignPlan plan;
    plan.mode = MODE_SWAP;
    plan.quitAtLevel = 5;       // in the level itself, in the first chapter
    plan.quitInBoard = true;
    PlayCampaign(plan, "tolvaren-campaign-swap");
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(Campaign, ChainModeFromAFirstStartToTheHighScores) {
    e2e::CampaignPlan plan;
    plan.mode = MODE_CHAIN;
    plan.quitAtLevel = 20;      // in the book, in the middle of the second chapter
    plan.quitInBoard = false;
    PlayCampaign(plan, "tolvaren-campaign-chain");
}
#endif

} // namespace
