// The list of players: users.dat byte for byte, reading hand-edited and damaged lists, the
// scores, deleting a player's progress and the player strings of the menu.
#include "ProfilesTestFolder.h"

#include "base/WideFormat.h"

namespace {

// Checks how the list of players and their progress files are written, read back and deleted. Each
// test starts with no players and an empty user folder, fills g_users through AddUser or puts raw
// bytes on disk with Write, calls the functions under test, then compares globals and files.
// g_currentUser ties the steps together: it picks the player whose file is loaded, saved or
// deleted, so it is set directly or by LoadUsers first.
const Bytes kAnnaBob = {0xFF, 0xFE, 0x32, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0x41, 0x00, 0x6E, 0x00,
                        0x6E, 0x00, 0x61, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0x42, 0x00, 0x6F, 0x00,
                        0x62, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0x31, 0x00, 0x0D, 0x00, 0x0A, 0x00};
const Bytes kEmptyList = {0xFF, 0xFE, 0x30, 0x00, 0x0D, 0x00, 0x0A, 0x00,
                          0x2D, 0x00, 0x31, 0x00, 0x0D, 0x00, 0x0A, 0x00};

// Everything except the score keeps the defaults of SSaveData, so files made here suit tests that
// look at scores alone.
Bytes SaveWithScore(int32_t score) {
    SSaveData data;
    data.m_totalScore = score;
    return data.Encode();
}

} // namespace

class Profiles : public ProfilesTestFolder {};

TEST_F(Profiles, SaveUsersWritesGoldenBytes) {
    SaveUsers();
    EXPECT_EQ(Read("users.dat"), kEmptyList);

    // The same file is saved a second time, so the comparison also shows that the shorter empty
    // list is replaced and not appended to.
    AddUser(u"Anna");
    AddUser(u"Bob");
    g_currentUser = 1;
    SaveUsers();
    EXPECT_EQ(Read("users.dat"), kAnnaBob);
}

TEST_F(Profiles, SaveUsersNeverStoresACurrentIndexOffTheList) {
    AddUser(u"Anna");
    // With one player the only index on the list is 0. SaveUsers corrects the global as well as
    // the stored value, so memory and file agree afterwards.
    g_currentUser = 65535; // an unchecked list selection
    SaveUsers();
    EXPECT_EQ(g_currentUser, -1);
    EXPECT_EQ(Read("users.dat"),
              Utf16Units(u"1\r\nAnna\r\n-1\r\n"));
}

struct ListCase {
    const char* what;
    Bytes file;
    std::vector<std::u16string> names;
    // The index expected after loading, counted in the names that were kept. It can differ from
    // the number in the file when an earlier name is refused.
    int current;
};

class ProfilesList : public ProfilesTestFolder, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ProfilesList, LoadUsersReadsWhatTheNameBoxCouldHaveMade) {
    ASSERT_TRUE(m_stringsLoaded);
    const ListCase& c = GetParam();
    // Something outside the user folder that an escaping name would reach.
    { std::ofstream(m_root / "evil.sav") << "keep"; }
    Write("users.dat", c.file);
    LoadUsers();
    EXPECT_EQ(UserNames(), c.names) << c.what;
    EXPECT_EQ(g_currentUser, c.current) << c.what;
    // These run with whichever player the list left current, including none (-1). A name "../evil"
    // that got through would turn into evil.sav one level above the user folder, which is the file
    // planted there.
    LoadGame();
    SaveGame();
    DeleteUserSave();
    EXPECT_TRUE(std::filesystem::exists(m_root / "evil.sav")) << c.what;
    EXPECT_FALSE(std::filesystem::exists(m_root / ".sav")) << c.what;
}

// Refused names shift the index: with "../evil", Bob and index 1, Bob stays current but becomes 0.
// If the current player is the one refused, as with Bob, "A.b" and index 1, the first remaining
// player is taken. An index that was off the list in the file gives -1 instead, even when players
// remain.
INSTANTIATE_TEST_SUITE_P(
    Files, ProfilesList,
    ::testing::Values(
        ListCase{"golden", kAnnaBob, {u"Anna", u"Bob"}, 1},
        ListCase{"empty list", kEmptyList, {}, -1},
        ListCase{"LF-only lines", Utf16Units(u"2\nAnna\nBob\n0\n"), {u"Anna", u"Bob"}, 0},
        ListCase{"extra white space", Utf16Units(u"  2 \t\r\n\r\n  Anna\t Bob \n\n 1"),
                 {u"Anna", u"Bob"}, 1},
        ListCase{"no byte-order mark", Utf16Units(u"1\r\nAnna\r\n0\r\n", false), {u"Anna"}, 0},
        ListCase{"current index too high", Utf16Units(u"2\nAnna\nBob\n5\n"), {u"Anna", u"Bob"}, -1},
        ListCase{"current index below -1", Utf16Units(u"2\nAnna\nBob\n-7\n"), {u"Anna", u"Bob"}, -1},
        ListCase{"current index on an empty list", Utf16Units(u"0\n0\n"), {}, -1},
        ListCase{"no current index", Utf16Units(u"2\nAnna\nBob\n"), {u"Anna", u"Bob"}, -1},
        ListCase{"fewer names than the count", Utf16Units(u"5\nAnna\nBob\n"), {u"Anna", u"Bob"}, -1},
        ListCase{"negative count", Utf16Units(u"-3\nAnna\n0\n"), {}, -1},
        ListCase{"no count", Utf16Units(u"Anna\nBob\n1\n"), {}, -1},
        ListCase{"count too large for an int", Utf16Units(u"99999999999\nAnna\n0\n"), {}, -1},
        ListCase{"a name leaving the folder", Utf16Units(u"2\n../evil\nBob\n1\n"), {u"Bob"}, 0},
        ListCase{"a backslash name leaving the folder", Utf16Units(u"1\n..\\evil\n0\n"), {}, -1},
        ListCase{"current player refused, another remains", Utf16Units(u"2\nBob\nA.b\n1\n"),
                 {u"Bob"}, 0},
        ListCase{"name of 11 units", Utf16Units(u"2\nAbcdefghijk\nBob\n1\n"), {u"Bob"}, 0},
        ListCase{"name of 10 units", Utf16Units(u"1\nAbcdefghij\n0\n"), {u"Abcdefghij"}, 0},
        ListCase{"letters missing from the alphabet", Utf16Units(u"2\nZo\u00EB\nBob\n0\n"), {u"Bob"},
                 0},
        ListCase{"control character", Utf16Units(u"1\nAn\x01na\n0\n"), {}, -1},
        ListCase{"odd trailing byte", [] {
                     Bytes b = Utf16Units(u"1\nAnna\n0\n");
                     // Half of a two-byte unit at the end; the complete lines before it must still
                     // count.
                     b.push_back(0x41);
                     return b;
                 }(),
                 {u"Anna"}, 0}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique, so two descriptions must not differ in punctuation alone: "LF-only lines"
        // becomes "LF_only_lines".
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Profiles, CountTwoIndexOneLoadsTheSecondPlayersProgress) {
    ASSERT_TRUE(m_stringsLoaded);
    Write("users.dat", kAnnaBob);
    Write("Anna.sav", SaveWithScore(100));
    SSaveData bob;
    bob.m_totalScore = 777;
    bob.m_levelIndex = 17;
    bob.m_levelResults[16] = 13;
    Write("Bob.sav", bob.Encode());

    // LoadUsers has to come first, since it sets the current player whose file LoadGame opens.
    LoadUsers();
    LoadGame();
    EXPECT_EQ(g_currentUser, 1);
    EXPECT_EQ(g_totalScore, 777);
    EXPECT_EQ(g_levelIndex, 17);
    EXPECT_EQ(g_levelResults[16], 13);
    // Every player's score comes from word 0 of their own file.
    EXPECT_EQ(g_users[0]->score, 100);
    EXPECT_EQ(g_users[1]->score, 777);
}

TEST_F(Profiles, LoadUserScoresKeepsTheScoreOfPlayersWithoutAUsableFile) {
    AddUser(u"Anna", 5);
    AddUser(u"Bob", 6);
    AddUser(u"Cid", 7);
    Write("Anna.sav", SaveWithScore(40));
    // Two bytes cannot fill the four of a score, so Bob keeps 6; Cid has no file at all and keeps
    // 7.
    Write("Bob.sav", {0x01, 0x02}); // too short to hold a score
    LoadUserScores();
    EXPECT_EQ(g_users[0]->score, 40);
    EXPECT_EQ(g_users[1]->score, 6);
    EXPECT_EQ(g_users[2]->score, 7);
}

TEST_F(Profiles, DeleteUserSaveRemovesOnlyTheCurrentPlayersFile) {
    AddUser(u"Anna");
    AddUser(u"Bob");
    Write("Anna.sav", SaveWithScore(1));
    Write("Bob.sav", SaveWithScore(2));
    g_currentUser = 1;
    DeleteUserSave();
    EXPECT_TRUE(Exists("Anna.sav"));
    EXPECT_FALSE(Exists("Bob.sav"));

    // With nobody current the call must do nothing, and Anna's file is the one left that could be
    // lost.
    g_currentUser = -1;
    DeleteUserSave();
    EXPECT_TRUE(Exists("Anna.sav"));
}

TEST_F(Profiles, AnUnsafeNameInMemoryNeverReachesAPath) {
    // Names normally pass the name box or the list reader; this one bypasses both.
    { std::ofstream(m_root / "evil.sav") << "keep"; }
    AddUser(u"..\\evil");
    g_currentUser = 0;
    g_totalScore = 5;
    SaveGame();
    DeleteUserSave();
    LoadUserScores();
    EXPECT_TRUE(std::filesystem::exists(m_root / "evil.sav"));
    // Four bytes is "keep" untouched; existence alone would not reveal that SaveGame had written
    // over it.
    EXPECT_EQ(std::filesystem::file_size(m_root / "evil.sav"), 4u);
}

TEST_F(Profiles, NameCharactersAreLettersAndDigitsOfTheAlphabet) {
    ASSERT_TRUE(m_stringsLoaded);
    struct Case { const char16_t* name; bool valid; };
    // Ten characters pass and eleven fail. The test alphabet does contain '!', '.', '/' and '\',
    // so those names fail for not being letters or digits.
    const Case cases[] = {
        {u"Anna", true}, {u"a1", true}, {u"X", true}, {u"0123456789", true}, {u"", false},
        {u"Anna Bob", false}, {u"A!", false}, {u"..", false}, {u"a/b", false}, {u"a\\b", false},
        {u"Abcdefghijk", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidUserName(c.name), c.valid) << ToUtf8(c.name);
}

namespace {
// Returns a copy, so the text can be compared after the entry is rewritten.
std::u16string Entry(int i) { return std::u16string(g_stringsManager.m_entries[static_cast<size_t>(i)]->View()); }
} // namespace

TEST_F(Profiles, UpdateUserStringsNamesThePlayersAndGreetsTheCurrentOne) {
    ASSERT_TRUE(m_stringsLoaded);
    AddUser(u"Anna");
    AddUser(u"Bob", 3);
    Write("Bob.sav", SaveWithScore(250));

    // Bob.sav already holds 250, so a score still at 3 shows that the files were not read either.
    UpdateUserStrings(); // no current player: nothing changes
    EXPECT_EQ(Entry(27), u"x");
    EXPECT_EQ(g_users[1]->score, 3);

    g_currentUser = 1;
    UpdateUserStrings();
    EXPECT_EQ(Entry(27), u"Anna\nBob\n");
    EXPECT_EQ(Entry(77), u"Hello Bob !");
    EXPECT_EQ(g_users[1]->score, 250);
}

TEST_F(Profiles, ThePlayersListHoldsOnlyWholeNamesWithin259Characters) {
    ASSERT_TRUE(m_stringsLoaded);
    // 23 names of 10 letters and their line breaks are 253 characters; the 24th does not fit.
    for (int i = 0; i < 24; ++i) AddUser(FormatWString(u"Player%04d", i).c_str());
    // The player left off the list is made current: a 24th line would bring it to 264 characters,
    // yet the greeting must still find the name.
    g_currentUser = 23;
    UpdateUserStrings();
    const std::u16string list = Entry(27);
    EXPECT_EQ(list.size(), 253u);
    // Six characters of room remain after 253, enough for "Player", so a name cut short would show
    // up here.
    EXPECT_EQ(list.substr(list.size() - 11), u"Player0022\n");
    EXPECT_EQ(Entry(77), u"Hello Player0023 !");
}
