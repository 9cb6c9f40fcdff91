// Building paths into the game's fixed buffers: a path that does not fit is withdrawn and logged,
// never used cut short; and the test of a folder against the longest name the game writes in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/ErrorLog.h"
#include "base/Paths.h"
#include "base/WideText.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tolvaren-paths-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        WStrCopy(m_saved, MAX_PATH_CHARS, g_userFolder);
        const std::u16string user = plat::GamePath(m_folder.string() + "/");
        WStrCopy(g_userFolder, MAX_PATH_CHARS, user.c_str());
        ClearErrorLog();
    }
    void TearDown() override {
        WStrCopy(g_userFolder, MAX_PATH_CHARS, m_saved);
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    std::string Log() const {
        std::ifstream in(m_folder / "error.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path m_folder;
    char16_t m_saved[MAX_PATH_CHARS] = {};
};

TEST_F(PathsTest, APathThatDoesNotFitIsWithdrawnAndLogged) {
    // Cut at 259 units, "<folder>Annabel.sav" and "<folder>Annabeth.sav" were one file, and
    // "<folder>users.sav" was "<folder>users.dat".
    const std::u16string folder = u"\\" + std::u16string(251, u'f') + u"\\";
    char16_t annabel[MAX_PATH_CHARS], annabeth[MAX_PATH_CHARS], users[MAX_PATH_CHARS], list[MAX_PATH_CHARS];
    EXPECT_FALSE(FormatPath(annabel, MAX_PATH_CHARS, u"%s%s.sav", folder.c_str(), u"Annabel"));
    EXPECT_FALSE(FormatPath(annabeth, MAX_PATH_CHARS, u"%s%s.sav", folder.c_str(), u"Annabeth"));
    EXPECT_FALSE(FormatPath(users, MAX_PATH_CHARS, u"%s%s.sav", folder.c_str(), u"users"));
    EXPECT_FALSE(FormatPath(list, MAX_PATH_CHARS, u"%susers.dat", folder.c_str()));
    for (const char16_t* p : {annabel, annabeth, users, list}) EXPECT_EQ(p[0], 0);
    const std::string log = Log();
    EXPECT_NE(log.find("A path longer than 259 characters was not used: \\fff"), std::string::npos) << log;

    // What fits is built as FormatW builds it, to the last unit.
    char16_t path[MAX_PATH_CHARS];
    const std::u16string exact(MAX_PATH_CHARS - 1 - 4, u'x');
    EXPECT_TRUE(FormatPath(path, MAX_PATH_CHARS, u"%s.sav", exact.c_str()));
    EXPECT_EQ(std::u16string(path), exact + u".sav");
    EXPECT_FALSE(FormatPath(path, MAX_PATH_CHARS, u"%s.save", exact.c_str()));
    EXPECT_EQ(path[0], 0);
}

TEST(FolderHoldsUserFiles, LeavesRoomForTheLongestName) {
    const size_t room = MAX_PATH_CHARS - 1 - LONGEST_USER_FILE_NAME;   // 244 units of folder
    EXPECT_TRUE(FolderHoldsUserFiles(std::u16string(room, u'a').c_str()));
    EXPECT_FALSE(FolderHoldsUserFiles(std::u16string(room + 1, u'a').c_str()));
    EXPECT_FALSE(FolderHoldsUserFiles(nullptr));
    // The longest name really is the longest: a record's 11 units and ".sav".
    EXPECT_GE(LONGEST_USER_FILE_NAME, std::u16string(u"settings.dat").size());
}

} // namespace
