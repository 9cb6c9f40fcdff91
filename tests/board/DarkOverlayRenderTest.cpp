// The dark overlay read back as pixels: its light is given at the corners of 32-pixel squares
// and must run smoothly across each square, not fill it with one corner's value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoardDrawWorld.h"
#include "BoardFixture.h"
#include "board/LevelFile.h"
#include "e2e/FrameFiles.h"

namespace {

using boardtest::BoardDrawWorld;

// Adds the three colour channels, giving 0 to 765, and leaves out the top byte, so alpha never
// counts as light.
int Brightness(uint32_t c) { return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF); }

TEST(DarkOverlayRender, TheLightRunsSmoothlyBetweenTheCorners) {
    std::vector<std::string> map(10, "0 1 2 3 4 0 1 2 3 4 0 1");
    map[9] = ". 1 2 3 4 0 1 2 3 4 0 1";
    SLevelFile file = boardtest::FileFromMap(map);
    file.At(0, 9).decoration = DECORATION_TORCH;
    CPlayground board;
    board.ApplyLevelSettings(MODE_SWAP, 0);
    board.BuildLevel(file, 0);
    // Guards the setup: on a board that is not dark both frames would match and no ramp could
    // show.
    ASSERT_TRUE(board.m_dark);
    BoardDrawWorld world(board, TOLVAREN_BIN_DIR);
    if (!world.Ok()) GTEST_SKIP() << "no OpenGL or no board art here";
    // No frame update runs in this test, so nothing would grow the pieces; they are put at full
    // size by hand.
    for (auto& column : board.m_cells)
        for (CBoardCell& cell : column)
            if (cell.m_piece) cell.m_piece->m_scale = 1;
    board.m_phase = PHASE_PLAY;
    board.m_fade = 1;
    boardtest::PlainCamera(board, 40, 40);

    // Dark on every odd column of corners, clear on every even one: each square is a ramp.
    ASSERT_GE(board.m_darkOverlay.size(), size_t(6 * DARK_COLS * (DARK_ROWS - 1)));
    // Which side of its square each of the six vertices is on, 0 left and 1 right. In square 3,
    // vertices 0, 3 and 5 lie on corner column 3 and turn dark, the others on column 4 and stay
    // clear.
    static constexpr int kCornerColumn[6] = {0, 1, 1, 0, 1, 0};
    for (int r = 0; r < DARK_ROWS - 1; ++r)
        for (int c = 0; c < DARK_COLS - 1; ++c)
            for (int v = 0; v < 6; ++v)
                board.m_darkOverlay[size_t(6 * (r * DARK_COLS + c) + v)].color = (c + kCornerColumn[v]) % 2 ? 0xFF000000u : 0;
    world.Draw();
    const std::vector<uint32_t> dark = world.Pixels();
    e2e::KeepFrame("board", "unit-dark-ramps", dark);
    // The same scene without the overlay; dividing by it cancels the artwork and leaves only the
    // light let through.
    board.m_dark = false;
    world.Draw();
    const std::vector<uint32_t> lit = world.Pixels();

    int sampled = 0;
    for (int r = 3; r < 18; ++r)
        for (int c = 3; c < 22; ++c)
            for (const float fx : {0.25f, 0.5f, 0.75f})
                for (const float fy : {0.25f, 0.75f}) {
                    const int x = int(32 * (c + fx)), y = int(32 * (r + fy));
                    int d = 0, l = 0;
                    for (int j = -1; j <= 1; ++j)
                        for (int i = -1; i <= 1; ++i) {
                            d += Brightness(dark[size_t(y + j) * 1024 + x + i]);
                            l += Brightness(lit[size_t(y + j) * 1024 + x + i]);
                        }
                    // Nine pixels averaging under 90 of 765 are too dim for a steady ratio, so the
                    // spot is skipped.
                    if (l < 9 * 90) continue;
                    // An odd square is dark on its left, so light grows with fx: c = 3, fx = 0.25
                    // expects 0.25. A square filled with one corner's value would give 0 or 1, at
                    // least 0.25 off and outside the tolerance.
                    const double expected = c % 2 ? fx : 1 - fx;
                    ++sampled;
                    ASSERT_NEAR(double(d) / l, expected, 0.15) << "at " << x << "," << y;
                }
    // Without this the test could pass with nearly every spot skipped; 15 rows by 19 columns by 6
    // points offer 1710.
    EXPECT_GT(sampled, 200);
}

} // namespace
