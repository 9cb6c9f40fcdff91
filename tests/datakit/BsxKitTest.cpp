// Every sprite collection the kit wrote loads with the game's own loader, with its images
// decoded, and every animation in it can be played (at least one step, a unique ID).
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <set>
#include "FramePixels.h"
#include "Generators.h"
#include "base/WideText.h"
#include "media/SpriteCollection.h"
#include "media/SpriteTestSupport.h"

using spritetest::TempFolder;
namespace fs = std::filesystem;

namespace {


// Font files share the .bsx root but are read by the font loader; they are checked with the fonts.
bool IsFontFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("<FontData") != std::string::npos;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}


TEST(BsxKit, EveryWrittenCollectionLoadsAndPlays) {
    TempFolder tmp;
    const fs::path data = fs::path(TOLVAREN_BIN_DIR) / "Data";
    ASSERT_TRUE(fs::exists(data / "interfaces" / "sample.bsx"));
    spritetest::HeadlessBatch batch;
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (entry.path().extension() != ".bsx" || IsFontFile(entry.path())) continue;
        SCOPED_TRACE(entry.path().string());
        SpriteCollection coll;
        coll.OnCreateDevice(batch.Device());
        ASSERT_EQ(coll.loadSpriteXML(TempFolder::GamePath(entry.path()).c_str()), S_OK) << tmp.Log();
        EXPECT_FALSE(coll.m_images.empty());
        for (const auto& image : coll.m_images) EXPECT_NE(image->texture, nullptr);
        std::set<int32_t> ids;
        for (const auto& anim : coll.m_animations) {
            EXPECT_GE(anim->frameCount, 1);
            EXPECT_NE(anim->id, 0);
            EXPECT_TRUE(ids.insert(anim->id).second) << "two animations share an ID";
        }
        for (const auto& step : coll.m_animationFrames) EXPECT_GE(step->Duration, 0);
        ++checked;
    }
    EXPECT_GE(checked, 1);
}

TEST(BsxKit, SampleCollectionNamesItsAnimations) {
    TempFolder tmp;
    SpriteCollection coll;
    const fs::path file = fs::path(TOLVAREN_BIN_DIR) / "Data" / "interfaces" / "sample.bsx";
    ASSERT_EQ(coll.loadSpriteXML(TempFolder::GamePath(file).c_str()), S_OK);
    for (const char16_t* id : {u"ANIM_PIECE_RED", u"ANIM_PIECE_GREEN", u"ANIM_PIECE_BLUE", u"ANIM_PIECE_YELLOW",
                               u"ANIM_PIECE_PURPLE", u"ANIM_BUTTON", u"ANIM_PANEL_TILE", u"ANIM_STAR", u"ANIM_SPARKLE"}) {
        EXPECT_GE(coll.GetAnimIdx(id), 0);
    }
    EXPECT_EQ(coll.GetFrameCount(coll.GetAnimIdx(u"ANIM_BUTTON")), 3);
    EXPECT_EQ(coll.m_animations[coll.GetAnimIdx(u"ANIM_SPARKLE")]->Flags & ANIM_FLAG_LOOP, ANIM_FLAG_LOOP);
    // The panel tile is drawn tiled, so its bounds must be a real tile.
    const AnimationFrame* tile = coll.FindStep(coll.GetAnimIdx(u"ANIM_PANEL_TILE"), 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_GT(tile->bounds.w, 0);
    EXPECT_GT(tile->bounds.h, 0);
}

TEST(BsxKit, SpritesAreTheSameBytesEveryRun) {
    TempFolder first, second;
    ASSERT_TRUE(datakit::WriteSprites(first.Root()));
    ASSERT_TRUE(datakit::WriteSprites(second.Root()));
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(first.Root() / "Data")) {
        if (!entry.is_regular_file()) continue;
        const fs::path other = second.Root() / fs::relative(entry.path(), first.Root());
        EXPECT_EQ(ReadAll(entry.path()), ReadAll(other)) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 2);
}

// A dialog hides what lies behind it: the bodies of the window, the framed boxes, the list, the
// tooltip and the story pages are opaque wherever they are tiled (centre pieces and the inner
// half of the edge pieces); only shadows and rims outside the box may fade.
TEST(BsxKit, DialogBodiesAreOpaque) {
    TempFolder tmp;
    plat::Device device;
    SpriteCollection coll;
    coll.OnCreateDevice(&device);
    ASSERT_EQ(coll.loadSpriteXML(TempFolder::GamePath(fs::path(TOLVAREN_BIN_DIR) / "Data" / "interfaces" / "interface.bsx").c_str()), S_OK)
        << tmp.Log();
    framepixels::FramePixels pixels(coll);
    auto opaque = [&](int anim, int frame, CRectXYWH area) {
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                ASSERT_EQ(pixels.AlphaAt(anim, frame, x, y), 255u) << "animation " << anim << " frame " << frame << " at " << x << "," << y;
    };
    opaque(0, 4, coll.GetFrameRect(0, 4));   // the window's fill
    // The window's side strips run down the body's edges; the header and foot close it.
    const CRectXYWH top = coll.GetFrameRect(0, 0), bottom = coll.GetFrameRect(0, 3);
    opaque(0, 0, {top.x + 8, top.y + top.h - 2, top.w - 16, 2});
    opaque(0, 3, {bottom.x + 8, bottom.y, bottom.w - 16, 2});
    const char* boxes[] = {"A_LISTBOX", "A_TOOLTIP", "A_FRAME", "A_DIALOG", "A_SPEECH"};
    for (const char* id : boxes) {
        SCOPED_TRACE(id);
        const int anim = coll.GetAnimIdx(FromUtf8(id).c_str());
        ASSERT_GE(anim, 0);
        const CRectXYWH centre = coll.GetFrameRect(anim, 4);
        opaque(anim, 4, centre);
        // Edge pieces: the half that lies toward the centre (top edge: its lower rows, and so on).
        const CRectXYWH t = coll.GetFrameRect(anim, 1), l = coll.GetFrameRect(anim, 3);
        const CRectXYWH r = coll.GetFrameRect(anim, 5), b = coll.GetFrameRect(anim, 7);
        opaque(anim, 1, {t.x, t.y + t.h - 2, t.w, 2});
        opaque(anim, 3, {l.x + l.w - 2, l.y, 2, l.h});
        opaque(anim, 5, {r.x, r.y, 2, r.h});
        opaque(anim, 7, {b.x, b.y, b.w, 2});
    }
}

} // namespace
