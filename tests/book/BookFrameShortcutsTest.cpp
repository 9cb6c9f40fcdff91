// Book frames drawn with the device's shortcuts and without: the same picture within a unit of
// rounding, for the zooming screen layer of the opening, the lit and depth-tested covers and
// pages in perspective, and the chapter picture.
#include <gtest/gtest.h>

#include "BookWorld.h"
#include "base/SaveData.h"
#include "book/InterlevelModes.h"
#include "platform/GfxTestSupport.h"

namespace {

TEST(BookFrameShortcuts, DrawTheSamePictureAsTheReferenceInEveryMode) {
    g_saveData = SSaveData{};
    booktest::BookWorld world(TOLVAREN_BIN_DIR);
    if (!world.Ok()) GTEST_SKIP() << "no OpenGL here, or no book content";
    world.book.FrameMove(0.0f, 0.0f, true);
    struct Case { int mode, step; float T; };
    const Case cases[] = {{IL_OPENING, 0, 1.0f},      {IL_OPENING, 0, 0.5f},      {IL_OPENING, 0, 0.05f},
                          {IL_MENU, 0, 0.5f},         {IL_CHAPTER_PAGE, 0, 0.5f}, {IL_CHAPTER_PAGE, 1, 0.5f},
                          {IL_START_LEVEL, 0, 0.5f},  {IL_START_LEVEL, 2, 0.5f},  {IL_FROM_CAPTURE, 0, 0.5f}};
    for (const Case& c : cases) {
        world.Device().SetShortcuts(false);
        world.Draw(c.mode, c.step, c.T);
        const std::vector<uint32_t> reference = world.Pixels();
        world.Device().SetShortcuts(true);
        world.Draw(c.mode, c.step, c.T);
        EXPECT_TRUE(gfxtest::FramesAlike(world.Pixels(), reference))
            << "mode " << c.mode << ", step " << c.step << ", T " << c.T;
    }
}

} // namespace
