// Reading level files and building boards from them: the worked fixture, the refusals of bad
// files, and what a second load must not inherit from the first.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include "BoardFixture.h"
#include "media/SpriteTestSupport.h"
#include "base/Paths.h"
#include "base/WideText.h"
#include "platform/Files.h"

namespace {

using namespace boardtest;

// A 4 by 4 level: 15 header bytes, then one record per cell, row by row. A record with layers is
// two bytes, layers and code, and a portal (code 7) adds its target as two 16-bit numbers, low
// byte first. A record starting with 0 is a hole of four bytes: 0, image, edge bits, decoration.
// The tests below patch single bytes by index, so inserting or removing a byte here shifts their
// targets.
const std::vector<uint8_t> kFixture = {
    0x00, 0x00, 0x00, 0x04, 0x04, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00,
    0x02, 0x00, 0x02, 0x01, 0x00, 0x01, 0x05, 0xFF, 0x01, 0x07, 0x00, 0x00, 0x02, 0x00,
    0x03, 0x04, 0x00, 0x00, 0x00, 0x12, 0x02, 0x09, 0x01, 0x03,
    0x02, 0x05, 0x01, 0x06, 0x01, 0x08, 0x02, 0x00,
    0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x02, 0x00,
};

// Parses bytes that are expected to be good. The check is a non-fatal EXPECT because gtest's
// ASSERT macros cannot be used in a function that returns a value; after a failure the caller goes
// on with whatever was read.
SLevelFile Parse(const std::vector<uint8_t>& bytes) {
    SLevelFile f;
    std::string why;
    EXPECT_TRUE(ParseLevelFile(bytes.data(), bytes.size(), f, why)) << why;
    return f;
}

// Builds the file as level 0 in the given mode. The settings go first because they choose the
// colour kinds that the new pieces are drawn from.
void Build(CPlayground& board, int mode, const SLevelFile& file) {
    g_levelIndex = 0;
    board.ApplyLevelSettings(mode, 0);
    board.BuildLevel(file, 0);
}

TEST(LevelLoad, WorkedFixtureGivesTheDocumentedBoard) {
    ASSERT_EQ(kFixture.size(), 57u);
    const SLevelFile file = Parse(kFixture);
    // Encoding the parsed file must give back the same bytes, so parsing loses nothing of this
    // fixture.
    EXPECT_EQ(EncodeLevelFile(file), kFixture);

    CPlayground board;
    Build(board, MODE_CHAIN, file);
    // The board is the 4 by 4 file with a border of one cell on each side, hence 6 by 6. File
    // coordinates move by one: start (0,0) becomes (1,1) and exit (3,2) becomes (4,3), while the
    // bounds 1 to 4 leave the border out.
    EXPECT_EQ(board.m_width, 6);
    EXPECT_EQ(board.m_height, 6);
    EXPECT_EQ(board.m_startCell.x, 1);
    EXPECT_EQ(board.m_startCell.y, 1);
    EXPECT_EQ(board.m_exitCell.x, 4);
    EXPECT_EQ(board.m_exitCell.y, 3);
    EXPECT_EQ(board.m_boardBounds.minX, 1);
    EXPECT_EQ(board.m_boardBounds.minY, 1);
    EXPECT_EQ(board.m_boardBounds.maxX, 4);
    EXPECT_EQ(board.m_boardBounds.maxY, 4);
    EXPECT_TRUE(board.m_dark);
    ASSERT_EQ(board.m_torchCount, 1);
    EXPECT_EQ(board.m_torches[0].x, 2);
    EXPECT_EQ(board.m_torches[0].y, 2);
    // The total is neither the sum of the layers nor the number of cells that are not holes: of 16
    // cells 3 are holes, and of the other 13 just 9 count.
    EXPECT_EQ(board.m_tilesTotal, 9);
    EXPECT_EQ(board.m_tilesLeft, 9);
    EXPECT_FLOAT_EQ(board.m_timeLimit, 113.5f);
    // The portal record at file (3,0) names file cell (0,2), which is board cell (1,3).
    EXPECT_EQ(board.PieceAt(4, 1)->m_portalTarget.x, 1);
    EXPECT_EQ(board.PieceAt(4, 1)->m_portalTarget.y, 3);
    EXPECT_EQ(board.Cell(3, 2)->m_layers, 1);   // item A's layers are forced
    EXPECT_EQ(board.Cell(4, 3)->m_layers, 2);   // the exit keeps the file's tile

    EXPECT_EQ(KindAt(board, 1, 4), KIND_PLACEHOLDER);   // below the locked piece
    EXPECT_EQ(KindAt(board, 4, 4), KIND_PLACEHOLDER);   // the obstacle's shadow passes the exit
    EXPECT_LT(KindAt(board, 2, 4), KIND_JOKER);         // a stone casts no shadow
    EXPECT_LT(KindAt(board, 1, 2), KIND_JOKER);
    EXPECT_EQ(board.PieceAt(1, 2)->m_frozen, 1);
    EXPECT_EQ(board.PieceAt(1, 3)->m_locks, 1);
    EXPECT_EQ(KindAt(board, 4, 3), KIND_EXIT);
    EXPECT_EQ(KindAt(board, 2, 1), KIND_CRATE);
    EXPECT_EQ(KindAt(board, 4, 2), KIND_OBSTACLE_A);
    EXPECT_EQ(KindAt(board, 2, 3), KIND_STONE);
    EXPECT_EQ(KindAt(board, 3, 3), KIND_TREASURE);

    struct Deco { int x, y, value; };
    // Records with layers carry no decoration byte, so the values of those cells are worked out by
    // the build. The three holes, (3,1), (2,2) and (3,4), keep the byte from the file: 255, 18 and
    // 255.
    const Deco decorations[] = {{2, 1, 0}, {4, 1, 4}, {3, 2, 0}, {4, 2, 1}, {2, 3, 3}, {3, 3, 3}, {4, 3, 4},
                                {2, 4, 6}, {4, 4, 7}, {1, 1, 255}, {1, 2, 255}, {1, 3, 255}, {1, 4, 255},
                                {3, 1, 255}, {2, 2, 18}, {3, 4, 255}};
    for (const Deco& d : decorations)
        EXPECT_EQ(board.Cell(d.x, d.y)->m_decoration, d.value) << "cell " << d.x << "," << d.y;
    EXPECT_EQ(board.Cell(3, 1)->m_holeImage, 1);
    EXPECT_EQ(board.Cell(3, 1)->m_holeEdges, 5);

    CPlayground swap;
    Build(swap, MODE_SWAP, file);
    // The same file gets 60 seconds more in swap mode than the 113.5 of chain mode.
    EXPECT_FLOAT_EQ(swap.m_timeLimit, 173.5f);
}

TEST(LevelLoad, ASecondLoadInheritsNothingFromTheFirst) {
    const SLevelFile file = Parse(kFixture);
    CPlayground board;
    Build(board, MODE_SWAP, file);
    // A hint and a selection pointing into the first grid.
    board.m_hintPath[0] = board.PieceAt(1, 1);
    board.m_hintPath[1] = board.PieceAt(2, 4);
    board.m_hintLength = 2;
    board.m_selection[0] = board.PieceAt(1, 1);
    board.m_selectionCount = 1;
    Build(board, MODE_SWAP, file);
    // Still 1 and not 2: the torch list is started afresh, not added to. The hint and the
    // selection must be emptied as well, since their pointers belong to the grid that the second
    // build replaces.
    EXPECT_EQ(board.m_torchCount, 1);
    EXPECT_EQ(board.m_hintLength, 0);
    EXPECT_EQ(board.m_selectionCount, 0);

    // A plain level after a dark one is not dark.
    Build(board, MODE_SWAP, FileFromMap({"0 1 2", "1 2 0", "2 0 1"}, {"222", "222", "222"}));
    EXPECT_FALSE(board.m_dark);
    EXPECT_EQ(board.m_torchCount, 0);
    EXPECT_TRUE(board.m_darkness.empty());
}

TEST(LevelLoad, ALevelWithoutTilesCountsAsCleared) {
    CPlayground board;
    // Without a second map of layers no cell has a tile to clear. The share cleared would then be
    // 0 of 0, which is not a number in floating point, so both the build and UpdateTilesCleared
    // must give 100 instead.
    Build(board, MODE_CHAIN, FileFromMap({"0 1 2", "1 2 0", "2 0 E"}));
    EXPECT_EQ(board.m_tilesTotal, 0);
    EXPECT_FALSE(std::isnan(board.m_percent));
    EXPECT_FLOAT_EQ(board.m_percent, 100.0f);
    board.UpdateTilesCleared(0);
    EXPECT_FLOAT_EQ(board.m_percent, 100.0f);
}

TEST(LevelLoad, EmptyInterfaceArtStillPlacesTheTimeBarBubbles) {
    CPlayground board;   // no sprites loaded: the time-bar box is 0 x 0
    Build(board, MODE_SWAP, FileFromMap({"0 1", "1 0"}));
    // A box without width or height leaves no room to spread the bubbles, so both coordinates come
    // out as 0. The speed does not depend on the art and still falls between -140 and -60.
    for (const STimeBarBubble& b : g_timeBarBubbles) {
        EXPECT_EQ(b.x, 0.0f);
        EXPECT_EQ(b.y, 0.0f);
        EXPECT_LE(b.speed, -60.0f);
        EXPECT_GE(b.speed, -140.0f);
    }
}

// One damaged file and the word its refusal must contain, so that a file refused for some other
// reason fails the test too.
struct BadFile {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* field;   // a word the refusal must name
};

// A copy of the fixture with one byte replaced; the shared fixture itself stays as it is. The
// index must lie below 57, as the access is not checked.
std::vector<uint8_t> Patched(size_t at, uint8_t value) {
    std::vector<uint8_t> b = kFixture;
    b[at] = value;
    return b;
}

TEST(LevelLoad, BadFilesAreRefusedNamingTheField) {
    std::vector<uint8_t> shortByOne(kFixture.begin(), kFixture.end() - 1);
    std::vector<uint8_t> longByOne = kFixture;
    longByOne.push_back(0);
    // Indexes into the fixture: 3 to 6 hold the size, 7 the start column, 13 the exit row, 15 and
    // 16 the layers and code of the first cell, 20 to 22 the image, edges and decoration of the
    // hole at file (2,0), 25 and 27 the portal's target column and row. Setting those two to 3 and
    // 0 points the portal at its own cell, and 2 and 0 at that hole. The cut file lacks the last
    // byte of the last record, hence cell (3, 3) in file coordinates.
    const BadFile cases[] = {
        {"empty", {}, "header"},
        {"header cut", std::vector<uint8_t>(kFixture.begin(), kFixture.begin() + 14), "header"},
        {"width 0", Patched(3, 0), "size"},
        {"height factor 0", Patched(6, 0), "size"},
        {"too wide", Patched(3, 65), "size"},
        {"start outside", Patched(7, 4), "start"},
        {"exit outside", Patched(13, 4), "exit"},
        {"records cut", shortByOne, "cell (3, 3)"},
        {"bytes after the records", longByOne, "length"},
        {"portal target outside", Patched(25, 9), "portal target outside"},
        {"portal on itself", [] { auto b = Patched(25, 3); b[27] = 0; return b; }(), "own cell"},
        {"portal into a hole", [] { auto b = Patched(25, 2); b[27] = 0; return b; }(), "hole"},
        {"hole image 16", Patched(20, 16), "hole image"},
        {"edge bits 16", Patched(21, 16), "edge"},
        {"layers above the art", Patched(15, 6), "layers"},
    };
    for (const BadFile& c : cases) {
        SLevelFile f;
        std::string why;
        EXPECT_FALSE(ParseLevelFile(c.bytes.data(), c.bytes.size(), f, why)) << c.name;
        EXPECT_NE(why.find(c.field), std::string::npos) << c.name << ": " << why;
    }
    // A code outside the table is a colour, as the format says, not a refusal.
    SLevelFile f;
    std::string why;
    const auto odd = Patched(16, 200);
    EXPECT_TRUE(ParseLevelFile(odd.data(), odd.size(), f, why)) << why;
}

// Every value of a hole's decoration byte means something (0 the torch-state image, 18 a torch,
// 255 none, any other an animation of the board art), so none of them refuses a level.
TEST(LevelLoad, EveryHoleDecorationLoadsAndOnlyEighteenIsATorch) {
    // Byte 22 is the decoration of the hole at file (2,0), which is board cell (3,1).
    for (int d = 0; d <= 255; ++d) {
        SLevelFile f;
        std::string why;
        const auto bytes = Patched(22, static_cast<uint8_t>(d));
        ASSERT_TRUE(ParseLevelFile(bytes.data(), bytes.size(), f, why)) << d << ": " << why;
        CPlayground board;
        Build(board, MODE_CHAIN, f);
        EXPECT_EQ(board.Cell(3, 1)->m_decoration, d);
        // The fixture's other hole is a torch: one torch more only for 18.
        EXPECT_EQ(board.m_torchCount, d == 18 ? 2 : 1) << d;
    }
}

// A decoration whose animation the art lacks is named once in the log and otherwise skipped.
TEST(LevelLoad, DecorationsWithoutArtAreCountedOncePerValue) {
    SLevelFile file = FileFromMap({". . . . .", "1 2 E 4 1"});
    // Goes into the five holes of the top row. 255 means none, and the repeated 200 must be
    // counted once.
    const uint8_t decorations[] = {0, 5, 200, 200, 255};
    for (int x = 0; x < 5; ++x) file.At(x, 0).decoration = decorations[x];
    CPlayground board;
    Build(board, MODE_SWAP, file);
    EXPECT_EQ(board.LogMissingDecorationArt(), 0);   // no art loaded: nothing to judge
    board.m_tiles.m_loaded = true;
    for (int a = 0; a < 10; ++a) {
        auto anim = std::make_unique<Animation>();
        anim->frameCount = 1;
        anim->frames = {0};
        board.m_tiles.m_animations.push_back(std::move(anim));
    }
    EXPECT_EQ(board.LogMissingDecorationArt(), 1);   // 200, twice; 0 and 5 have their animations
    board.m_tiles.m_animations.resize(3);
    EXPECT_EQ(board.LogMissingDecorationArt(), 2);   // 5 and 200
    // The hand-made art state is undone while the board still exists, so its destructor does not
    // meet art marked as loaded.
    board.m_tiles.m_animations.clear();
    board.m_tiles.m_loaded = false;
}

TEST(LevelLoad, MoreTorchesThanTheListHoldsAreRefused) {
    SLevelFile level = FileFromMap({"0 0 0 0 0 0 0 0"});
    level.height = 5;
    level.cells.assign(40, SLevelCell{});
    // Torches fill cells 0 to 30, one more than the 30 allowed. The exit at (0,4) is cell 4 * 8 +
    // 0 = 32, clear of them, so that the refusal can name the torches. Emptying cell 30 then
    // brings the level to exactly the limit, which must load.
    for (int i = 0; i < 31; ++i) level.cells[static_cast<size_t>(i)] = SLevelCell{0, 0, 0, 0, 0, 0, 18};
    level.exitX = 0, level.exitY = 4;
    const auto bytes = EncodeLevelFile(level);
    SLevelFile f;
    std::string why;
    EXPECT_FALSE(ParseLevelFile(bytes.data(), bytes.size(), f, why));
    EXPECT_NE(why.find("torches"), std::string::npos) << why;
    level.cells[30] = SLevelCell{};
    const auto thirty = EncodeLevelFile(level);
    EXPECT_TRUE(ParseLevelFile(thirty.data(), thirty.size(), f, why)) << why;
}

TEST(LevelLoad, LoadLevelRefusesMissingAndBadFilesAndStaysUnloaded) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "tolvaren-levelload";
    fs::create_directories(root / "levels" / "rect");
    {
        // The length is given because the text consists of zero bytes, which would otherwise end
        // it at once. The temporary stream closes the file at the end of the statement, before
        // LoadLevel opens it.
        std::ofstream(root / "levels" / "rect" / "rect1.grd", std::ios::binary).write("\0\0\0", 3);
    }
    const std::u16string data = plat::GamePath(root.string());
    std::copy(data.begin(), data.end(), g_dataFolder);
    // The copy brings no terminator along, so it is written behind the last character. The folder
    // is a global, and it is emptied again at the end so that later tests do not look in this
    // temporary directory.
    g_dataFolder[data.size()] = 0;
    CPlayground board;
    EXPECT_EQ(board.LoadLevel(MODE_SWAP, 0), E_FAIL);   // no such file
    EXPECT_FALSE(board.m_loaded);
    EXPECT_EQ(board.LoadLevel(MODE_SWAP, 1), E_FAIL);   // a file of three bytes
    EXPECT_FALSE(board.m_loaded);
    // Unloading after a failed load must be harmless, since no level was left in place.
    EXPECT_EQ(board.UnloadLevel(), 0);
    g_dataFolder[0] = 0;
    fs::remove_all(root);
}

TEST(LevelLoad, AFileLargerThanAnyBoardIsRefusedSayingSo) {
    spritetest::TempFolder folder;
    folder.WriteText("levels/rect/rect2.grd", "x");
    // One byte over the limit is the smallest size to be refused. The file has to exist before it
    // can be resized, hence the one letter written first.
    std::filesystem::resize_file(folder.Root() / "levels" / "rect" / "rect2.grd", LEVEL_MAX_BYTES + 1);
    const std::u16string data = spritetest::TempFolder::GamePath(folder.Root());
    std::copy(data.begin(), data.end(), g_dataFolder);
    g_dataFolder[data.size()] = 0;
    CPlayground board;
    EXPECT_EQ(board.LoadLevel(MODE_SWAP, 2), E_FAIL);
    EXPECT_FALSE(board.m_loaded);
    g_dataFolder[0] = 0;
    const std::string log = folder.Log();
    EXPECT_NE(log.find("larger than " + std::to_string(LEVEL_MAX_BYTES) + " bytes"), std::string::npos) << log;
    // The file is there, so the log must give its size as the reason and not claim that it could
    // not be opened.
    EXPECT_EQ(log.find("Could not open"), std::string::npos) << log;
}

TEST(LevelLoad, SettingsTakenFromTheOrdinal) {
    CPlayground board;
    // Indexed by ordinal: 1 power-up for levels 0 to 3, 2 from level 4, 3 from level 6 and 4 from
    // level 8.
    const int unlocked[] = {1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4};
    for (int o = 0; o < 11; ++o) {
        board.ApplyLevelSettings(MODE_SWAP, o);
        EXPECT_EQ(g_unlockedPowerUps, unlocked[o]) << o;
    }
    struct Colours { int mode, ordinal, first, count; };
    // The colours are a run of consecutive kinds starting at first: chain mode at ordinal 83 has
    // 6, 7, 8 and 9, and swap mode there has 5 to 9. The pair 49 and 50 pins the step from 4 to 5.
    const Colours colours[] = {{MODE_SWAP, 0, 0, 5}, {MODE_SWAP, 49, 4, 5}, {MODE_SWAP, 50, 5, 5}, {MODE_SWAP, 83, 5, 5},
                               {MODE_CHAIN, 0, 0, 4}, {MODE_CHAIN, 83, 6, 4}};
    for (const Colours& c : colours) {
        board.ApplyLevelSettings(c.mode, c.ordinal);
        EXPECT_EQ(board.m_colourCount, c.count);
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(board.m_kinds[static_cast<size_t>(i)], c.first + i) << c.ordinal;
    }
    board.ApplyLevelSettings(MODE_CHAIN, 0);
    EXPECT_EQ(board.m_blastThresholds[0], 7);
    EXPECT_EQ(board.m_blastThresholds[1], 9);
    EXPECT_EQ(board.m_praiseThresholds[0], 9);
    board.ApplyLevelSettings(MODE_SWAP, 0);
    EXPECT_EQ(board.m_praiseThresholds[0], 4);
    EXPECT_EQ(board.m_praiseThresholds[1], 6);
    // The track follows the ordinal's parity, also where the chapter's parity differs.
    const int tracks[][2] = {{0, 0}, {1, 1}, {2, 0}, {11, 1}, {12, 0}, {13, 1}, {83, 1}};
    for (const auto& t : tracks) EXPECT_EQ(LevelMusicTrack(t[0]), t[1]) << t[0];
}

TEST(LevelLoad, ConstructedBoardIsUnloadedWithEmptyInventory) {
    CPlayground board;
    // A new board holds no level, and -1 stands for nothing chosen or an empty slot, because 0 is
    // a valid inventory slot. UnloadLevel must accept this state too.
    EXPECT_FALSE(board.m_loaded);
    EXPECT_EQ(board.m_chainState, -1);
    EXPECT_EQ(board.m_inventorySlot, -1);
    for (int slot : board.m_inventory) EXPECT_EQ(slot, -1);
    EXPECT_EQ(board.m_zoom, 1.0f);
    EXPECT_EQ(board.m_zoomTarget, 1.0f);
    EXPECT_EQ(board.m_hintLength, 0);
    EXPECT_EQ(board.m_selectionCount, 0);
    EXPECT_EQ(board.UnloadLevel(), 0);
}

TEST(LevelLoad, SwapModeLoadLeavesNoRunsAndChainModeDoesNotReroll) {
    const std::vector<std::string> rows(8, "0 0 0 0 0 0 0 0 0 0");
    for (int seed = 1; seed <= 20; ++seed) {
        CPlayground board;
        // Seeded before the build because the pieces are drawn during it, so a failing seed can be
        // repeated.
        g_random.Seed(static_cast<uint32_t>(seed));
        Build(board, MODE_SWAP, FileFromMap(rows));
        int runs = 0;
        // The loops leave out the border, so the neighbours at x - 1 and x + 1 exist for each cell
        // visited. A run is counted at its middle cells: three in a row count once, four count
        // twice.
        for (int x = 1; x < board.m_width - 1; ++x)
            for (int y = 1; y < board.m_height - 1; ++y) {
                const int k = KindAt(board, x, y);
                if (k > KIND_JOKER) continue;
                runs += (KindAt(board, x - 1, y) == k && KindAt(board, x + 1, y) == k) ||
                        (KindAt(board, x, y - 1) == k && KindAt(board, x, y + 1) == k);
            }
        EXPECT_LE(runs, 1) << "seed " << seed;   // only a late second-pass re-roll may leave one
        for (int x = 1; x < board.m_width - 1; ++x)
            for (int y = 1; y < board.m_height - 1; ++y) {
                const CBoardPiece* p = board.PieceAt(x, y);
                if (p->m_kind <= KIND_JOKER) {
                    // A colour piece stores its kind and also the index of that kind in m_kinds. A
                    // re-roll has to change both together, or the two no longer agree.
                    EXPECT_EQ(board.m_kinds[static_cast<size_t>(p->m_variant)], p->m_kind);
                }
                // Pieces start with a negative scale that falls with the distance from the top
                // left corner: -0.3 at (1,1) and -2.7 at (10,8). The exit starts at full size.
                EXPECT_FLOAT_EQ(p->m_scale, p->m_kind == KIND_EXIT ? 1.0f : -0.15f * (x + y));
            }
    }
}

} // namespace
