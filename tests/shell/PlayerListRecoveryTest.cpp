// A list of players that cannot be read whole, or that lacks players, never costs a player their
// progress: the damaged list is kept aside, the players come back from their progress files, and
// names are judged the same under every locale.
#include "ProfilesTestFolder.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>

namespace {

Bytes Progress(int32_t score, int32_t level) {
    SSaveData data;
    data.m_totalScore = score;
    data.m_levelIndex = level;
    return data.Encode();
}

struct DamagedList {
    const char* what;
    Bytes file;                              // users.dat; "list missing" writes none
    bool keptAside;                          // the file is not whole: it goes aside
    std::vector<std::u16string> players;     // after loading, in list order
};

class DamagedLists : public ProfilesTestFolder, public ::testing::WithParamInterface<DamagedList> {};

// Anna, Bob and Cid have whole progress files, Dan a cut one; the list names some or none.
TEST_P(DamagedLists, NoPlayerAndNoProgressIsLost) {
    ASSERT_TRUE(m_stringsLoaded);
    const DamagedList& c = GetParam();
    const Bytes anna = Progress(11111, 5), bob = Progress(222, 2), cid = Progress(33, 1);
    Write("Anna.sav", anna);
    Write("Bob.sav", bob);
    Write("Cid.sav", cid);
    Write("Dan.sav", Bytes(100, 1));
    if (std::string(c.what) != "list missing") Write("users.dat", c.file);

    LoadUsers();
    EXPECT_EQ(UserNames(), c.players) << c.what;
    EXPECT_EQ(Exists("users.dat.damaged"), c.keptAside) << c.what;
    if (c.keptAside) {
        EXPECT_EQ(Read("users.dat.damaged"), c.file) << c.what;
        EXPECT_FALSE(Exists("users.dat")) << c.what;
    }
    // Every progress file is as it was, and Anna's game is hers.
    EXPECT_EQ(Read("Anna.sav"), anna) << c.what;
    EXPECT_EQ(Read("Bob.sav"), bob) << c.what;
    EXPECT_EQ(Read("Cid.sav"), cid) << c.what;
    const auto names = UserNames();
    const auto annaAt = std::find(names.begin(), names.end(), u"Anna");
    ASSERT_NE(annaAt, names.end()) << c.what;
    g_currentUser = static_cast<int>(annaAt - names.begin());
    LoadGame();
    EXPECT_EQ(g_totalScore, 11111) << c.what;
    EXPECT_EQ(g_levelIndex, 5) << c.what;
    EXPECT_EQ(g_users[static_cast<size_t>(g_currentUser)]->score, 11111) << c.what;

    // The list saved from here reads back whole with the same players, and nothing more goes aside.
    SaveUsers();
    ClearUsers();
    LoadUsers();
    EXPECT_EQ(UserNames(), c.players) << c.what;
    EXPECT_FALSE(Exists("users.dat.damaged2")) << c.what;
    // A name the game cannot show stays in the file.
    const Bytes saved = Read("users.dat");
    const Bytes garbled = Utf16Units(u"An\x01na", false);
    const bool kept = std::search(saved.begin(), saved.end(), garbled.begin(), garbled.end()) != saved.end();
    EXPECT_EQ(kept, std::string(c.what) == "one garbled name") << c.what;
}

const std::vector<std::u16string> kFromFiles = {u"Anna", u"Bob", u"Cid"};

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedLists,
    ::testing::Values(
        DamagedList{"empty", {}, true, kFromFiles},
        DamagedList{"garbage", {0xFF, 0xFE, 0x00, 0xD8, 0x41, 0x00, 0x13, 0x37, 0x00}, true, kFromFiles},
        DamagedList{"over a megabyte", Utf16Units(u"1\nAnna\n0\n" + std::u16string(600000, u' ')), true, kFromFiles},
        DamagedList{"count too high", Utf16Units(u"9\nCid\nAnna\n"), true, {u"Cid", u"Anna", u"Bob"}},
        DamagedList{"count too low", Utf16Units(u"1\nCid\nAnna\nBob\n0\n"), true, {u"Cid", u"Anna", u"Bob"}},
        DamagedList{"text after the current player", Utf16Units(u"1\nCid\n0\nAnna\n"), true,
                    {u"Cid", u"Anna", u"Bob"}},
        DamagedList{"one garbled name", Utf16Units(u"3\nCid\nAn\x01na\nBob\n0\n"), false,
                    {u"Cid", u"Bob", u"Anna"}},
        DamagedList{"list missing", {}, false, kFromFiles},
        DamagedList{"whole list lacking one", Utf16Units(u"2\nCid\nBob\n1\n"), false, {u"Cid", u"Bob", u"Anna"}}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

class PlayerList : public ProfilesTestFolder {};

TEST_F(PlayerList, AKeptAsideListIsNeverReplaced) {
    ASSERT_TRUE(m_stringsLoaded);
    Write("users.dat.damaged", {'o', 'l', 'd'});
    Write("users.dat", Utf16Units(u"x"));
    LoadUsers();
    EXPECT_EQ(Read("users.dat.damaged"), Bytes({'o', 'l', 'd'}));
    EXPECT_EQ(Read("users.dat.damaged2"), Utf16Units(u"x"));
    EXPECT_FALSE(Exists("users.dat"));
}

// Progress files that are not players are left alone: a name the game does not make, a cut file.
TEST_F(PlayerList, OnlyWholeProgressFilesWithNamesTheGameMakesComeBack) {
    ASSERT_TRUE(m_stringsLoaded);
    for (const char* name : {"Anna.sav", "anna.sav", "A.b.sav", "Abcdefghijk.sav", ".sav", "Bob.sav.damaged"})
        Write(name, Progress(1, 1));
    Write("Cid.sav", Bytes(1401, 0));
    std::filesystem::create_directory(File("Dir.sav"));
    LoadUsers();
    EXPECT_EQ(UserNames(), std::vector<std::u16string>({u"Anna"}));   // "anna" is the same name
    EXPECT_EQ(g_currentUser, -1);
    EXPECT_EQ(Read("Cid.sav").size(), 1401u);
}

// Names mean the same whatever locale the game starts under; an accented letter the alphabet
// holds is a name character, a sign it holds is not.
TEST_F(PlayerList, NamesDoNotDependOnTheLocale) {
    ASSERT_TRUE(m_stringsLoaded);
    for (const char* locale : {"C", "C.UTF-8", ""}) {
        if (*locale) setenv("LC_ALL", locale, 1);
        else unsetenv("LC_ALL");
        std::setlocale(LC_ALL, "");
        ClearUsers();
        Write("users.dat", Utf16Units(u"3\nZo\u00E9\n\u04161\nBob\n0\n"));
        LoadUsers();
        EXPECT_EQ(UserNames(), std::vector<std::u16string>({u"Zo\u00E9", u"\u04161", u"Bob"})) << locale;
        EXPECT_EQ(g_currentUser, 0) << locale;
        EXPECT_FALSE(IsValidUserName(u"a\u00D7b")) << locale;   // the sign of multiplication
        EXPECT_FALSE(IsValidUserName(u"\u00BFa")) << locale;    // an inverted question mark
    }
    unsetenv("LC_ALL");
    std::setlocale(LC_ALL, "C");
}

} // namespace
