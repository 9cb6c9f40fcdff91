// The frame the three mini-games share: the first-time boxes and dialogs of the start, the win
// sequence and what it writes into the player's progress, the dialogs after certain wins, the
// last level of the campaign, and the files a game needs.
#include "MiniGameFixture.h"

#include <fstream>
#include <iterator>

#include "base/HighScores.h"
#include "platform/Sound.h"

namespace minigametest {
namespace {

// A frame time that adds up exactly, so the four-second step falls on a known frame.
constexpr float kTick = 1.0f / 32.0f;

// A file that can't be opened gives an empty vector, which WordOf then turns into -1, so a missing
// save fails the comparison instead of crashing the test.
std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads the save as little-endian 32-bit words: word 146 is bytes 584 to 587. A file too short for
// the word gives -1. The top byte is widened to unsigned before its shift, because a plain int
// would be shifted into its sign bit.
int32_t WordOf(const std::vector<uint8_t>& bytes, int w) {
    const size_t at = static_cast<size_t>(w) * 4;
    if (bytes.size() < at + 4) return -1;
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24);
}

TEST_F(MiniGameTest, FirstTimeFlagsAreSetInMemoryAtTheStartEvenWhenTheBoxIsRefused) {
    struct Case { int state, chapter, arg, level; std::vector<int> words; };
    const Case cases[] = {
        {BACK_SWAP_TILES, 0, 0, 0, {81, 70}},          // dialog and hint box together at level 0
        {BACK_SWAP_TILES, 2, 0, 30, {70}},
        {BACK_ROTATE_TILES, 1, 0, 15, {69}},
        {BACK_HIDDEN_OBJECTS, 0, 10, 7, {67}},
        {BACK_HIDDEN_OBJECTS, 3, 16, 52, {67, 68}},     // turned previews from chapter 3 on
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "state " << k.state << " chapter " << k.chapter);
        m_back.Release();
        // Clears the flags that SetUp marked as seen, so that this start has to set them itself.
        g_saveData = SSaveData{};
        g_levelIndex = k.level;
        Start(k.state, k.chapter, k.arg);
        for (int w : {67, 68, 69, 70, 81}) {
            // The five words are checked both ways: those listed for the case must be 1 and the
            // others must still be 0, so a flag set for the wrong game or chapter fails too.
            const bool expected = std::find(k.words.begin(), k.words.end(), w) != k.words.end();
            EXPECT_EQ(g_saveData.Word(w), expected ? 1 : 0) << "word " << w;
        }
        EXPECT_FALSE(fs::exists(SaveFile())) << "not on disk before the next save";
    }
}

TEST_F(MiniGameTest, AWinWritesTheResultAdvancesTheLevelSavesAndOpensTheBook) {
    // Level and chapter have to agree: a chapter spans 15 levels, so level 45 is the first of
    // chapter 3.
    g_levelIndex = 45;
    Start(BACK_ROTATE_TILES, 3, 1);
    m_back.StartMiniGameWin();
    EXPECT_EQ(m_back.m_phase, 1);
    // 127 / 32 is 3.96875 s, one tick short of the step. Tick 128 lands on exactly 4.0, and the
    // result, the next level, the save and the request for the book all come in that one update.
    Frames(127, kTick);   // 3.97 s
    EXPECT_EQ(m_back.m_phase, 1);
    EXPECT_EQ(g_request.state, GAME_STATE_NONE);
    Frames(1, kTick);
    EXPECT_EQ(m_back.m_phase, 2);
    EXPECT_EQ(g_levelResults[45], 1);
    EXPECT_EQ(g_levelIndex, 46);
    EXPECT_EQ(g_request.state, GAME_STATE_BOOK);
    EXPECT_EQ(g_request.argA, 1);
    EXPECT_EQ(g_request.type, TRANSITION_CAPTURE_FADE);
    const std::vector<uint8_t> saved = ReadBytes(SaveFile());
    // Word 1 of the save holds the level index and word 101 + level that level's result, so level
    // 45 is found in word 146.
    EXPECT_EQ(WordOf(saved, 1), 46);
    EXPECT_EQ(WordOf(saved, 101 + 45), 1);
}

TEST_F(MiniGameTest, WinDialogsComeAtTheirLevelsFromThreeAndAHalfSecondsOnce) {
    struct Case { int state, chapter, level, word; };
    // The last number is the flag word the win should set, and -1 stands for a win without a
    // dialog, which must leave 84 to 87 at 0.
    const Case cases[] = {
        {BACK_SWAP_TILES, 2, 30, 84}, {BACK_SWAP_TILES, 4, 60, 85}, {BACK_SWAP_TILES, 6, 90, 87},
        {BACK_ROTATE_TILES, 5, 75, 86}, {BACK_SWAP_TILES, 0, 0, -1}, {BACK_ROTATE_TILES, 1, 15, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        m_back.Release();
        g_saveData = SSaveData{};
        // Marks the start's own boxes and dialog as seen again after the reset, so the game begins
        // at once and the ticks counted below belong to the win.
        for (int w = 67; w <= 70; ++w) g_saveData.Word(w) = 1;
        g_saveData.Word(81) = 1;
        g_levelIndex = k.level;
        Start(k.state, k.chapter, k.chapter >= 3 ? 1 : 0);
        m_back.StartMiniGameWin();
        // 111 / 32 is 3.46875 s; the next tick reaches exactly 3.5, half a second before the
        // result is written.
        Frames(111, kTick);   // 3.47 s
        for (int w = 84; w <= 87; ++w) EXPECT_EQ(g_saveData.Word(w), 0);
        Frames(1, kTick);
        for (int w = 84; w <= 87; ++w) EXPECT_EQ(g_saveData.Word(w), w == k.word ? 1 : 0) << "word " << w;
    }
}

TEST_F(MiniGameTest, WinningTheLastLevelEntersTheHighScoresClearsTheCampaignAndEnds) {
    g_levelIndex = 104;
    g_totalScore = 123456;
    g_saveData.Word(55) = 1;   // a hint flag, which survives
    Start(BACK_HIDDEN_OBJECTS, 6, 20);
    // Emptied after the start and before the win, so the score entered by the win must land in the
    // first row.
    g_highScores = HighScoreTable{};
    m_back.StartMiniGameWin();
    Frames(130, kTick);
    EXPECT_EQ(m_back.m_phase, 2);
    EXPECT_EQ(g_request.state, GAME_STATE_ENDING);
    EXPECT_EQ(g_request.type, TRANSITION_FADE);
    // The campaign is cleared in the same step that enters the score. The table must therefore get
    // 123456 before g_totalScore goes back to 0; in the other order it would record 0.
    EXPECT_EQ(g_levelIndex, 0);
    EXPECT_EQ(g_totalScore, 0);
    EXPECT_EQ(g_levelResults[104], 0);
    EXPECT_EQ(g_saveData.Word(55), 1);
    EXPECT_EQ(g_highScores[0].score, 123456u);
    const std::vector<uint8_t> saved = ReadBytes(SaveFile());
    EXPECT_EQ(WordOf(saved, 1), 0);
    // The hint flag must survive on disk as well as in memory, so the save keeps the flags while
    // the level goes back to 0.
    EXPECT_EQ(WordOf(saved, 55), 1);
}

TEST_F(MiniGameTest, ALevelIndexOutsideTheCampaignWritesNoResult) {
    g_levelIndex = 300;
    Start(BACK_SWAP_TILES, 0, 0);
    // Copied after the start, which may set flags of its own, so the comparison covers the win
    // alone.
    const SSaveData before = g_saveData;
    m_back.StartMiniGameWin();
    Frames(130, kTick);
    EXPECT_EQ(m_back.m_phase, 2);
    // Result words run from 101 for LEVEL_COUNT entries, and level 300 would point at word 401,
    // beyond them. The result is skipped, but the win still completes and the index moves on to
    // 301.
    for (int w = 101; w < 101 + LEVEL_COUNT; ++w) EXPECT_EQ(g_saveData.Word(w), before.Word(w));
    EXPECT_EQ(g_levelIndex, 301);
}

TEST_F(MiniGameTest, AMissingPictureIsACriticalErrorAndTheGameDoesNotStart) {
    UseDataFolder(m_folder.Root() / "nowhere");
    // Here a missing file makes ChangeState fail and is logged as critical, whereas the maker and
    // loading screens return S_OK without their picture.
    EXPECT_TRUE(FAILED(m_back.ChangeState(BACK_SWAP_TILES, 0, 0)));
    EXPECT_NE(m_back.m_state, BACK_SWAP_TILES);
    EXPECT_NE(m_folder.Log().find("CRITICAL - FAILED(hr) HR="), std::string::npos) << m_folder.Log();
}

TEST_F(MiniGameTest, EnteringStartsTheChaptersMusicUnlessItPlays) {
    // No frame is run: the music is asked for by ChangeState itself. Chapter 2 gives sound 0 and
    // chapter 3 sound 1, the latter checked to loop.
    ASSERT_EQ(m_back.ChangeState(BACK_SWAP_TILES, 2, 0), S_OK);
    ASSERT_EQ(m_back.ChangeState(BACK_ROTATE_TILES, 3, 1), S_OK);
    ASSERT_EQ(g_sounds.size(), 2u);
    EXPECT_EQ(g_sounds[0].index, 0);
    EXPECT_EQ(g_sounds[1].index, 1);
    EXPECT_EQ(g_sounds[1].flags, DSBPLAY_LOOPING);
}

} // namespace
} // namespace minigametest
