// The mini-games' collections the kit writes, read with the game's loaders: each chapter's
// scene holds enough hidden objects where a press can reach them, its picture puzzle can be
// solved by eye (no two tiles alike, no tile the same turned), and the interface sheet has the
// frames, boxes and mask the three games use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "media/SpriteCollection.h"
#include "media/SpriteTestSupport.h"
#include "platform/Texture.h"
#include "FlatPatch.h"

namespace {

namespace fs = std::filesystem;
using spritetest::TempFolder;

fs::path DataFolder() { return fs::path(TOLVAREN_BIN_DIR) / "Data"; }

// Loaded on a device without GL, so the images get their sizes.
bool Load(SpriteCollection& coll, const fs::path& file) {
    static spritetest::HeadlessBatch batch;
    coll.OnCreateDevice(batch.Device());
    return coll.loadSpriteXML(TempFolder::GamePath(file).c_str()) == S_OK;
}

struct Picture {
    std::vector<uint32_t> argb;
    plat::ImageInfo info;
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * info.width + static_cast<size_t>(x)]; }
};

// Mean difference per channel between tile a and tile b turned by `turns` quarters clockwise.
double TileDifference(const Picture& p, int cell, int ax, int ay, int bx, int by, int turns) {
    double sum = 0;
    for (int y = 0; y < cell; y += 2)
        for (int x = 0; x < cell; x += 2) {
            int sx = x, sy = y;
            for (int t = 0; t < turns; ++t) {
                const int nx = sy, ny = cell - 1 - sx;
                sx = nx;
                sy = ny;
            }
            const uint32_t u = p.At(ax + x, ay + y), v = p.At(bx + sx, by + sy);
            for (int shift : {0, 8, 16}) sum += std::abs(static_cast<int>((u >> shift) & 0xFF) - static_cast<int>((v >> shift) & 0xFF));
        }
    const double samples = (cell / 2.0) * (cell / 2.0) * 3;
    return sum / samples;
}

TEST(MiniGamesKit, EveryChapterSceneHidesReachableObjectsAndCutsIntoDistinctTiles) {
    TempFolder tmp;
    for (int chapter = 0; chapter < 7; ++chapter) {
        SCOPED_TRACE(chapter);
        const std::string name = "back" + std::to_string(chapter + 1) + "_ho";
        SpriteCollection scene;
        ASSERT_TRUE(Load(scene, DataFolder() / "backgrounds" / (name + ".bsx"))) << tmp.Log();
        ASSERT_FALSE(scene.m_images.empty());
        // Drawn 1:1 with the screen from the texture's top-left: its size must be its texture's.
        EXPECT_EQ(scene.m_images[0]->info.width, 1024u);
        EXPECT_EQ(scene.m_images[0]->info.height, 1024u);
        const AnimationFrame* step = scene.FindStep(0, 0);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->box.w, 1024);
        EXPECT_EQ(step->box.h, 768);

        const int asked = std::min(2 * chapter + 2 + 9, 20);
        ASSERT_GT(step->hitPointCount, asked);
        ASSERT_LE(step->hitPointCount, 50);
        for (int i = 0; i < step->hitPointCount; ++i) {
            const HitPoint p = scene.GetHitPoint(0, 0, i);
            EXPECT_GE(p.X, 64);
            EXPECT_LE(p.X, 1024 - 64);
            EXPECT_GE(p.Y, 64);
            EXPECT_LE(p.Y, 560) << "above the panel, clear of the buttons";
            for (int j = 0; j < i; ++j) {
                const HitPoint q = scene.GetHitPoint(0, 0, j);
                EXPECT_GE(std::hypot(p.X - q.X, p.Y - q.Y), 128.0) << i << " and " << j;
            }
        }

        Picture pic;
        ASSERT_EQ(plat::DecodeImageFile(TempFolder::GamePath(DataFolder() / "backgrounds" / (name + ".png")).c_str(),
                                        pic.argb, pic.info),
                  S_OK);
        const int n = chapter < 3 ? 5 : 7, cell = 700 / n;
        double closest = 1e9, closestTurn = 1e9;
        std::pair<int, int> closestPair{-1, -1};
        for (int a = 0; a < n * n; ++a) {
            const int ax = 162 + (a % n) * cell, ay = 34 + (a / n) * cell;
            for (int turns = 1; turns < 4; ++turns)
                closestTurn = std::min(closestTurn, TileDifference(pic, cell, ax, ay, ax, ay, turns));
            for (int b = 0; b < a; ++b) {
                const double d = TileDifference(pic, cell, ax, ay, 162 + (b % n) * cell, 34 + (b / n) * cell, 0);
                if (d < closest) {
                    closest = d;
                    closestPair = {a, b};
                }
            }
        }
        EXPECT_GT(closest, 6.0) << "tiles " << closestPair.first << " and " << closestPair.second << " look alike";
        // A rich picture: no flat fill anywhere on the screen's part of it.
        const flatpatch::Result flat = flatpatch::Flattest(pic.argb, static_cast<int>(pic.info.width), 1024, 768);
        EXPECT_GE(flat.spread, 3) << "flat at " << flat.x << ", " << flat.y;
        EXPECT_GT(closestTurn, 2.0) << "a tile looks the same turned";
    }
}

TEST(MiniGamesKit, TheInterfaceSheetHasTheButtonsBoxesAndMaskTheGamesUse) {
    TempFolder tmp;
    SpriteCollection mg;
    ASSERT_TRUE(Load(mg, DataFolder() / "interfaces" / "interface_mg.bsx")) << tmp.Log();
    ASSERT_GE(mg.m_images.size(), 2u);
    EXPECT_EQ(mg.m_images[1]->info.width, 128u) << "the preview mask is mapped whole: a power of two";
    EXPECT_EQ(mg.m_images[1]->info.height, 128u);
    const int steps[] = {4, 4, 1, 4, 5};
    for (int anim = 0; anim < 5; ++anim) EXPECT_GE(mg.GetFrameCount(anim), steps[anim]) << anim;

    struct Box { int anim, frame, x, y, w, h; };
    // The hint buttons are circles inscribed in these boxes, centred on the charge bursts.
    const Box boxes[] = {{1, 0, 148, 703, 64, 64}, {3, 2, 16, 703, 64, 64}};
    for (const Box& b : boxes) {
        const CRectXYWH r = mg.GetFrameRect(b.anim, b.frame);
        EXPECT_EQ(r.x, b.x);
        EXPECT_EQ(r.y, b.y);
        EXPECT_EQ(r.w, b.w);
        EXPECT_EQ(r.h, b.h);
    }
    // The menu button lies on the screen and away from both hint buttons and the tile grid.
    const CRectXYWH menu = mg.GetFrameRect(1, 1);
    EXPECT_GE(menu.x, 862);
    EXPECT_GE(menu.y, 628);
    EXPECT_LE(menu.x + menu.w, 1024);
    EXPECT_LE(menu.y + menu.h, 768);
    // Gauge fills are clipped to their boxes, so their art must fill the box exactly.
    for (const Box& b : boxes) {
        const AnimationFrame* step = mg.FindStep(b.anim, b.frame);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->bounds.x, step->box.x);
        EXPECT_EQ(step->bounds.w, step->box.w);
        EXPECT_EQ(step->bounds.h, step->box.h);
    }
    // The tray item and the rotate marker spin about their middles.
    const CRectXYWH item = mg.GetFrameRect(2, 0), marker = mg.GetFrameRect(4, 4);
    EXPECT_EQ(item.x, -item.w / 2);
    EXPECT_EQ(marker.x, -marker.w / 2);
    EXPECT_EQ(mg.GetFrameRect(4, 0).w, 100);
    EXPECT_EQ(mg.GetFrameRect(4, 2).w, 140);
}

} // namespace
