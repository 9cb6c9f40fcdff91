// The move search on small ASCII boards, in both modes: where a move exists, where none does,
// the window it is confined to, and what it answers when nothing is found.
#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace {

using namespace boardtest;

struct MoveCase {
    const char* name;
    int mode;
    std::vector<std::string> rows;
    // Swap mode answers 1 for any move, so only chain mode tells more than yes or no here.
    int result;   // > 0 a move (path length in chain mode), 0 none
};

TEST(MoveSearch, FindsMovesWhereTheyExistAndNoneElse) {
    // The first board shows the pattern: the 1 at (3,2) goes up to (3,1) and the top row reads 1 1
    // 1. The frozen and locked cases block that same exchange. In the chain board without a move
    // equal colours touch only diagonally, which is no link.
    const MoveCase cases[] = {
        {"swap: two and one beside the third", MODE_SWAP, {"1 1 2 3", "2 3 1 4", "3 4 2 1"}, 1},
        {"swap: two and one in line", MODE_SWAP, {"1 1 2 1", "2 3 4 2", "3 4 3 4"}, 1},
        {"swap: a gap", MODE_SWAP, {"1 2 1 3", "2 1 3 4", "3 4 4 2"}, 1},
        {"swap: none", MODE_SWAP, {"1 2 3 4", "2 3 4 1", "3 4 1 2"}, 0},
        {"swap: the mover is frozen", MODE_SWAP, {"1 1 2 3", "2 3 1* 4", "3 4 2 4"}, 0},
        {"swap: the third cell is locked", MODE_SWAP, {"1 1 2# 3", "2 3 1 4", "3 4 2 4"}, 0},
        {"swap: a run already standing is no move", MODE_SWAP, {"1 1 1 3", "2 3 1 4", "3 4 2 4"}, 0},
        {"chain: three in an L", MODE_CHAIN, {"1 1 2 3", "2 1 3 2", "3 2 2 3"}, 3},
        {"chain: a joker joins two colours", MODE_CHAIN, {"1 J 2 3", "2 3 3 2", "3 2 1 3"}, 3},
        {"chain: none", MODE_CHAIN, {"1 2 3 1", "2 3 1 2", "3 1 2 3"}, 0},
        {"chain: frozen pieces are links too", MODE_CHAIN, {"1 1* 1 2", "2 3 2 3"}, 3},
    };
    for (const MoveCase& c : cases) {
        CPlayground board;
        BuildFromMap(board, c.mode, c.rows);
        EXPECT_EQ(board.FindPossibleMove(), c.result) << c.name;
        if (c.result > 0) {
            // A swap hint is always the two pieces to exchange, a chain hint the whole path. A
            // wrong length ends the test here, before the path is read.
            ASSERT_EQ(board.m_hintLength, c.mode == MODE_SWAP ? 2 : c.result) << c.name;
            for (int i = 0; i < board.m_hintLength; ++i) EXPECT_NE(board.m_hintPath[i], nullptr);
        }
    }
}

TEST(MoveSearch, SwapHintNamesThePiecesToExchange) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 1 2 3", "2 3 1 4", "3 4 2 4"});
    ASSERT_EQ(board.FindPossibleMove(), 1);
    EXPECT_EQ(board.m_hintPath[0], board.PieceAt(3, 2));   // the 1 below the third cell
    // The 2 that makes way. The moving piece comes first and the one it replaces second.
    EXPECT_EQ(board.m_hintPath[1], board.PieceAt(3, 1));
}

TEST(MoveSearch, OnlyTheMiddleOfTheViewWindowIsSearched) {
    // The only move needs the first row, which is one of the window's outer two.
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 1 2 3", "2 3 1 4", "3 4 2 4"});
    // Found with the fixture's own window, so the 0 further down can come only from the narrower
    // one.
    EXPECT_EQ(board.FindPossibleMove(), 1);
    board.m_viewWindow = {0, 0, board.m_width - 1, board.m_height - 1};   // rows 2.. only
    EXPECT_EQ(board.FindPossibleMove(), 0);
}

TEST(MoveSearch, WithoutAMoveTheFirstFullPowerUpAnswers) {
    // The result for a full power-up is its index plus one, negated, which keeps it apart from a
    // move's positive result.
    struct ChargeCase { int mode; std::array<float, 4> charge; int result; };
    // In swap mode the first is full at 20 and the fourth at 35, so 19.9 is passed over and the
    // answer is -4. With two full, the lower index wins. Chain mode asks for more: 29 is not
    // enough for the first, nor 44 for the fourth.
    const ChargeCase cases[] = {
        {MODE_SWAP, {0, 0, 0, 0}, 0},    {MODE_SWAP, {20, 0, 0, 0}, -1},  {MODE_SWAP, {19.9f, 0, 0, 35}, -4},
        {MODE_SWAP, {20, 25, 0, 0}, -1}, {MODE_CHAIN, {29, 35, 0, 0}, -2}, {MODE_CHAIN, {0, 0, 0, 44}, 0},
    };
    for (const ChargeCase& c : cases) {
        CPlayground board;
        // No equal colours touch and no exchange lines up three, so this board has no move in
        // either mode.
        BuildFromMap(board, c.mode, {"1 2 3 4", "2 3 4 1", "3 4 1 2"});
        for (int j = 0; j < 4; ++j) board.m_charge[static_cast<size_t>(j)] = c.charge[static_cast<size_t>(j)];
        EXPECT_EQ(board.FindPossibleMove(), c.result);
    }
}

TEST(MoveSearch, ChainPathFollowsItsOrderAndSkipsGrowingPieces) {
    CPlayground board;
    // From (1,1): right to (2,1), then up is the border, down (2,2), then right (3,2).
    BuildFromMap(board, MODE_CHAIN, {"1 1 2", "2 1 1", "1 2 2"});
    ASSERT_EQ(board.FindPossibleMove(), 4);
    const CBoardPiece* order[] = {board.PieceAt(1, 1), board.PieceAt(2, 1), board.PieceAt(2, 2), board.PieceAt(3, 2)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(board.m_hintPath[i], order[i]) << i;
    // The call returns the path length, 4, but m_hintResult holds 1 for the move found.
    EXPECT_EQ(board.m_hintResult, 1);
    EXPECT_FLOAT_EQ(board.m_noMoveTimer, 5.0f);

    // A failed start is unmarked; a piece still growing in is no link.
    CPlayground growing;
    BuildFromMap(growing, MODE_CHAIN, {"1 1 1", "2 3 2"});
    growing.PieceAt(3, 1)->m_scale = 0.5f;
    EXPECT_EQ(growing.FindPossibleMove(), 0);
    // The search marks pieces through m_selected while it follows a path. A start that leads
    // nowhere must take its marks back, or the pieces would stay selected without a hint.
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(growing.PieceAt(x, 1)->m_selected, 0);
    growing.PieceAt(3, 1)->m_scale = 1.0f;
    growing.PieceAt(3, 1)->m_state = PIECE_FALLING;
    growing.PieceAt(3, 1)->m_speed = -10;   // bouncing back up after a landing
    EXPECT_EQ(growing.FindPossibleMove(), 3);
}

TEST(MoveSearch, AChainPathStopsAtTheHintCapacity) {
    // All 144 pieces link up, so the path is ended by the capacity and not by a lack of
    // neighbours.
    const std::vector<std::string> rows(12, "1 1 1 1 1 1 1 1 1 1 1 1");
    CPlayground board;
    BuildFromMap(board, MODE_CHAIN, rows);
    EXPECT_EQ(board.FindPossibleMove(), HINT_PATH_CAPACITY);
    EXPECT_EQ(board.m_hintLength, HINT_PATH_CAPACITY);
    board.ClearHint();
    // Summed over the whole board and not just the hint path, so that a mark left on a piece
    // outside the path would show too.
    int selected = 0;
    for (int x = 1; x <= 12; ++x)
        for (int y = 1; y <= 12; ++y) selected += board.PieceAt(x, y)->m_selected;
    EXPECT_EQ(selected, 0);
}

TEST(MoveSearch, ClearHintKeepsThePlayersSelection) {
    CPlayground board;
    BuildFromMap(board, MODE_CHAIN, {"1 1 1", "2 3 2"});
    ASSERT_EQ(board.FindPossibleMove(), 3);
    // The hint and the player share the m_selected mark. The search has set it on this piece
    // already, so listing the piece in m_selection is enough to make it the player's as well.
    board.m_selection[0] = board.PieceAt(2, 1);
    board.m_selectionCount = 1;
    board.ClearHint();
    EXPECT_EQ(board.PieceAt(1, 1)->m_selected, 0);
    EXPECT_EQ(board.PieceAt(2, 1)->m_selected, 1);
    EXPECT_EQ(board.m_hintLength, 0);
    EXPECT_EQ(board.m_hintResult, 0);
    board.ClearSelection(true);
    EXPECT_EQ(board.PieceAt(2, 1)->m_selected, 0);
    EXPECT_EQ(board.m_selectionCount, 0);
    EXPECT_EQ(board.m_chainState, -1);
}

} // namespace
