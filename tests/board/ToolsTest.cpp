// The tools: which targets each accepts, their strikes and timings, the busy count, and the
// nearest-piece search of the colour bolts.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/BoardEffect.h"

namespace {

using namespace boardtest;

constexpr float kDt = 1.0f / 100.0f;

TEST(Tools, EachToolAcceptsOnlyItsTargets) {
    // Row of every kind a tool may meet: colour, joker, crate, stone, fixed crate, portal,
    // treasure, exit, obstacles A B C, placeholder.
    const std::vector<std::string> rows = {"1 J C S F P T E O B Q H"};
    const int kinds = 12;
    const char* expected[] = {
        "11111000 0000",   // clear cell
        "11111000 0000",   // blast
        "11000000 0000",   // colour bolts
        "11111111 1111",   // shuffle (any cell)
        "00000001 0000",   // exit key (open, 80 %)
        "00000000 1000",   // item A
        "00000000 0100",   // item B
        "00000000 0010",   // item C
    };
    for (int tool = 0; tool <= 7; ++tool) {
        std::string got;
        for (int k = 0; k < kinds; ++k) {
            CPlayground board;
            BuildFromMap(board, MODE_SWAP, rows);
            board.PieceAt(8, 1)->m_variant = 1;
            board.m_percent = 80.0f;
            got += board.UseTool(tool, k + 1, 1) ? '1' : '0';
            if (k == 7) got += ' ';
        }
        EXPECT_EQ(got, expected[tool]) << "tool " << tool;
    }
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, rows);
    board.PieceAt(8, 1)->m_variant = 1;
    board.m_percent = 79.9f;
    EXPECT_FALSE(board.UseTool(TOOL_EXIT_KEY, 8, 1));
    board.m_percent = 80.0f;
    board.PieceAt(8, 1)->m_variant = 0;
    EXPECT_FALSE(board.UseTool(TOOL_EXIT_KEY, 8, 1));   // closed
    board.Cell(1, 1)->m_piece.reset();
    EXPECT_FALSE(board.UseTool(TOOL_CLEAR_CELL, 1, 1)); // an empty cell
}

int RunTool(CPlayground& b, float seconds) {
    int frames = 0;
    for (float t = 0; t < seconds && b.m_activeTool != -1; t += kDt, ++frames) {
        b.UpdateTool(kDt, 0);
        b.UpdateEffects(kDt, 0);
        b.m_settled = true;
    }
    return frames;
}

TEST(Tools, StrikesComeAfterTheirWaitAndTheBusyCountReturns) {
    struct Case { int tool; int x; float seconds; };
    const Case cases[] = {{TOOL_CLEAR_CELL, 1, 1.0f}, {TOOL_BLAST, 1, 1.0f}, {TOOL_ITEM_A, 3, 0.5f}};
    for (const Case& c : cases) {
        CPlayground board;
        BuildFromMap(board, MODE_SWAP, {"1 2 O 3", "2 3 1 2"});
        board.m_busy = 0;
        ASSERT_TRUE(board.UseTool(c.tool, c.x, 1));
        EXPECT_EQ(board.m_busy, 1);
        EXPECT_FALSE(board.UseTool(TOOL_SHUFFLE, 1, 1));   // one tool at a time
        const int frames = RunTool(board, 3);
        EXPECT_NEAR(frames * kDt, c.seconds, 0.02f) << c.tool;
        EXPECT_EQ(board.m_busy, 0);
        EXPECT_EQ(StateAt(board, c.x, 1), PIECE_MARKED) << c.tool;
    }
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 2 3", "2 3 1"});
    board.m_busy = 0;
    ASSERT_TRUE(board.UseTool(TOOL_CLEAR_CELL, 2, 1));
    board.PieceAt(2, 1)->m_state = PIECE_VANISHING;   // a cascade took the target meanwhile
    RunTool(board, 2);
    EXPECT_EQ(board.m_activeTool, -1);
    EXPECT_EQ(board.m_busy, 0);
    EXPECT_EQ(board.PieceAt(2, 1)->m_flags & PIECE_FLAG_CLEAR_ALL_LAYERS, 0);
}

// What a cascade may leave on a tool's cell during its wait, and what the strike then does. The
// tool is used the player's way: a full power-up (or an item in slot 1) chosen, the cell clicked.
TEST(Tools, AfterTheWaitTheToolTakesWhatItsCellHoldsOrGivesItsCostBack) {
    enum Meanwhile { NOTHING, NEW_FALLING_PIECE, EMPTY, VANISHING, CRATE };
    struct Case {
        const char* what;
        int tool;
        Meanwhile meanwhile;
        bool struck;   // the cell's piece was marked by the tool
    };
    const Case cases[] = {
        {"clear cell, still there", TOOL_CLEAR_CELL, NOTHING, true},
        {"clear cell, another piece fell in", TOOL_CLEAR_CELL, NEW_FALLING_PIECE, true},
        {"clear cell, cell empty", TOOL_CLEAR_CELL, EMPTY, false},
        {"clear cell, piece vanishing", TOOL_CLEAR_CELL, VANISHING, false},
        {"blast, another piece fell in", TOOL_BLAST, NEW_FALLING_PIECE, false},
        {"blast, cell empty", TOOL_BLAST, EMPTY, false},
        {"colour bolts, another piece fell in", TOOL_COLOUR_BOLTS, NEW_FALLING_PIECE, true},
        {"colour bolts, a crate fell in", TOOL_COLOUR_BOLTS, CRATE, false},
        {"item A, obstacle gone", TOOL_ITEM_A, EMPTY, false},
        {"item A, obstacle vanishing", TOOL_ITEM_A, VANISHING, false},
    };
    for (const Case& c : cases) {
        CPlayground board;
        const bool item = c.tool == TOOL_ITEM_A;
        BuildFromMap(board, MODE_SWAP, {"1 2 3 1", "2 3 1 2", item ? "3 O 2 3" : "3 1 2 3"});
        ReadyForInput(board);
        const float full = kChargeThresholds[0][item ? 0 : c.tool];
        if (item) {
            board.m_inventory = {TOOL_ITEM_B, TOOL_ITEM_A, -1};
            board.m_inventorySlot = 1;
        } else {
            board.m_charge[static_cast<size_t>(c.tool)] = full;
        }
        board.m_selectedTool = c.tool;
        MouseOnCell(board, 2, 3, BUTTON_PRESSED);
        board.UpdateCamera(0);
        board.HandleInput(kDt);
        g_leftButton = BUTTON_UP;
        ASSERT_EQ(board.m_activeTool, c.tool) << c.what;
        ASSERT_EQ(item ? board.m_inventory[1] : static_cast<int>(board.m_charge[static_cast<size_t>(c.tool)]),
                  item ? -1 : 0)
            << c.what;

        CBoardCell& cell = *board.Cell(2, 3);
        switch (c.meanwhile) {
        case NOTHING: break;
        case NEW_FALLING_PIECE: {
            auto p = std::make_unique<CBoardPiece>(*cell.m_piece);
            p->m_kind = p->m_variant = 1;
            p->m_state = PIECE_FALLING;
            p->m_pos.y -= 20;
            p->m_speed = 300;
            cell.m_piece = std::move(p);
            break;
        }
        case EMPTY: cell.m_piece.reset(); break;
        case VANISHING: cell.m_piece->m_state = PIECE_VANISHING; break;
        case CRATE: cell.m_piece->m_kind = KIND_CRATE; break;
        }
        const CBoardPiece* held = cell.m_piece.get();
        RunTool(board, 3);
        EXPECT_EQ(board.m_activeTool, -1) << c.what;
        EXPECT_EQ(board.m_busy, 0) << c.what;
        EXPECT_EQ(held && held->m_state == PIECE_MARKED, c.struck) << c.what;
        const bool blasted = c.tool == TOOL_BLAST && c.meanwhile != EMPTY;
        const bool spent = c.struck || blasted;
        if (item) {
            EXPECT_EQ(board.m_inventory[1], spent ? -1 : TOOL_ITEM_A) << c.what << ": back in its own slot";
            EXPECT_EQ(board.m_inventory[0], TOOL_ITEM_B) << c.what;
        } else {
            EXPECT_EQ(board.m_charge[static_cast<size_t>(c.tool)], spent ? 0 : full) << c.what;
        }
        if (blasted) {
            EXPECT_EQ(StateAt(board, 1, 3), PIECE_MARKED) << c.what;
        }
    }
}

TEST(Tools, ColourBoltsFlyToTheNearestPiecesOfTheColour) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 2 1 2 1", "2 1 2 3 2", "3 2 3 2 3"});
    board.m_busy = 0;
    board.m_settled = true;
    ASSERT_TRUE(board.UseTool(TOOL_COLOUR_BOLTS, 1, 1));
    for (int i = 0; i < 300 && board.m_toolStep < 2; ++i) board.UpdateTool(kDt, 0);
    ASSERT_EQ(board.m_toolStep, 2);
    int bolts = 0;
    for (auto& e : board.m_effects) bolts += e->m_type == EFFECT_BOLT;
    EXPECT_EQ(bolts, 3);   // every other 1 in view
    EXPECT_EQ(board.m_busy, 4);   // the tool and its bolts
    RunTool(board, 10);
    EXPECT_EQ(board.m_busy, 0);
    for (auto [x, y] : {std::pair{1, 1}, {3, 1}, {5, 1}, {2, 2}}) EXPECT_EQ(StateAt(board, x, y), PIECE_MARKED);
    EXPECT_EQ(board.m_columnFlags[1] & 2, 0);   // columns released

    CPointXY found;
    CPlayground ties;
    BuildFromMap(ties, MODE_SWAP, {"1 2 1", "2 2 2", "1 2 1"});
    ties.FindNearestOfKind(&found, 2, 2, 1);
    EXPECT_EQ(found.x, 1);   // the first of four equally near, rows first
    EXPECT_EQ(found.y, 1);
    ties.FindNearestOfKind(&found, 2, 2, 7);
    EXPECT_EQ(found.x, -1);
}

// A cascade found when the colour bolts have waited their second: the tool must not hold the
// columns over the cascade's gaps, or the board never settles and the tool never strikes.
TEST(Tools, ColourBoltsStartedDuringACascadeStillStrike) {
    CPlayground board;
    BuildLandedRun(board);
    board.m_phase = PHASE_PLAY;
    board.m_busy = 0;
    board.SettleBoard();
    ASSERT_EQ(StateAt(board, 1, 3), PIECE_MARKED);
    ASSERT_TRUE(board.UseTool(TOOL_COLOUR_BOLTS, 4, 1));
    board.m_toolTimer = 1;
    for (int i = 0; i < 1000 && board.m_activeTool != -1; ++i) {
        board.UpdateEffects(kDt, 0);
        board.UpdateTool(kDt, 0);
        board.UpdateCells(kDt);
        board.SettleBoard();
    }
    EXPECT_EQ(board.m_activeTool, -1);
    EXPECT_EQ(board.m_busy, 0);
    for (int x = 1; x <= 5; ++x) EXPECT_NE(board.PieceAt(x, 3), nullptr) << x;
}

TEST(Tools, TheShuffleRecoloursFreePiecesOnly) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 2* 3", "2# 3 C"});
    board.m_busy = 0;
    board.m_settled = true;
    ASSERT_TRUE(board.UseTool(TOOL_SHUFFLE, 1, 1));
    for (int i = 0; i < 20 && board.m_toolStep < 2; ++i) board.UpdateTool(kDt, 0);
    EXPECT_EQ(StateAt(board, 1, 1), PIECE_RECOLOURING);
    EXPECT_EQ(StateAt(board, 2, 1), PIECE_IDLE);   // frozen
    EXPECT_EQ(StateAt(board, 1, 2), PIECE_IDLE);   // locked
    EXPECT_EQ(StateAt(board, 3, 2), PIECE_IDLE);   // crate
    EXPECT_EQ(board.FindEffect(EFFECT_SHUFFLE), nullptr);   // no sweep for the automatic shuffle
    RunTool(board, 3);
    EXPECT_EQ(board.m_busy, 0);
}

TEST(Tools, TheExitKeyEndsTheLevel) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 E 2"});
    board.PieceAt(2, 1)->m_variant = 1;
    board.m_percent = 85;
    board.m_phase = PHASE_PLAY;
    board.m_busy = 0;
    ASSERT_TRUE(board.UseTool(TOOL_EXIT_KEY, 2, 1));
    RunTool(board, 2);
    EXPECT_EQ(board.m_phase, PHASE_WON);
    EXPECT_EQ(board.m_busy, 1);   // stays raised: no more input
}

} // namespace
