// The written main menu, story pages and chapter backgrounds, loaded with the game's own
// loader: every animation and step the screens draw exists, where the screens rely on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/SpriteCollection.h"
#include "media/SpriteTestSupport.h"
#include "platform/Texture.h"
#include "FlatPatch.h"

using spritetest::TempFolder;
namespace fs = std::filesystem;

namespace {

// Fixture shared by the tests that read sprite files. A test calls Load, then asks the one
// collection for frame counts, rectangles or modules; each later Load replaces what the earlier
// one read.
class ScreensKit : public ::testing::Test {
protected:
    // Loads Data/<relative> of the built program.
    void Load(const std::string& relative) {
        // Several tests load file after file into the same collection, so the previous content is
        // released before the device is attached and the next file is read.
        coll.Release();
        coll.OnCreateDevice(&device);
        const fs::path file = fs::path(TOLVAREN_BIN_DIR) / "Data" / relative;
        // A fatal assertion inside a helper returns from the helper alone: the calling test goes
        // on after a failed load. The temp folder's log is added to the message to show why the
        // loader refused the file.
        ASSERT_EQ(coll.loadSpriteXML(TempFolder::GamePath(file).c_str()), S_OK) << relative << tmp.Log();
    }
    // Resolves a step to its single module: the step holds indices into m_frameModules, and a step
    // of two or more modules fails the size check. The reference points at an object reached
    // through the collection, so read it before the next Load.
    const FrameModule& OnlyModule(int anim, int frame) {
        const AnimationFrame* step = coll.FindStep(anim, frame);
        EXPECT_NE(step, nullptr);
        EXPECT_EQ(step->modules.size(), 1u);
        return *coll.m_frameModules[static_cast<size_t>(step->modules[0])];
    }
    TempFolder tmp;
    plat::Device device;
    SpriteCollection coll;
};

TEST_F(ScreensKit, TheMainMenuHasItsSceneBandsOrnamentAndFiveSpots) {
    Load("interfaces/mainmenu.bsx");
    // Exact frame counts by animation index: animation 0 has seven frames, the scene at 0 and the
    // bands at 1 to 6, and animation 3 has the five spots.
    const int needs[] = {7, 3, 1, 5, 1};
    for (int a = 0; a < 5; ++a) EXPECT_EQ(coll.GetFrameCount(a), needs[a]) << a;
    const FrameModule& scene = OnlyModule(0, 0);
    EXPECT_EQ(scene.W, 512);
    EXPECT_EQ(scene.H, 384);
    EXPECT_EQ(scene.OX, 0);
    EXPECT_EQ(scene.OY, 0);
    for (int band = 1; band <= 6; ++band) {
        const FrameModule& m = OnlyModule(0, band);
        EXPECT_EQ(m.W, 1024) << band;
        EXPECT_EQ(m.OX, 0) << band;
    }
    // The bottom bands hang above their anchor at the bottom edge.
    for (int band = 2; band <= 4; ++band) EXPECT_EQ(OnlyModule(0, band).OY, -OnlyModule(0, band).H);
    // Holds the preceding spot's box; it is read from the second spot on.
    CRectXYWH previous{};
    for (int i = 0; i < 5; ++i) {
        const CRectXYWH box = coll.GetFrameRect(3, i);
        const FrameModule& m = OnlyModule(3, i);
        EXPECT_GT(box.w, 20) << i;
        // With one module in the frame, the frame's rectangle must start exactly at that module's
        // offset.
        EXPECT_EQ(box.x, m.OX);
        EXPECT_EQ(box.y, m.OY);
        EXPECT_LT(box.y + box.h, 768);
        // Only neighbours with the same top are compared, since a spot on another row may share
        // columns. A spot at x 100 and 80 wide forces the next one on its row to x 180 or beyond.
        if (i > 0 && box.y == previous.y) {
            EXPECT_GE(box.x, previous.x + previous.w) << "spots do not overlap";
        }
        previous = box;
    }
}

TEST_F(ScreensKit, TheStoryHasOneTextPerPictureAndPagesOfTheScreensSize) {
    struct Kind { const char* name; int pages; int pictures; };
    // Picture totals count every step of every page, the full-page step 0 included: the intro's 5
    // pages give 5 of its 11 pictures, and the other 6 are later steps.
    for (const Kind& kind : {Kind{"intro", 5, 11}, Kind{"ending", 3, 8}}) {
        int total = 0;
        for (int p = 1; p <= kind.pages; ++p) {
            Load(std::string("story/") + kind.name + std::to_string(p) + ".bsx");
            const int steps = coll.GetFrameCount(0);
            EXPECT_GE(steps, 1);
            total += steps;
            const FrameModule& page = OnlyModule(0, 0);
            EXPECT_EQ(page.W, 1024);
            EXPECT_EQ(page.H, 768);
            // Starts at 1 because step 0 is the page itself, checked for its exact size above;
            // later steps must end within the page's right and bottom edges.
            for (int s = 1; s < steps; ++s) {
                const CRectXYWH r = coll.GetFrameRect(0, s);
                EXPECT_GE(r.x, 0);
                EXPECT_LE(r.x + r.w, 1024);
                EXPECT_LE(r.y + r.h, 768);
            }
        }
        EXPECT_EQ(total, kind.pictures) << kind.name;
    }
}

TEST_F(ScreensKit, EachChapterBackgroundHoldsWhatItsDrawingListUses) {
    // Frames per animation index that each chapter's drawing list and objects use.
    const std::vector<std::vector<int>> needs = {
        {1, 2, 3, 1, 1}, {1, 2, 3}, {3, 2, 1, 4}, {1, 1, 1}, {1, 2}, {1, 2}, {1},
    };
    // Chapters count from 0 here but from 1 in the file names, so needs[2] belongs to back3.bsx.
    for (int chapter = 0; chapter < 7; ++chapter) {
        SCOPED_TRACE(chapter);
        Load("backgrounds/back" + std::to_string(chapter + 1) + ".bsx");
        // A minimum, unlike the menu's exact counts: additional frames or animations in a
        // background do not fail the test.
        for (size_t a = 0; a < needs[static_cast<size_t>(chapter)].size(); ++a)
            EXPECT_GE(coll.GetFrameCount(static_cast<int>(a)), needs[static_cast<size_t>(chapter)][a]) << "animation " << a;
        const FrameModule& picture = OnlyModule(0, 0);
        EXPECT_EQ(picture.W, 1024);
        EXPECT_EQ(picture.H, 768);
        EXPECT_EQ(picture.OX, 0);
        EXPECT_EQ(picture.OY, 0);
        for (const auto& image : coll.m_images) {
            EXPECT_LE(image->info.width, 1024u);
            EXPECT_LE(image->info.height, 1024u);
        }
    }
    // The fireflies play their blink for ever.
    Load("backgrounds/back3.bsx");
    // The loop above ended on back7, hence the fresh load. Animation 3 is the one whose entry in
    // needs asks for four frames.
    EXPECT_NE(coll.m_animations[3]->Flags & ANIM_FLAG_LOOP, 0u);
}

// The painted scenes have no flat fill anywhere: each 40 x 40 patch of the menu's scene, of
// every story page and of every chapter background varies in brightness.
TEST(ScreensKitArt, EveryScenePictureIsTexturedThroughout) {
    TempFolder tmp;
    struct Picture { std::string file; int width, height; };
    // Sixteen pictures in all: the menu scene, 5 intro pages, 3 ending pages and 7 backgrounds.
    // The page and chapter counts repeat those of the tests above, so a new page or chapter has to
    // be added in both places.
    std::vector<Picture> pictures = {{"interfaces/mm_scene.png", 512, 384}};
    for (int p = 1; p <= 5; ++p) pictures.push_back({"story/intro" + std::to_string(p) + ".png", 1024, 768});
    for (int p = 1; p <= 3; ++p) pictures.push_back({"story/ending" + std::to_string(p) + ".png", 1024, 768});
    for (int c = 1; c <= 7; ++c) pictures.push_back({"backgrounds/back" + std::to_string(c) + ".png", 1024, 768});
    for (const Picture& picture : pictures) {
        std::vector<uint32_t> argb;
        plat::ImageInfo info;
        const fs::path file = fs::path(TOLVAREN_BIN_DIR) / "Data" / picture.file;
        ASSERT_EQ(plat::DecodeImageFile(TempFolder::GamePath(file).c_str(), argb, info), S_OK) << picture.file;
        const flatpatch::Result flat = flatpatch::Flattest(argb, static_cast<int>(info.width), picture.width, picture.height);
        // Checking the flattest patch covers the whole picture: if its spread reaches 3, no other
        // patch lies below that. The message gives its position, so the spot can be found in the
        // image.
        EXPECT_GE(flat.spread, 3) << picture.file << ": flat at " << flat.x << ", " << flat.y;
    }
}

} // namespace
