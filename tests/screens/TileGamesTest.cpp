// The two picture puzzles: the shuffled and turned starts, which tile a press hits, the swap
// and turn machines with their sounds, the locks and the win, and the hints.
#include "MiniGameFixture.h"

#include <set>

namespace minigametest {
namespace {

// Drives the two grid puzzles held by m_back, the swap game and the turn game, and reads back
// their tiles, recorded sounds, phase and hint marks. Some tests build a bare grid with
// SetupTileGrid, the others enter a whole game with Start and then overwrite single tiles to reach
// the situation they need. Presses and frames then move the tile states on. A piece is at home
// where its number equals row times columns plus column. g_sounds is cleared after the
// preparation, so that Count covers just the actions that follow.
TEST_F(MiniGameTest, ShuffledAndTurnedStartsNeverShowAPieceInPlace) {
    for (int flag : {0, 1}) {
        for (uint32_t seed : {1u, 7u, 99u, 2024u, 65535u}) {
            SCOPED_TRACE(testing::Message() << "flag " << flag << " seed " << seed);
            GameSRand(seed);
            m_back.SetupTileGrid(flag, false);
            m_back.ShuffleSwapTiles();
            const int n = m_back.m_columns;
            ASSERT_EQ(n, flag ? 7 : 5);
            std::set<int> pieces;
            for (int c = 0; c < n; ++c)
                for (int r = 0; r < n; ++r) {
                    // On the 5-wide grid the home piece of column 2, row 1 is 1 * 5 + 2 = 7, so a
                    // 7 there would fail.
                    EXPECT_NE(Tile(c, r).piece, r * n + c);
                    pieces.insert(Tile(c, r).piece);
                }
            // n * n different numbers with 0 as the lowest and n * n - 1 as the highest can only
            // be a full permutation: no piece is lost or doubled.
            EXPECT_EQ(static_cast<int>(pieces.size()), n * n);
            EXPECT_EQ(*pieces.begin(), 0);
            EXPECT_EQ(*pieces.rbegin(), n * n - 1);

            // The same object is set up again after the shuffle, so the pieces must come back
            // home. Here the puzzle lies in the turns, and 0, upright, is not allowed as a start.
            m_back.SetupTileGrid(flag, true);
            for (int c = 0; c < n; ++c)
                for (int r = 0; r < n; ++r) {
                    EXPECT_EQ(Tile(c, r).piece, r * n + c);
                    EXPECT_GE(Tile(c, r).turn, 1);
                    EXPECT_LE(Tile(c, r).turn, 3);
                }
        }
    }
}

TEST_F(MiniGameTest, APressHitsATileOnlyStrictlyInsideTheGrid) {
    struct Case { int flag, x, y; bool hit; int col, row; };
    // Both grids cover 700 by 700 pixels between x 162 and 862 and y 34 and 734, with those border
    // values themselves missing. Tiles are 140 wide with flag 0 and 100 with flag 1, so column 1
    // starts at 162 + 140 = 302 or at 162 + 100 = 262.
    const Case cases[] = {
        {0, 162, 100, false, 0, 0}, {0, 163, 35, true, 0, 0},   {0, 100, 34, false, 0, 0},
        {0, 861, 733, true, 4, 4},  {0, 862, 400, false, 0, 0}, {0, 400, 734, false, 0, 0},
        {0, 302, 174, true, 1, 1},  {0, 301, 173, true, 0, 0},  {1, 262, 134, true, 1, 1},
        {1, 261, 133, true, 0, 0},  {1, 861, 733, true, 6, 6},  {1, 862, 733, false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << k.flag << " at " << k.x << "," << k.y);
        m_back.SetupTileGrid(k.flag, false);
        int col = -1, row = -1;
        ASSERT_EQ(m_back.TileAt(k.x, k.y, col, row), k.hit);
        // For a miss the column and row in the table are only fillers, so they are not compared.
        if (k.hit) {
            EXPECT_EQ(col, k.col);
            EXPECT_EQ(row, k.row);
        }
    }
}

TEST_F(MiniGameTest, SwapSelectsDeselectsSwapsAndKeepsTheSelectionOverABusyTile) {
    Start(BACK_SWAP_TILES, 0, 0);
    g_sounds.clear();
    Press(CentreX(0), CentreY(0));
    EXPECT_EQ(m_back.m_selected, 1);
    EXPECT_EQ(Count(5), 1);
    Press(CentreX(0), CentreY(0));
    EXPECT_EQ(m_back.m_selected, 0);
    EXPECT_EQ(Count(4), 1);

    Press(CentreX(0), CentreY(0));
    // The state is forced by hand to make the tile busy without a real swap, and set free again
    // below so that it cannot disturb the rest.
    Tile(1, 0).state = BACK_TILE_SWAP_IN;
    Press(CentreX(1), CentreY(0));
    EXPECT_EQ(m_back.m_selected, 1) << "a busy tile keeps the selection";
    Tile(1, 0).state = BACK_TILE_FREE;
    const int a = Tile(0, 0).piece, b = Tile(2, 0).piece;
    Press(CentreX(2), CentreY(0));
    EXPECT_EQ(m_back.m_selected, 0);
    EXPECT_EQ(Count(29), 1);
    // The press only notes the incoming piece in pending; piece itself changes over while the
    // tiles are animated.
    EXPECT_EQ(Tile(0, 0).pending, b);
    EXPECT_EQ(Tile(2, 0).pending, a);
    // A quarter second out, a quarter second back in with the other piece.
    Frames(13);
    EXPECT_EQ(Tile(0, 0).piece, b);
    EXPECT_EQ(Tile(2, 0).piece, a);
}

TEST_F(MiniGameTest, ASwapThatPlacesBothTilesSoundsOnceAndTheLastLockWins) {
    Start(BACK_SWAP_TILES, 0, 0);
    const int n = m_back.m_columns;
    // Every tile done but two that hold each other's pieces.
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) Tile(c, r) = SBackTile{r * n + c, 0, 0, 1.0f, BACK_TILE_LOCKED};
    // Tile (0, 0) holds piece 1 and (1, 0) holds piece 0, so a single swap brings both home and
    // completes the grid.
    Tile(0, 0) = SBackTile{1, 0, 0, 0.0f, BACK_TILE_FREE};
    Tile(1, 0) = SBackTile{0, 0, 0, 0.0f, BACK_TILE_FREE};
    g_sounds.clear();
    Press(CentreX(0), CentreY(0));
    Press(CentreX(1), CentreY(0));
    // Small steps stop close to the moment of placing, from which the win delay below is measured.
    // The limit of 30 frames, 0.6 s, keeps a failure from looping for ever.
    for (int i = 0; i < 30 && Tile(0, 0).state != BACK_TILE_PLACED; ++i) Frame(0.02f);
    EXPECT_EQ(Tile(0, 0).state, BACK_TILE_PLACED);
    EXPECT_EQ(Tile(1, 0).state, BACK_TILE_PLACED);
    EXPECT_EQ(Count(17), 1);
    Frames(24, 0.04f);
    EXPECT_EQ(m_back.m_phase, 0) << "0.96 s after the placing";
    // Two more frames make 26 * 0.04 = 1.04 s, so the win has to fall between 0.96 and 1.04 s
    // after the placing.
    Frames(2, 0.04f);
    EXPECT_EQ(m_back.m_phase, 1);
    EXPECT_EQ(Count(3), 1);
}

TEST_F(MiniGameTest, TurnsGoRoundAndARowLocksWithATileTurningAwayUpright) {
    Start(BACK_ROTATE_TILES, 1, 0);
    g_sounds.clear();
    Tile(0, 0).turn = 1;
    for (int i = 0; i < 4; ++i) {
        Press(CentreX(0), CentreY(0));
        Frames(7);
        EXPECT_EQ(Tile(0, 0).state, BACK_TILE_FREE);
    }
    EXPECT_EQ(Tile(0, 0).turn, 1) << "four clockwise quarters come back round";
    Tile(2, 1).turn = 0;
    // The third argument turns the tile the other way, so 0 wraps to 3.
    Press(CentreX(2), CentreY(1), true);
    Frames(7);
    EXPECT_EQ(Tile(2, 1).turn, 3);
    // Four clockwise presses and one the other way, each with one sound.
    EXPECT_EQ(Count(4), 5);

    // Row 2: every tile upright but (0, 2); (3, 2) starts turning away just before it ends.
    const int n = m_back.m_columns;
    for (int c = 0; c < n; ++c) Tile(c, 2).turn = 0;
    Tile(0, 2).turn = 3;
    // The first tile gets six frames in all and finishes its turn from 3 to 0. The second gets
    // just three, so it is still on its way when the row locks, and its unfinished turn must not
    // count.
    Press(CentreX(0), CentreY(2));
    Frames(3);
    Press(CentreX(3), CentreY(2));
    Frames(3);
    EXPECT_EQ(Tile(0, 2).turn, 0);
    EXPECT_EQ(Tile(3, 2).state, BACK_TILE_ROW_DONE);
    EXPECT_EQ(Tile(3, 2).turn, 0);
    EXPECT_GT(Tile(3, 2).timer, 0.0f) << "its fade starts from where its turn had got";
    EXPECT_EQ(Count(17), 1);
}

TEST_F(MiniGameTest, TheRotateGameIsWonHalfASecondAfterItsLastRow) {
    Start(BACK_ROTATE_TILES, 1, 0);
    const int n = m_back.m_columns;
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) Tile(c, r) = SBackTile{r * n + c, 0, 0, 1.0f, BACK_TILE_ROW_LOCKED};
    // The last row is opened again with every tile upright; only column 4 then gets turn 3, one
    // clockwise press short of completing the row.
    for (int c = 0; c < n; ++c) Tile(c, n - 1) = SBackTile{(n - 1) * n + c, 0, 0, 0.0f, BACK_TILE_FREE};
    Tile(4, n - 1).turn = 3;
    Press(CentreX(4), CentreY(n - 1));
    int frames = 0;
    while (Tile(0, n - 1).state != BACK_TILE_ROW_DONE && frames < 20) {
        Frame(0.05f);
        ++frames;
    }
    ASSERT_EQ(Tile(0, n - 1).state, BACK_TILE_ROW_DONE);
    frames = 0;
    while (m_back.m_phase == 0 && frames < 40) {
        Frame(0.05f);
        ++frames;
    }
    EXPECT_EQ(m_back.m_phase, 1);
    // The tolerance is just over one 0.05 s frame, so 9, 10 or 11 frames pass.
    EXPECT_NEAR(frames * 0.05f, 0.5f, 0.051f);
}

TEST_F(MiniGameTest, HintsMarkTheFirstEligibleTileAndRefuseWithoutChangingAnything) {
    // The demonstration hint of each grid.
    Start(BACK_SWAP_TILES, 0, 0);
    EXPECT_EQ(m_back.m_hintKind, 1);
    EXPECT_FLOAT_EQ(m_back.m_hintMarkTimer, 4.0f - 0.04f);
    // The centre of column 2, row 3: 162 + 2.5 * 140 = 512 and 34 + 3.5 * 140 = 524. The second
    // cell is the home of the piece lying there; piece 13 would give column 3, row 2.
    EXPECT_FLOAT_EQ(m_back.m_hintCells[0].x, 512.0f);
    EXPECT_FLOAT_EQ(m_back.m_hintCells[0].y, 524.0f);
    const int p = Tile(2, 3).piece;
    EXPECT_FLOAT_EQ(m_back.m_hintCells[1].x, static_cast<float>(CentreX(p % 5)));
    EXPECT_FLOAT_EQ(m_back.m_hintCells[1].y, static_cast<float>(CentreY(p / 5)));

    // Swap: column by column; a busy tile is passed over, a given busy tile refused.
    Tile(0, 0).state = BACK_TILE_SWAP_OUT;
    g_sounds.clear();
    m_back.m_hintCharge = 20.0f;
    // A refused hint must cost nothing: no sound, and the charge stays full.
    EXPECT_FALSE(m_back.ShowMiniGameHint(0, 0));
    EXPECT_EQ(g_sounds.size(), 0u);
    EXPECT_FLOAT_EQ(m_back.m_hintCharge, 20.0f);
    // With -1, -1 the game picks the tile itself. As (0, 0) is busy and the shuffle leaves no
    // piece at home, the next one down the column is (0, 1).
    EXPECT_TRUE(m_back.ShowMiniGameHint(-1, -1));
    EXPECT_FLOAT_EQ(m_back.m_hintCells[0].y, static_cast<float>(CentreY(1)));
    EXPECT_FLOAT_EQ(m_back.m_hintCharge, 0.0f);
    EXPECT_FLOAT_EQ(m_back.m_hintMarkTimer, 3.0f);
    EXPECT_EQ(Count(29), 1);

    m_back.Release();
    Start(BACK_ROTATE_TILES, 3, 1);
    EXPECT_FLOAT_EQ(m_back.m_hintCells[0].x, 512.0f);
    EXPECT_FLOAT_EQ(m_back.m_hintCells[0].y, 584.0f);
    // Rotate: row by row, free and turned; the count is the clockwise presses still needed.
    Tile(0, 0).turn = 0;
    Tile(1, 0).turn = 3;
    EXPECT_FALSE(m_back.ShowMiniGameHint(0, 0));
    EXPECT_TRUE(m_back.ShowMiniGameHint(-1, -1));
    // Turn 3 needs 4 - 3 = 1 press.
    EXPECT_EQ(m_back.m_hintKind, 1);
    EXPECT_FLOAT_EQ(m_back.m_hintCells[0].x, static_cast<float>(CentreX(1)));
    EXPECT_FLOAT_EQ(m_back.m_hintMarkTimer, 3.5f);
}

TEST_F(MiniGameTest, TheHintButtonIsTheCircleInItsBoxAndEachGameAnswersItsOwnWay) {
    Start(BACK_SWAP_TILES, 0, 0);
    const CRectXYWH box = m_back.m_mgSprites.GetFrameRect(3, 2);
    ASSERT_EQ(box.x, 16);
    ASSERT_EQ(box.w, 64);
    // The box gives a centre at x 16 + 64 / 2 = 48 and a radius of 32. The point at x 80 is
    // exactly 32 away and already outside, and the last one lies by a corner of the box, beyond
    // the circle.
    EXPECT_TRUE(m_back.InHintButton(3, 2, 48, 735));
    EXPECT_TRUE(m_back.InHintButton(3, 2, 48, 704));
    EXPECT_FALSE(m_back.InHintButton(3, 2, 80, 735));
    EXPECT_FALSE(m_back.InHintButton(3, 2, 16, 703));

    // Swap without a full charge: the refusal sound, and the press goes on.
    m_back.m_hintCharge = 5.0f;
    g_sounds.clear();
    Press(48, 735);
    EXPECT_EQ(Count(27), 1);
    // With a full charge the hint is shown and the press ends there.
    m_back.m_hintCharge = 20.0f;
    Press(48, 735);
    EXPECT_EQ(Count(29), 1);
    EXPECT_FLOAT_EQ(m_back.m_hintCharge, 0.0f);

    m_back.Release();
    Start(BACK_ROTATE_TILES, 1, 0);
    m_back.m_hintCharge = 5.0f;
    g_sounds.clear();
    // Unlike the swap game, this one gives no refusal sound for a charge that is too low; only
    // sound 4 is heard.
    Press(48, 735);
    EXPECT_EQ(Count(27), 0);
    EXPECT_EQ(Count(4), 1);
    EXPECT_EQ(Count(29), 0);
}

TEST_F(MiniGameTest, TheChargeSoundsOncePerFillingEvenWhenItLandsExactlyOnTheCost) {
    Start(BACK_SWAP_TILES, 0, 0);
    m_back.m_hintCharge = 0.0f;
    g_sounds.clear();
    // 1/32 is exact in binary, so the steps add up without rounding and can meet 20 exactly. The
    // 700 frames last 21.875 s; at one unit a second frame 640 fills the charge, and the remaining
    // ones would reveal a repeated sound or an overrun.
    for (int i = 0; i < 700; ++i) Frame(1.0f / 32.0f);
    EXPECT_FLOAT_EQ(m_back.m_hintCharge, 20.0f);
    EXPECT_EQ(Count(16), 1);
}

TEST_F(MiniGameTest, PressesUnderTheCoveringPageAndTheMenuAfterTheWinAreIgnored) {
    Start(BACK_SWAP_TILES, 0, 0);
    g_transitionActive = 1;
    Press(CentreX(0), CentreY(0));
    EXPECT_EQ(m_back.m_selected, 0);
    // Cleared before the second half, or the flag rather than the win could be what silences the
    // menu press.
    g_transitionActive = 0;

    m_back.StartMiniGameWin();
    // Cleared after the win has started, so that only the menu press can add to the count.
    g_sounds.clear();
    const CRectXYWH menu = m_back.m_mgSprites.GetFrameRect(1, 1);
    Press(menu.x + menu.w / 2, menu.y + menu.h / 2);
    EXPECT_EQ(Count(4), 0);
}

} // namespace
} // namespace minigametest
