// The progress record: the 1400-byte file, resetting, and progress files that are short, long,
// missing or hold values the game cannot use.
#include "ProfilesTestFolder.h"

class SaveData : public ProfilesTestFolder {
protected:
    void SetUp() override {
        ProfilesTestFolder::SetUp();
        AddUser(u"Anna");
        AddUser(u"Bob");
        g_currentUser = 0;
    }
    static void FillEveryWord() {
        // Word w gets w + 1, so no word is zero and each differs; a leftover or misplaced word
        // shows up by its value.
        for (int w = 0; w < SAVE_WORD_COUNT; ++w) g_saveData.Word(w) = w + 1;
    }
};

TEST_F(SaveData, SaveGameWritesGoldenBytes) {
    // Won at level index 16 in chain mode with two stars.
    g_levelResults[16] = ((1 * 4 + 2) * 2) + 1;
    // Four different bytes make the byte order visible: the file must start 04 03 02 01.
    g_totalScore = 0x01020304;
    g_levelIndex = 17;
    g_gameMode = 1;
    g_oneShotFlags[33] = 1; // word 83, the third dialog
    g_chapterPageFlags[6] = 1;
    SaveGame();

    Bytes expected(1400, 0);
    auto put = [&](size_t offset, std::initializer_list<uint8_t> b) { std::copy(b.begin(), b.end(), expected.begin() + offset); };
    put(0x000, {0x04, 0x03, 0x02, 0x01});
    put(0x004, {0x11, 0, 0, 0});
    put(0x008, {0x01, 0, 0, 0});
    put(0x14C, {0x01, 0, 0, 0});
    // Result 16 is word 101 + 16 = 117, at byte 117 * 4 = 0x1D4, and its value (1 * 4 + 2) * 2 + 1
    // is 13, or 0x0D.
    put(0x1D4, {0x0D, 0, 0, 0});
    put(0x360, {0x01, 0, 0, 0});
    EXPECT_EQ(Read("Anna.sav"), expected);
    EXPECT_FALSE(Exists("Bob.sav"));

    // Memory is cleared first, so the match below can only come from the file.
    ResetProgress(true);
    LoadGame();
    EXPECT_EQ(g_saveData.Encode(), expected);
}

TEST_F(SaveData, ShorthandsNameTheirWords) {
    struct Case { int32_t* shorthand; int word; };
    const Case cases[] = {
        {&g_totalScore, 0}, {&g_levelIndex, 1}, {&g_gameMode, 2}, {&g_oneShotFlags[0], 50},
        {&g_oneShotFlags[30], 80}, {&g_oneShotFlags[31], 81}, {&g_oneShotFlags[33], 83},
        {&g_levelResults[0], 101}, {&g_levelResults[104], 205}, {&g_chapterPageFlags[0], 210},
        {&g_chapterPageFlags[6], 216}, {&g_saveData.m_introSeen, 10}, {&g_saveData.m_dialogFlags[6], 87},
    };
    // Addresses are compared, not values: a shorthand must be the word itself, not a copy.
    for (const Case& c : cases) EXPECT_EQ(c.shorthand, &g_saveData.Word(c.word)) << c.word;
}

TEST_F(SaveData, ResetProgressKeepsHintFlagsOnlyWhenAsked) {
    for (bool clearHints : {false, true}) {
        FillEveryWord();
        EXPECT_EQ(ResetProgress(clearHints), 0);
        for (int w = 0; w < SAVE_WORD_COUNT; ++w) {
            // Words 50 to 80 are the first 31 one-shot flags. Word 81 and the dialog flags after
            // it are cleared in both modes.
            const bool kept = !clearHints && w >= 50 && w <= 80;
            ASSERT_EQ(g_saveData.Word(w), kept ? w + 1 : 0) << "word " << w << " clearHints " << clearHints;
        }
    }
}

TEST_F(SaveData, AShortFileNeverHandsOnThePreviousPlayersProgress) {
    // Bob's progress in memory, then a switch to Anna, whose file holds only two words.
    FillEveryWord();
    // Nine bytes are two whole words and one stray byte; the stray 0x09 must not reach word 2.
    Write("Anna.sav", {0x2A, 0, 0, 0, 0x03, 0, 0, 0, 0x09});
    LoadGame();
    EXPECT_EQ(g_totalScore, 42);
    EXPECT_EQ(g_levelIndex, 3);
    for (int w = 2; w < SAVE_WORD_COUNT; ++w) ASSERT_EQ(g_saveData.Word(w), 0) << "word " << w;
}

// A progress file that is not whole is kept aside, never written over: what could be read of it
// goes back as a whole file, and a second damaged one goes aside under a name of its own.
TEST_F(SaveData, ADamagedFileIsKeptAsideBeforeItIsReplaced) {
    const Bytes shortFile = {0x2A, 0, 0, 0, 0x03, 0, 0, 0, 0x09};
    Bytes longFile(1500, 0);
    longFile[0] = 7;
    for (const Bytes* damaged : std::vector<const Bytes*>{&shortFile, &longFile}) {
        Write("Anna.sav", *damaged);
        LoadGame();
        const Bytes now = Read("Anna.sav");
        ASSERT_EQ(now.size(), SAVE_FILE_SIZE);
        EXPECT_EQ(now[0], (*damaged)[0]);
    }
    EXPECT_EQ(Read("Anna.sav.damaged"), shortFile);
    EXPECT_EQ(Read("Anna.sav.damaged2"), longFile);
    LoadGame();   // now whole: nothing more goes aside
    EXPECT_FALSE(Exists("Anna.sav.damaged3"));
}

TEST_F(SaveData, MissingOrOversizedFiles) {
    FillEveryWord();
    LoadGame(); // Anna has no file yet: a fresh start, hints included
    for (int w = 0; w < SAVE_WORD_COUNT; ++w) ASSERT_EQ(g_saveData.Word(w), 0);

    SSaveData stored;
    stored.m_totalScore = 9;
    Bytes bytes = stored.Encode();
    // The 100 bytes past the 1400 of the record must be ignored, not refused.
    bytes.resize(1500, 0xEE);
    Write("Anna.sav", bytes);
    LoadGame();
    EXPECT_EQ(g_totalScore, 9);
    EXPECT_EQ(g_saveData.m_reserved217[132], 0);
}

TEST_F(SaveData, UnusableLevelIndexOrModeFromAFileIsReplaced) {
    struct Case { int32_t level, mode, wantLevel, wantMode; };
    // Levels 0 to 105 and modes 0 and 1 are kept; anything else becomes 0. Each field is judged
    // alone: {-1, 1} loses its level but keeps mode 1.
    const Case cases[] = {
        {0, 0, 0, 0}, {104, 1, 104, 1}, {105, 0, 105, 0},    // 105 is the moment after the last level
        {106, 0, 0, 0}, {-1, 1, 0, 1}, {249, 2, 0, 0}, {7, -1, 7, 0},
    };
    for (const Case& c : cases) {
        SSaveData stored;
        stored.m_levelIndex = c.level;
        stored.m_gameMode = c.mode;
        stored.m_totalScore = 5;
        Write("Anna.sav", stored.Encode());
        LoadGame();
        EXPECT_EQ(g_levelIndex, c.wantLevel) << c.level;
        EXPECT_EQ(g_gameMode, c.wantMode) << c.mode;
        EXPECT_EQ(g_totalScore, 5);
    }
}

TEST_F(SaveData, WithoutACurrentPlayerNothingIsReadOrWritten) {
    // With two users the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (int current : {-1, 2, 65535}) {
        g_currentUser = current;
        FillEveryWord();
        LoadGame();
        // FillEveryWord put 1 in word 0; still finding it shows that LoadGame did not even reset
        // the record.
        EXPECT_EQ(g_totalScore, 1);
        SaveGame();
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            EXPECT_NE(entry.path().extension(), ".sav") << current;
    }
}
