// The error log and ReportError: entry layout on disk, the bounds of the message and its header
// line, and the box and quit of a critical report (the box answered in advance).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "platform/Files.h"
#include "platform/Framework.h"
#include "platform/System.h"
#include "base/ErrorLog.h"
#include "base/Paths.h"
#include "base/WideText.h"

namespace {

namespace fs = std::filesystem;

// Game form of a folder: backslashes and a trailing one, as start-up builds g_userFolder.
std::u16string GameFolder(const fs::path& folder) {
    return plat::GamePath(folder.string()) + u"\\";
}

// Gives each test a temporary folder of its own as g_userFolder, with an empty error.log in it, so
// exact comparisons of the log's content hold. The previous folder is saved first and copied back
// in TearDown.
class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tolvaren-log-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so pattern holds the real folder name only after
        // this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        WStrCopy(m_savedUserFolder, MAX_PATH_CHARS, g_userFolder);
        WStrCopy(g_userFolder, MAX_PATH_CHARS, GameFolder(m_folder).c_str());
        // Answered in advance, so a critical report does not stop the run waiting for a click.
        plat::SetMessageBoxAnswer(plat::MsgAnswer::Ok);
        ClearErrorLog();
    }
    void TearDown() override {
        plat::SetMessageBoxAnswer(std::nullopt);
        WStrCopy(g_userFolder, MAX_PATH_CHARS, m_savedUserFolder);
        std::error_code ec;
        // The error_code form does not throw, so a failed removal does not fail the test.
        fs::remove_all(m_folder, ec);
    }

    std::string Log() const {
        // Binary mode keeps each CR visible to the comparisons. A file that cannot be opened reads
        // as an empty string.
        std::ifstream in(m_folder / "error.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The log without the time stamps, each of which must open an entry.
    std::string LogWithoutTimes() const {
        const std::string log = Log();
        static const std::regex stamp("(^|\n)[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\t");
        // This checks the first entry only. A later entry without a stamp would go unnoticed here,
        // while a stamp in the wrong place stays in the text and breaks the caller's comparison.
        EXPECT_TRUE(log.empty() || std::regex_search(log, std::regex("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\t")));
        // $1 puts back the newline matched before a stamp, so "10:20:30\ta\r\n10:20:31\tb" becomes
        // "a\r\nb".
        return std::regex_replace(log, stamp, "$1");
    }

    fs::path m_folder;
    char16_t m_savedUserFolder[MAX_PATH_CHARS] = {};
};

TEST_F(ErrorLogTest, WarningEntriesAreAppendedInCallOrderWithCrLf) {
    const int boxes = plat::LastMessageBox().count;
    // The "%d" arrives inside an argument and must reach the log unchanged, which shows that the
    // finished message is not formatted a second time. Its own newline plus the one that opens the
    // header line give the blank line expected below; the second report has no newline and gets
    // none.
    ReportError(REPORT_WARNING, "src/media/Thing.cpp", 12, u"Value %s\n", u"50%d");
    ReportError(7, "b.cpp", 3, u"second");   // any level but -2 is a warning
    EXPECT_EQ(LogWithoutTimes(),
              "Value 50%d\r\n\r\nWARNING in src/media/Thing.cpp line 12\r\n"
              "second\r\nWARNING in b.cpp line 3\r\n");
    EXPECT_EQ(plat::LastMessageBox().count, boxes);
}

TEST_F(ErrorLogTest, CriticalReportLogsBoxesAndPostsQuit) {
    // The quit state belongs to the process and may be left from an earlier test, so the quit
    // value is checked only when this report is the one that posted it.
    const bool quitAlreadyPosted = plat::QuitPosted();
    EXPECT_EQ(ReportError(REPORT_CRITICAL, "Startup.cpp", 40, u"Critical Error! Failed loading strings XML."), 0);
    EXPECT_EQ(LogWithoutTimes(), "Critical Error! Failed loading strings XML.\r\nCRITICAL ERROR in Startup.cpp line 40\r\n");

    const plat::ShownMessageBox& box = plat::LastMessageBox();
    EXPECT_EQ(box.title, u"Critical Error!");
    // The box text keeps plain LF, while the same message in the log has CR LF.
    EXPECT_EQ(box.text, u"Critical Error! Failed loading strings XML.\nCRITICAL ERROR in Startup.cpp line 40\n"
                        u"\nThe Application will now exit!\n");
    EXPECT_EQ(box.buttons, plat::MsgButtons::Ok);
    EXPECT_EQ(box.icon, plat::MsgIcon::Error);
    if (!quitAlreadyPosted) {
        EXPECT_TRUE(plat::QuitPosted());
        EXPECT_EQ(plat::QuitValue(), -2);
    }
}

TEST_F(ErrorLogTest, CriticalBoxCarriesTheWarningThatCameBeforeIt) {
    // A loader warns what is wrong, its caller reports only the failed result.
    ReportError(REPORT_WARNING, "LevelStart.cpp", 30, u"Level file refused!\n %s\n cell (6, 3): the cell records end early\n",
                u"rect4.grd");
    ReportError(REPORT_CRITICAL, "GameStates.cpp", 56, u"FAILED(hr) HR=%x", 0x80004005u);
    const std::u16string& text = plat::LastMessageBox().text;
    EXPECT_NE(text.find(u"FAILED(hr) HR=80004005"), std::u16string::npos);
    EXPECT_NE(text.find(u"cell (6, 3): the cell records end early"), std::u16string::npos) << ToUtf8(text);
    EXPECT_NE(text.find(u"The Application will now exit!"), std::u16string::npos);

    // Told once: a later critical report does not repeat it, and an emptied log forgets it.
    ReportError(REPORT_CRITICAL, "GameStates.cpp", 57, u"again");
    EXPECT_EQ(plat::LastMessageBox().text.find(u"cell (6, 3)"), std::u16string::npos);
    ReportError(REPORT_WARNING, "a.cpp", 1, u"old news");
    ClearErrorLog();
    ReportError(REPORT_CRITICAL, "b.cpp", 2, u"fresh");
    EXPECT_EQ(plat::LastMessageBox().text.find(u"old news"), std::u16string::npos);
}

TEST_F(ErrorLogTest, AnEntryTheLogCannotTakeGoesToStandardError) {
    // The log's place is taken by a folder: no user can open it for writing.
    fs::remove(m_folder / "error.log");
    ASSERT_TRUE(fs::create_directory(m_folder / "error.log"));
    testing::internal::CaptureStderr();
    LogMessageA("Could not write settings.dat; the previous settings file is kept.\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("error.log cannot be written"), std::string::npos) << err;
    EXPECT_NE(err.find("Could not write settings.dat; the previous settings file is kept.\n"), std::string::npos)
        << err;
}

TEST_F(ErrorLogTest, MessageAndHeaderShareTheBoundOf2047) {
    struct Case {
        size_t messageLength;
        int level;
    };
    // 25 units long. After a message of 2040 only 7 remain, so the log ends in "\nWARNIN"; after
    // 2047 or 3000 nothing of the header is left.
    const std::string header = "\nWARNING in f.cpp line 1\n";
    for (const Case& c : {Case{2040, REPORT_WARNING}, Case{2047, REPORT_WARNING}, Case{3000, REPORT_WARNING},
                          Case{2047, REPORT_CRITICAL}}) {
        ClearErrorLog();
        const std::u16string message(c.messageLength, u'm');
        ReportError(c.level, "f.cpp", 1, u"%s", message.c_str());
        std::string expected(std::min<size_t>(c.messageLength, 2047), 'm');
        if (c.level == REPORT_WARNING) expected += header.substr(0, 2047 - expected.size());
        std::string onDisk;
        // The bound counts units before CRs are added, so the 2040 case puts 2048 characters on
        // disk after the time stamp.
        for (char ch : expected) {
            if (ch == '\n') onDisk += '\r';
            onDisk += ch;
        }
        EXPECT_EQ(LogWithoutTimes(), onDisk) << c.messageLength;
        if (c.level == REPORT_CRITICAL) {
            // No room left for the exit sentence either.
            EXPECT_EQ(plat::LastMessageBox().text, message);
        }
    }
}

TEST_F(ErrorLogTest, LongSourceFileNameIsCutNotOverflowed) {
    const std::string file(300, 'f');
    ReportError(REPORT_WARNING, file.c_str(), 5, u"x");
    // The header line has a bound of its own, 259 units: the newline and "WARNING in " take 12,
    // which leaves 247 of the 300 f's and no room for the line number or closing newline.
    const std::string header = ("\r\nWARNING in " + std::string(259, 'f')).substr(0, 260);   // 259 units + CR
    EXPECT_EQ(LogWithoutTimes(), "x" + header);
}

TEST_F(ErrorLogTest, LogLinesAreUtf8WithCrLf) {
    LogMessageA("%s=%d\n", "count", 3);
    LogMessageW(u"%s \u00E9\u20AC %d%%\n", u"wide", 7);
    EXPECT_EQ(LogWithoutTimes(), "count=3\r\nwide \xC3\xA9\xE2\x82\xAC 7%\r\n");
}

TEST_F(ErrorLogTest, ClearErrorLogCreatesOrEmptiesTheFile) {
    // SetUp has already created the log, so it is removed to make the first call create it; the
    // later call must empty it.
    fs::remove(m_folder / "error.log");
    ClearErrorLog();
    ASSERT_TRUE(fs::exists(m_folder / "error.log"));
    EXPECT_EQ(fs::file_size(m_folder / "error.log"), 0u);
    LogMessageA("something\n");
    ClearErrorLog();
    EXPECT_EQ(fs::file_size(m_folder / "error.log"), 0u);
}

TEST_F(ErrorLogTest, MissingFolderLosesTheEntryButStillShowsTheBox) {
    WStrCopy(g_userFolder, MAX_PATH_CHARS, GameFolder(m_folder / "missing").c_str());
    const int boxes = plat::LastMessageBox().count;
    ReportError(REPORT_CRITICAL, "f.cpp", 1, u"lost");
    EXPECT_FALSE(fs::exists(m_folder / "missing"));
    // The count rises although the entry could not be written, so showing the box does not depend
    // on the log.
    EXPECT_EQ(plat::LastMessageBox().count, boxes + 1);
}

// A planted link named error.log must neither be truncated at start nor appended to.
TEST_F(ErrorLogTest, ALinkPlantedAsTheLogIsNeverWrittenThrough) {
    const fs::path target = m_folder / "precious";
    std::ofstream(target) << "keep me";
    // create_symlink fails if the name exists, and SetUp has left a real log there.
    fs::remove(m_folder / "error.log");
    fs::create_symlink(target, m_folder / "error.log");
    ClearErrorLog();
    LogMessageA("entry\n");
    ReportError(REPORT_WARNING, "f.cpp", 1, u"warned");
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    // The link must also survive, not be replaced by a fresh log.
    EXPECT_TRUE(fs::is_symlink(m_folder / "error.log"));
}

// Without a per-user folder there is no log, rather than an "error.log" in the working folder.
TEST_F(ErrorLogTest, NoUserFolderNoLogInTheWorkingFolder) {
    const fs::path cwd = fs::current_path();
    fs::create_directory(m_folder / "cwd");
    // A bare "error.log" would resolve against the working folder, so the test moves to an empty
    // one where a stray file would show.
    fs::current_path(m_folder / "cwd");
    g_userFolder[0] = 0;
    LogMessageA("nowhere\n");
    ClearErrorLog();
    // Go back before TearDown deletes the folder that the process is standing in.
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(m_folder / "cwd" / "error.log"));
}

TEST(GetExeFolder, KeepsTheTrailingBackslashAndNeverAnAncestor) {
    const std::u16string path = plat::ExecutablePath();
    ASSERT_GT(path.size(), 2u);
    ASSERT_EQ(path[0], u'\\');
    char16_t folder[MAX_PATH_CHARS];
    GetExeFolder(folder, MAX_PATH_CHARS);
    // The + 1 keeps the backslash: "\a\b\game" gives "\a\b\".
    const std::u16string expected = path.substr(0, path.rfind(u'\\') + 1);
    EXPECT_EQ(std::u16string(folder), expected);

    // A folder that does not fit is not cut back to an ancestor (where the game would look for
    // its data): it is left empty.
    char16_t tiny[4] = {u'#'};
    GetExeFolder(tiny, 4);
    EXPECT_EQ(std::u16string(tiny), u"");
    char16_t exact[MAX_PATH_CHARS];
    // Folder plus terminator fits exactly; one unit less, as in the next call, must give an empty
    // string.
    GetExeFolder(exact, expected.size() + 1);
    EXPECT_EQ(std::u16string(exact), expected);
    GetExeFolder(exact, expected.size());
    EXPECT_EQ(std::u16string(exact), u"");
}

} // namespace
