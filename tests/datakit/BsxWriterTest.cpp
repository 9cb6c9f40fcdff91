// The kit's sprite-collection writer: what it writes reads back with the game's loader, its
// sheets keep a gutter between modules, and generator mistakes are refused at build time.
#include <gtest/gtest.h>
#include <functional>
#include "media/SpriteCollection.h"
#include "media/SpriteTestSupport.h"
#include "paint/BsxWriter.h"
#include "paint/SheetPacker.h"
#include "base/HashId.h"

using datakit::BsxWriter;
using datakit::Canvas;
using spritetest::TempFolder;

namespace {


// A one-colour picture makes module art recognisable after packing: one pixel of the right colour
// at the right place shows where the art went.
Canvas Solid(int w, int h, uint32_t argb) {
    Canvas c(w, h);
    c.Clear(argb);
    return c;
}


// The indices handed out while building are what the later checks lean on. The modules are a = 0,
// b = 1, c = 2, and AddPicture adds a fourth one (3) together with its own frame module and frame.
// Reordering the Add calls changes these numbers.
TEST(BsxWriter, WrittenCollectionReadsBackWithTheGameLoader) {
    TempFolder tmp;
    BsxWriter bsx;
    const int packed = bsx.AddSheet("packed.png");
    const int fixed = bsx.AddSheet("fixed.png", 64, 64);
    const int a = bsx.AddModule(packed, Solid(30, 10, 0xFFFF0000u));
    const int b = bsx.AddModule(packed, Solid(5, 40, 0xFF00FF00u));
    const int c = bsx.AddModuleAt(fixed, 32, 16, Solid(16, 16, 0xFF0000FFu));
    const int fa = bsx.AddFrameModule(a, -15, -5, 9);
    const int fb = bsx.AddFrameModule(b, 20, -30);
    const int fc = bsx.AddFrameModule(c, 0, 0);
    // The frame's bounds follow from its two modules: the 30 x 10 one at (-15, -5) spans x -15 to
    // 15, the 5 x 40 one at (20, -30) spans x 20 to 25 and y -30 to 10. Together that is x -15, y
    // -30, width 40, as checked below. The box is given by hand and need not match the bounds.
    const int both = bsx.AddFrame({fa, fb}, {-1, -2, 3, 4}, {{7, -8, -1}, {1, 1, 0}});
    const int single = bsx.AddFrame({fc}, {0, 0, 16, 16});
    const int picture = bsx.AddPicture(packed, Solid(12, 12, 0xFFFFFFFFu), 6, 6);
    // A braced list is evaluated left to right, so the step for the two-module frame is added
    // first and becomes the animation's step 0, the one read back below.
    bsx.AddAnimation("ANIM_BOTH", {bsx.AddAnimationFrame(both, 10, 2, -3, 5), bsx.AddAnimationFrame(single, 20)}, datakit::kBsxLoop);
    bsx.AddFrameAnimation("ANIM_PICTURE", {picture, single}, 7, 0);
    std::string error;
    ASSERT_TRUE(bsx.Write(tmp.Root() / "kit" / "test.bsx", error)) << error;

    spritetest::HeadlessBatch batch;
    SpriteCollection coll;
    // The device is handed over before the load, because the last check reads pixels through the
    // texture of image 0.
    coll.OnCreateDevice(batch.Device());
    ASSERT_EQ(coll.loadSpriteXML(tmp.Game("kit/test.bsx").c_str()), S_OK) << tmp.Log();
    ASSERT_EQ(coll.m_images.size(), 2u);
    EXPECT_EQ(coll.m_images[1]->info.width, 64u);
    // A fatal check, since the loop and the lines after it index by these four entries.
    ASSERT_EQ(coll.m_frameModules.size(), 4u);
    const auto& placed = bsx.Modules();
    for (size_t i = 0; i < coll.m_frameModules.size(); ++i) {
        const FrameModule& fm = *coll.m_frameModules[i];
        // Maps a frame module to the module it shows. The literal 3 is the module AddPicture made,
        // which has no variable of its own here.
        const int module = i == 0 ? a : i == 1 ? b : i == 2 ? c : 3;
        EXPECT_EQ(fm.imageIdx, placed[module].sheet);
        EXPECT_EQ(fm.source.left, placed[module].x);
        // The bottom edge is exclusive: a module 10 high placed at y 0 has source.bottom 10.
        EXPECT_EQ(fm.source.bottom, placed[module].y + placed[module].h);
    }
    // A module placed by hand keeps its spot; the packer may not move it.
    EXPECT_EQ(coll.m_frameModules[2]->source.left, 32);
    EXPECT_EQ(coll.m_frameModules[0]->Flags, 9u);
    // The picture was added with the anchor (6, 6), so its frame module is offset by -6 to put
    // that point at the origin.
    EXPECT_EQ(coll.m_frameModules[3]->OX, -6);

    const int both_ = coll.GetAnimIdx(u"ANIM_BOTH");
    ASSERT_EQ(both_, 0);
    EXPECT_EQ(coll.m_animations[0]->Flags, ANIM_FLAG_LOOP);
    const AnimationFrame& af = *coll.m_animationFrames[coll.m_animations[0]->frames[0]];
    EXPECT_EQ(af.Duration, 10);
    EXPECT_EQ(af.DX, 2);
    EXPECT_EQ(af.Flags, 5u);
    EXPECT_EQ(af.moduleCount, 2);
    EXPECT_EQ(af.box.y, -2);
    // The step's own shift (2, -3) is left out of the bounds: x stays at -15 and does not become
    // -13.
    EXPECT_EQ(af.bounds.x, -15);
    EXPECT_EQ(af.bounds.y, -30);
    EXPECT_EQ(af.bounds.w, 40);
    ASSERT_EQ(af.hitPointCount, 2);
    // The third number of a hit point is signed and must come back as -1, not as a large positive
    // value.
    EXPECT_EQ(af.hitPoints[0].Flags, -1);
    // Looked up in lower case on purpose: IDs match whatever their case, which is why the writer
    // refuses two that differ only in case.
    EXPECT_EQ(coll.GetFrameCount(coll.GetAnimIdx(u"anim_picture")), 2);
    EXPECT_EQ(coll.GetFrameRect(1, 0).w, 12);

    // The sheet holds each module's art at its place.
    const plat::Texture& sheet = *coll.m_images[0]->texture;
    const auto& m = placed[b];
    // The bottom right pixel of the 5 x 40 module, column 4 and row 39, so art that was cut short
    // or shifted shows up here.
    EXPECT_EQ(sheet.Pixels()[(m.y + 39) * sheet.Width() + m.x + 4], 0xFF00FF00u);
}

TEST(BsxWriter, PackedModulesKeepAGutterAndStayInTheSheet) {
    std::vector<datakit::PackRect> rects;
    // The mix is meant to strain the packer: equal sizes, a single pixel, a tall strip and wide
    // ones.
    const int sizes[][2] = {{64, 64}, {30, 10}, {5, 40}, {100, 3}, {17, 17}, {17, 17}, {1, 1}, {64, 64}, {200, 20}};
    for (const auto& s : sizes) rects.push_back({s[0], s[1]});
    int w = 0, h = 0;
    // With 0 for both sizes the packer picks the sheet size itself and returns it in w and h,
    // which must be powers of two.
    ASSERT_TRUE(datakit::PackSheet(rects, datakit::kSheetGutter, 0, 0, w, h));
    EXPECT_EQ(w & (w - 1), 0);
    EXPECT_EQ(h & (h - 1), 0);
    const int g = datakit::kSheetGutter;
    for (size_t i = 0; i < rects.size(); ++i) {
        const auto& r = rects[i];
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, w);
        EXPECT_LE(r.y + r.h, h);
        for (size_t j = 0; j < i; ++j) {
            const auto& o = rects[j];
            // Two rectangles are apart when at least one of the four sides leaves g free pixels.
            // With o at x 0 and 30 wide, r passes on the right from x 30 + g on.
            const bool apart = r.x >= o.x + o.w + g || o.x >= r.x + r.w + g || r.y >= o.y + o.h + g || o.y >= r.y + r.h + g;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    // Two squares of 300 need 600 pixels in one direction, so a fixed sheet of 512 x 512 must be
    // refused, not outgrown.
    std::vector<datakit::PackRect> big = {{300, 300}, {300, 300}};
    EXPECT_FALSE(datakit::PackSheet(big, g, 512, 512, w, h));
}

struct RefusedCase {
    const char* name;
    std::function<void(BsxWriter&)> build;
    const char* reason;
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of RefusedCase. It
// prints the case name in place of the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class BsxWriterRefuses : public ::testing::TestWithParam<RefusedCase> {};

// The Add calls accept the mistake; Layout is where it must be refused. The reason is matched as a
// part of the message, so rewording the writer's errors can break the table.
TEST_P(BsxWriterRefuses, GeneratorMistakes) {
    BsxWriter bsx;
    GetParam().build(bsx);
    std::string error;
    EXPECT_FALSE(bsx.Layout(error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BsxWriterRefuses,
    ::testing::Values(
        RefusedCase{"BadModule", [](BsxWriter& b) { b.AddSheet("s.png"); b.AddFrameModule(3, 0, 0); }, "frame module 0"},
        RefusedCase{"BadFrameModule", [](BsxWriter& b) { b.AddFrame({0}, {}); }, "frame 0"},
        RefusedCase{"TooManyModules",
                    [](BsxWriter& b) {
                        b.AddModule(b.AddSheet("s.png"), Solid(1, 1, ~0u));
                        // One more than the limit of 255. AddFrameModule runs once, and its index
                        // is repeated 256 times.
                        b.AddFrame(std::vector<int>(256, b.AddFrameModule(0, 0, 0)), {});
                    },
                    "more than 255"},
        RefusedCase{"BadFrame", [](BsxWriter& b) { b.AddAnimationFrame(0, 10); }, "animation frame 0"},
        RefusedCase{"NoSteps", [](BsxWriter& b) { b.AddAnimation("ANIM_X", {}); }, "has no step"},
        RefusedCase{"AnimationAwayFromItsIndex",
                    [](BsxWriter& b) {
                        // Static storage keeps the names alive after the lambda returns, which
                        // matters because Layout runs only afterwards.
                        static constexpr AnimName kNames[] = {{0, "ANIM_A"}, {1, "ANIM_B"}};
                        b.ExpectAnimations(kNames);
                        b.AddFrameAnimation("ANIM_B", {b.AddPicture(b.AddSheet("s.png"), Solid(1, 1, ~0u), 0, 0)}, 0, 0);
                        // Frame 0 is the picture's frame from the line above, so the order of the
                        // two animations is the only mistake.
                        b.AddFrameAnimation("ANIM_A", {0}, 0, 0);
                    },
                    "animation 0 must be ANIM_A"},
        RefusedCase{"ExpectedAnimationMissing",
                    [](BsxWriter& b) {
                        // The expected name sits at index 1, but only animation 0 is added.
                        static constexpr AnimName kNames[] = {{1, "ANIM_B"}};
                        b.ExpectAnimations(kNames);
                        b.AddFrameAnimation("ANIM_A", {b.AddPicture(b.AddSheet("s.png"), Solid(1, 1, ~0u), 0, 0)}, 0, 0);
                    },
                    "is missing"},
        RefusedCase{"EmptyId", [](BsxWriter& b) { b.AddFrame({}, {}); b.AddAnimation("", {b.AddAnimationFrame(0, 1)}); }, "empty or used twice"},
        RefusedCase{"SameIdOtherCase",
                    [](BsxWriter& b) {
                        b.AddFrame({}, {});
                        const int s = b.AddAnimationFrame(0, 1);
                        b.AddAnimation("ANIM_X", {s});
                        b.AddAnimation("anim_x", {s});
                    },
                    "empty or used twice"},
        RefusedCase{"SheetLeavesFolder", [](BsxWriter& b) { b.AddSheet("../s.png"); }, "unusable file name"},
        RefusedCase{"PlacedOverlap",
                    [](BsxWriter& b) {
                        const int s = b.AddSheet("s.png", 32, 32);
                        b.AddModuleAt(s, 0, 0, Solid(16, 16, ~0u));
                        // The first square covers 0 to 15 both ways, so one starting at (8, 8)
                        // shares an 8 x 8 corner with it.
                        b.AddModuleAt(s, 8, 8, Solid(16, 16, ~0u));
                    },
                    "overlap"},
        RefusedCase{"PlacedOutside", [](BsxWriter& b) { b.AddModuleAt(b.AddSheet("s.png", 32, 32), 20, 0, Solid(16, 16, ~0u)); }, "outside"},
        RefusedCase{"DoesNotFit", [](BsxWriter& b) { b.AddModule(b.AddSheet("s.png", 16, 16), Solid(17, 4, ~0u)); }, "do not fit"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
