// The largest level's whole frame over its chapter background, drawn with the device's shortcuts
// (among them what opaque floor tiles and panel cover left out) and the batch's runs joined, and
// without any of them:
// the same picture, pixel for pixel within a unit of rounding, in both modes and with the camera
// off whole pixels; and a board of bare floors carrying frame parts, which hide nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "BoardDrawWorld.h"
#include "base/GameRand.h"
#include "base/Paths.h"
#include "base/Random.h"
#include "base/WideText.h"
#include "board/BoardRender.h"
#include "e2e/FrameFiles.h"
#include "platform/GfxTestSupport.h"
#include "platform/SpriteBatch.h"
#include "screens/Back.h"

namespace {

using boardtest::BoardDrawWorld;

class BoardFrameShortcuts : public ::testing::TestWithParam<int> {};

TEST_P(BoardFrameShortcuts, DrawTheSamePictureAsTheReference) {
    const int mode = GetParam();
    SLevelFile level;
    int ordinal = 0;
    if (!boardtest::LargestLevel(TOLVAREN_BIN_DIR, level, ordinal)) GTEST_SKIP() << "no level files";
    CPlayground board;
    g_random.Seed(4357);
    GameSRand(1);
    board.ApplyLevelSettings(mode, ordinal);
    board.BuildLevel(level, ordinal);
    BoardDrawWorld world(board, TOLVAREN_BIN_DIR);
    if (!world.Ok()) GTEST_SKIP() << "no OpenGL or no board art here";
    WStrCopy(g_dataFolder, MAX_PATH_CHARS, boardtest::GamePath(std::filesystem::path(TOLVAREN_BIN_DIR) / "Data").c_str());
    g_back.OnCreateDevice(&world.Device());
    ASSERT_EQ(g_back.ChangeState(BACK_GAME_BACKGROUND, 0, 0), S_OK);
    float t = 0;
    for (int i = 0; i < 200; ++i, t += 0.02f) board.FrameMove(0.02f, t);

    const auto both = [&](const char* name) {
        world.Device().SetShortcuts(false);
        g_pSprite->SetJoinsRuns(false);
        world.Draw();
        const std::vector<uint32_t> reference = world.Pixels();
        world.Device().SetShortcuts(true);
        g_pSprite->SetJoinsRuns(true);
        world.Draw();
        const std::vector<uint32_t> quick = world.Pixels();
        EXPECT_TRUE(gfxtest::FramesAlike(quick, reference)) << name;
        return quick;
    };
    e2e::KeepFrame("board", mode == MODE_SWAP ? "largest-level-swap" : "largest-level-chain", both("as played"));
    // Half a pixel across and a little zoomed: nothing lands on whole pixels any more.
    plat::Matrix zoom, shift;
    plat::MatrixScaling(&zoom, 0.9f, 0.9f, 1);
    plat::MatrixTranslation(&shift, 0.5f, 0.25f, 0);
    plat::MatrixMultiply(&board.m_worldToScreen, &board.m_worldToScreen, &zoom);
    plat::MatrixMultiply(&board.m_worldToScreen, &board.m_worldToScreen, &shift);
    plat::MatrixInverse(&board.m_screenToWorld, nullptr, &board.m_worldToScreen);
    board.m_zoom *= 0.9f;
    both("camera off whole pixels");
    // Bare floors that carry a frame part draw only the part, which need not cover its cell: what
    // lies under them must still be drawn. Every cell in view becomes one, and the parts are made
    // half transparent (the kit's carry a floor of their own, which would hide the difference).
    {
        for (int d = 0; d < 9; ++d) {
            const AnimationFrame* step = board.m_tiles.FindStep(21, d);
            if (!step) continue;
            for (const int32_t idx : step->modules) {
                const FrameModule& fm = *board.m_tiles.m_frameModules[static_cast<size_t>(idx)];
                plat::Texture* texture = board.m_tiles.m_images[static_cast<size_t>(fm.imageIdx)]->texture.get();
                ASSERT_NE(texture, nullptr);
                uint32_t* pixels = texture->Pixels();
                for (int y = fm.source.top; y < fm.source.bottom; ++y)
                    for (int x = fm.source.left; x < fm.source.right; ++x) {
                        uint32_t& p = pixels[static_cast<size_t>(y) * texture->Width() + static_cast<size_t>(x)];
                        p = ((p >> 25) << 24) | (p & 0xFFFFFFu);
                    }
                texture->MarkDirty();
            }
        }
        const SCellWindow& v = board.m_viewWindow;
        const int mx = (v.x0 + v.x1) / 2, my = (v.y0 + v.y1) / 2;
        int decorated = 0;
        for (int y = v.y0; y <= v.y1; ++y)
            for (int x = v.x0; x <= v.x1; ++x) {
                CBoardCell* cell = board.Cell(x, y);
                if (!cell || cell->m_layers == 0) continue;
                cell->m_layers = 1;
                cell->m_glow = 0;
                cell->m_decoration = static_cast<uint8_t>(((y - my) % 3 + 3) % 3 * 3 + ((x - mx) % 3 + 3) % 3);
                ++decorated;
            }
        ASSERT_GT(decorated, 0);
        e2e::KeepFrame("board", mode == MODE_SWAP ? "decorated-floors-swap" : "decorated-floors-chain",
                       both("bare floors with frame parts"));
    }

    g_back.OnDestroyDevice();
    g_back.Release();
    g_dataFolder[0] = 0;
}

INSTANTIATE_TEST_SUITE_P(Modes, BoardFrameShortcuts, ::testing::Values(int(MODE_SWAP), int(MODE_CHAIN)));

} // namespace
