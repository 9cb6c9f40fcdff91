// Long and unusual folders, as a review reproduced them: with a long data folder two players
// shared one progress file and a player named "users" overwrote the list of players; a longer one
// saved nothing and logged nothing; a folder name with bytes that are not UTF-8, or a backslash,
// was looked for under a mangled name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartupTestFolder.h"
#include "base/ErrorLog.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "base/Settings.h"
#include "shell/Startup.h"

namespace {

class LongPathsTest : public StartupTestFolder {
protected:
    void TearDown() override {
        ClearUsers();
        StartupTestFolder::TearDown();
    }
    // A data folder, made, whose per-user folder "<home>/Brenvik/Tolvaren/" has `units`
    // characters in the game's form. Levels of at most 200 characters, as file systems allow.
    fs::path DataHomeForUserFolder(size_t units) {
        const size_t suffix = std::string("/Brenvik/Tolvaren/").size();
        fs::path home = m_root;
        size_t length = home.string().size();
        while (length + suffix < units) {
            const size_t level = std::min<size_t>(200, units - suffix - length - 1);
            home /= std::string(std::max<size_t>(level, 1), 'h');
            length = home.string().size();
        }
        EXPECT_EQ(length + suffix, units);
        fs::create_directories(home);
        return home;
    }
    static void AddPlayer(const char16_t* name) {
        auto* user = new SUserRecord;
        WStrCopy(user->name, std::size(user->name), name);
        g_users.push_back(user);
    }
    static std::vector<fs::path> FilesUnder(const fs::path& folder) {
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path());
        return files;
    }
};

// 253 characters: cut at 259, "Annabel.sav" and "Annabeth.sav" both ended as "Annabe", and
// "users.sav" and "users.dat" both as "users.".
TEST_F(LongPathsTest, EveryPlayerKeepsTheirOwnProgressWhenTheFolderIsTooLong) {
    const fs::path home = DataHomeForUserFolder(253);
    SetDataHome(home);
    ASSERT_TRUE(BuildUserFolder());
    const fs::path fallback = m_root / "program" / "UserData";
    EXPECT_EQ(std::u16string(g_userFolder), GameFolder(fallback));
    ASSERT_TRUE(BuildDataPaths());

    const char16_t* const names[] = {u"Annabel", u"Annabeth", u"users"};
    for (const char16_t* name : names) AddPlayer(name);
    for (int i = 0; i < 3; ++i) {
        g_currentUser = i;
        ResetProgress(true);
        g_levelIndex = 10 + i;
        SaveGame();
    }
    SaveUsers();
    for (int i = 0; i < 3; ++i) {
        g_currentUser = i;
        g_levelIndex = 0;
        LoadGame();
        EXPECT_EQ(g_levelIndex, 10 + i) << ToUtf8(names[i]);
    }
    EXPECT_TRUE(fs::exists(fallback / "Annabel.sav"));
    EXPECT_TRUE(fs::exists(fallback / "Annabeth.sav"));
    EXPECT_TRUE(fs::exists(fallback / "users.sav"));
    EXPECT_EQ(ReadText(fallback / "users.dat").size(), 2u * std::u16string(u"\uFEFF3\r\nAnnabel\r\nAnnabeth\r\nusers\r\n2\r\n").size())
        << "the list of players is whole";
    EXPECT_TRUE(FilesUnder(home).empty()) << "nothing under the long folder";
}

// Why the files are beside the program goes into the log, once InitApp has emptied it.
TEST_F(LongPathsTest, TheFallbackIsLoggedForFoldersTooLongForTheLongestNameAndForTheBuffer) {
    for (size_t units : {size_t(245), size_t(300)}) {
        SCOPED_TRACE(units);
        SetDataHome(DataHomeForUserFolder(units));
        ASSERT_TRUE(BuildUserFolder());
        EXPECT_EQ(std::u16string(g_userFolder), GameFolder(m_root / "program" / "UserData"));
        BuildDataPaths();
        InitApp();   // no strings beside this program: critical, but the note comes first
        const std::string log = ReadText(m_root / "program" / "UserData" / "error.log");
        EXPECT_NE(log.find("is too long for the game's file names. The player's files are kept in the program's "
                           "UserData folder instead."),
                  std::string::npos)
            << log;
        plat::Shutdown();
    }
    // One that just holds the longest name is used.
    SetDataHome(DataHomeForUserFolder(244));
    ASSERT_TRUE(BuildUserFolder());
    EXPECT_EQ(UserFolder().string().size(), 244u);
}

// With neither folder usable, the critical report says so where someone can see it, and the
// game ends before anything is played and lost.
TEST_F(LongPathsTest, NoUsableFolderAtAllIsCritical) {
    SetDataHome(DataHomeForUserFolder(300));
    std::ofstream(m_root / "program" / "UserData") << "a file, not a folder";
    EXPECT_FALSE(BuildUserFolder());
    EXPECT_EQ(g_userFolder[0], 0);
    EXPECT_TRUE(plat::QuitPosted());
    EXPECT_EQ(plat::QuitValue(), -2);
    EXPECT_NE(plat::LastMessageBox().text.find(u"No folder for the player's files could be made"), std::u16string::npos);
    // Not logged into an "error.log" of the working folder either.
    EXPECT_EQ(ReadText(fs::current_path() / "error.log").find("No folder for the player's files"), std::string::npos);
}

// The data folder's own bytes are kept: an e-acute in Latin-1 and a backslash in the name.
TEST_F(LongPathsTest, ADataFolderWithBytesThatAreNotUtf8OrABackslashIsUsedAsItIs) {
    const fs::path home = m_root / "caf\xe9 a\\b";
    fs::create_directories(home);
    SetDataHome(home);
    ASSERT_TRUE(BuildUserFolder());
    BuildDataPaths();
    EXPECT_EQ(UserFolder(), home / "Brenvik" / "Tolvaren" / "");
    ASSERT_TRUE(fs::is_directory(home / "Brenvik" / "Tolvaren"));
    SaveSettings();
    ClearErrorLog();
    LogMessageA("logged\n");
    EXPECT_TRUE(fs::exists(home / "Brenvik" / "Tolvaren" / "settings.dat"));
    EXPECT_NE(ReadText(home / "Brenvik" / "Tolvaren" / "error.log").find("logged"), std::string::npos);
    // Nothing under the names the game's form would give the folder.
    for (const auto& e : fs::directory_iterator(m_root))
        EXPECT_TRUE(e.path() == home || e.path().filename() == "program") << e.path();
}

} // namespace
