// The board's two collections as the kit writes them, read with the game's loader: every
// animation and frame the board draws exists, the pieces share their image with the shine band
// and that band has room to sweep, and the display's boxes sit where the board clips and clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "media/SpriteCollection.h"
#include "media/SpriteTestSupport.h"
#include "platform/Texture.h"

namespace {

namespace fs = std::filesystem;
using spritetest::TempFolder;

fs::path DataFolder() { return fs::path(TOLVAREN_BIN_DIR) / "Data"; }

bool Load(SpriteCollection& coll, const fs::path& file) {
    static spritetest::HeadlessBatch batch;
    coll.OnCreateDevice(batch.Device());
    return coll.loadSpriteXML(TempFolder::GamePath(file).c_str()) == S_OK;
}

const FrameModule& FirstModule(const SpriteCollection& coll, int anim, int frame) {
    const AnimationFrame* step = coll.FindStep(anim, frame);
    EXPECT_NE(step, nullptr);
    EXPECT_FALSE(step->modules.empty());
    return *coll.m_frameModules[static_cast<size_t>(step->modules[0])];
}

TEST(BoardArtKit, TheBoardSpritesHoldEveryFrameTheBoardDraws) {
    TempFolder tmp;
    SpriteCollection tiles;
    ASSERT_TRUE(Load(tiles, DataFolder() / "levels" / "tiles1.bsx")) << tmp.Log();
    // Frames each animation needs (the floor: as many layers as a level may hold).
    const int frames[29] = {20, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 3, 3, 3, 2, 4, 18, 1, 3, 1, 2, 2, 2, 2};
    ASSERT_EQ(tiles.m_animations.size(), 29u);
    for (int anim = 0; anim < 29; ++anim) EXPECT_GE(tiles.GetFrameCount(anim), frames[anim]) << "animation " << anim;

    // The pieces and the shine band lie in one 512 x 512 image, anchored at their centres.
    const FrameModule& band = FirstModule(tiles, 22, 0);
    for (int kind = 0; kind < 10; ++kind) {
        const FrameModule& piece = FirstModule(tiles, kind + 2, 0);
        EXPECT_EQ(piece.imageIdx, band.imageIdx);
        EXPECT_EQ(piece.OX, -32);
        EXPECT_EQ(piece.W, 64);
    }
    const SpriteImage& image = *tiles.m_images[static_cast<size_t>(band.imageIdx)];
    EXPECT_EQ(image.info.width, 512u);
    EXPECT_EQ(image.info.height, 512u);
    std::vector<uint32_t> argb;
    plat::ImageInfo info;
    ASSERT_EQ(plat::DecodeImageFile(image.path, argb, info), S_OK);
    // The sweep shifts the band's window 64 texels either way: nothing else may show there.
    for (int y = band.Y; y < band.Y + band.H; ++y)
        for (int x = band.X - 64; x < band.X + band.W + 64; ++x) {
            if (x >= band.X && x < band.X + band.W) continue;
            ASSERT_EQ(argb[static_cast<size_t>(y) * info.width + static_cast<size_t>(x)] >> 24, 0u) << x << "," << y;
        }
}

TEST(BoardArtKit, TheDisplaysBoxesAreWhereTheBoardClipsAndClicks) {
    TempFolder tmp;
    SpriteCollection igm;
    ASSERT_TRUE(Load(igm, DataFolder() / "interfaces" / "igminterface.bsx")) << tmp.Log();
    const int frames[9] = {13, 1, 8, 5, 5, 1, 4, 4, 2};
    ASSERT_EQ(igm.m_animations.size(), 9u);
    for (int anim = 0; anim < 9; ++anim) EXPECT_GE(igm.GetFrameCount(anim), frames[anim]) << "animation " << anim;

    const int centres[4][2] = {{878, 372}, {976, 372}, {878, 462}, {976, 462}};
    for (int k = 0; k < 4; ++k) {
        const CRectXYWH icon = igm.GetFrameRect(0, k + 1);
        EXPECT_EQ(icon.x + icon.w / 2, centres[k][0]);
        EXPECT_EQ(icon.y + icon.h / 2, centres[k][1]);
    }
    const CRectXYWH menu = igm.GetFrameRect(0, 9);
    EXPECT_GE(menu.x, 856);
    EXPECT_LE(menu.y + menu.h, 768);
    EXPECT_GT(menu.w, 0);
    // Bubbles are placed with rand() modulo the time bar's size: it must not be empty.
    const CRectXYWH bubbles = igm.GetFrameRect(2, 0), fill = igm.GetFrameRect(2, 1);
    EXPECT_GT(bubbles.w, 0);
    EXPECT_GT(bubbles.h, 0);
    EXPECT_EQ(fill.x, 5);
    EXPECT_EQ(fill.y, 160);
    EXPECT_EQ(fill.h, 490);
    // The 80 % mark is drawn at x 900, which is 80 % along the percent gauge.
    const CRectXYWH gauge = igm.GetFrameRect(3, 1);
    EXPECT_EQ(gauge.x + gauge.w * 8 / 10, 900);
    // Minimap edges are tiled: their steps must have a size.
    for (int f : {2, 3}) {
        const AnimationFrame* step = igm.FindStep(4, f);
        ASSERT_NE(step, nullptr);
        EXPECT_GT(step->bounds.w, 0);
        EXPECT_GT(step->bounds.h, 0);
    }
}

} // namespace
