// The written particle sprites: every animation and step the game plays exists, frames are
// centred on their anchor, and image 0 carries the trail band in its top quarter.
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include "Generators.h"
#include "levels/LevelPlan.h"
#include "media/ParticleManager.h"
#include "media/SpriteCollection.h"
#include "media/SpriteTestSupport.h"

using spritetest::TempFolder;
namespace fs = std::filesystem;

namespace {

// Loads the particle collection found beside the program afresh for each test. coll is declared
// last and so destroyed first, while the device it was given still exists.
class ParticlesKit : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path file = fs::path(TOLVAREN_BIN_DIR) / "Data" / "particles.bsx";
        // The device is handed over before loading, as the tests below need the images' textures
        // and sizes.
        coll.OnCreateDevice(&device);
        ASSERT_EQ(coll.loadSpriteXML(TempFolder::GamePath(file).c_str()), S_OK) << tmp.Log();
    }
    TempFolder tmp;
    plat::Device device;
    SpriteCollection coll;
};

TEST_F(ParticlesKit, EveryAnimationThePlayedStepsNeedExists) {
    // A broken tile layer flies off as step random 0..3 + 4 x (layers before) - 8 of animation 27,
    // so the deepest tile of any level sets how many steps it needs.
    int deepest = 0;
    for (int o = 0; o < datakit::kBoardLevelCount; ++o)
        for (const SLevelCell& cell : datakit::GenerateLevel(o).cells) deepest = std::max(deepest, static_cast<int>(cell.layers));
    const int tileSteps = 4 * deepest - 4;
    // animation, steps the game plays at least (presets, book, credits, screens and board):
    // 16 the fly-off, one step per piece kind 0..10; 23 the chapters' leaves at 4 and 5, the
    // embers' puffs at 0 and 1 and their drips at 6 and 7.
    const std::pair<int, int> needs[] = {
        {0, 1}, {1, 2}, {2, 4}, {4, 1}, {5, 3}, {6, 3}, {7, 1}, {8, 4}, {9, 1}, {10, 1}, {11, 1},
        {14, 5}, {15, 4}, {16, 11}, {17, 3}, {19, 2}, {20, 1}, {21, 1}, {23, 8}, {24, 4}, {25, 2}, {26, 4},
        {27, std::max(tileSteps, 8)}, {28, 10}, {30, 3}, {31, 3},
    };
    for (const auto& [anim, steps] : needs) {
        SCOPED_TRACE(anim);
        EXPECT_GE(coll.GetFrameCount(anim), steps);
    }
    // Debris plays from a random step and must end with its particle, not start over.
    EXPECT_EQ(coll.m_animations[28]->Flags & ANIM_FLAG_LOOP, 0u);
    for (const auto& step : coll.m_animationFrames) EXPECT_GT(step->Duration, 0);
}

TEST_F(ParticlesKit, FramesAreCentredOnTheirAnchor) {
    for (const auto& fm : coll.m_frameModules) {
        // The division truncates towards zero, so an odd width of 15 expects an offset of -7.
        EXPECT_EQ(fm->OX, -fm->W / 2);
        EXPECT_EQ(fm->OY, -fm->H / 2);
    }
}

TEST_F(ParticlesKit, ImageZeroHoldsSixteenBandColumnsInItsTopQuarter) {
    ASSERT_FALSE(coll.m_images.empty());
    const plat::Texture* band = coll.m_images[0]->texture.get();
    ASSERT_NE(band, nullptr);
    const int w = static_cast<int>(band->Width()), h = static_cast<int>(band->Height());
    EXPECT_EQ(static_cast<uint32_t>(w), coll.m_images[0]->info.width) << "a power of two, so u and v are exact";
    EXPECT_EQ(static_cast<uint32_t>(h), coll.m_images[0]->info.height);
    EXPECT_EQ(plat::NextPowerOfTwo(w), static_cast<uint32_t>(w));
    auto alpha = [&](int x, int y) { return band->Pixels()[static_cast<size_t>(y) * w + x] >> 24; };
    // In a texture 512 wide a column is 32 pixels: column 3 starts at x = 96, where it must be
    // nearly clear, and its middle at x = 112 must be bright.
    const int column = w / 16;
    for (int c = 0; c < 16; ++c) {
        SCOPED_TRACE(c);
        // The first, middle and last rows of the band: 0, 64 and 127 in a texture 512 high.
        for (int y : {0, h / 8, h / 4 - 1}) {
            EXPECT_GT(alpha(c * column + column / 2, y), 0xC0u) << "the middle of the band glows along its length";
            EXPECT_LT(alpha(c * column, y), 0x10u) << "columns do not bleed into each other";
        }
    }
    for (const auto& fm : coll.m_frameModules) {
        // The limit concerns image 0 alone; frames cut from other images may start at any height.
        if (fm->imageIdx == 0) {
            EXPECT_GE(fm->Y, h / 4) << "no picture overlaps the band";
        }
    }
}

TEST(ParticlesKitFiles, TheSameBytesEveryRun) {
    TempFolder first, second;
    // Both runs write into fresh folders within one process, so state carried from the first call
    // into the second would also show up as a difference.
    ASSERT_TRUE(datakit::WriteParticles(first.Root()));
    ASSERT_TRUE(datakit::WriteParticles(second.Root()));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(first.Root() / "Data")) {
        // Files are paired by name. One that the second run did not write reads as empty and
        // differs from any content in the first.
        std::ifstream a(entry.path(), std::ios::binary), b(second.Root() / "Data" / entry.path().filename(), std::ios::binary);
        const std::string bytesA((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
        const std::string bytesB((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytesA, bytesB) << entry.path().filename();
        ++files;
    }
    // Keeps the test from passing with nothing compared when the folder holds no files.
    EXPECT_GE(files, 2);
}

// The pool loads what the kit wrote, and a missing file is reported and leaves nothing to draw.
TEST(ParticlesKitFiles, ThePoolLoadsItAndSurvivesItsAbsence) {
    TempFolder tmp;
    CParticleManager pool;
    const fs::path file = fs::path(TOLVAREN_BIN_DIR) / "Data" / "particles.bsx";
    EXPECT_EQ(pool.LoadXML(TempFolder::GamePath(file).c_str()), S_OK);
    // Animations are numbered from 0, so 29 of them are needed to reach number 28, the debris.
    EXPECT_GE(pool.m_sprites.m_animations.size(), 29u);
    CParticleManager empty;
    // The path lies in a new temporary folder where nothing was written. The load must fail and
    // also name the file in the log.
    EXPECT_TRUE(FAILED(empty.LoadXML(tmp.Game("missing.bsx").c_str())));
    EXPECT_NE(tmp.Log().find("missing.bsx"), std::string::npos);
    // Emitting and updating must work on a pool whose load failed. After one step of 0.1 exactly
    // ten sprite particles are left, the debris having been removed by that update.
    empty.EmitExplosion(100, 100, 1, 1);
    empty.Update(0.1f);
    EXPECT_EQ(empty.m_spriteParticles.size(), 10u) << "debris without an animation ends at once";
}

} // namespace
