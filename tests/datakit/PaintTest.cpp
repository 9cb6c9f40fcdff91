// The kit's painter: compositing, anti-aliased coverage, gradients, soft effects and the seeded
// generator, on small canvases.
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include "paint/Canvas.h"
#include "paint/KitRandom.h"

using namespace datakit;

namespace {

// Alpha is the top byte, scaled so that 0xFF gives 1.0 and 0x80 gives 128 / 255, about 0.502.
float Alpha(uint32_t argb) { return (argb >> 24) / 255.0f; }
// The sum is the painted area in pixels when the brush is opaque, as a half-covered pixel adds
// about half. This lets tests compare a shape with its geometric area.
float AlphaSum(const Canvas& c) {
    float sum = 0;
    for (uint32_t px : c.Pixels()) sum += Alpha(px);
    return sum;
}

struct OverCase { const char* name; uint32_t src, dst, expected; };
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const OverCase& c, std::ostream* os) { *os << c.name; }

class PaintOver : public ::testing::TestWithParam<OverCase> {};

TEST_P(PaintOver, SourceOverStraightAlpha) {
    EXPECT_EQ(ToArgb(Over(FromArgb(GetParam().src), FromArgb(GetParam().dst))), GetParam().expected);
}

// Colours are straight, not premultiplied. HalfOnOpaque keeps 127 / 255 of the blue, giving 0x7F,
// and takes 0x80 of red; over an empty pixel the red stays 0xFF and only alpha is 0x80. The
// closing lambda turns the case names into test names, so they must be unique and valid in
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, PaintOver,
    ::testing::Values(OverCase{"OpaqueCovers", 0xFF102030u, 0xFFFFFFFFu, 0xFF102030u},
                      OverCase{"TransparentKeeps", 0x00FF0000u, 0xFF00FF00u, 0xFF00FF00u},
                      OverCase{"HalfOnOpaque", 0x80FF0000u, 0xFF0000FFu, 0xFF80007Fu},
                      OverCase{"HalfOnEmptyKeepsColour", 0x80FF0000u, 0x00000000u, 0x80FF0000u},
                      OverCase{"NothingIsZero", 0x00123456u, 0x00654321u, 0x00000000u}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Paint, ShapesAreAntiAliasedWithTheRightArea) {
    Canvas c(64, 64);
    c.Fill(Circle(32, 32, 20.5f), Brush::Solid(FromArgb(0xFFFFFFFFu)));
    // The area is about 1320 pixels and the allowance 4.2, so coverage at the edge has to be close
    // to exact.
    EXPECT_NEAR(AlphaSum(c), std::numbers::pi * 20.5 * 20.5, 420 * 0.01);
    EXPECT_EQ(c.Get(32, 32), 0xFFFFFFFFu);
    EXPECT_EQ(c.Get(2, 2), 0u);
    EXPECT_NEAR(Alpha(c.Get(52, 32)), 0.5f, 0.01f);   // the edge runs through this pixel's centre

    // A rectangle on whole pixels has crisp edges: full inside, nothing outside.
    Canvas r(16, 16);
    // The rectangle covers pixels 4 to 11 on both axes, 8 x 8 = 64 in all, and pixel 12 is the
    // first one outside.
    r.Fill(Rect(4, 4, 8, 8), Brush::Solid(FromArgb(0xFF000000u)));
    EXPECT_FLOAT_EQ(AlphaSum(r), 64.0f);
    EXPECT_EQ(r.Get(4, 4), 0xFF000000u);
    EXPECT_EQ(r.Get(12, 4), 0u);

    // A star's points reach further than its inner radius, but not past the outer one.
    Canvas s(64, 64);
    // With an outer radius of 30 the top point ends at y = 2, so row 0 stays empty. (60,32) is 28
    // from the centre, within the outer radius, yet falls in the gap between two points.
    s.Fill(Star(32, 32, 30, 10, 5, 0), Brush::Solid(FromArgb(0xFFFFFFFFu)));
    EXPECT_GT(Alpha(s.Get(32, 5)), 0.5f);     // top point
    EXPECT_EQ(s.Get(32, 0), 0u);
    EXPECT_EQ(s.Get(60, 32), 0u);             // between two points
}

TEST(Paint, GradientsRunFromStopToStop) {
    const Brush linear = Brush::Linear(0, 0, FromArgb(0xFF000000u), 100, 0, FromArgb(0xFFFFFFFFu));
    // Positions before the first stop or past the last take that stop's colour. The axis is
    // horizontal, so y has no effect, and halfway along 127.5 rounds up to 0x80.
    EXPECT_EQ(ToArgb(linear.At(-10, 5)), 0xFF000000u);
    EXPECT_EQ(ToArgb(linear.At(50, 99)), 0xFF808080u);
    EXPECT_EQ(ToArgb(linear.At(150, 0)), 0xFFFFFFFFu);
    const Brush radial = Brush::Radial(0, 0, 10, {ColorStop{0, FromArgb(0xFFFF0000u)}, ColorStop{0.5f, FromArgb(0xFF00FF00u)},
                                                  ColorStop{1, FromArgb(0xFF0000FFu)}});
    EXPECT_EQ(ToArgb(radial.At(0, 0)), 0xFFFF0000u);
    // (3,4) is 5 from the centre, half the radius of 10, and so lands exactly on the middle stop;
    // (30,40) is 50 away and takes the last.
    EXPECT_EQ(ToArgb(radial.At(3, 4)), 0xFF00FF00u);
    EXPECT_EQ(ToArgb(radial.At(30, 40)), 0xFF0000FFu);
}

TEST(Paint, GlowAndShadowFadeOutside) {
    Canvas g(64, 64);
    g.Glow(Circle(32, 32, 8), 16, FromArgb(0xFFFFFF00u));
    EXPECT_EQ(Alpha(g.Get(32, 32)), 1.0f);
    EXPECT_GT(Alpha(g.Get(44, 32)), Alpha(g.Get(50, 32)));
    EXPECT_EQ(g.Get(60, 32), 0u);              // past 8 + 16

    Canvas s(64, 64);
    // The rectangle spans 10 to 30 and moves by 6 to span 16 to 36. (11,11) is then well outside
    // it, and (37,20) lies just past its right edge, inside the soft border.
    s.Shadow(Rect(10, 10, 20, 20), 6, 6, 4, FromArgb(0xFF000000u));
    EXPECT_GT(Alpha(s.Get(32, 32)), 0.9f);     // moved down and right
    EXPECT_EQ(s.Get(11, 11), 0u);
    EXPECT_GT(Alpha(s.Get(37, 20)), 0.0f);     // soft edge beyond the moved rectangle
    EXPECT_LT(Alpha(s.Get(37, 20)), 0.5f);
}

TEST(Paint, BlurKeepsColourAndAmount) {
    Canvas c(32, 32);
    c.Fill(Rect(8, 8, 16, 16), Brush::Solid(FromArgb(0xFFFF0000u)));
    const float before = AlphaSum(c);
    c.BoxBlur(2);
    // The square lies 8 pixels from the canvas border and the blur radius is 2, so no alpha spills
    // off the canvas; the 2 percent allows for rounding to bytes.
    EXPECT_NEAR(AlphaSum(c), before, before * 0.02f);
    // Blurred premultiplied: a soft edge is still pure red, not darkened by the empty pixels.
    const uint32_t edge = c.Get(6, 16);
    EXPECT_GT(Alpha(edge), 0.0f);
    EXPECT_EQ(edge & 0x00FFFFFFu, 0x00FF0000u);
}

TEST(Paint, DropShadowGoesUnderTheArt) {
    Canvas c(32, 32);
    c.Fill(Rect(8, 8, 8, 8), Brush::Solid(FromArgb(0xFFFFFFFFu)));
    c.DropShadow(4, 4, 1, 1, FromArgb(0xFF000000u));
    EXPECT_EQ(c.Get(10, 10), 0xFFFFFFFFu);
    // The art covers 8 to 15 and its shadow is moved by 4, so (18,18) is shadow without art over
    // it.
    EXPECT_GT(Alpha(c.Get(18, 18)), 0.3f);
    EXPECT_EQ(c.Get(18, 18) & 0x00FFFFFFu, 0u);
    EXPECT_EQ(c.Get(2, 2), 0u);
}

TEST(Paint, NoiseChangesOnlyWhatIsPainted) {
    Canvas c(32, 32);
    c.Fill(Rect(0, 0, 16, 32), Brush::Solid(FromArgb(0xFF808080u)));
    c.Noise(Rect(0, 0, 32, 32), 5, 4, 0.3f);
    bool varied = false;
    for (int y = 0; y < 32; ++y) {
        // The results of the rows are combined, since the noise may leave a single pixel at its
        // old value. Alpha must stay full in the painted half and zero in the empty one.
        varied |= c.Get(3, y) != 0xFF808080u;
        EXPECT_EQ(c.Get(20, y), 0u);
        EXPECT_EQ(c.Get(3, y) >> 24, 0xFFu);
    }
    EXPECT_TRUE(varied);
}

TEST(Paint, SeededGeneratorRepeatsAndStaysInRange) {
    KitRandom a(42), b(42), other(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        // a and b must make the same calls in the same order, so the draws from b whose results
        // are dropped below are needed: without them the two sequences would part on the next
        // round.
        const uint32_t va = a.Next();
        EXPECT_EQ(va, b.Next());
        differs |= va != other.Next();
        const int r = a.Range(-3, 3);
        b.Range(-3, 3);
        EXPECT_GE(r, -3);
        EXPECT_LE(r, 3);
        const float u = a.Uniform(1.0f, 2.0f);
        b.Uniform(1.0f, 2.0f);
        // Uniform leaves out its upper bound, while Range above may return both of its ends.
        EXPECT_GE(u, 1.0f);
        EXPECT_LT(u, 2.0f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(FractalNoise(9, 1.25f, 3.5f, 3), FractalNoise(9, 1.25f, 3.5f, 3));
}

} // namespace
