// File layer: the game's paths into native ones, safe names, the all-or-nothing write, and the
// program and per-user folders.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

std::u16string ToGame(const fs::path& p) {
    std::u16string s;
    for (char c : p.string()) s += c == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(c));
    return s;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tolvaren-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(m_dir, fs::perms::owner_all, ec);
        fs::remove_all(m_dir, ec);
    }
    // Nothing but the named entries may be left in the folder (no temporary files).
    void ExpectOnly(std::initializer_list<const char*> names) {
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            ++count;
            bool known = false;
            for (const char* n : names) known |= entry.path().filename() == n;
            EXPECT_TRUE(known) << "left behind: " << entry.path();
        }
        EXPECT_EQ(count, names.size());
    }
    fs::path m_dir;
};

} // namespace

TEST(NativePath, MapsSeparatorsAndEncodesUtf8) {
    struct Case { std::u16string game; std::string native; };
    const Case cases[] = {
        {u"", ""},
        {u"Data\\strings.xml", "Data/strings.xml"},
        {u"\\home\\p\\Brenvik\\Tolvaren\\settings.dat", "/home/p/Brenvik/Tolvaren/settings.dat"},
        {u"a/b", "a/b"},
        {u"J\u00f6rg.sav", "J\xc3\xb6rg.sav"},
        {u"\u20ac", "\xe2\x82\xac"},
        {u"\xd83d\xde00", "\xf0\x9f\x98\x80"},          // a pair becomes one 4-byte character
        {u"x\xd800y", "x\xef\xbf\xbdy"},               // a lone surrogate is replaced, not dropped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::NativePath(c.game), c.native);
        EXPECT_EQ(plat::NativePath(c.game.c_str()), c.native);
    }
    EXPECT_EQ(plat::NativePath(static_cast<const char16_t*>(nullptr)), "");
}

TEST(GamePath, IsTheWayBackForPathsOfValidUtf8) {
    struct Case { std::string native; std::u16string game; };
    const Case cases[] = {
        {"", u""},
        {"/tmp/t/Data/strings.xml", u"\\tmp\\t\\Data\\strings.xml"},
        {"J\xc3\xb6rg/\xf0\x9f\x98\x80", u"J\u00f6rg\\\xd83d\xde00"},
        {"a\\b", u"a\\b"},   // reads back as a separator: system folders go through AdoptSystemFolder
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::GamePath(c.native), c.game) << c.native;
        if (c.native.find('\\') == std::string::npos) {
            EXPECT_EQ(plat::NativePath(plat::GamePath(c.native)), c.native);
        }
    }
}

TEST(IsSafeFileName, AcceptsOnlyNamesThatStayInTheirFolder) {
    struct Case { const char16_t* name; bool safe; };
    const Case cases[] = {
        {u"Anna", true}, {u"Player 2", true}, {u"J\u00f6rg", true}, {u"a.b", true}, {u"...", true},
        {u"", false}, {u".", false}, {u"..", false}, {u"../x", false}, {u"..\\x", false},
        {u"a/b", false}, {u"a\\b", false}, {u"C:x", false}, {u"tab\there", false}, {u"nl\n", false},
        {u"del\x7f", false},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::IsSafeFileName(c.name), c.safe) << "case index " << (&c - cases);
    EXPECT_FALSE(plat::IsSafeFileName(nullptr));
}

TEST_F(TempFolder, OpenFileReadsThroughGamePaths) {
    fs::create_directory(m_dir / "Data");
    std::ofstream(m_dir / "Data" / "x.txt") << "hello";
    const std::u16string path = ToGame(m_dir) + u"\\Data\\x.txt";
    EXPECT_TRUE(plat::FileExists(path.c_str()));
    FILE* f = plat::OpenFile(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 5u);
    std::fclose(f);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(plat::OpenFile((ToGame(m_dir) + u"\\Data\\missing.txt").c_str(), "rb"), nullptr);
    EXPECT_EQ(plat::OpenFile(u"", "rb"), nullptr);
}

TEST_F(TempFolder, FolderAndFileOperations) {
    const std::u16string base = ToGame(m_dir);
    const std::u16string folder = base + u"\\Brenvik";
    EXPECT_TRUE(plat::CreateFolder(folder.c_str()));
    EXPECT_TRUE(plat::CreateFolder((folder + u"\\").c_str()));   // existing, with a trailing separator
    std::ofstream(m_dir / "file") << "x";
    EXPECT_FALSE(plat::CreateFolder((base + u"\\file").c_str()));  // a file is no folder
    EXPECT_FALSE(plat::CreateFolder((base + u"\\no\\such").c_str()));

    std::ofstream(m_dir / "a") << "new";
    std::ofstream(m_dir / "b") << "old";
    EXPECT_TRUE(plat::RenameFile((base + u"\\a").c_str(), (base + u"\\b").c_str()));
    EXPECT_EQ(ReadAll(m_dir / "b"), "new");
    EXPECT_TRUE(plat::RemoveFile((base + u"\\b").c_str()));
    EXPECT_FALSE(plat::RemoveFile((base + u"\\b").c_str()));
    EXPECT_FALSE(plat::FileExists((base + u"\\b").c_str()));
}

TEST_F(TempFolder, WriteFileAtomicallyReplacesTheWholeFile) {
    const std::u16string target = ToGame(m_dir) + u"\\hs.dat";
    const std::string first(1000, 'a');
    ASSERT_TRUE(plat::WriteFileAtomically(target.c_str(), first.data(), first.size()));
    EXPECT_EQ(ReadAll(m_dir / "hs.dat"), first);
    ASSERT_TRUE(plat::WriteFileAtomically(target.c_str(), "xy", 2));
    EXPECT_EQ(ReadAll(m_dir / "hs.dat"), "xy");
    ASSERT_TRUE(plat::WriteFileAtomically(target.c_str(), nullptr, 0));
    EXPECT_EQ(ReadAll(m_dir / "hs.dat"), "");
    ExpectOnly({"hs.dat"});
    // Others may read the player's files, as with any file the user writes.
    EXPECT_NE(fs::status(m_dir / "hs.dat").permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(TempFolder, FailedWriteLeavesTheOldFileAndNoLeftovers) {
    std::ofstream(m_dir / "settings.dat") << "old";
    const std::u16string target = ToGame(m_dir) + u"\\settings.dat";
    const std::string big(4096, 'n');

    // The disk filling up half-way: a file-size limit makes the write itself fail.
    {
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 100;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool ok = plat::WriteFileAtomically(target.c_str(), big.data(), big.size());
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(ReadAll(m_dir / "settings.dat"), "old");
    ExpectOnly({"settings.dat"});

    // The final rename failing: the target is a folder.
    fs::create_directory(m_dir / "folder");
    EXPECT_FALSE(plat::WriteFileAtomically((ToGame(m_dir) + u"\\folder").c_str(), "x", 1));
    EXPECT_TRUE(fs::is_directory(m_dir / "folder"));
    ExpectOnly({"settings.dat", "folder"});

    EXPECT_FALSE(plat::WriteFileAtomically((ToGame(m_dir) + u"\\no\\such.dat").c_str(), "x", 1));
}

TEST_F(TempFolder, WriteIntoReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the super-user";
    std::ofstream(m_dir / "users.dat") << "old";
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(plat::WriteFileAtomically((ToGame(m_dir) + u"\\users.dat").c_str(), "new", 3));
    fs::permissions(m_dir, fs::perms::owner_all);
    EXPECT_EQ(ReadAll(m_dir / "users.dat"), "old");
    ExpectOnly({"users.dat"});
}

TEST(ExecutablePath, IsThisProgramInTheGamesForm) {
    const std::u16string path = plat::ExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.find(u'/'), std::u16string::npos);
    EXPECT_EQ(path[0], u'\\');
    EXPECT_EQ(plat::NativePath(path), fs::read_symlink("/proc/self/exe").string());
}

namespace {

// Sets variables for one test and puts the old values back.
class EnvGuard {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvGuard() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }
private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

} // namespace

TEST(UserDataBase, FollowsTheDataHomeRules) {
    struct Case { const char* xdg; const char* home; std::u16string expected; };
    const Case cases[] = {
        {"/data/home", "/home/p", u"\\data\\home"},
        {"/data/home/", "/home/p", u"\\data\\home"},          // no trailing separator
        {"relative/dir", "/home/p", u"\\home\\p\\.local\\share"},  // a relative value is ignored
        {"", "/home/p", u"\\home\\p\\.local\\share"},
        {nullptr, "/home/p", u"\\home\\p\\.local\\share"},
        {nullptr, nullptr, u""},
        {nullptr, "relative", u""},
    };
    for (const auto& c : cases) {
        EnvGuard env;
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(plat::UserDataBase(), c.expected) << "case index " << (&c - cases);
    }
}

// A symlink planted where the game writes (most of all in the shared UserData/ fallback) must not
// make it truncate the link's target or create a file outside its folder.
TEST_F(TempFolder, WritingOpensRefuseASymlinkAndLeaveItsTargetAlone) {
    const fs::path outside = m_dir / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "precious") << "keep me";
    fs::create_directory(m_dir / "user");
    fs::create_symlink(outside / "precious", m_dir / "user" / "error.log");
    fs::create_symlink(outside / "created", m_dir / "user" / "data.tmp");   // dangling

    for (const char* mode : {"wb", "ab", "w+b", "a+b", "r+b"}) {
        for (const char* name : {"error.log", "data.tmp"}) {
            FILE* f = plat::OpenFile(ToGame(m_dir / "user" / name).c_str(), mode);
            EXPECT_EQ(f, nullptr) << mode << " " << name;
            if (f) std::fclose(f);
        }
    }
    EXPECT_EQ(ReadAll(outside / "precious"), "keep me");
    EXPECT_FALSE(fs::exists(outside / "created"));

    // Reading still follows links (a packaged data folder may be made of them), and a plain file
    // is written as before.
    FILE* in = plat::OpenFile(ToGame(m_dir / "user" / "error.log").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::fclose(in);
    FILE* out = plat::OpenFile(ToGame(m_dir / "user" / "plain.txt").c_str(), "ab");
    ASSERT_NE(out, nullptr);
    std::fputs("x", out);
    std::fclose(out);
    EXPECT_EQ(ReadAll(m_dir / "user" / "plain.txt"), "x");
}

TEST_F(TempFolder, AtomicWriteReplacesAPlantedLinkInsteadOfWritingThroughIt) {
    std::ofstream(m_dir / "precious") << "keep me";
    fs::create_symlink(m_dir / "precious", m_dir / "settings.dat");
    ASSERT_TRUE(plat::WriteFileAtomically(ToGame(m_dir / "settings.dat").c_str(), "new", 3));
    EXPECT_EQ(ReadAll(m_dir / "precious"), "keep me");
    EXPECT_FALSE(fs::is_symlink(m_dir / "settings.dat"));
    EXPECT_EQ(ReadAll(m_dir / "settings.dat"), "new");
}

TEST_F(TempFolder, StaleTemporariesOfKilledWritesAreRemovedAndNothingElse) {
    const char* const stale[] = {"settings.dat.tmpA1b2C3", "users.dat.tmpzzzzzz", "Anna.sav.tmp000000",
                                 "hs.dat.tmpQwErTy"};
    const char* const kept[] = {"settings.dat", "data.tmp", "notes.tmp", "x.tmpABCDE", "x.tmpABCDEFG",
                                "x.tmpAB-DEF", ".tmpABCDEF", "error.log"};
    for (const char* n : stale) std::ofstream(m_dir / n) << "half";
    for (const char* n : kept) std::ofstream(m_dir / n) << "whole";
    fs::create_directory(m_dir / "folder.tmpABCDEF");
    // A stale name that is a link: the link goes, its target stays.
    std::ofstream(m_dir / "target") << "keep";
    fs::create_symlink(m_dir / "target", m_dir / "link.dat.tmpLLLLLL");

    EXPECT_EQ(plat::RemoveStaleTemporaries((ToGame(m_dir) + u"\\").c_str()), 5);
    for (const char* n : stale) EXPECT_FALSE(fs::exists(m_dir / n)) << n;
    for (const char* n : kept) EXPECT_TRUE(fs::exists(m_dir / n)) << n;
    EXPECT_TRUE(fs::is_directory(m_dir / "folder.tmpABCDEF"));
    EXPECT_FALSE(fs::is_symlink(m_dir / "link.dat.tmpLLLLLL"));
    EXPECT_EQ(ReadAll(m_dir / "target"), "keep");
    EXPECT_EQ(plat::RemoveStaleTemporaries(ToGame(m_dir / "missing").c_str()), 0);
}

// Folder names the system gives may hold bytes that are not UTF-8 and literal backslashes; the
// game's form cannot carry them, so the folder keeps its own bytes and only what the game
// appends is converted.
TEST_F(TempFolder, SystemFoldersWithUnusualBytesKeepThem) {
    const std::string odd = m_dir.string() + "/caf\xe9 back\\slash";   // Latin-1 e-acute, a backslash
    ASSERT_EQ(::mkdir(odd.c_str(), 0755), 0);
    const std::u16string stand = plat::AdoptSystemFolder(odd + "//");
    ASSERT_FALSE(stand.empty());
    EXPECT_EQ(stand.back(), u'\\');
    EXPECT_NE(stand.find(u'\xFFFD'), std::u16string::npos);   // shown, not carried

    // The folder itself, a file in it, a new folder level below it.
    EXPECT_EQ(plat::NativePath(stand), odd + "/");
    EXPECT_EQ(plat::NativePath(stand.substr(0, stand.size() - 1)), odd);
    const std::u16string user = stand + u"Brenvik\\J\u00f6rg\\";
    ASSERT_TRUE(plat::CreateFolderLevels(user.c_str()));
    EXPECT_TRUE(fs::is_directory(odd + "/Brenvik/J\xc3\xb6rg"));
    ASSERT_TRUE(plat::WriteFileAtomically((user + u"users.dat").c_str(), "list", 4));
    EXPECT_EQ(ReadAll(odd + "/Brenvik/J\xc3\xb6rg/users.dat"), "list");
    FILE* f = plat::OpenFile((user + u"error.log").c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(fs::exists(odd + "/Brenvik/J\xc3\xb6rg/error.log"));
    // Nothing was made under the mangled names the game's form alone would give.
    EXPECT_FALSE(fs::exists(m_dir / "caf\xef\xbf\xbd back"));
    EXPECT_FALSE(fs::exists(m_dir / "caf\xef\xbf\xbd back\\slash"));

    // A path that only shares the first characters is no path in the folder.
    EXPECT_EQ(plat::NativePath(stand.substr(0, stand.size() - 1) + u"x\\f"),
              plat::NativePath(ToGame(m_dir) + u"\\caf\xFFFD back\\slashx\\f"));
    EXPECT_EQ(plat::AdoptSystemFolder("relative/dir"), u"");
}

TEST(ExecutableFolder, IsTheProgramsFolderWithItsTrailingBackslash) {
    const std::u16string folder = plat::ExecutableFolder();
    ASSERT_GT(folder.size(), 1u);
    EXPECT_EQ(folder.back(), u'\\');
    EXPECT_EQ(plat::NativePath(folder), fs::read_symlink("/proc/self/exe").parent_path().string() + "/");
}
