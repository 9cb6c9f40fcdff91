// The frame update: phases from the fade-in to the results with the stars rule, the zoom, the
// camera and its matrices, and the darkness around torches.
#include <gtest/gtest.h>

#include <cmath>
#include "BoardFixture.h"
#include "base/TickTable.h"

namespace {

using namespace boardtest;

// Every timed run here uses this step, and half a second is exactly 32 frames. The tests set up a
// board, often force a phase or timer by hand, and then let whole frames carry it on.
constexpr float kDt = 1.0f / 64.0f;   // a power of two: timers land exactly on 0

// The tick table is updated before the board, the same order HeadlessPlayer::RunFrame uses. A span
// that is no multiple of the step is rounded up: 0.52 s runs 34 frames.
void Frames(CPlayground& b, float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
        g_tickTable.Update(kDt, 0);
        b.FrameMove(kDt, 0);
    }
}

// Twelve columns by ten rows. Level files count cells from 0 and the board from 1, so the built
// cells run from (1,1) to (12,10).
SLevelFile Level() {
    return FileFromMap(std::vector<std::string>(10, "0 0 0 0 0 0 0 0 0 0 0 0"),
                       std::vector<std::string>(10, "222222222222"));
}

TEST(FrameUpdate, FadeInThenPlayAfterTheStartDelayWithTheZoomRising) {
    CPlayground board;
    g_levelIndex = 0;
    board.ApplyLevelSettings(MODE_SWAP, 0);
    board.BuildLevel(Level(), 0);
    EXPECT_FLOAT_EQ(board.m_zoom, 0.8f);
    Frames(board, 0.5f);
    EXPECT_EQ(board.m_phase, PHASE_APPEAR);
    EXPECT_NEAR(board.m_fade, 0.5f, 0.02f);
    // The zoom eases out: halfway through the fade it has covered three quarters of the way from
    // 0.8 to 1, where a linear rise would stand at 0.9.
    EXPECT_NEAR(board.m_zoom, 0.95f, 0.01f);
    Frames(board, 0.52f);
    EXPECT_EQ(board.m_phase, PHASE_PLAY);
    // Reaching the play phase does not open the input yet; the start delay has to run out first.
    EXPECT_FALSE(board.InputAllowed());
    EXPECT_FLOAT_EQ(board.m_zoom, 1.0f);
    Frames(board, 2.0f);
    EXPECT_TRUE(board.InputAllowed());
    // About three seconds have passed in all, but the fade-in does not count toward the level
    // clock.
    EXPECT_NEAR(board.m_elapsed, 2.0f, 0.05f);
    // Every piece has grown in and stands still.
    for (int x = 1; x <= 12; ++x)
        for (int y = 1; y <= 10; ++y) EXPECT_FLOAT_EQ(board.PieceAt(x, y)->m_scale, 1.0f);
    EXPECT_TRUE(board.m_settled);
}

TEST(FrameUpdate, TheClockStopsAtTheLimitAndEndsNothing) {
    CPlayground board;
    board.ApplyLevelSettings(MODE_CHAIN, 0);
    board.BuildLevel(Level(), 0);
    board.m_phase = PHASE_PLAY;
    // Zero skips the start delay, as if play were already under way.
    board.m_phaseTimer = 0;
    board.m_elapsed = board.m_timeLimit - 0.1f;
    Frames(board, 1);
    // One second of frames would carry the clock 0.9 s past the limit without the clamp. The phase
    // stays in play, so a caller has to compare the two values itself to see that time is up, as
    // HeadlessPlayer::Finished does.
    EXPECT_FLOAT_EQ(board.m_elapsed, board.m_timeLimit);
    EXPECT_EQ(board.m_phase, PHASE_PLAY);
}

TEST(FrameUpdate, CameraMatricesAndTheViewWindow) {
    CPlayground board;
    board.ApplyLevelSettings(MODE_SWAP, 0);
    SLevelFile wide = FileFromMap(std::vector<std::string>(24, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"));
    // Zero-based file coordinates: the start becomes board cell (15,12), the base of the window
    // checks below. The level is large enough that the window is not cut off at an edge.
    wide.startX = 14, wide.startY = 11;
    board.BuildLevel(wide, 0);
    board.m_zoomTarget = 0.8f;
    // A step of zero moves nothing but still rebuilds the matrices and the view window from the
    // values just set.
    board.UpdateCamera(0);
    EXPECT_EQ(board.m_viewWindow.x0, 15 - 8);
    EXPECT_EQ(board.m_viewWindow.x1, 15 + 10);
    EXPECT_EQ(board.m_viewWindow.y0, 12 - 8);
    EXPECT_EQ(board.m_viewWindow.y1, 12 + 9);
    plat::Vec2 on;
    board.WorldToScreen(&on, &board.m_cameraPos);
    // The camera's point appears at (384, 384), left of the middle of the 1024 pixel wide frame,
    // since the side panel covers the right part.
    EXPECT_NEAR(on.x, 384, 1.0f);
    EXPECT_NEAR(on.y, 384, 1.0f);
    const plat::Vec2 p{123.5f, 456.25f};
    plat::Vec2 s, back;
    board.WorldToScreen(&s, &p);
    plat::Vec2TransformCoord(&back, &s, &board.m_screenToWorld);
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
    // The target never comes closer than a cell to the edge, and the spring converges.
    board.m_cameraTarget.Set(0, 40);
    for (int i = 0; i < 600; ++i) board.UpdateCamera(kDt);
    EXPECT_EQ(board.m_cameraTarget.x, 2);
    EXPECT_EQ(board.m_cameraTarget.y, 23);
    EXPECT_NEAR(board.m_cameraPos.x, 128, 0.5f);
}

TEST(FrameUpdate, DarknessAroundTorches) {
    CPlayground board;
    board.ApplyLevelSettings(MODE_SWAP, 0);
    SLevelFile dark = FileFromMap(std::vector<std::string>(12, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"));
    // File cell (0,0) becomes board cell (1,1), whose centre in world units is 64 + 32 on both
    // axes.
    dark.At(0, 0) = SLevelCell{0, 0, 0, 0, 0, 0, 18};
    dark.exitX = 5, dark.exitY = 5;
    dark.startX = 5, dark.startY = 5;
    board.BuildLevel(dark, 0);
    board.m_zoom = 1.0f;
    // Needed after changing the zoom by hand: the torch's screen point below comes from these
    // matrices.
    board.UpdateCamera(0);
    ASSERT_TRUE(board.m_dark);
    plat::Vec2 torch;
    const plat::Vec2 centre{64 + 32, 64 + 32};
    board.WorldToScreen(&torch, &centre);
    EXPECT_FLOAT_EQ(board.DarknessAt(torch.x, torch.y), 0.0f);   // an unlit torch still lights its centre
    EXPECT_FLOAT_EQ(board.DarknessAt(432, 384), 0.0f);
    // Darkness is asked for in screen pixels and runs from 0, fully lit, to 1, fully dark.
    EXPECT_FLOAT_EQ(board.DarknessAt(1000, 760), 1.0f);
    // Measured off the torch's centre, where the darkness is already 0 and a stronger glow could
    // not show. It has to be read before the glow is raised.
    const float unlit = board.DarknessAt(torch.x + 150, torch.y);
    board.Cell(1, 1)->m_glow = 1;
    EXPECT_LT(board.DarknessAt(torch.x + 150, torch.y), unlit);
}

TEST(FrameUpdate, TheEndCountsTheBonusAndTheStars) {
    struct Case { float remaining; int tilesLeft; float scoreAdded; int stars; };
    // The stars fit one for winning, one for time left and one for no tiles left. With 4 s left a
    // time bonus of 8 is recorded, yet nothing is added to the score.
    const Case cases[] = {{50, 0, 100, 3}, {50, 5, 100, 2}, {4, 0, 0, 3}, {0, 5, 0, 1}};
    for (const Case& c : cases) {
        CPlayground board;
        board.ApplyLevelSettings(MODE_SWAP, 0);
        board.BuildLevel(Level(), 0);
        // The clock must stand still once the level is won, or the bonus would no longer be
        // exactly twice the remaining time after eight seconds of frames.
        board.m_elapsed = board.m_timeLimit - c.remaining;
        board.m_tilesLeft = c.tilesLeft;
        board.m_levelScore = 0;
        board.m_phase = PHASE_WON;
        board.m_subState = 0;
        Frames(board, 8);
        EXPECT_EQ(board.m_phase, PHASE_RESULTS);
        // Sub-state 4 means the results are fully counted; HeadlessPlayer::Finished waits for the
        // same value.
        EXPECT_EQ(board.m_subState, 4);
        EXPECT_FLOAT_EQ(board.m_levelScore, c.scoreAdded) << c.remaining;
        EXPECT_FLOAT_EQ(board.m_timeBonus, 2 * c.remaining);
        EXPECT_EQ(board.m_stars, c.stars) << c.remaining << " " << c.tilesLeft;
    }
}

// With no move left the board shuffles itself after five seconds, unless a power-up is full:
// the search's negative answer is a hint to use it, never a shuffle.
TEST(FrameUpdate, WithNoMoveLeftTheBoardShufflesItselfAfterFiveSeconds) {
    for (const bool full : {false, true}) {
        CPlayground board;
        // Kinds run in diagonal stripes, so exchanging two neighbours lines up at most two of a
        // kind and no swap can match.
        BuildFromMap(board, MODE_SWAP, {"1 2 3 4 0", "2 3 4 0 1", "3 4 0 1 2", "4 0 1 2 3", "0 1 2 3 4"});
        board.m_phase = PHASE_PLAY;
        board.m_phaseTimer = 0;
        board.m_settled = true;
        board.m_boardBounds = {1, 1, 5, 5};
        board.m_cameraTarget.Set(3, 3);
        // Already at the target, 3 * 64 = 192, so the camera has no way to travel during the wait.
        board.m_cameraPos = {192, 192};
        if (full) board.m_charge[0] = kChargeThresholds[0][0];
        // One frame beyond five seconds, when the shuffle has started but is still the active
        // tool.
        Frames(board, 5.0f + kDt);
        EXPECT_EQ(board.m_activeTool, full ? -1 : TOOL_SHUFFLE) << full;
        // The search reports 0 for no move at all and -1 when a full power-up could be used
        // instead; positive values mean a move was found.
        EXPECT_EQ(board.m_hintResult, full ? -1 : 0) << full;
        // Long enough for the shuffle to finish and release the board, and for the full case to
        // show that no shuffle comes later either.
        Frames(board, 9);
        EXPECT_EQ(board.m_activeTool, -1) << full;
        EXPECT_EQ(board.m_busy, 0) << full;
        if (full) {
            EXPECT_EQ(board.m_charge[0], kChargeThresholds[0][0]);   // nothing spent it
        }
    }
}

} // namespace
