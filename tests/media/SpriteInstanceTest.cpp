// The animation player: stepping and its states, and drawing plain, clipped and tiled as the
// shared batch receives it.
#include <gtest/gtest.h>
#include "media/SpriteCollection.h"
#include "media/SpriteInstance.h"
#include "SpriteTestSupport.h"

using spritetest::HeadlessBatch;
using spritetest::TempFolder;

namespace {


// Animations: 0 one step of Duration 0; 1 three steps of 10 moving (1, 2) each; 2 a one-step
// loop; 3 two steps of 3 hundredths; 4 no steps. Frame 0 is a 16 x 16 tile cut at x 16 of a
// 32 x 16 image; frame 1 has two modules; frame 2 none.
const char* const kTiming = R"(<SpriteCollection Version="2">
  <Modules><M X="16" Y="0" W="16" H="16"/><M X="0" Y="0" W="4" H="6"/></Modules>
  <FrameModules><F ModuleIdx="0"/><F ModuleIdx="1" OX="-3" OY="5"/></FrameModules>
  <Frames>
    <Frame><FModules><I Idx="0"/></FModules></Frame>
    <Frame><FModules><I Idx="0"/><I Idx="1"/></FModules></Frame>
    <Frame/>
  </Frames>
  <AnimationFrames>
    <A FrameIdx="0" Duration="0"/>
    <A FrameIdx="0" Duration="10" DX="1" DY="2"/>
    <A FrameIdx="0" Duration="3"/>
    <A FrameIdx="1" Duration="10"/>
    <A FrameIdx="2" Duration="10"/>
  </AnimationFrames>
  <Animations>
    <A ID="ZERO"><S Idx="0"/></A>
    <A ID="MOVE"><S Idx="1"/><S Idx="1"/><S Idx="1"/></A>
    <A ID="LOOP" Flags="1"><S Idx="1"/></A>
    <A ID="SHORT"><S Idx="2"/><S Idx="2"/></A>
    <A ID="EMPTY"/>
    <A ID="PAIR"><S Idx="3"/></A>
    <A ID="NOTHING"><S Idx="4"/></A>
  </Animations>
  <Image>tiles.png</Image>
</SpriteCollection>)";

// Gives the tests a loaded kTiming collection with a live texture and a batch that records what is
// drawn. The tests address animations by their index in that file, so inserting one in the middle
// would shift the numbers used below.
class SpriteInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp.WritePng("tiles.png", 32, 16);
        tmp.WriteText("timing.bsx", kTiming);
        // The device comes first so that the load creates the texture for tiles.png. Without a
        // texture the drawing calls would add nothing to the batch.
        coll.OnCreateDevice(batch.Device());
        ASSERT_EQ(coll.loadSpriteXML(tmp.Game("timing.bsx").c_str()), S_OK);
    }
    // Members are destroyed in reverse order, so coll and its textures go before the batch whose
    // device made them, and the folder goes last.
    TempFolder tmp;
    HeadlessBatch batch;
    SpriteCollection coll;
};


struct UpdateCase {
    const char* name;
    int anim;
    bool applyMove;
    std::vector<float> dts;
    // Needs one entry for each value in dts, because the test indexes both lists with the same
    // counter.
    std::vector<int> states;     // after each Update
    int frame;                   // at the end
    float time;
    float x;                     // the instance starts at (0, 0)
};
void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would bring in a
// second ::testing::Test base.
class SpriteInstanceUpdate : public SpriteInstanceTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(SpriteInstanceUpdate, StatesFrameClockAndMove) {
    const UpdateCase& c = GetParam();
    SpriteInstance inst(c.anim, 0, 0);
    ASSERT_EQ(inst.state, ANIM_STATE_NEW);
    for (size_t i = 0; i < c.dts.size(); ++i) {
        EXPECT_EQ(inst.Update(&coll, c.dts[i], c.applyMove), c.states[i]) << "update " << i;
        EXPECT_EQ(inst.state, c.states[i]);
    }
    EXPECT_EQ(inst.frame, c.frame);
    // The clock holds what is left after a step's length has been subtracted, so it is compared
    // with a small tolerance.
    EXPECT_NEAR(inst.time, c.time, 1e-5f);
    EXPECT_FLOAT_EQ(inst.x, c.x);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpriteInstanceUpdate,
    ::testing::Values(
        UpdateCase{"DurationZeroLeavesAtOnce", 0, false, {0.0f}, {ANIM_STATE_FINISHED}, 0, 0.0f, 0},
        UpdateCase{"OneStepPerUpdate", 1, false, {0.5f}, {ANIM_STATE_STEPPED}, 1, 0.4f, 0},
        UpdateCase{"StaysWhileTheStepLasts", 1, false, {0.05f, 0.04f}, {ANIM_STATE_RUNNING, ANIM_STATE_RUNNING}, 0, 0.09f, 0},
        UpdateCase{"OneStepLoopLoopsEveryTime", 2, false, {0.1f, 0.1f, 0.1f},
                   {ANIM_STATE_LOOPED, ANIM_STATE_LOOPED, ANIM_STATE_LOOPED}, 0, 0.0f, 0},
        // The last step's move is applied once, when the animation finishes; then it is frozen.
        UpdateCase{"FinishedIsFrozen", 1, true, {0.1f, 0.1f, 0.1f, 0.7f, 0.7f},
                   {ANIM_STATE_STEPPED, ANIM_STATE_STEPPED, ANIM_STATE_FINISHED, ANIM_STATE_FINISHED, ANIM_STATE_FINISHED},
                   2, 0.0f, 3},
        UpdateCase{"MoveOnlyWhenAsked", 1, false, {0.1f, 0.1f, 0.1f},
                   {ANIM_STATE_STEPPED, ANIM_STATE_STEPPED, ANIM_STATE_FINISHED}, 2, 0.0f, 0},
        // 3 hundredths in double are a little more than a float 0.03: the first update stays.
        UpdateCase{"DoubleAgainstFloatBoundary", 3, false, {0.03f, 0.03f}, {ANIM_STATE_RUNNING, ANIM_STATE_STEPPED}, 1,
                   0.03f, 0},
        UpdateCase{"NoStepsFinishes", 4, false, {0.1f, 0.1f}, {ANIM_STATE_FINISHED, ANIM_STATE_FINISHED}, 0, 0.0f, 0},
        UpdateCase{"UnknownAnimationFinishes", -1, false, {0.1f}, {ANIM_STATE_FINISHED}, 0, 0.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteInstanceTest, SetStartsAgainAfterFinishing) {
    SpriteInstance inst;
    EXPECT_EQ(inst.colour, 0xFFFFFFFFu);
    inst.SetInt(0, 5, 6, 0, 0x80FFFFFFu);
    EXPECT_EQ(inst.Update(&coll, 0.0f, false), ANIM_STATE_FINISHED);
    // The fourth argument is the step to start from: beginning at 1, a single update of 0.1
    // reaches frame 2. Set also has to reset the state, since a finished instance ignores further
    // updates.
    inst.Set(1, 1.5f, 2.5f, 1, 0xFFFFFFFFu);
    EXPECT_EQ(inst.state, ANIM_STATE_NEW);
    EXPECT_EQ(inst.time, 0.0f);
    EXPECT_EQ(inst.Update(&coll, 0.1f, false), ANIM_STATE_STEPPED);
    EXPECT_EQ(inst.frame, 2);
}

TEST_F(SpriteInstanceTest, DrawKeepsOrderFloatPositionsAndColour) {
    // Animation 5 shows the frame with two modules. The second has the offset (-3, 5), so it lands
    // at 10.5 - 3 = 7.5 and 20.25 + 5 = 25.25. Draw keeps the fractions, unlike DrawClipped.
    SpriteInstance inst(5, 10.5f, 20.25f);
    inst.colour = 0x80FF0000u;
    inst.Draw(&coll);
    const auto drawn = batch.Sprites();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(drawn[0].x, 10.5f);
    EXPECT_FLOAT_EQ(drawn[0].y, 20.25f);
    EXPECT_EQ(drawn[0].srcLeft, 16);
    EXPECT_EQ(drawn[0].srcRight, 32);
    EXPECT_FLOAT_EQ(drawn[1].x, 7.5f);
    EXPECT_FLOAT_EQ(drawn[1].y, 25.25f);
    EXPECT_EQ(drawn[1].colour, 0x80FF0000u);

    SpriteCollection::DrawFrame(&coll, 1, 2, 6, 0, 0xFFFFFFFFu);   // a step without modules
    SpriteCollection::DrawFrame(&coll, 1, 2, -1, 0, 0xFFFFFFFFu);  // an unknown animation
    // The batch keeps what it has recorded, so a count still at 2 means that neither call added a
    // sprite.
    EXPECT_EQ(batch.Sprites().size(), 2u);
}

TEST_F(SpriteInstanceTest, NoTextureDrawsNothing) {
    coll.OnDestroyDevice();
    SpriteInstance inst(5, 0, 0);
    inst.Draw(&coll);
    inst.DrawTiled(&coll, 100, 100);
    EXPECT_TRUE(batch.Sprites().empty());
}

// A sprite position with the edges of its source rectangle. The clip test compares the edges
// themselves, while the tile test compares just the width and height they span.
struct Piece { float x, y; int left, top, right, bottom; };

struct ClipCase {
    const char* name;
    float x, y;                      // anchor of the 16 x 16 tile cut at (16, 0)
    plat::RectI clip;
    std::vector<Piece> expected;
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class SpriteInstanceClip : public SpriteInstanceTest, public ::testing::WithParamInterface<ClipCase> {};

// Clipping removes the same number of pixels from the source as from the screen, so nothing is
// scaled. In CutLeftAndTop the clip starts 4 right of and 3 below the anchor (10, 10): the
// position becomes (14, 13) and the source starts at (16 + 4, 0 + 3). In CutRightAndBottom the
// tile ends at 26 and the clip at (20, 22), so the source ends at 32 - 6 = 26 and 16 - 4 = 12.
// Outside begins exactly at the tile's right edge, which is exclusive.
TEST_P(SpriteInstanceClip, CutsTheSourceAndMovesThePosition) {
    const ClipCase& c = GetParam();
    SpriteInstance inst(0, c.x, c.y);
    inst.DrawClipped(&coll, &c.clip);
    const auto drawn = batch.Sprites();
    ASSERT_EQ(drawn.size(), c.expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_FLOAT_EQ(drawn[i].x, c.expected[i].x);
        EXPECT_FLOAT_EQ(drawn[i].y, c.expected[i].y);
        EXPECT_EQ(drawn[i].srcLeft, c.expected[i].left);
        EXPECT_EQ(drawn[i].srcTop, c.expected[i].top);
        EXPECT_EQ(drawn[i].srcRight, c.expected[i].right);
        EXPECT_EQ(drawn[i].srcBottom, c.expected[i].bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpriteInstanceClip,
    ::testing::Values(
        ClipCase{"Inside", 10.7f, 10.2f, {0, 0, 100, 100}, {{10, 10, 16, 0, 32, 16}}},   // truncated anchor
        ClipCase{"CutLeftAndTop", 10, 10, {14, 13, 100, 100}, {{14, 13, 20, 3, 32, 16}}},
        ClipCase{"CutRightAndBottom", 10, 10, {0, 0, 20, 22}, {{10, 10, 16, 0, 26, 12}}},
        ClipCase{"Outside", 10, 10, {26, 0, 40, 40}, {}},
        ClipCase{"EmptyClip", 10, 10, {0, 0, 0, 100}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteInstanceTest, ClipOfZeroWidthDrawsNothing) {
    SpriteInstance inst(0, 0, 0);
    // The last two numbers are width and height here, whereas plat::RectI takes the right and
    // bottom edges.
    const CRectXYWH clip{0, 0, 0, 50};
    inst.DrawClippedXYWH(&coll, &clip);
    EXPECT_TRUE(batch.Sprites().empty());
}

struct TileCase {
    const char* name;
    // The area to cover in pixels. In the OneTile row, -1 for both stands for the tile's own size
    // and gives one 16 x 16 piece.
    int width, height;
    std::vector<Piece> expected;     // positions relative to the anchor (100, 50)
};
void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }

class SpriteInstanceTiled : public SpriteInstanceTest, public ::testing::WithParamInterface<TileCase> {};

// An area that is no multiple of the tile ends in cut pieces. BothRemainders covers 40 x 24 with
// 16 x 16 tiles: two full tiles and a strip 8 wide in the first row, then a strip 8 high whose
// last piece is 8 x 8. NarrowAndTall has no full tile at all, just three pieces 8 wide.
TEST_P(SpriteInstanceTiled, FullTilesThenRightStripThenBottomStrip) {
    const TileCase& c = GetParam();
    SpriteInstance inst(0, 100, 50);
    inst.DrawTiled(&coll, c.width, c.height);
    // The instance must still be at its anchor after tiling, although the pieces are drawn at
    // shifted positions.
    EXPECT_FLOAT_EQ(inst.x, 100);
    EXPECT_FLOAT_EQ(inst.y, 50);
    const auto drawn = batch.Sprites();
    ASSERT_EQ(drawn.size(), c.expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_FLOAT_EQ(drawn[i].x - 100, c.expected[i].x) << i;
        EXPECT_FLOAT_EQ(drawn[i].y - 50, c.expected[i].y) << i;
        EXPECT_EQ(drawn[i].srcRight - drawn[i].srcLeft, c.expected[i].right - c.expected[i].left) << i;
        EXPECT_EQ(drawn[i].srcBottom - drawn[i].srcTop, c.expected[i].bottom - c.expected[i].top) << i;
    }
}

// Pieces give (x, y) and a source size as (0, 0, w, h).
INSTANTIATE_TEST_SUITE_P(
    Table, SpriteInstanceTiled,
    ::testing::Values(
        TileCase{"OneTile", -1, -1, {{0, 0, 0, 0, 16, 16}}},
        TileCase{"TwoAndAHalfWide", 40, 16, {{0, 0, 0, 0, 16, 16}, {16, 0, 0, 0, 16, 16}, {32, 0, 0, 0, 8, 16}}},
        TileCase{"QuarterTile", 8, 8, {{0, 0, 0, 0, 8, 8}}},
        TileCase{"NarrowAndTall", 8, 48, {{0, 0, 0, 0, 8, 16}, {0, 16, 0, 0, 8, 16}, {0, 32, 0, 0, 8, 16}}},
        TileCase{"BothRemainders", 40, 24,
                 {{0, 0, 0, 0, 16, 16}, {16, 0, 0, 0, 16, 16}, {32, 0, 0, 0, 8, 16},
                  {0, 16, 0, 0, 16, 8}, {16, 16, 0, 0, 16, 8}, {32, 16, 0, 0, 8, 8}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteInstanceTest, TileWithoutSizeDrawsNothing) {
    SpriteInstance inst(6, 0, 0);   // a frame without modules: its tile is -200000 wide
    inst.DrawTiled(&coll, 64, 64);
    // With -1 the area takes the tile's own size, which is negative here as well, so this call has
    // to end without drawing just like the one with a real area.
    inst.DrawTiled(&coll, -1, -1);
    EXPECT_TRUE(batch.Sprites().empty());
}

} // namespace
