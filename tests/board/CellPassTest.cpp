// The cell pass on small ASCII boards: falling and landing in both modes, the removal rule of
// each kind, vanishing and the obstacle chain, objects released and the exit opening.
#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace {

using namespace boardtest;

// Puts small maps on a board, sets piece states, flags or positions by hand and runs UpdateCells,
// so that a single pass or a short run of passes shows one rule at a time. Cells count from 1,
// because the board has a border round the map, and a cell is 64 units wide. The step is a power
// of two and so exact in float: one step of gravity, 2400 / 64, is exactly 37.5.
constexpr float kDt = 1.0f / 64.0f;

// Keeps the columns from refilling, so a cell emptied by a pass stays empty and can be checked. It
// must come after BuildFromMap, which builds the board whose columns are flagged here.
void HoldColumns(CPlayground& b) {
    for (uint8_t& f : b.m_columnFlags) f = 2;
}

TEST(CellPass, SwapModePiecesFallWithGravityUnderTheCapAndLandExactly) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1", "2", "3", "4", "5", "1", "2", "3"});
    CBoardPiece& p = *board.PieceAt(1, 8);
    // Only the drawn position moves; the piece already belongs to cell (1, 8), so no gap opens and
    // its target stays the same.
    p.m_pos.y -= 448;   // seven cells up
    board.UpdateCells(kDt);
    EXPECT_EQ(p.m_state, PIECE_FALLING);
    board.UpdateCells(kDt);
    // The first pass only switched the state to falling; gravity acts from the second, so the
    // speed is that of a single step.
    EXPECT_FLOAT_EQ(p.m_speed, 2400.0f * kDt);
    float top = 0;
    for (int i = 0; i < 200 && p.m_state == PIECE_FALLING; ++i) {
        board.UpdateCells(kDt);
        top = std::max(top, p.m_speed);
        // In swap mode a piece may not pass its target even for one frame, unlike in chain mode.
        EXPECT_LE(p.m_pos.y, p.m_target.y);
    }
    EXPECT_EQ(p.m_state, PIECE_IDLE);
    EXPECT_FLOAT_EQ(p.m_pos.y, p.m_target.y);
    EXPECT_NE(p.m_flags & PIECE_FLAG_CHECK_ON_LANDING, 0);
    EXPECT_LE(top, 2000.0f);
    EXPECT_FLOAT_EQ(p.m_scale, 1.0f);
}

TEST(CellPass, ChainModePiecesOvershootAndRiseBack) {
    CPlayground board;
    BuildFromMap(board, MODE_CHAIN, {"1", "2", "3"});
    CBoardPiece& p = *board.PieceAt(1, 3);
    p.m_pos.y -= 64;
    p.m_state = PIECE_FALLING;
    float lowest = 0;
    // Bounds the loop below, so a piece that never turns back fails the checks instead of hanging
    // the test.
    int frames = 0;
    while (p.m_speed >= 0 && frames++ < 100) board.UpdateCells(kDt), lowest = p.m_pos.y;
    // The loop ends on the pass that turns the speed negative, so this is the turning point: the
    // piece is held at exactly 6 units below its target and sent up at 40 per second.
    EXPECT_FLOAT_EQ(lowest, p.m_target.y + 6);
    EXPECT_FLOAT_EQ(p.m_speed, -40.0f);
    EXPECT_EQ(p.m_flags & PIECE_FLAG_CHECK_ON_LANDING, 0);
    // Rising 6 units at 40 per second takes 0.15 s, about 10 passes, so 20 leave room to spare.
    for (int i = 0; i < 20 && p.m_state == PIECE_FALLING; ++i) board.UpdateCells(kDt);
    EXPECT_EQ(p.m_state, PIECE_IDLE);
    EXPECT_FLOAT_EQ(p.m_pos.y, p.m_target.y);
}

// One marked piece on a one-cell board, and what a single pass must make of it. In layers, 1 is
// bare floor and each layer above that is a tile.
struct RemovalCase {
    const char* name;
    std::vector<std::string> rows, layers;
    uint8_t flags;
    bool outOfView;
    float score;
    int state;       // of the piece after one pass
    int layersLeft;  // of its cell
};

TEST(CellPass, EachKindIsRemovedByItsRule) {
    // Each tile cleared under a colour scores 25, so clearing 4 layers down to 1 gives 3 * 25 =
    // 75; ice adds 10 (85) and a lock adds 5 (80). Without the clear-all flag, ice or a lock in
    // view takes the hit instead: the piece stays and so does its tile.
    const RemovalCase cases[] = {
        {"colour on a tile", {"1"}, {"2"}, 0, false, 25, PIECE_VANISHING, 1},
        {"colour on floor", {"1"}, {"1"}, 0, false, 0, PIECE_VANISHING, 1},
        {"joker on a tile", {"J"}, {"2"}, 0, false, 10, PIECE_VANISHING, 1},
        {"stone", {"S"}, {"2"}, 0, false, 10, PIECE_VANISHING, 2},
        {"crate", {"C"}, {"1"}, 0, false, 25, PIECE_VANISHING, 1},
        {"fixed crate", {"F"}, {"1"}, 0, false, 25, PIECE_VANISHING, 1},
        {"treasure", {"T"}, {"1"}, 0, false, 500, PIECE_VANISHING, 1},
        {"clear all, three layers", {"1"}, {"4"}, PIECE_FLAG_CLEAR_ALL_LAYERS, false, 75, PIECE_VANISHING, 1},
        {"clear all, frozen", {"1*"}, {"4"}, PIECE_FLAG_CLEAR_ALL_LAYERS, false, 85, PIECE_VANISHING, 1},
        {"clear all, locked", {"1#"}, {"4"}, PIECE_FLAG_CLEAR_ALL_LAYERS, false, 80, PIECE_VANISHING, 1},
        {"frozen in view thaws", {"1*"}, {"2"}, 0, false, 10, PIECE_IDLE, 2},
        {"locked in view unlocks", {"1#"}, {"2"}, 0, false, 5, PIECE_IDLE, 2},
        {"frozen out of view goes, tile stays", {"1*"}, {"2"}, 0, true, 0, PIECE_VANISHING, 2},
        {"to bomb stays", {"1"}, {"1"}, PIECE_FLAG_TO_BOMB, false, 0, PIECE_IDLE, 1},
    };
    for (const RemovalCase& c : cases) {
        CPlayground board;
        BuildFromMap(board, MODE_SWAP, c.rows, c.layers);
        // Set by hand so the count can be checked for each case: going from 4 layers to 1 must
        // leave 10 - 3 = 7.
        board.m_tilesTotal = board.m_tilesLeft = 10;
        HoldColumns(board);
        // BuildFromMap puts the whole grid in view; this window leaves out cell (1, 1).
        if (c.outOfView) board.m_viewWindow = {5, 5, 9, 9};
        // The cell owns the piece. The pointer is still good after the pass because a vanishing
        // piece stays in its cell until a later one.
        CBoardPiece* p = board.PieceAt(1, 1);
        p->m_state = PIECE_MARKED;
        p->m_flags = c.flags;
        board.UpdateCells(kDt);
        EXPECT_FLOAT_EQ(board.m_levelScore, c.score) << c.name;
        EXPECT_EQ(p->m_state, c.state) << c.name;
        EXPECT_EQ(board.Cell(1, 1)->m_layers, c.layersLeft) << c.name;
        EXPECT_EQ(board.m_tilesLeft, 10 - (c.layers[0][0] - '0' - c.layersLeft)) << c.name;
    }
}

TEST(CellPass, MarkedToBecomeABombItTurnsSpecialNextAndThenBlasts) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 2 3", "2 3 1", "3 1 2"});
    HoldColumns(board);
    CBoardPiece* p = board.PieceAt(2, 2);
    p->m_state = PIECE_MARKED;
    p->m_flags = PIECE_FLAG_TO_BOMB;
    // Two passes are needed: the first returns the marked piece to idle with its flag kept, and
    // the idle step of the second makes it a bomb and clears the flag.
    board.UpdateCells(kDt);
    board.UpdateCells(kDt);
    EXPECT_EQ(p->m_special, SPECIAL_BOMB);
    EXPECT_EQ(p->m_flags & PIECE_FLAG_TO_BOMB, 0);
    p->m_state = PIECE_MARKED;
    board.UpdateCells(kDt);
    // Counts states from marked upwards, because the pass that sets off the blast can already have
    // moved pieces on to vanishing. An empty cell reads as -1 and is not counted.
    int marked = 0;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) marked += StateAt(board, x, y) >= PIECE_MARKED;
    EXPECT_EQ(marked, 9);
}

// The idle step turns a piece into its special whatever it does next: one that starts to fall in
// that very step (a gap opened under it) is a special already while it falls.
TEST(CellPass, APieceThatStartsToFallStillBecomesItsSpecial) {
    for (const uint8_t flag : {PIECE_FLAG_TO_BOMB, PIECE_FLAG_TO_LIGHTNING}) {
        CPlayground board;
        BuildFromMap(board, MODE_SWAP, {"1 2 3", "2 3 1", "3 1 2"});
        HoldColumns(board);
        CBoardPiece* p = board.PieceAt(2, 2);
        p->m_flags = flag;
        p->m_pos.y -= 64;   // its target is a cell further down
        board.UpdateCells(kDt);
        EXPECT_EQ(p->m_state, PIECE_FALLING) << int(flag);
        EXPECT_EQ(p->m_special, flag == PIECE_FLAG_TO_BOMB ? SPECIAL_BOMB : SPECIAL_LIGHTNING) << int(flag);
        EXPECT_EQ(p->m_flags & flag, 0) << int(flag);
    }
    // An object that starts to fall is not released in that step, though no tile is left round it.
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 2 3", "2 T 1", "3 1 2"});
    HoldColumns(board);
    board.PieceAt(2, 2)->m_pos.y -= 64;
    board.UpdateCells(kDt);
    EXPECT_EQ(StateAt(board, 2, 2), PIECE_FALLING);
}

TEST(CellPass, VanishingPiecesGoAndTouchingObstaclesFollowOneAfterAnother) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"O O O 1", "H H H 1"});
    HoldColumns(board);
    board.PieceAt(1, 1)->m_state = PIECE_MARKED;
    // The first frame in which each obstacle's cell is empty, or -1 while it is still there.
    std::vector<int> goneAt(3, -1);
    for (int frame = 0; frame < 200; ++frame) {
        board.UpdateCells(kDt);
        for (int x = 1; x <= 3; ++x)
            if (goneAt[x - 1] < 0 && !board.PieceAt(x, 1)) goneAt[x - 1] = frame;
    }
    for (int x = 0; x < 3; ++x) ASSERT_GE(goneAt[x], 0) << x;
    EXPECT_LT(goneAt[0], goneAt[1]);
    EXPECT_LT(goneAt[1], goneAt[2]);
    // Each obstacle took its placeholder below with it.
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(board.PieceAt(x, 2), nullptr);
    // The colour next to the obstacles is not drawn into the chain.
    EXPECT_EQ(KindAt(board, 4, 2), 1);
}

TEST(CellPass, ObjectsAreReleasedAndTheExitOpensWhenNoTileIsLeftAround) {
    CPlayground board;
    // The eight cells round the treasure, diagonals included, start with 11 layers; it is released
    // only when they are down to 8, bare floor everywhere. Those round the exit are at 8 from the
    // start.
    BuildFromMap(board, MODE_SWAP, {"1 2 3 1 2", "2 T 1 E 3", "3 1 2 3 1"}, {"22111", "21111", "11111"});
    HoldColumns(board);
    board.UpdateCells(kDt);
    EXPECT_EQ(StateAt(board, 2, 2), PIECE_IDLE);      // still tiles round the treasure
    EXPECT_EQ(board.PieceAt(4, 2)->m_variant, 1);     // none round the exit
    board.Cell(1, 1)->m_layers = 1;
    board.Cell(2, 1)->m_layers = 1;
    board.UpdateCells(kDt);
    EXPECT_EQ(StateAt(board, 2, 2), PIECE_IDLE);      // one tile left: 9 layers round it
    board.Cell(1, 2)->m_layers = 1;
    board.UpdateCells(kDt);
    EXPECT_EQ(StateAt(board, 2, 2), PIECE_MARKED);
}

TEST(CellPass, AnUnlockedPieceFreesThePlaceholdersBelowDownToABlocker) {
    CPlayground board;
    // The walk down from the unlocked piece passes over the hole in row 3 and still frees row 4,
    // then stops at the fixed crate in row 5.
    BuildFromMap(board, MODE_SWAP, {"1#", "H", ".", "H", "F", "H"});
    HoldColumns(board);
    board.PieceAt(1, 1)->m_state = PIECE_MARKED;
    board.UpdateCells(kDt);
    EXPECT_EQ(board.PieceAt(1, 1)->m_locks, 0);
    EXPECT_EQ(board.PieceAt(1, 2), nullptr);
    EXPECT_EQ(board.PieceAt(1, 4), nullptr);
    EXPECT_EQ(KindAt(board, 1, 6), KIND_PLACEHOLDER);   // the fixed crate ends the walk
}

TEST(CellPass, GapsRefillAndLoadedPiecesGrowIntoView) {
    CPlayground board;
    BuildFromMap(board, MODE_CHAIN, {"1 2 3", "2 3 1", "3 1 2"});
    // The columns are not held here, so the gap is filled from above.
    board.Cell(2, 3)->m_piece.reset();
    board.UpdateCells(kDt);
    EXPECT_TRUE(board.m_motion);
    ASSERT_NE(board.PieceAt(2, 3), nullptr);   // the column was refilled in the same pass

    // A freshly built level: every piece starts below scale 0 and grows in at 5 per second.
    CPlayground level;
    g_random.Seed(9);
    level.ApplyLevelSettings(MODE_CHAIN, 0);
    // Calls BuildLevel directly, since BuildFromMap would replace its pieces with fully grown
    // ones. The zeros only mean a colour cell: the file carries no kind, so BuildLevel chooses the
    // colours.
    level.BuildLevel(FileFromMap(std::vector<std::string>(8, "0 0 0 0 0 0 0 0 0 0")), 0);
    for (int i = 0; i < 4 * 64; ++i) level.UpdateCells(kDt);
    for (int x = 1; x <= 10; ++x)
        for (int y = 1; y <= 8; ++y) EXPECT_FLOAT_EQ(level.PieceAt(x, y)->m_scale, 1.0f) << x << "," << y;
    EXPECT_GT(level.FindPossibleMove(), 0);
}

TEST(CellPass, RecolouringTakesTheShuffleTableInSwapMode) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 2", "2 1"});
    HoldColumns(board);
    // Kind 4 is nowhere on this map, so it cannot have come from another piece.
    board.m_shuffleTable[1][1] = 4;
    CBoardPiece* p = board.PieceAt(1, 1);
    p->m_state = PIECE_RECOLOURING;
    p->m_timer = 0.1f;
    // A timer of 0.1 s is 6.4 passes of 1/64 s, so ten are enough for it to run out.
    for (int i = 0; i < 10 && p->m_state == PIECE_RECOLOURING; ++i) board.UpdateCells(kDt);
    EXPECT_EQ(p->m_state, PIECE_IDLE);
    EXPECT_EQ(p->m_kind, 4);
    EXPECT_EQ(p->m_variant, 4);
}

} // namespace
