// Column refill, the settle step with its cascade combo and self-shuffle, and the shine wave.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/BoardEffect.h"

namespace {

using namespace boardtest;

// Only drops the piece the cell owns; it sets no column flag, so each refill test raises the flag
// itself before calling RefillColumn.
void Empty(CPlayground& b, int x, int y) { b.Cell(x, y)->m_piece.reset(); }

TEST(Refill, PiecesFallIntoGapsAndNewOnesEnterAboveInTurn) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1", "2", "3"});
    // Taken before the refill, so the test can tell the same piece moving down from a new one of
    // the same kind.
    CBoardPiece* two = board.PieceAt(1, 2);
    Empty(board, 1, 3);
    // Bit 1 asks for a refill of the column. RefillColumn clears it once the gaps are filled.
    board.m_columnFlags[1] = 1;
    board.RefillColumn(1);
    // The cell holds the piece at once, while its position still has to travel: cells are 64 high,
    // so the target for row 3 is 3 * 64 = 192.
    EXPECT_EQ(board.PieceAt(1, 3), two);
    EXPECT_EQ(two->m_state, PIECE_FALLING);
    EXPECT_FLOAT_EQ(two->m_target.y, 192.0f);
    EXPECT_EQ(two->m_cell.y, 3);
    ASSERT_NE(board.PieceAt(1, 1), nullptr);
    // The new piece for row 1, whose place is y 64, starts one cell above it.
    EXPECT_FLOAT_EQ(board.PieceAt(1, 1)->m_pos.y, 0.0f);
    EXPECT_EQ(board.m_columnFlags[1] & 1, 0);

    CPlayground bare;
    BuildFromMap(bare, MODE_SWAP, {"1", "2", "3"});
    for (int y = 1; y <= 3; ++y) Empty(bare, 1, y);
    bare.m_columnFlags[1] = 1;
    bare.RefillColumn(1);
    // The lowest gap is served first: row 3's piece starts at 0, and each following one 64 higher,
    // so they don't overlap. The expected scale is the start height over 128, as in -64 / 128 =
    // -0.5.
    const float rows[] = {-128, -64, 0}, scales[] = {-1.0f, -0.5f, 0.0f};
    for (int y = 1; y <= 3; ++y) {
        const CBoardPiece* p = bare.PieceAt(1, y);
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->m_pos.y, rows[y - 1]);
        EXPECT_FLOAT_EQ(p->m_scale, scales[y - 1]);
        EXPECT_NE(p->m_flags & PIECE_FLAG_CHECK_ON_LANDING, 0);
        EXPECT_EQ(p->m_state, PIECE_FALLING);
    }
}

TEST(Refill, CeilingsBlockersAndHeldColumns) {
    {
        // A frozen piece is a ceiling: the new pieces start just below it.
        CPlayground b;
        BuildFromMap(b, MODE_CHAIN, {"1*", "2", "3"});
        Empty(b, 1, 2), Empty(b, 1, 3);
        b.m_columnFlags[1] = 1;
        b.RefillColumn(1);
        // Row 3 is served first, from y 64 rather than the 0 of a column without a ceiling, and
        // row 2 follows one cell higher.
        EXPECT_FLOAT_EQ(b.PieceAt(1, 3)->m_pos.y, 64.0f);
        EXPECT_FLOAT_EQ(b.PieceAt(1, 2)->m_pos.y, 0.0f);
        EXPECT_EQ(b.PieceAt(1, 3)->m_flags & PIECE_FLAG_CHECK_ON_LANDING, 0);   // chain mode
        EXPECT_EQ(b.PieceAt(1, 1)->m_frozen, 1);
    }
    {
        // Below a locked piece the gap gets a placeholder at rest.
        CPlayground b;
        // Unlike the frozen piece above, a locked one lets no new pieces in below it, and it keeps
        // its own cell.
        BuildFromMap(b, MODE_SWAP, {"1#", "2", "3"});
        Empty(b, 1, 2);
        b.m_columnFlags[1] = 1;
        b.RefillColumn(1);
        EXPECT_EQ(KindAt(b, 1, 2), KIND_PLACEHOLDER);
        EXPECT_EQ(StateAt(b, 1, 2), PIECE_IDLE);
        EXPECT_EQ(KindAt(b, 1, 1), 1);
    }
    // While the piece over the gap is being removed or swapped, the refill must wait: the gap
    // stays, and so does bit 1, which keeps the request for a later call.
    for (int state : {PIECE_MARKED, PIECE_VANISHING, PIECE_SWAPPING}) {
        CPlayground b;
        BuildFromMap(b, MODE_SWAP, {"1", "2", "3"});
        Empty(b, 1, 3);
        b.PieceAt(1, 2)->m_state = state;
        b.m_columnFlags[1] = 1;
        b.RefillColumn(1);
        EXPECT_EQ(b.PieceAt(1, 3), nullptr) << state;
        EXPECT_EQ(b.m_columnFlags[1] & 1, 1) << state;
    }
    {
        CPlayground b;
        BuildFromMap(b, MODE_SWAP, {"1", "2", "3"});
        Empty(b, 1, 3);
        // 3 is the refill request (1) plus the hold (2). The hold wins, though all the pieces are
        // at rest.
        b.m_columnFlags[1] = 3;   // held by a tool
        b.RefillColumn(1);
        EXPECT_EQ(b.PieceAt(1, 3), nullptr);
    }
}

TEST(Settle, MotionRestartsTheTimerAndARestingBoardCascades) {
    CPlayground board;
    BuildLandedRun(board);
    board.m_motion = true;
    // Timer and settled flag start at values the call has to change, so the checks can't pass by
    // default.
    board.m_noMoveTimer = 1;
    board.m_settled = true;
    board.SettleBoard();
    EXPECT_FALSE(board.m_settled);
    EXPECT_FLOAT_EQ(board.m_noMoveTimer, 5.0f);

    board.m_motion = false;
    board.SettleBoard();
    EXPECT_FALSE(board.m_settled);   // the cascade's marked pieces are about to move
    EXPECT_EQ(board.m_combo, 1);
    EXPECT_EQ(StateAt(board, 1, 3), PIECE_MARKED);
    // The landing flag is used up, so this landing is not checked again at the next settle.
    EXPECT_EQ(board.PieceAt(2, 3)->m_flags & PIECE_FLAG_CHECK_ON_LANDING, 0);
    EXPECT_FLOAT_EQ(board.m_levelScore, 5 * 9 + 10);   // scored before the combo rises

    // Next rest without a cascade: the combo goes back to 0.
    board.m_settled = false;
    // No cell update ran in between, so the marked pieces are still on the board.
    board.SettleBoard();
    EXPECT_EQ(board.m_combo, 0);
    EXPECT_TRUE(board.m_settled);
}

TEST(Settle, OnlyABoardWithoutMoveOrFullPowerUpShufflesItself) {
    for (bool full : {false, true}) {
        CPlayground board;
        // Equal colours touch only diagonally, like the 3s at (3,1), (2,2) and (1,3), so no single
        // swap lines up three.
        BuildFromMap(board, MODE_SWAP, {"1 2 3 4", "2 3 4 1", "3 4 1 2"});
        board.m_selectedTool = 2;
        board.m_inventorySlot = 1;
        if (full) board.m_charge[1] = 25;
        board.m_settled = false;
        board.SettleBoard();
        EXPECT_TRUE(board.m_settled);
        // The self-shuffle drops the chosen tool and slot, so -1 shows that it ran; with a full
        // power-up both keep their values.
        EXPECT_EQ(board.m_selectedTool, full ? 2 : -1);
        EXPECT_EQ(board.m_inventorySlot, full ? 1 : -1);
        EXPECT_EQ(board.m_hintResult, 0);
    }
}

TEST(Shine, AWaveRunsDiagonallyAndSkipsFrozenAndRunningPieces) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 2* 3", "2 3 4", "3 4 1"});
    board.m_viewWindow = {1, 1, 4, 4};
    // A delay above 0 stands for a shine already under way, which the new wave must not restart.
    board.PieceAt(3, 1)->m_shineDelay = 0.5f;
    board.StartShineWave();
    EXPECT_FLOAT_EQ(board.PieceAt(1, 1)->m_shineDelay, 1.0f);
    // From (1,1) to (3,3) x + y grows by 4 and the delay by 0.6, or 0.15 for each diagonal if the
    // steps are even.
    EXPECT_FLOAT_EQ(board.PieceAt(3, 3)->m_shineDelay, 1.6f);
    EXPECT_FLOAT_EQ(board.PieceAt(2, 1)->m_shineDelay, 0.0f);
    EXPECT_FLOAT_EQ(board.PieceAt(3, 1)->m_shineDelay, 0.5f);
    board.StopShineWave();
    EXPECT_FLOAT_EQ(board.PieceAt(3, 3)->m_shineDelay, 0.0f);
    EXPECT_FLOAT_EQ(board.m_shineTimer, 20.0f);
    board.m_phase = PHASE_WON;
    // Moved off 20 first, to show that a start after the win still resets the timer, though it
    // gives no piece a delay.
    board.m_shineTimer = 3;
    board.StartShineWave();
    EXPECT_FLOAT_EQ(board.m_shineTimer, 20.0f);
    EXPECT_FLOAT_EQ(board.PieceAt(1, 1)->m_shineDelay, 0.0f);
}

// The exit key is given once, in the removal after which the rounded-down percent of cleared
// tile layers first reaches 80: by one step from 79, by a jump past it, never before.
TEST(TileProgress, TheExitKeyComesWhenTheRoundedDownPercentReaches80) {
    // left is the count before the removal: with 100 in total, 21 left and 1 cleared, the percent
    // goes from 79 to 80.
    struct Case { int total, left, cleared; bool key; };
    const Case cases[] = {
        {100, 21, 1, true},     // 79 -> 80
        {100, 22, 1, false},    // 78 -> 79
        {100, 25, 10, true},    // 75 -> 85
        {100, 20, 1, false},    // 80 -> 81: given already
        {333, 68, 1, false},    // 79.58 -> 79.88: not 80 rounded down
        {333, 67, 1, true},     // 79.88 -> 80.18
    };
    for (const Case& c : cases) {
        CPlayground board;
        BuildFromMap(board, MODE_SWAP, {"1 2 3", "2 3 1"});
        // Set after the map is built, so the percent comes from the case and not from the map.
        board.m_tilesTotal = c.total;
        board.m_tilesLeft = c.left;
        board.UpdateTilesCleared(c.cleared);
        int keys = 0;
        // Counts the keys instead of looking for one, so a key given twice fails too.
        for (const auto& e : board.m_effects) keys += e->m_type == EFFECT_ITEM && e->m_index == KIND_EXIT_KEY;
        EXPECT_EQ(keys, c.key ? 1 : 0) << c.total << " " << c.left << " " << c.cleared;
    }
}

} // namespace
