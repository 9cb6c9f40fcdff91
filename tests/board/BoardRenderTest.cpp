// The board frame read back as pixels: pieces where the model has them, nothing drawn outside
// the view window, the dark overlay lighter near the torches, the minimap following the view;
// and the shine batch's limits and texel mapping without a device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BoardDrawWorld.h"
#include "BoardFixture.h"
#include "board/BoardRender.h"
#include "board/LevelFile.h"
#include "e2e/FrameFiles.h"
#include "platform/Files.h"

namespace {

using boardtest::BoardDrawWorld;

// Sum of the red, green and blue bytes, from 0 to 765; alpha is ignored.
int Brightness(uint32_t c) { return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF); }

// Sum of the absolute differences of the three colour bytes, without alpha. The limit of 6 used
// below thus tolerates two units in each channel, or six in a single one.
int ChannelDiff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF));
    return d;
}

// Each row is shifted by one colour, so no two pieces side by side or one above the other are
// equal and the board holds no run. Map column 0 and row 0 become board column 1 and row 1, inside
// the border.
const std::vector<std::string> kMap = {
    "0 1 2 3 4 0 1",
    "1 2 3 4 0 1 2",
    "2 3 4 0 1 2 3",
    "3 4 0 1 2 3 4",
    "4 0 1 2 3 4 0",
};

class BoardRender : public ::testing::Test {
protected:
    // The board is built before the world, which loads the sprites into it. Phase, fade and camera
    // are set last, and the skip leaves them alone when there is no device or art.
    void SetUp() override {
        boardtest::BuildFromMap(m_board, MODE_SWAP, kMap);
        m_world = std::make_unique<BoardDrawWorld>(m_board, TOLVAREN_BIN_DIR);
        if (!m_world->Ok()) GTEST_SKIP() << "no OpenGL or no board art here";
        m_board.m_phase = PHASE_PLAY;
        m_board.m_fade = 1;
        boardtest::PlainCamera(m_board);
    }
    void TearDown() override { m_world.reset(); }
    std::vector<uint32_t> Frame() {
        m_world->Draw();
        return m_world->Pixels();
    }
    // Frames are stored row by row, 1024 pixels wide. The position is not checked, so callers must
    // stay inside the frame.
    static uint32_t At(const std::vector<uint32_t>& f, int x, int y) { return f[size_t(y) * 1024 + x]; }

    // The world keeps a reference to the board and releases the board's sprites in its destructor,
    // so it must go first; declaring it after the board keeps that order even without TearDown.
    CPlayground m_board;
    std::unique_ptr<BoardDrawWorld> m_world;
};

TEST_F(BoardRender, APieceIsDrawnWhereTheModelHasItAndNowhereElse) {
    const std::vector<uint32_t> with = Frame();
    e2e::KeepFrame("board", "unit-small-board", with);
    // Take one piece off the board: only its own square may change.
    m_board.Cell(3, 2)->m_piece.reset();
    const std::vector<uint32_t> without = Frame();
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 856; ++x) {
            if (ChannelDiff(At(with, x, y), At(without, x, y)) <= 6) continue;
            // With the plain camera, cell (3, 2) covers x 192 to 255 and y 128 to 191. Four pixels
            // of margin are allowed on each side.
            const bool inside = x >= 3 * 64 - 4 && x < 4 * 64 + 4 && y >= 2 * 64 - 4 && y < 3 * 64 + 4;
            (inside ? changedInside : changedOutside)++;
        }
    // A third of the 4096 pixels is enough, because a piece need not fill its square.
    EXPECT_GT(changedInside, 64 * 64 / 3);
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(ChannelDiff(At(with, 3 * 64 + 32, 2 * 64 + 32), At(without, 3 * 64 + 32, 2 * 64 + 32)), 60);
}

TEST_F(BoardRender, APieceFollowsTheCamera) {
    boardtest::PlainCamera(m_board, 100, 60);
    const std::vector<uint32_t> with = Frame();
    m_board.Cell(3, 2)->m_piece.reset();
    const std::vector<uint32_t> without = Frame();
    EXPECT_GT(ChannelDiff(At(with, 100 + 3 * 64 + 32, 60 + 2 * 64 + 32), At(without, 100 + 3 * 64 + 32, 60 + 2 * 64 + 32)),
              60);
    // The old place, pixel (224, 160), now shows cell (1, 1), whose piece was not touched, so it
    // must look the same in both frames.
    EXPECT_LE(ChannelDiff(At(with, 3 * 64 + 32, 2 * 64 + 32), At(without, 3 * 64 + 32, 2 * 64 + 32)), 6);
}

TEST_F(BoardRender, NothingIsDrawnOutsideTheViewWindow) {
    m_board.m_viewWindow = {1, 1, 0, 0};          // empty: shade and panel only
    const std::vector<uint32_t> empty = Frame();
    // The window's far edges are inclusive: columns 2 to 4 and rows 2 to 3, which is x 128 to 319
    // and y 128 to 255 on the screen.
    m_board.m_viewWindow = {2, 2, 4, 3};
    const std::vector<uint32_t> window = Frame();
    e2e::KeepFrame("board", "unit-view-window", window);
    int inside = 0, outside = 0;
    for (int y = 50; y < 768; ++y)
        for (int x = 0; x < 856; ++x) {
            if (ChannelDiff(At(empty, x, y), At(window, x, y)) <= 6) continue;
            const bool in = x >= 2 * 64 - 8 && x < 5 * 64 + 8 && y >= 2 * 64 - 8 && y < 4 * 64 + 8;
            (in ? inside : outside)++;
        }
    // Half the area of the six visible cells, 12288 pixels, has to differ from the empty view.
    EXPECT_GT(inside, 3 * 2 * 64 * 64 / 2);
    EXPECT_EQ(outside, 0);
}

TEST_F(BoardRender, TheResultsPhaseDrawsNoBoard) {
    m_board.m_phase = PHASE_RESULTS;
    m_board.m_phaseTimer = 0;
    // The frame is cleared to black before the board is drawn, so black here means that nothing
    // was drawn on top. Steps of 7 do not divide the cell size of 64, so the samples fall on
    // different parts of the cells.
    const std::vector<uint32_t> results = Frame();
    for (int y = 60; y < 320; y += 7)
        for (int x = 64; x < 448; x += 7) ASSERT_EQ(At(results, x, y) & 0xFFFFFF, 0u) << x << "," << y;
}

TEST_F(BoardRender, TheMinimapFollowsTheBoardAndTheView) {
    m_board.m_viewWindow = {0, 0, 2, 2};
    const std::vector<uint32_t> left = Frame();
    m_board.m_viewWindow = {4, 0, 6, 2};
    const std::vector<uint32_t> right = Frame();
    // The expected rectangles come from the same bounds and windows as the two frames, which tells
    // where the edge must appear.
    const SMinimapPlacement a = MinimapPlacement(m_board.m_boardBounds, {0, 0, 2, 2});
    const SMinimapPlacement b = MinimapPlacement(m_board.m_boardBounds, {4, 0, 6, 2});
    // If both views landed on the same column, the comparison below would have no movement to
    // find.
    ASSERT_GT(b.view.x, a.view.x);
    // The left edge of the view rectangle moves with the view.
    int movedAtB = 0;
    for (int y = b.view.y; y < b.view.y + b.view.h; ++y)
        movedAtB += ChannelDiff(At(left, b.view.x, y), At(right, b.view.x, y)) > 20;
    EXPECT_GT(movedAtB, b.view.h / 2);
    // Cells with tile layers left show on the map: more layers, more map drawn.
    for (int x = 1; x < m_board.m_width - 1; ++x)
        for (int y = 1; y < m_board.m_height - 1; ++y) m_board.Cell(x, y)->m_layers = 3;
    // The view window is still the one used for the right frame, so the layers are what sets these
    // two pictures apart.
    const std::vector<uint32_t> tiled = Frame();
    int differs = 0;
    for (int y = 86; y < 86 + 105; ++y)
        for (int x = 893; x < 893 + 105; ++x) differs += ChannelDiff(At(tiled, x, y), At(right, x, y)) > 20;
    EXPECT_GT(differs, 300);
}

TEST(BoardRenderDark, TheOverlayIsDarkerAwayFromTheTorches) {
    // The first dark level of the campaign, built as the loader builds it.
    const std::u16string file = boardtest::GamePath(std::filesystem::path(TOLVAREN_BIN_DIR) / "Data" / "levels" /
                                                    "rect" / "rect28.grd");
    std::vector<uint8_t> bytes;
    if (FAILED(plat::ReadWholeFile(file.c_str(), bytes))) GTEST_SKIP() << "no level files";
    SLevelFile level;
    std::string why;
    // A missing file skips the test, but a file that is there and cannot be parsed fails it.
    ASSERT_TRUE(ParseLevelFile(bytes.data(), bytes.size(), level, why)) << why;
    CPlayground board;
    board.ApplyLevelSettings(MODE_SWAP, 28);
    board.BuildLevel(level, 28);
    ASSERT_TRUE(board.m_dark);
    ASSERT_GT(board.m_torchCount, 0);
    BoardDrawWorld world(board, TOLVAREN_BIN_DIR);
    if (!world.Ok()) GTEST_SKIP() << "no OpenGL or no board art here";
    for (int i = 0; i < 200; ++i) board.FrameMove(0.02f, 0.02f * i);
    board.m_fade = 1;
    // Light every torch, so their glow is what lights the board.
    for (int t = 0; t < board.m_torchCount; ++t)
        if (CBoardCell* c = board.Cell(board.m_torches[size_t(t)].x, board.m_torches[size_t(t)].y)) c->m_glow = 1;
    // One more step lets the model run with the new glow before the picture is taken and the
    // darkness grid is read. At a millisecond it moves hardly anything else.
    board.FrameMove(0.001f, 5);
    world.Draw();
    const std::vector<uint32_t> dark = world.Pixels();
    e2e::KeepFrame("board", "unit-dark-level", dark);
    // The second picture is drawn without another step, so the board stands exactly as before and
    // the overlay accounts for the difference.
    board.m_dark = false;
    world.Draw();
    const std::vector<uint32_t> lit = world.Pixels();
    // How much of the light the overlay lets through, near the nearest torch in view and far from it.
    auto through = [&](int x, int y) {
        // Sums a box of 13 by 13 pixels in both pictures, which evens out the detail of the art.
        // The point must lie at least 6 pixels inside the frame, as nothing is clipped here.
        int d = 0, l = 0;
        for (int j = -6; j <= 6; ++j)
            for (int i = -6; i <= 6; ++i) {
                d += Brightness(dark[size_t(y + j) * 1024 + x + i]);
                l += Brightness(lit[size_t(y + j) * 1024 + x + i]);
            }
        // Sums of 300 in the dark picture and 1000 in the lit one give 0.3. A box that is black
        // even when lit counts as 1, which also avoids a division by zero.
        return l > 0 ? double(d) / l : 1.0;
    };
    // The darkest point of the board area by the model's own darkness grid.
    int darkest = -1;
    // Grid points are 32 pixels apart, so columns 1 to 25 reach x 800 at most. The outer rows are
    // skipped as well, which leaves room for the sampling box.
    for (int r = 2; r < board.m_darkRows - 1; ++r)
        for (int c = 1; c < 26; ++c) {
            const int i = r * board.m_darkCols + c;
            if (darkest < 0 || board.m_darkness[size_t(i)] > board.m_darkness[size_t(darkest)]) darkest = i;
        }
    ASSERT_GE(darkest, 0);
    ASSERT_GT(board.m_darkness[size_t(darkest)], 0.5f);
    // Turns the index back into pixels: 2 * m_darkCols + 5 is column 5 of row 2, that is (160,
    // 64).
    const int fx = 32 * (darkest % board.m_darkCols), fy = 32 * (darkest / board.m_darkCols);
    bool found = false;
    for (int t = 0; t < board.m_torchCount && !found; ++t) {
        const plat::Vec2 centre{64.0f * board.m_torches[size_t(t)].x + 32, 64.0f * board.m_torches[size_t(t)].y + 32};
        plat::Vec2 s;
        board.WorldToScreen(&s, &centre);
        // Torches off the screen or too close to its rim cannot be sampled; the first one that can
        // ends the search.
        if (s.x < 40 || s.x > 800 || s.y < 60 || s.y > 720) continue;
        found = true;
        EXPECT_GT(through(int(s.x), int(s.y)), through(fx, fy) + 0.3)
            << "torch at " << s.x << "," << s.y << ", darkest at " << fx << "," << fy;
    }
    // Without this check the test would pass without comparing anything when no torch is in view.
    EXPECT_TRUE(found) << "no torch in view";
}

TEST(ShineBatch, TakesAtMost250QuadsAndMapsTexelsToTheTexture) {
    // The batch is global, so it is emptied before the test and again at its end.
    g_shineBatch.count = 0;
    const int screen[4] = {10, 20, 50, 70};
    const int t1[4] = {0, 0, 64, 64};
    const int t2[4] = {256, 128, 320, 192};
    ASSERT_TRUE(AddBatchQuad(screen, t1, t2));
    const SShineVertex& first = g_shineBatch.vertices[0];
    EXPECT_FLOAT_EQ(first.x, 10);
    EXPECT_FLOAT_EQ(first.y, 20);
    // Texels are shifted by half a unit before the division by 512: texel 0 becomes -0.5 / 512 and
    // texel 256 becomes 255.5 / 512.
    EXPECT_FLOAT_EQ(first.u0, -0.5f / 512);
    EXPECT_FLOAT_EQ(first.u1, 255.5f / 512);
    // A quad takes six vertices; the first is its top left corner and the sixth its bottom right.
    const SShineVertex& last = g_shineBatch.vertices[5];
    EXPECT_FLOAT_EQ(last.x, 50);
    EXPECT_FLOAT_EQ(last.y, 70);
    EXPECT_FLOAT_EQ(last.v0, 63.5f / 512);
    EXPECT_FLOAT_EQ(last.v1, 191.5f / 512);
    int accepted = 1;
    for (int i = 0; i < 300; ++i) accepted += AddBatchQuad(screen, t1, t2);
    // The first quad and 249 from the loop fit. The other 51 are refused and leave the count at
    // 250 * 6 = 1500.
    EXPECT_EQ(accepted, 250);
    EXPECT_EQ(g_shineBatch.count, 1500);
    g_shineBatch.count = 0;
}

TEST(MinimapPlacement, FillsTheLongerSideCentresTheOtherAndClampsTheView) {
    // 30 x 10 cells: wider than tall, so the width fills 105 pixels (a float scale, never 0).
    const SMinimapPlacement m = MinimapPlacement({1, 1, 30, 10}, {1, 1, 10, 8});
    EXPECT_NEAR(m.scale, 105.0f / 120.0f, 1e-5);
    EXPECT_NEAR(m.tx + 4 * 1 * m.scale, 893.0f, 1e-3);
    // A cell is 4 map units, so ten rows at scale 0.875 are 35 pixels high, and half of the
    // remaining 70 goes above them.
    EXPECT_NEAR(m.ty + 4 * 1 * m.scale, 86.0f + (105.0f - 40.0f * m.scale) / 2, 1e-3);
    // This view starts four cells left of and above the board; its corner is held 8 pixels left of
    // and 6 above the map area.
    const SMinimapPlacement corner = MinimapPlacement({1, 1, 10, 10}, {-3, -3, 6, 5});
    EXPECT_EQ(corner.view.x, 885);
    EXPECT_EQ(corner.view.y, 80);
    // These bounds span no cells, so the scale is 0 instead of a division by zero.
    EXPECT_EQ(MinimapPlacement({0, 0, -1, -1}, {0, 0, 0, 0}).scale, 0.0f);
}

} // namespace
