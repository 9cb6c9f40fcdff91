// hs.dat byte for byte and the merge of stored scores, players and the current total.
#include "ProfilesTestFolder.h"

#include <algorithm>

#include "base/WideFormat.h"

// Checks the stored scores in hs.dat and the table merged from them. The stored rows sit in
// g_highScores; BuildHighScoreTable combines them with the other players' scores and the current
// player's total into g_highScoreTable, and returns the current player's row, or 10 when there is
// none in the table. InsertHighScore instead changes the stored rows and writes the file. The
// tests set up these globals, make one call and compare the rows, the file or the menu strings.
class HighScores : public ProfilesTestFolder {
protected:
    // Stored rows 1000, 900, ..., 100 named R0 .. R9.
    static void StoreDescending() {
        for (int i = 0; i < HIGH_SCORE_ROWS; ++i) {
            WStrCopy(g_highScores[i].name, 12, FormatWString(u"R%d", i).c_str());
            g_highScores[i].score = static_cast<uint32_t>(1000 - 100 * i);
        }
    }
    // Reads the merged table, not the stored rows, so a build has to come first.
    static std::u16string Row(int i) { return g_highScoreTable[static_cast<size_t>(i)].name; }
};

TEST_F(HighScores, SaveHighScoresWritesGoldenBytes) {
    const uint8_t scoreBytes[10][4] = {
        {0x40, 0x42, 0x0F, 0x00}, {0xA0, 0xBB, 0x0D, 0x00}, {0x00, 0x35, 0x0C, 0x00}, {0x60, 0xAE, 0x0A, 0x00},
        {0xC0, 0x27, 0x09, 0x00}, {0x20, 0xA1, 0x07, 0x00}, {0x80, 0x1A, 0x06, 0x00}, {0xE0, 0x93, 0x04, 0x00},
        {0x40, 0x0D, 0x03, 0x00}, {0xA0, 0x86, 0x01, 0x00},
    };
    for (int i = 0; i < 10; ++i) g_highScores[i].score = static_cast<uint32_t>(1000000 - 100000 * i);
    WStrCopy(g_highScores[0].name, 12, u"Alice");
    // Garbage after the terminator must not reach the file.
    g_highScores[1].name[0] = u'B';
    g_highScores[1].name[5] = u'Z';
    SaveHighScores();

    const Bytes file = Read("hs.dat");
    // Ten rows of 28 bytes: twelve two-byte characters of name, then four bytes of score.
    ASSERT_EQ(file.size(), 280u);
    const Bytes alice = {0x41, 0x00, 0x6C, 0x00, 0x69, 0x00, 0x63, 0x00, 0x65, 0x00};
    EXPECT_TRUE(std::equal(alice.begin(), alice.end(), file.begin()));
    // Alice takes bytes 0 to 9; the rest of the 24-byte name must be zero.
    EXPECT_TRUE(std::all_of(file.begin() + 10, file.begin() + 24, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(file[28], 0x42);
    // Row 1 starts at byte 28. The stray Z at character 5 would show up at byte 38.
    EXPECT_TRUE(std::all_of(file.begin() + 30, file.begin() + 52, [](uint8_t b) { return b == 0; }));
    // The score follows the name in its row, so that of row 3 starts at 28 * 3 + 24 = 108.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(std::equal(scoreBytes[i], scoreBytes[i] + 4, file.begin() + 28 * i + 24)) << "row " << i;

    // Emptied first, so what is checked below can only have come from the file.
    g_highScores = {};
    ASSERT_TRUE(LoadHighScores());
    EXPECT_EQ(std::u16string(g_highScores[0].name), u"Alice");
    EXPECT_EQ(g_highScores[9].score, 100000u);
    EXPECT_EQ(std::u16string(g_highScores[1].name), u"B");
}

TEST_F(HighScores, LoadHighScoresOnMissingShortAndDamagedFiles) {
    // No file has been written yet, and that counts as a failed load.
    EXPECT_FALSE(LoadHighScores());

    StoreDescending();
    SaveHighScores();
    Bytes file = Read("hs.dat");
    // Two whole rows and part of a third; the name of row 0 runs to the end of its 24 bytes.
    file.resize(70);
    // Only the low byte of each character is set; the high bytes are already zero. The name
    // becomes twelve Qs with no terminator.
    for (int i = 0; i < 24; i += 2) file[static_cast<size_t>(i)] = 'Q';
    Write("hs.dat", file);
    g_highScores = {};
    // A marker: 70 bytes are two rows of 28 and 14 bytes over, and the incomplete third row must
    // leave this score alone.
    g_highScores[2].score = 77;
    EXPECT_TRUE(LoadHighScores());
    // The twelfth place is needed for the terminator, so eleven Qs remain.
    EXPECT_EQ(std::u16string(g_highScores[0].name), u"QQQQQQQQQQQ");
    EXPECT_EQ(g_highScores[1].score, 900u);
    EXPECT_EQ(g_highScores[2].score, 77u);
}

TEST_F(HighScores, MergeRules) {
    StoreDescending();
    struct Case {
        const char* what;
        std::vector<std::pair<const char16_t*, int32_t>> players;
        int current;      // index into players, -1 for none
        int32_t total;    // the current player's m_totalScore
        int wantRow;
        std::vector<std::u16string> wantTop; // first rows of the table
    };
    // At equal scores a stored row comes first, then the other players, then the current one. A
    // total of 100 therefore lands below R9 and out of the table, giving row 10. The total
    // replaces the player's own stored score: Anna's 950 puts her on row 1, where 5000 would have
    // put her on row 0.
    const Case cases[] = {
        {"equal players keep list order", {{u"Anna", 850}, {u"Bob", 850}}, -1, 0, 10,
         {u"R0", u"R1", u"Anna", u"Bob", u"R2"}},
        {"a stored tie stays above the current player", {{u"Anna", 0}}, 0, 800, 3, {u"R0", u"R1", u"R2", u"Anna"}},
        {"the current player outside the top ten", {{u"Anna", 0}}, 0, 100, 10, {u"R0"}},
        {"the current player enters with the total, not the stored score", {{u"Anna", 5000}}, 0, 950, 1,
         {u"R0", u"Anna", u"R1"}},
        {"the current player goes below an equal other player", {{u"Anna", 2000}, {u"Bob", 0}}, 1, 2000, 1,
         {u"Anna", u"Bob", u"R0"}},
        {"rows fall off the bottom", {{u"A1", 5000}, {u"A2", 5000}}, -1, 0, 10,
         {u"A1", u"A2", u"R0", u"R1", u"R2", u"R3", u"R4", u"R5", u"R6", u"R7"}},
        {"an out-of-range current player counts as none", {{u"Anna", 0}}, 7, 9999, 10, {u"R0"}},
    };
    for (const Case& c : cases) {
        // Only the players are renewed for each case. The stored rows are set once, before the
        // loop, so building the table must not change them.
        ClearUsers();
        for (const auto& [name, score] : c.players) AddUser(name, score);
        g_currentUser = c.current;
        g_totalScore = c.total;
        EXPECT_EQ(BuildHighScoreTable(), c.wantRow) << c.what;
        for (size_t i = 0; i < c.wantTop.size(); ++i) EXPECT_EQ(Row(static_cast<int>(i)), c.wantTop[i]) << c.what << " row " << i;
    }
}

TEST_F(HighScores, TheInGameTableAddsTheRunningLevelScoreRoundedDown) {
    StoreDescending();
    AddUser(u"Anna");
    g_currentUser = 0;
    g_totalScore = 800;
    // 800.9 counts as 800, which ties with R2 and goes below it, to row 3. With 1.5 the sum is
    // 801, enough to pass R2.
    g_playground.m_levelScore = 0.9f;
    EXPECT_EQ(BuildHighScoreTableWithCurrent(), 3);
    g_playground.m_levelScore = 1.5f;
    EXPECT_EQ(BuildHighScoreTableWithCurrent(), 2);
    EXPECT_EQ(g_highScoreTable[2].score, 801u);
    // The plain build leaves the running level score out, so 800 is back on row 3.
    EXPECT_EQ(BuildHighScoreTable(), 3);
}

TEST_F(HighScores, StoredNamesAreCutToTenCharacters) {
    StoreDescending();
    // Eleven letters and the terminator fill the stored name completely; the table drops the K.
    WStrCopy(g_highScores[0].name, 12, u"ABCDEFGHIJK");
    BuildHighScoreTable();
    EXPECT_EQ(Row(0), u"ABCDEFGHIJ");
}

TEST_F(HighScores, InsertHighScore) {
    StoreDescending();
    AddUser(u"Anna");
    g_currentUser = 0;
    SaveHighScores();
    const Bytes before = Read("hs.dat");

    // None of these gets in: two are below the last score, and 100 only ties with it.
    for (unsigned score : {0u, 50u, 100u}) {
        EXPECT_EQ(InsertHighScore(score), 10) << score;
        EXPECT_EQ(Read("hs.dat"), before) << score;
    }
    // Comparing bytes cannot reveal a rewrite with the same content; a file that comes back would.
    std::filesystem::remove(File("hs.dat"));
    EXPECT_EQ(InsertHighScore(100), 10);
    EXPECT_FALSE(Exists("hs.dat"));

    // 900 ties with R1 and goes below it, to row 2. R2 to R8 move down one row and R9 drops out,
    // leaving 200 at the bottom.
    EXPECT_EQ(InsertHighScore(900), 2);
    ASSERT_TRUE(Exists("hs.dat"));
    EXPECT_EQ(std::u16string(g_highScores[2].name), u"Anna");
    EXPECT_EQ(g_highScores[3].score, 800u);
    EXPECT_EQ(g_highScores[9].score, 200u);
    g_highScores = {};
    LoadHighScores();
    EXPECT_EQ(std::u16string(g_highScores[2].name), u"Anna");
}

// The menu's score list shows strings 145 to 154 (names) and 155 to 164 (scores): every row of
// the merged table must land in its own pair, and nothing around them may change.
TEST_F(HighScores, TheTableIsWrittenToTheScoreListStrings) {
    ASSERT_TRUE(m_stringsLoaded);
    StoreDescending();
    AddUser(u"Bob", 950);
    AddUser(u"Anna");
    g_currentUser = 1;
    // Anna's 450 falls between R5 with 500 and R6 with 400. Bob is already in above them, so that
    // is row 7, and R8 and R9 no longer fit.
    g_totalScore = 450;
    struct Want { const char16_t* name; const char16_t* score; };
    const Want rows[HIGH_SCORE_ROWS] = {
        {u"R0", u"1000"}, {u"Bob", u"950"}, {u"R1", u"900"}, {u"R2", u"800"}, {u"R3", u"700"},
        {u"R4", u"600"},  {u"R5", u"500"},  {u"Anna", u"450"}, {u"R6", u"400"}, {u"R7", u"300"},
    };
    ASSERT_EQ(BuildHighScoreTable(), 7);
    auto text = [](int i) { return std::u16string(g_stringsManager.m_entries[static_cast<size_t>(i)]->View()); };
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i) {
        EXPECT_EQ(text(145 + i), rows[i].name) << "name of row " << i;
        EXPECT_EQ(text(155 + i), rows[i].score) << "score of row " << i;
    }
    // The strings on either side must still hold their filler text, which shows that the writing
    // stays within the twenty.
    EXPECT_EQ(text(144), u"x") << "the string before the names";
    EXPECT_EQ(text(165), u"x") << "the string after the scores";

    // A rebuild after the scores changed writes the new rows over the old ones.
    g_totalScore = 2000000;
    // Anna moves from row 7 to the top and the rows above her old place slide down by one. The
    // last row is still R7 with 300.
    ASSERT_EQ(BuildHighScoreTable(), 0);
    EXPECT_EQ(text(145), u"Anna");
    EXPECT_EQ(text(155), u"2000000");
    EXPECT_EQ(text(146), u"R0");
    EXPECT_EQ(text(164), u"300");
}
