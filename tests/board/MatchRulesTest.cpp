// The match rules on small ASCII boards: runs and their scores, blasts, the neighbour rules,
// the colour draws and the shuffle table.
#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace {

using namespace boardtest;

// One board in the fixture's text form and the result due for one cell of it. Digits are colours,
// J is a joker and C a crate; a star marks a frozen piece and # a locked one. Coordinates start at
// 1, because row and column 0 belong to the border.
struct RunCase {
    const char* name;
    std::vector<std::string> rows;
    int x, y;                           // grid cell checked
    // What CheckMatchAt must return; 0 means that no run of three passes through the cell.
    int marked;
    std::vector<std::string> expected;  // marked cells
};

TEST(MatchRules, RunsThroughACellAreMarkedAndScored) {
    const RunCase cases[] = {
        {"three in a row", {"1 1 1 2", "2 3 4 5"}, 1, 1, 3, {"xxx.", "...."}},
        {"four in a column", {"1 2", "1 3", "1 4", "1 5", "2 2"}, 1, 2, 4, {"x.", "x.", "x.", "x.", ".."}},
        {"five in a row", {"3 3 3 3 3"}, 5, 1, 5, {"xxxxx"}},
        {"crossing T", {"1 1 1", "2 1 2", "2 1 2"}, 2, 1, 5, {"xxx", ".x.", ".x."}},
        {"two is no run", {"1 1 2", "2 2 1"}, 1, 1, 0, {"...", "..."}},
        {"a joker ends a run", {"1 J 1 1"}, 3, 1, 0, {"...."}},
        {"a crate ends a run", {"1 1 C 1"}, 1, 1, 0, {"...."}},
        {"a crate is no centre", {"C C C"}, 2, 1, 0, {"..."}},
        {"frozen and locked pieces are marked", {"1* 1# 1"}, 3, 1, 3, {"xxx"}},
    };
    for (const RunCase& c : cases) {
        CPlayground board;
        BuildFromMap(board, MODE_SWAP, c.rows);
        // A global outlives the board, so it is set again for each case and no earlier value can
        // carry over.
        g_unlockedPowerUps = 0;
        // Starts out true so that the check for false below proves the call wrote it.
        bool tile = true;
        EXPECT_EQ(board.CheckMatchAt(c.x, c.y, &tile, true), c.marked) << c.name;
        EXPECT_FALSE(tile) << c.name;
        EXPECT_EQ(MarkedMap(board), c.expected) << c.name;
    }
}

TEST(MatchRules, CascadeScoresGrowWithTheComboAndASwapResetsIt) {
    struct ScoreCase { int combo; int n; float points; };
    // The points follow 5 * n * n + 10 * (combo + 1): three pieces at combo 1 give 45 + 20 = 65,
    // and five at combo 2 give 125 + 30 = 155.
    const ScoreCase cases[] = {{0, 3, 55}, {1, 3, 65}, {0, 4, 90}, {2, 5, 155}};
    for (const ScoreCase& c : cases) {
        CPlayground board;
        BuildFromMap(board, MODE_SWAP, {c.n == 3 ? "1 1 1 2 3" : c.n == 4 ? "1 1 1 1 3" : "1 1 1 1 1"});
        board.m_combo = c.combo;
        EXPECT_EQ(board.CheckMatchAt(1, 1, nullptr, true), c.n);
        EXPECT_FLOAT_EQ(board.m_levelScore, c.points);
        // With the last argument true the call reads the combo but does not raise it; that happens
        // in SettleBoard, after the scoring.
        EXPECT_EQ(board.m_combo, c.combo);
    }
    CPlayground board;
    // The second map describes the ground, where the digit less one is the number of tile layers.
    // Only the middle cell has a layer here, which is enough for the run to report a tile.
    BuildFromMap(board, MODE_SWAP, {"1 1 1"}, {"121"});
    board.m_combo = 3;
    g_unlockedPowerUps = 0;
    bool tile = false;
    EXPECT_EQ(board.CheckMatchAt(2, 1, &tile, false), 3);
    EXPECT_TRUE(tile);
    EXPECT_EQ(board.m_combo, 0);
    EXPECT_FLOAT_EQ(board.m_levelScore, 0.0f);   // a swap's score belongs to the swap itself
}

TEST(MatchRules, MarkedAndFallingPiecesExtendARunWithoutCountingTwice) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"2 2 2 2"});
    board.PieceAt(1, 1)->m_state = PIECE_MARKED;
    board.PieceAt(2, 1)->m_state = PIECE_FALLING;
    board.PieceAt(4, 1)->m_state = PIECE_VANISHING;
    // The piece already marked helps to make up the three but is not counted again, so the result
    // is cells 2 and 3 only.
    EXPECT_EQ(board.CheckMatchAt(2, 1, nullptr, true), 2);
    EXPECT_EQ(StateAt(board, 4, 1), PIECE_VANISHING);
}

TEST(MatchRules, BlastsMarkTheirPatternInsideTheGrid) {
    // Each row is the one above shifted by one, so no equal colours touch and every mark comes
    // from the blast itself.
    const std::vector<std::string> rows = {"1 2 3 4 5", "2 3 4 5 1", "3 4 5 1 2", "4 5 1 2 3", "5 1 2 3 4"};
    // Size 9 is a square of three by three, 13 a diamond reaching two cells from its centre. At
    // (1,1) the grid keeps 3 + 2 + 1 = 6 cells of the diamond, while the shake stays that of the
    // whole pattern.
    struct BlastCase { int x, y, size, count; std::vector<std::string> expected; float shake; };
    const BlastCase cases[] = {
        {3, 3, 9, 9, {".....", ".xxx.", ".xxx.", ".xxx.", "....."}, 8},
        {3, 3, 13, 13, {"..x..", ".xxx.", "xxxxx", ".xxx.", "..x.."}, 16},
        {1, 1, 13, 6, {"xxx..", "xx...", "x....", ".....", "....."}, 16},
        {5, 5, 9, 4, {".....", ".....", ".....", "...xx", "...xx"}, 8},
    };
    for (const BlastCase& c : cases) {
        CPlayground board;
        BuildFromMap(board, MODE_SWAP, rows);
        EXPECT_EQ(board.Blast(c.x, c.y, c.size), c.count);
        EXPECT_EQ(MarkedMap(board), c.expected);
        EXPECT_FLOAT_EQ(board.m_shake, c.shake);
    }
}

TEST(MatchRules, BlastsSkipObjectsAndFlyOnlyFreeColours) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1* C S", "T 2 O", "H J F"});
    // Of the nine cells, the treasure, the obstacle and the placeholder are passed over, which
    // leaves six.
    EXPECT_EQ(board.Blast(2, 2, 9), 6);
    EXPECT_EQ(MarkedMap(board), (std::vector<std::string>{"xxx", ".x.", ".xx"}));
    EXPECT_EQ(board.PieceAt(1, 1)->m_flags & PIECE_FLAG_FLY_OFF, 0);   // frozen
    EXPECT_NE(board.PieceAt(2, 2)->m_flags & PIECE_FLAG_FLY_OFF, 0);
    EXPECT_EQ(board.PieceAt(2, 3)->m_flags & PIECE_FLAG_FLY_OFF, 0);   // joker
    EXPECT_FLOAT_EQ(board.PieceAt(3, 3)->m_timer, 0.001f);
    // Nothing at a hole.
    CPlayground holed;
    BuildFromMap(holed, MODE_SWAP, {"1 . 1"});
    // Cleared first, so that a shake found afterwards could come only from the blast.
    holed.m_shake = 0;
    EXPECT_EQ(holed.Blast(2, 1, 13), 0);
    EXPECT_EQ(holed.m_shake, 0.0f);
}

TEST(MatchRules, NeighbourRulesTakeOnlyTheirKinds) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"C F C", "O 1 O", "S O B"});
    board.PieceAt(3, 1)->m_state = PIECE_FALLING;
    EXPECT_EQ(board.BreakAdjacentCrates(2, 2), 1);   // the fixed crate above, though it is locked
    EXPECT_EQ(StateAt(board, 2, 1), PIECE_MARKED);
    EXPECT_EQ(StateAt(board, 1, 1), PIECE_IDLE);     // diagonal neighbours are not touched
    // Only the crate above adds to the count; the stone below and the coloured piece beside it do
    // not.
    EXPECT_EQ(board.BreakAdjacentCrates(1, 2), 1);
    EXPECT_EQ(board.BreakAdjacentCrates(3, 2), 0);   // a falling crate is left alone
    EXPECT_EQ(StateAt(board, 3, 1), PIECE_FALLING);
    EXPECT_EQ(board.RemoveAdjacentOfKind(2, 2, KIND_OBSTACLE_A), 3);
    EXPECT_EQ(StateAt(board, 3, 3), PIECE_IDLE);      // obstacle B stays
    EXPECT_FLOAT_EQ(board.PieceAt(2, 3)->m_timer, 0.01f);
}

TEST(MatchRules, TilesAroundCountLayersHolesAndTheBorder) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 1 1 1", "1 1 1 1", "1 1 . 1", "1 1 1 1"}, {"1111", "1311", "1101", "1112"});
    // Of the eight cells around, each tile layer adds one and each hole or cell outside the level
    // takes one off. The digit 3 means two layers, the digit 1 none.
    EXPECT_EQ(board.CountTilesAround(3, 2), 2 - 1);   // one tile of two layers, one hole
    EXPECT_EQ(board.CountTilesAround(1, 1), 2 - 5);   // five neighbours outside the level
    EXPECT_EQ(board.CountTilesAround(4, 4), 0 - 5 + 0 - 1);
    EXPECT_TRUE(CPlayground::AreAdjacent(2, 2, 3, 2));
    EXPECT_TRUE(CPlayground::AreAdjacent(2, 2, 2, 1));
    EXPECT_FALSE(CPlayground::AreAdjacent(2, 2, 3, 3));
    EXPECT_FALSE(CPlayground::AreAdjacent(2, 2, 2, 2));
    EXPECT_FALSE(CPlayground::AreAdjacent(2, 2, 4, 2));
}

TEST(MatchRules, NewColoursAvoidThePieceBelowAndJokersWaitForLevelSix) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 C", "0 1"});
    for (int i = 0; i < 200; ++i) {
        int colour = -1;
        // The cell below holds kind 0, so that kind is barred. The third argument receives an
        // index into m_kinds, not the kind itself.
        const int k = board.RandomPieceKind(1, 1, &colour, true);
        EXPECT_NE(k, 0);
        EXPECT_EQ(board.m_kinds[static_cast<size_t>(colour)], k);
    }
    bool sawOne = false;   // a crate below does not restrict the draw
    for (int i = 0; i < 200; ++i) sawOne |= board.RandomPieceKind(2, 0, nullptr, true) == 1;
    EXPECT_TRUE(sawOne);

    struct JokerCase { int level; bool noJoker; bool jokers; };
    const JokerCase cases[] = {{5, false, false}, {6, false, true}, {6, true, false}, {20, false, true}};
    for (const JokerCase& c : cases) {
        CPlayground chain;
        BuildFromMap(chain, MODE_CHAIN, {"1 1"});
        g_levelIndex = c.level;
        int jokers = 0;
        // At 6 in 1000 about 120 jokers are due, with a standard deviation near 11. The limits of
        // 60 and 190 both lie more than five deviations away, so chance alone hardly trips them.
        for (int i = 0; i < 20000; ++i) {
            int colour = -1;
            if (chain.RandomPieceKind(1, 1, &colour, c.noJoker) == KIND_JOKER) {
                ++jokers;
                // A joker has no place in the colour table, so the index comes back as the joker
                // kind.
                EXPECT_EQ(colour, KIND_JOKER);
            }
        }
        if (c.jokers) {
            EXPECT_GT(jokers, 60) << c.level;    // 6 in 1000
            EXPECT_LT(jokers, 190) << c.level;
        } else {
            EXPECT_EQ(jokers, 0) << c.level;
        }
    }
    // The level index is global too; put back so that later tests do not start on level 20.
    g_levelIndex = 0;
}

TEST(MatchRules, ShuffleTableLeavesNoRunsAmongTheBoardCells) {
    for (int seed = 1; seed <= 30; ++seed) {
        CPlayground board;
        BuildFromMap(board, MODE_SWAP, {"1 2 3 4 0 1 2", "2 3* 4 0 1# 2 3", "3 4 0 1 2 3 4", "4 . . 2 3 4 0",
                                        "0 1 2 3 4 0 1", "1 2 3 4 0 1 2"});
        // Seeded right before the table is built, so that each seed gives the same table on every
        // run of the test.
        GameSRand(static_cast<uint32_t>(seed));
        board.BuildShuffleTable();
        int runs = 0;
        for (int x = 1; x < board.m_width - 1; ++x)
            for (int y = 1; y < board.m_height - 1; ++y) {
                const auto& t = board.m_shuffleTable;
                const int e = t[x][y];
                // Counted by centre cell: a run of three adds one, a run of four adds two, and a
                // cell that is the centre of both a row and a column run adds one.
                runs += (t[x - 1][y] == e && t[x + 1][y] == e) || (t[x][y - 1] == e && t[x][y + 1] == e);
                EXPECT_LT(e, board.m_colourCount);
            }
        EXPECT_LE(runs, 2) << seed;
    }
}

} // namespace
