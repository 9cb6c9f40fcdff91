// The packed sound library: name lookup with its prefix rule, positioning, extraction to the
// scratch file, and damaged libraries.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include "SoundTestFolder.h"
#include "media/FileLibrary.h"
#include "platform/Files.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes the lowest byte first, whatever the byte order of the machine running the test, so 100
// becomes 64 00 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// The library bytes, built by hand so that tests can also store what the kit never writes.
std::vector<uint8_t> Library(const Entries& entries, uint8_t kind = 1) {
    // The layout is a kind byte, a four-byte count, then for each entry a length byte, the name
    // and a four-byte size. No offsets are stored, so an entry's data is found by adding the sizes
    // before it to the end of the directory. A name must stay within 255 bytes, since its length
    // is cut to one byte.
    std::vector<uint8_t> out{kind};
    PutU32(out, static_cast<uint32_t>(entries.size()));
    for (const auto& [name, data] : entries) {
        out.push_back(static_cast<uint8_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        PutU32(out, static_cast<uint32_t>(data.size()));
    }
    // The data must follow in directory order, because position is the only thing that ties it to
    // its name.
    for (const auto& entry : entries) out.insert(out.end(), entry.second.begin(), entry.second.end());
    return out;
}

class FileLibraryTest : public SoundTestFolder {
protected:
    // Writes the same file that kLib names in the game's own path form; the two have to change
    // together.
    void UseLibrary(const std::vector<uint8_t>& bytes) { Write("Data/Sounds/test.vpk", bytes); }
    std::string Scratch() const {
        const auto bytes = Read("data.tmp");
        return std::string(bytes.begin(), bytes.end());
    }
    static constexpr const char16_t* kLib = u"Sounds\\test.vpk";
    // One object serves all the calls of a test, so a file left open by one call is still there
    // for the next.
    CFileLibrary lib;
};

// The sizes and the letters both differ, so extracting the wrong entry or the wrong length shows
// up.
const Entries kTwo = {{"s00.ogg", std::string(100, 'a')}, {"s01.ogg", std::string(50, 'b')}};

} // namespace

TEST_F(FileLibraryTest, DirectoryHasTheDocumentedLayout) {
    const std::vector<uint8_t> bytes = Library({{"s00.ogg", std::string(100, 'a')}, {"s01.ogg", std::string(50, 'b')}});
    const std::vector<uint8_t> header = {0x01, 0x02, 0x00, 0x00, 0x00, 0x07, 's', '0', '0', '.', 'o', 'g', 'g', 0x64, 0x00,
                                         0x00, 0x00, 0x07, 's', '0', '1', '.', 'o', 'g', 'g', 0x32, 0x00, 0x00, 0x00};
    // The directory takes 1 + 4 + 2 * (1 + 7 + 4) = 29 bytes, and the data 100 + 50.
    ASSERT_EQ(bytes.size(), 29u + 150u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 29), header);
}

TEST_F(FileLibraryTest, FindEntryTakesTheFirstStoredNameThatStartsTheWantedOne) {
    struct Case { Entries entries; const char* wanted; int expected; };
    // Stored order decides, not the best match: with "s" stored ahead of "s00.ogg", looking for
    // "s00.ogg" gives index 1. An empty wanted name finds nothing in kTwo, as neither stored name
    // is a prefix of it.
    const Case cases[] = {
        {kTwo, "s00.ogg", 0},
        {kTwo, "s01.ogg", 1},
        {kTwo, "s02.ogg", -1},
        {kTwo, "s00.ogg.old", 0},   // the stored name is a prefix of the wanted one
        {kTwo, "s0", -1},           // but not the other way round
        {kTwo, "", -1},
        {{{"s01.ogg", "x"}, {"s", "y"}, {"s00.ogg", "z"}}, "s00.ogg", 1},
        {{{"a.ogg", "x"}, {"", "y"}, {"b.ogg", "z"}}, "b.ogg", 1},   // an empty name matches anything
        {{{"Click.ogg", "x"}}, "click.ogg", -1},                      // byte for byte
    };
    for (const Case& c : cases) {
        UseLibrary(Library(c.entries));
        EXPECT_EQ(lib.FindEntry(kLib, c.wanted), c.expected) << c.wanted;
        // The look-up has to close the file on a hit as well as on a miss.
        EXPECT_FALSE(lib.IsOpen());
    }
}

TEST_F(FileLibraryTest, LookupsNeedKindOneButSeekReadsAnyKind) {
    UseLibrary(Library(kTwo, 2));
    EXPECT_EQ(lib.FindEntry(kLib, "s00.ogg"), -1);
    EXPECT_EQ(lib.Seek(kLib, 1), 50);
    EXPECT_EQ(lib.FindEntry(u"Sounds\\missing.vpk", "s00.ogg"), -1);
    EXPECT_FALSE(lib.IsOpen());
    EXPECT_EQ(Log(), "");   // the caller says what it could not find
}

TEST_F(FileLibraryTest, SeekPositionsAtTheEntryAndKeepsTheFileOpen) {
    UseLibrary(Library(kTwo));
    struct Case { unsigned i; int size; bool open; };
    // A result of -1 does not tell whether the file is open: an index equal to the count (2)
    // leaves it open, a larger one leaves it closed.
    const Case cases[] = {{0, 100, true}, {1, 50, true}, {2, -1, true}, {3, -1, false}, {1000, -1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(lib.Seek(kLib, c.i), c.size) << c.i;
        EXPECT_EQ(lib.IsOpen(), c.open) << c.i;
    }
    EXPECT_EQ(lib.Seek(u"Sounds\\missing.vpk", 0), -1);
    EXPECT_FALSE(lib.IsOpen());
}

TEST_F(FileLibraryTest, ExtractWritesExactlyTheEntryAndReplacesTheLastOne) {
    UseLibrary(Library(kTwo));
    ASSERT_EQ(lib.ExtractToTemp(kLib, 0), S_OK);
    EXPECT_EQ(Scratch(), std::string(100, 'a'));
    EXPECT_FALSE(lib.IsOpen());
    ASSERT_EQ(lib.ExtractToTemp(kLib, 1), S_OK);
    EXPECT_EQ(Scratch(), std::string(50, 'b'));
    EXPECT_EQ(lib.ExtractToTemp(kLib, 2), E_FAIL);
    // A failed extraction leaves the previous entry's bytes in the scratch file, so callers must
    // go by the result, not by the file's presence.
    EXPECT_EQ(Scratch(), std::string(50, 'b'));
}

TEST_F(FileLibraryTest, EmptyEntriesAndAnUnwritableScratchFileFail) {
    UseLibrary(Library({{"empty.ogg", ""}, {"full.ogg", "data"}}));
    EXPECT_EQ(lib.ExtractToTemp(kLib, 0), E_FAIL);
    // Entry 1 has data, so the failure below can only come from the scratch path, whose folder
    // does not exist. The separate code tells it from a bad entry.
    WStrCopy(g_tempFilePath, MAX_PATH_CHARS, (FromUtf8(m_folder.string()) + u"\\no\\such\\folder\\data.tmp").c_str());
    EXPECT_EQ(lib.ExtractToTemp(kLib, 1), E_WRITEFAULT);
}

// The scratch file lies in the per-user folder, maybe the shared UserData/: a link planted under
// its name must not make the extraction overwrite the link's target.
TEST_F(FileLibraryTest, AScratchFilePlantedAsALinkIsNotWrittenThrough) {
    UseLibrary(Library(kTwo));
    const std::filesystem::path scratch = plat::NativePath(g_tempFilePath);
    const std::filesystem::path target = m_folder / "precious";
    std::ofstream(target) << "keep me";
    // create_symlink fails if the name is already taken, so any earlier scratch file goes first.
    std::filesystem::remove(scratch);
    std::filesystem::create_symlink(target, scratch);
    EXPECT_EQ(lib.ExtractToTemp(kLib, 0), E_WRITEFAULT);
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
}

TEST_F(FileLibraryTest, DamagedLibrariesAreReportedAndNeverReadPastTheirEnd) {
    const std::vector<uint8_t> good = Library(kTwo);
    std::vector<uint8_t> hugeCount = good;
    // Bytes 1 to 4 are the count, now 0x7FFFFFFF, while the directory still holds two entries.
    hugeCount[1] = 0xFF, hugeCount[2] = 0xFF, hugeCount[3] = 0xFF, hugeCount[4] = 0x7F;
    std::vector<uint8_t> oversized = Library({{"s00.ogg", "abc"}});
    // The size field starts at 1 + 4 + 1 + 7 = 13 and becomes 0x7FFFFFF0. The data starts at 17,
    // and 17 + 0x7FFFFFF0 no longer fits a signed 32-bit number, so an end computed that way would
    // wrap.
    oversized[13] = 0xF0, oversized[14] = 0xFF, oversized[15] = 0xFF, oversized[16] = 0x7F;
    std::vector<uint8_t> garbage(64);
    for (size_t k = 0; k < garbage.size(); ++k) garbage[k] = static_cast<uint8_t>(k * 97 + 13);
    // Kind 1 gets the bytes past the kind check, so the look-up goes on to parse them as a
    // directory.
    garbage[0] = 1;
    // With only the data cut short, the entries that are whole still come out.
    struct Case { const char* what; std::vector<uint8_t> bytes; bool firstWhole; };
    // Nine bytes end after "s00", and fifteen after two of the four size bytes. Cutting 10 from
    // the 179 leaves 169: the first entry ends at 129 and is whole, the second has 40 of its 50
    // bytes.
    const Case cases[] = {
        {"directory cut inside a name", std::vector<uint8_t>(good.begin(), good.begin() + 9), false},
        {"directory cut inside a size", std::vector<uint8_t>(good.begin(), good.begin() + 15), false},
        {"data cut", std::vector<uint8_t>(good.begin(), good.end() - 10), true},
        {"count beyond the directory", hugeCount, false},
        {"size beyond the file", oversized, false},
        {"garbage", garbage, false},
        {"only a kind byte", {1}, false},
    };
    for (const Case& c : cases) {
        UseLibrary(c.bytes);
        // Emptied for each case, so that a message from the case before cannot satisfy the check
        // below.
        ClearErrorLog();
        EXPECT_EQ(lib.FindEntry(kLib, "zzz"), -1) << c.what;
        EXPECT_EQ(lib.ExtractToTemp(kLib, 0), c.firstWhole ? S_OK : E_FAIL) << c.what;
        EXPECT_EQ(lib.ExtractToTemp(kLib, 1), E_FAIL) << c.what;
        // At least one, not exactly one, since each of the three calls above may report the
        // damage.
        EXPECT_GE(LogCount("Sound library is truncated or damaged: Sounds\\test.vpk"), 1u) << c.what;
    }
}
