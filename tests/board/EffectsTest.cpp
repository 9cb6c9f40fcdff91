// The effect list: floating texts, swaps with their match check, bolts, orbs, items and camera
// travels arriving, and the list surviving removals while it is walked.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "base/InputState.h"
#include "board/BoardEffect.h"

namespace {

using namespace boardtest;

// Step for the tests that go through RunEffects. They give the board an effect by hand, run the
// list and read back both the elapsed time and what the arrival did to the board. Sums of 1/120
// are not exact in binary, so durations are compared with a tolerance of a few frames.
constexpr float kDt = 1.0f / 120.0f;

// Stops as soon as the list is empty, so the returned count times kDt is how long the longest
// effect lived. The seconds argument is only a ceiling that keeps a text waiting for a click from
// looping forever. Only UpdateEffects runs, not the board's FrameMove, so pieces an arrival marks
// can still be inspected afterwards.
int RunEffects(CPlayground& b, float seconds) {
    int frames = 0;
    for (float t = 0; t < seconds && !b.m_effects.empty(); t += kDt, ++frames) b.UpdateEffects(kDt, 0);
    return frames;
}

TEST(Effects, FloatingTextsGrowHoldAndShrinkOrWaitForAClick) {
    CPlayground board;   // no level: the credits use texts this way
    g_leftButton = BUTTON_UP;
    board.AddFloatingText(EFFECT_TEXT, 512, 384, 10, 2, 1.0f, 2.0f, 0xFFFFFFFFu);
    const int frames = RunEffects(board, 10);
    EXPECT_TRUE(board.m_effects.empty());
    // Two seconds of hold plus a third of a second each to grow and to shrink: 2.667 s, or about
    // 320 frames.
    EXPECT_NEAR(frames * kDt, 2.0f + 2.0f / 3.0f, 0.03f);

    // A negative hold has no end of its own: after three seconds the text is still listed, in
    // state 3, until the button goes down. From there only the shrinking third of a second is
    // left.
    board.AddFloatingText(EFFECT_TEXT, 512, 384, 10, 2, 1.0f, -1.0f, 0xFFFFFFFFu);
    RunEffects(board, 3);
    ASSERT_EQ(board.m_effects.size(), 1u);
    EXPECT_EQ(board.m_effects[0]->m_state, 3);
    g_leftButton = BUTTON_HELD;
    EXPECT_NEAR(RunEffects(board, 3) * kDt, 1.0f / 3.0f, 0.02f);
    // The button is a global that outlives this test, so it must be let go again or later texts
    // would see it held.
    g_leftButton = BUTTON_UP;
    board.FreeEffects();
    EXPECT_EQ(board.FindEffect(EFFECT_TEXT), nullptr);
}

TEST(Effects, ASwapThatMatchesScoresAndOneThatDoesNotGoesBack) {
    CPlayground board;
    // Cells count from 1. Exchanging (3,1) and (4,1) turns the top row 1 1 2 1 into 1 1 1 2, a run
    // of three.
    BuildFromMap(board, MODE_SWAP, {"1 1 2 1", "2 3 4 2"});
    g_unlockedPowerUps = 0;
    // The effect is added directly here, so the test also puts both pieces into the swapping state
    // itself.
    board.PieceAt(3, 1)->m_state = board.PieceAt(4, 1)->m_state = PIECE_SWAPPING;
    board.AddEffect(EFFECT_SWAP, 3, 1, 4, 1, 2, 1, 0);
    const int frames = RunEffects(board, 2);
    EXPECT_TRUE(board.m_effects.empty());
    EXPECT_NEAR(frames * kDt, 0.25f, 0.02f);
    EXPECT_EQ(KindAt(board, 3, 1), 1);
    EXPECT_EQ(KindAt(board, 4, 1), 2);
    EXPECT_FLOAT_EQ(board.m_levelScore, 45.0f);
    EXPECT_EQ(StateAt(board, 1, 1), PIECE_MARKED);
    // The piece's own cell has to follow its new place in the grid, otherwise the two would
    // disagree.
    EXPECT_EQ(board.PieceAt(3, 1)->m_cell.x, 3);

    CPlayground back;
    // After this exchange the top row reads 2 1 3 4, and column 1 holds just two 2s, so no run of
    // three exists and the pieces must return. That doubles the time from 0.25 s to 0.5 s.
    BuildFromMap(back, MODE_SWAP, {"1 2 3 4", "2 3 4 1"});
    CBoardPiece* a = back.PieceAt(1, 1);
    a->m_state = back.PieceAt(2, 1)->m_state = PIECE_SWAPPING;
    back.AddEffect(EFFECT_SWAP, 1, 1, 2, 1, 1, 2, 0);
    EXPECT_NEAR(RunEffects(back, 2) * kDt, 0.5f, 0.03f);
    // Compares the pointer, not the kind: the very same piece object must be back in its cell, at
    // x 64 for column 1.
    EXPECT_EQ(back.PieceAt(1, 1), a);
    EXPECT_FLOAT_EQ(a->m_pos.x, 64.0f);
    EXPECT_EQ(a->m_state, PIECE_IDLE);
    EXPECT_FLOAT_EQ(back.m_levelScore, 0.0f);

    // With a step that adds up exactly, the way there takes 16 frames and the way back 16
    // steps, the first of them in the frame that found no run: 31 frames, not 32.
    CPlayground exact;
    BuildFromMap(exact, MODE_SWAP, {"1 2 3 4", "2 3 4 1"});
    exact.PieceAt(1, 1)->m_state = exact.PieceAt(2, 1)->m_state = PIECE_SWAPPING;
    exact.AddEffect(EFFECT_SWAP, 1, 1, 2, 1, 1, 2, 0);
    int steps = 0;
    for (; steps < 16; ++steps) exact.UpdateEffects(1.0f / 64, 0);
    // The grid still holds the exchanged pieces at this moment, so the piece in (1,1) is the one
    // from (2,1). It had reached x 64 and has taken one of 16 steps back toward 128, which gives
    // 68.
    EXPECT_FLOAT_EQ(exact.PieceAt(1, 1)->m_pos.x, 64.0f + 64.0f / 16);   // already on its way back
    while (!exact.m_effects.empty() && steps < 100) exact.UpdateEffects(1.0f / 64, 0), ++steps;
    EXPECT_EQ(steps, 31);
}

// The 1 moved up from (4,2) joins the 1s on both sides of (4,1): five in columns 2 to 6, six in
// columns 2 to 7, or four in columns 2 to 5. The flag is expected on the piece in the swapped
// cell.
TEST(Effects, FiveThroughOneCellMakeABombAndSixLightning) {
    struct Case { std::vector<std::string> rows; int flag; };
    const Case cases[] = {
        {{"2 1 1 3 1 1", "3 4 5 1 4 5"}, PIECE_FLAG_TO_BOMB},                    // five in the row through (4,1)
        {{"2 1 1 3 1 1 1", "3 4 5 1 4 5 4"}, PIECE_FLAG_TO_LIGHTNING},
        {{"2 1 1 3 1", "3 4 5 1 4"}, 0},                                          // four: nothing special
    };
    for (const Case& c : cases) {
        CPlayground board;
        BuildFromMap(board, MODE_SWAP, c.rows);
        g_unlockedPowerUps = 0;
        board.PieceAt(4, 1)->m_state = board.PieceAt(4, 2)->m_state = PIECE_SWAPPING;
        board.AddEffect(EFFECT_SWAP, 4, 1, 4, 2, 3, 1, 0);
        RunEffects(board, 2);
        // Without this check the last case would also pass if the swap had found no run at all,
        // since its expected flag is 0.
        EXPECT_EQ(StateAt(board, 4, 1), PIECE_MARKED) << c.rows[0];   // the swap did match
        EXPECT_EQ(board.PieceAt(4, 1)->m_flags & (PIECE_FLAG_TO_BOMB | PIECE_FLAG_TO_LIGHTNING), c.flag) << c.rows[0];
    }
}

// The swap scores the square of what both its checks marked together, not the sum of squares.
TEST(Effects, ASwapScoresTheSquareOfBothCountsTogether) {
    // Points are 5 times the squared total. Two runs of three give 5 * 6 * 6 = 180, where separate
    // squares would give 90; two runs of four give 5 * 8 * 8 = 320 instead of 160.
    struct Case { std::vector<std::string> rows; int ax, ay, bx, by; float points; };
    const Case cases[] = {
        {{"1 1 2 1", "2 3 4 2"}, 3, 1, 4, 1, 45},   // one side: 3
        {{"1 2 1", "2 1 2"}, 2, 1, 2, 2, 180},      // 3 and 3
        {{"1 2 1 1", "2 1 2 2"}, 2, 1, 2, 2, 320},  // 4 and 4
    };
    for (const Case& c : cases) {
        CPlayground board;
        BuildFromMap(board, MODE_SWAP, c.rows);
        g_unlockedPowerUps = 0;
        board.PieceAt(c.ax, c.ay)->m_state = board.PieceAt(c.bx, c.by)->m_state = PIECE_SWAPPING;
        // The two kind arguments are 0 here, yet the first case scores the same 45 as the earlier
        // test that passes the real kinds.
        board.AddEffect(EFFECT_SWAP, static_cast<float>(c.ax), static_cast<float>(c.ay), static_cast<float>(c.bx),
                        static_cast<float>(c.by), 0, 0, 0);
        RunEffects(board, 2);
        EXPECT_FLOAT_EQ(board.m_levelScore, c.points) << c.rows[0];
    }
}

TEST(Effects, FlightsArriveAndCountTheBusyActions) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 2 3", "2 3 1"});
    board.m_busy = 0;
    // The target is the cell (2,2) given by the later arguments, not the one under the end point:
    // (96, 96) is the centre of cell (1,1). The duration has a floor of 0.05 s, so a flight of
    // zero length still has a usable one.
    board.AddEffect(EFFECT_BOLT, 96, 96, 96, 96, 2, 2, 1);   // no length: still a flight
    board.AddEffect(EFFECT_CAMERA_TRAVEL, 96, 96, 160, 96, 0, 0, 0);
    // Each flight adds one to the busy count when it is added and must take it off on arrival; a
    // count left above 0 would keep the board waiting.
    EXPECT_EQ(board.m_busy, 2);
    EXPECT_GE(board.m_effects[0]->m_duration, 0.05f);
    RunEffects(board, 5);
    EXPECT_TRUE(board.m_effects.empty());
    EXPECT_EQ(board.m_busy, 0);
    EXPECT_EQ(StateAt(board, 2, 2), PIECE_MARKED);
    EXPECT_NE(board.PieceAt(2, 2)->m_flags & PIECE_FLAG_FLY_OFF, 0);
    // World x 160 lies in column 2, which spans 128 to 192.
    EXPECT_EQ(board.m_cameraTarget.x, 2);

    // An orb fills its power-up up to the threshold and no further.
    board.m_charge[1] = 24.5f;
    board.AddEffect(EFFECT_CHARGE_ORB, 100, 100, 976, 372, 1, 0, 0);
    board.AddEffect(EFFECT_CHARGE_ORB, 100, 100, 976, 372, 1, 0, 0);
    RunEffects(board, 5);
    EXPECT_FLOAT_EQ(board.m_charge[1], 25.0f);
    EXPECT_FLOAT_EQ(board.m_chargeFlash[1], 1.0f);
}

// Slots hold tool numbers, with -1 for empty, and ITEM_B arrives as 6. When all three slots are
// taken, the newcomer overwrites slot 1 and the 5 there is lost, because slot 0 holds the key.
TEST(Effects, ItemsLandInTheFreeSlotAndNeverReplaceTheKey) {
    CPlayground board;
    BuildFromMap(board, MODE_SWAP, {"1 2", "2 1"});
    board.m_inventory = {5, -1, -1};
    board.AddEffect(EFFECT_ITEM, 100, 100, 0, 0, KIND_ITEM_B, 0, 0);
    RunEffects(board, 3);
    EXPECT_EQ(board.m_inventory[1], 6);
    board.m_inventory = {4, 5, 6};
    board.AddEffect(EFFECT_ITEM, 100, 100, 0, 0, KIND_ITEM_C, 0, 0);
    RunEffects(board, 3);
    EXPECT_EQ(board.m_inventory[0], 4);   // the exit key stays
    EXPECT_EQ(board.m_inventory[1], 7);
}

TEST(Effects, SeveralArrivalsInOneFrameLeaveTheOthersInOrder) {
    CPlayground board;
    // Texts without hold last two thirds of a second, so the first and third end in the same frame
    // within the one second run. The other two need over five seconds and must neither be skipped
    // nor removed during that walk.
    for (float hold : {0.0f, 5.0f, 0.0f, 5.0f}) board.AddFloatingText(EFFECT_TEXT, 0, 0, 1, 1, 1.0f, hold, 0xFFFFFFFFu);
    RunEffects(board, 1.0f);
    ASSERT_EQ(board.m_effects.size(), 2u);
    EXPECT_FLOAT_EQ(board.m_effects[0]->m_hold, 5.0f);
    EXPECT_FLOAT_EQ(board.m_effects[1]->m_hold, 5.0f);
}

} // namespace
