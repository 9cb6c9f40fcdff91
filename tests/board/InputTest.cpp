// A swap and a chain made with injected mouse input through the real frame update, and the
// refusals of the input (frozen pieces, torches, empty inventory slots).
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "base/InputState.h"
#include "base/TickTable.h"
#include "board/BoardEffect.h"

namespace {

using namespace boardtest;

// A sixty-fourth of a second is exact in binary, so frame counts add up without rounding: 40
// frames are 0.625 s and 70 frames are 1.09375 s.
constexpr float kDt = 1.0f / 64.0f;

// Runs one frame with the mouse over a board cell. The mouse state goes in first because the board
// reads its input from it, and the tick table moves by the same step as the board. The button does
// not advance by itself here, so a test names its state for each frame.
void Frame(CPlayground& b, int cellX, int cellY, int button) {
    MouseOnCell(b, cellX, cellY, button);
    g_tickTable.Update(kDt, 0);
    b.FrameMove(kDt, 0);
}

TEST(Input, ADraggedChainOfThreeIsRemovedAndScored) {
    CPlayground board;
    BuildFromMap(board, MODE_CHAIN, {"2 3 2 3 2", "3 2 3 2 3", "1 1 1 3 2", "3 2 3 2 3", "2 3 2 3 2"});
    ReadyForInput(board);
    Frame(board, 1, 3, BUTTON_PRESSED);
    // Holding over the first piece again must not add it twice: the count after the drag is 3, not
    // 4.
    Frame(board, 1, 3, BUTTON_HELD);
    Frame(board, 2, 3, BUTTON_HELD);
    Frame(board, 3, 3, BUTTON_HELD);
    EXPECT_EQ(board.m_selectionCount, 3);
    // The release cashes the chain in within this same frame: 4 * 3 * 3 = 36 points, the selection
    // emptied and the three pieces at PIECE_MARKED or a later state.
    Frame(board, 3, 3, BUTTON_RELEASED);
    EXPECT_FLOAT_EQ(board.m_levelScore, 36.0f);
    EXPECT_EQ(board.m_selectionCount, 0);
    for (int x = 1; x <= 3; ++x) EXPECT_GE(StateAt(board, x, 3), PIECE_MARKED) << x;
    // The button is a global that outlives the board, so it is put back up for the next test.
    g_leftButton = BUTTON_UP;
}

// A chain of n scores 4 n squared whatever its length; from 7 pieces on (chain mode) its last
// piece sets off the 9-cell blast, from 9 on the 13-cell one.
TEST(Input, LongChainsScoreTheirSquareAndBlastFromTheirThresholds) {
    struct Case { int n; int blasted; };   // pieces marked off the chain's row
    // With 7 pieces the 3 by 3 blast is centred on (7,3), and its rows 2 and 4 give 6 cells off
    // the chain's row. With 9 pieces the wider blast gives 8.
    const Case cases[] = {{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 6}, {8, 6}, {9, 8}};
    for (const Case& c : cases) {
        CPlayground board;
        BuildFromMap(board, MODE_CHAIN,
                     {"2 3 2 3 2 3 2 3 2 3", "3 2 3 2 3 2 3 2 3 2", "1 1 1 1 1 1 1 1 1 2", "3 2 3 2 3 2 3 2 3 2",
                      "2 3 2 3 2 3 2 3 2 3"});
        ReadyForInput(board);
        Frame(board, 1, 3, BUTTON_PRESSED);
        for (int x = 1; x <= c.n; ++x) Frame(board, x, 3, BUTTON_HELD);
        ASSERT_EQ(board.m_selectionCount, c.n);
        Frame(board, c.n, 3, BUTTON_RELEASED);
        // Blasted pieces have added nothing to the score at this point: 7 pieces give 196 and 9
        // give 324.
        EXPECT_FLOAT_EQ(board.m_levelScore, 4.0f * c.n * c.n) << c.n;
        int off = 0;
        for (int y = 1; y <= 5; ++y)
            for (int x = 1; x <= 10; ++x) off += y != 3 && StateAt(board, x, y) >= PIECE_MARKED;
        EXPECT_EQ(off, c.blasted) << c.n;
        g_leftButton = BUTTON_UP;
    }
}

TEST(Input, ATakenBackChainAndAShortChainRemoveNothing) {
    CPlayground board;
    BuildFromMap(board, MODE_CHAIN, {"2 3 2 3 2", "3 2 3 2 3", "1 1 1 3 2", "3 2 3 2 3", "2 3 2 3 2"});
    ReadyForInput(board);
    Frame(board, 1, 3, BUTTON_PRESSED);
    Frame(board, 2, 3, BUTTON_HELD);
    Frame(board, 3, 3, BUTTON_HELD);
    Frame(board, 2, 3, BUTTON_HELD);   // back over the second piece
    EXPECT_EQ(board.m_selectionCount, 2);
    // Two pieces are too few for a removal, so the release just drops the selection.
    Frame(board, 2, 3, BUTTON_RELEASED);
    EXPECT_FLOAT_EQ(board.m_levelScore, 0.0f);
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(board.PieceAt(x, 3)->m_selected, 0);
    g_leftButton = BUTTON_UP;
}

TEST(Input, TwoClickedNeighboursSwapAndAFrozenPieceIsRefused) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"2 3 2 3 2", "3 2 3 2 3", "1 1 4 1 2", "3 2 3 2 3", "2 3 2 3 2"});
    // ApplyLevelSettings writes this global too, so the test's value goes in once the board is
    // built.
    g_unlockedPowerUps = 0;
    ReadyForInput(board);
    Frame(board, 3, 3, BUTTON_PRESSED);
    Frame(board, 3, 3, BUTTON_RELEASED);
    // Exchanging the 4 at (3,3) with the 1 at (4,3) makes the row 1 1 1 4 2, a run of three. The
    // second press starts the swap without waiting for its release.
    Frame(board, 4, 3, BUTTON_PRESSED);
    EXPECT_NE(board.FindEffect(EFFECT_SWAP), nullptr);
    for (int i = 0; i < 40; ++i) Frame(board, 4, 3, BUTTON_UP);
    EXPECT_GE(board.m_levelScore, 45.0f);   // the swap, and any cascade after it

    CPlayground frozen;
    BuildFromMap(frozen, MODE_SWAP, {"2 3 2", "1 4* 1", "3 2 3"});
    ReadyForInput(frozen);
    Frame(frozen, 2, 2, BUTTON_PRESSED);
    EXPECT_EQ(frozen.m_selectionCount, 0);
    g_leftButton = BUTTON_UP;
}

TEST(Input, ATorchIsLitByAClickAndAnEmptySlotIsNotChosen) {
    CPlayground board;
    board.ApplyLevelSettings(MODE_SWAP, 0);
    SLevelFile dark = FileFromMap(std::vector<std::string>(8, "0 0 0 0 0 0 0 0"));
    // File cells count from 0 and the board adds a border, so the torch at file (3,3) is board
    // cell (4,4).
    dark.At(3, 3) = SLevelCell{0, 0, 0, 0, 0, 0, 18};
    dark.exitX = 0, dark.exitY = 0;
    board.BuildLevel(dark, 0);
    ReadyForInput(board);
    Frame(board, 4, 4, BUTTON_PRESSED);
    EXPECT_EQ(board.Cell(4, 4)->m_torchState, 1);
    for (int i = 0; i < 70; ++i) Frame(board, 4, 4, BUTTON_UP);
    EXPECT_EQ(board.Cell(4, 4)->m_torchState, 2);

    g_mouseX = 880, g_mouseY = 600, g_mouseXf = 880, g_mouseYf = 600;
    g_leftButton = BUTTON_PRESSED;
    // HandleInput runs alone here, so the button stays PRESSED and the second call repeats the
    // same click; what differs is the content of slot 0.
    board.HandleInput(kDt);
    EXPECT_EQ(board.m_inventorySlot, -1);
    EXPECT_EQ(board.m_selectedTool, -1);
    board.m_inventory[0] = TOOL_ITEM_A;
    board.HandleInput(kDt);
    EXPECT_EQ(board.m_inventorySlot, 0);
    EXPECT_EQ(board.m_selectedTool, TOOL_ITEM_A);
    g_leftButton = BUTTON_UP;
}

} // namespace
