// The book's content as the kit writes it, loaded with the game's own loaders: the five meshes
// (within the face limit, unit normals, texture coordinates inside their textures), the book's
// sprite collection with every animation step, box and placement the book relies on, the
// pictures' sizes and the strings the book draws.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "base/Geometry.h"
#include "book/InterlevelModes.h"
#include "book/MeshManager.h"
#include "media/SpriteCollection.h"
#include "media/SpriteTestSupport.h"
#include "media/StringsManager.h"
#include "platform/Texture.h"

namespace {

namespace fs = std::filesystem;
using spritetest::TempFolder;

// Built from the directory set at compile time, so the tests do not depend on the working
// directory. The content must have been written there before they run.
fs::path Data() { return fs::path(TOLVAREN_BIN_DIR) / "Data"; }

TEST(BookContent, FiveMeshesLoadWithUnitNormalsAndCoordinatesInRange) {
    TempFolder log;
    plat::Device device;
    CMeshManager manager;
    // The manager gets its device before the first mesh is added, since the loaded vertices end up
    // in a vertex buffer.
    manager.OnCreateDevice(&device);
    for (const char* name : {"coverL.mesh", "coverR.mesh", "pageLeft.mesh", "pageRight.mesh", "pageScreen.mesh"}) {
        SCOPED_TRACE(name);
        int index = -1;
        // Ends the test on failure, because the index is used to reach into m_meshes right after.
        ASSERT_EQ(manager.AddMesh(TempFolder::GamePath(Data() / "3d" / name).c_str(), &index), S_OK) << log.Log();
        const SMeshRecord& mesh = *manager.m_meshes[static_cast<size_t>(index)];
        ASSERT_TRUE(mesh.m_loaded);
        EXPECT_GT(mesh.m_faceCount, 0);
        EXPECT_LE(mesh.m_faceCount, static_cast<int>(MESH_MAX_FACES));
        // The buffer is read as raw bytes, so this holds only while its layout is that of
        // MeshVertex.
        const auto* v = reinterpret_cast<const MeshVertex*>(mesh.m_vertexBuffer->Data());
        for (int i = 0; i < mesh.m_vertexCount; ++i) {
            EXPECT_NEAR(std::sqrt(v[i].nx * v[i].nx + v[i].ny * v[i].ny + v[i].nz * v[i].nz), 1.0f, 1e-3f);
            EXPECT_GE(v[i].u, 0.0f);
            EXPECT_LE(v[i].u, 1.0f);
            EXPECT_GE(v[i].v, 0.0f);
            // Unlike u, which may reach 1, v has to stay below it.
            EXPECT_LT(v[i].v, 1.0f);
        }
    }
}

// Loads the sprite collection afresh for each test. If an assertion in SetUp fails, the test body
// is not run, so the tests can rely on a loaded collection.
class BookScreenContent : public ::testing::Test {
protected:
    void SetUp() override {
        coll.OnCreateDevice(&device);
        ASSERT_EQ(coll.loadSpriteXML(TempFolder::GamePath(Data() / "interlevel" / "interlevel.bsx").c_str()), S_OK)
            << tmp.Log();
    }
    TempFolder tmp;
    // Declared before the collection, so it is destroyed after the collection that was handed its
    // address.
    plat::Device device;
    SpriteCollection coll;
};

TEST_F(BookScreenContent, EveryStepTheBookDrawsExists) {
    // Each pair is an animation and the fewest steps it may have; additional steps do no harm.
    const std::pair<int, int> needs[] = {{BOOK_ANIM_SCREEN, 4}, {BOOK_ANIM_BUTTONS, 4}, {BOOK_ANIM_MARKERS, 8},
                                         {BOOK_ANIM_ICONS, 5}, {BOOK_ANIM_TITLE, 1}};
    for (const auto& [anim, steps] : needs) EXPECT_GE(coll.GetFrameCount(anim), steps) << anim;
    const CRectXYWH background = coll.GetFrameRect(BOOK_ANIM_SCREEN, 0);
    EXPECT_EQ(background.w, 1024);
    EXPECT_EQ(background.h, 768);
}

TEST_F(BookScreenContent, ButtonsSitAtTheirBoxesAndOutOfTheCorner) {
    // Relies on the button numbers being consecutive from the start button to the menu button.
    for (int button = BOOK_BUTTON_START; button <= BOOK_BUTTON_MENU; ++button) {
        SCOPED_TRACE(button);
        const AnimationFrame* step = coll.FindStep(BOOK_ANIM_BUTTONS, button);
        ASSERT_NE(step, nullptr);
        const CRectXYWH box = step->box;
        // Drawn without a transform: the art itself stands where the box says.
        EXPECT_EQ(step->bounds.x, box.x);
        EXPECT_EQ(step->bounds.y, box.y);
        EXPECT_EQ(step->bounds.w, box.w);
        EXPECT_EQ(step->bounds.h, box.h);
        // The lower left corner of the screen takes clicks of its own. A box reaches into it if
        // its left edge lies left of the limit and its bottom edge below the other, as y grows
        // downwards.
        EXPECT_FALSE(box.x < BOOK_CORNER_CLICK_X && box.y + box.h > BOOK_CORNER_CLICK_Y);
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.x + box.w, 1024);
    }
    EXPECT_GT(coll.GetFrameRect(BOOK_ANIM_BUTTONS, BOOK_BUTTON_SWAP).w, 60);
    EXPECT_GT(coll.GetFrameRect(BOOK_ANIM_BUTTONS, BOOK_BUTTON_CHAIN).w, 60);
    // The round buttons are hit within half their width of the centre: keep them square.
    for (int round : {BOOK_BUTTON_START, BOOK_BUTTON_MENU}) {
        const CRectXYWH box = coll.GetFrameRect(BOOK_ANIM_BUTTONS, round);
        EXPECT_EQ(box.w, box.h);
    }
}

TEST_F(BookScreenContent, MarkersAndTheEmblemAreCentredOnTheirAnchors) {
    for (int anim : {BOOK_ANIM_MARKERS, BOOK_ANIM_TITLE}) {
        for (int step = 0; step < coll.GetFrameCount(anim); ++step) {
            const AnimationFrame* frame = coll.FindStep(anim, step);
            ASSERT_NE(frame, nullptr);
            // The anchor is x = 0, and only the horizontal centring is checked. The halves are
            // whole numbers: a picture 41 wide has to start at -20, because 41 / 2 gives 20.
            EXPECT_EQ(frame->bounds.x + frame->bounds.w / 2, 0) << anim << "/" << step;
        }
    }
}

TEST(BookContent, PicturesHaveTheSizesTheBookMapsThemWith) {
    for (const char* name : {"T_book_D.png", "LeftPage.png", "RightPage.png", "back1_il.jpg", "back4_il.jpg", "back7_il.jpg"}) {
        std::vector<uint32_t> argb;
        plat::ImageInfo info;
        ASSERT_EQ(plat::DecodeImageFile(TempFolder::GamePath(Data() / "3d" / name).c_str(), argb, info), S_OK) << name;
        EXPECT_EQ(info.width, 512u) << name;
        EXPECT_EQ(info.height, 512u) << name;
        // Every page texel survives the alpha test of the open book.
        for (uint32_t p : argb) ASSERT_GE(p >> 24, 144u) << name;
    }
}

TEST(BookContent, StringsTheBookDrawsExist) {
    TempFolder log;
    CStringsManager strings;
    ASSERT_EQ(strings.LoadStringsXML(TempFolder::GamePath(Data() / "strings.xml").c_str()), S_OK);
    // The numbers are indices into the string table; the run from 121 to 134 is added below.
    std::vector<int> used = {11, 56, 60, 80, 81, 99, 101, 102, 103, 104, 198, 199};
    for (int i = 121; i <= 134; ++i) used.push_back(i);
    for (int i : used) {
        // The order matters: the index must be inside the table before the entry is read, and the
        // entry must exist before its text is. Entries can be empty, so the size alone proves
        // nothing.
        ASSERT_LT(static_cast<size_t>(i), strings.m_entries.size()) << i;
        ASSERT_TRUE(strings.m_entries[static_cast<size_t>(i)]) << i;
        EXPECT_TRUE(strings.m_entries[static_cast<size_t>(i)]->text) << i;
    }
}

} // namespace
