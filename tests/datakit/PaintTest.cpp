// The kit's painter: compositing, anti-aliased coverage, gradients, soft effects and the seeded
// generator, on small canvases.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include "paint/Canvas.h"
#include "paint/KitRandom.h"
#include "paint/Light.h"
#include "paint/Nature.h"
#include "paint/Texture.h"

using namespace datakit;

namespace {

// Scales the top byte to 0..1, so 0x80 gives 128 / 255, about 0.502, and not exactly one half.
float Alpha(uint32_t argb) { return (argb >> 24) / 255.0f; }
// Brightness on a 0..255 scale: the weights add up to 1, so grey 0x80 gives 128. Alpha is ignored,
// so compare only opaque pixels with it.
float Luma(uint32_t argb) { return 0.3f * ((argb >> 16) & 0xFF) + 0.59f * ((argb >> 8) & 0xFF) + 0.11f * (argb & 0xFF); }
// Painted area in pixels when the brush is opaque: a pixel half covered by an edge adds about 0.5.
float AlphaSum(const Canvas& c) {
    float sum = 0;
    for (uint32_t px : c.Pixels()) sum += Alpha(px);
    return sum;
}

// Colours are ARGB with straight alpha: the colour channels are not multiplied by alpha, in the
// inputs or in the expected result.
struct OverCase { const char* name; uint32_t src, dst, expected; };
// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of its raw bytes.
void PrintTo(const OverCase& c, std::ostream* os) { *os << c.name; }

class PaintOver : public ::testing::TestWithParam<OverCase> {};

// In HalfOnOpaque the source weighs 128 / 255, so red becomes 0x80 and blue keeps the other 127,
// 0x7F. On an empty destination the colour must stay full red; 0x80800000 would mean a
// premultiplied result had leaked out.
TEST_P(PaintOver, SourceOverStraightAlpha) {
    EXPECT_EQ(ToArgb(Over(FromArgb(GetParam().src), FromArgb(GetParam().dst))), GetParam().expected);
}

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
    // Pixels are sampled at their centres, hence the radius of 20.5: the edge at x = 52.5 is the
    // centre of pixel 52. The area is about 1320 pixels, and the check below allows 4.2 either
    // way.
    c.Fill(Circle(32, 32, 20.5f), Brush::Solid(FromArgb(0xFFFFFFFFu)));
    EXPECT_NEAR(AlphaSum(c), std::numbers::pi * 20.5 * 20.5, 420 * 0.01);
    EXPECT_EQ(c.Get(32, 32), 0xFFFFFFFFu);
    EXPECT_EQ(c.Get(2, 2), 0u);
    EXPECT_NEAR(Alpha(c.Get(52, 32)), 0.5f, 0.01f);   // the edge runs through this pixel's centre

    // A rectangle on whole pixels has crisp edges: full inside, nothing outside.
    Canvas r(16, 16);
    // Position, then size: pixels 4 to 11 each way are covered, 64 in all, and pixel 12 is the
    // first one outside.
    r.Fill(Rect(4, 4, 8, 8), Brush::Solid(FromArgb(0xFF000000u)));
    EXPECT_FLOAT_EQ(AlphaSum(r), 64.0f);
    EXPECT_EQ(r.Get(4, 4), 0xFF000000u);
    EXPECT_EQ(r.Get(12, 4), 0u);

    // A star's points reach further than its inner radius, but not past the outer one.
    Canvas s(64, 64);
    // The first point is straight up, with its tip at y = 2. The centre of pixel (60, 32) is 28.5
    // from the middle, within the outer radius of 30, so only the notch between two points leaves
    // it empty.
    s.Fill(Star(32, 32, 30, 10, 5, 0), Brush::Solid(FromArgb(0xFFFFFFFFu)));
    EXPECT_GT(Alpha(s.Get(32, 5)), 0.5f);     // top point
    EXPECT_EQ(s.Get(32, 0), 0u);
    EXPECT_EQ(s.Get(60, 32), 0u);             // between two points
}

TEST(Paint, GradientsRunFromStopToStop) {
    const Brush linear = Brush::Linear(0, 0, FromArgb(0xFF000000u), 100, 0, FromArgb(0xFFFFFFFFu));
    EXPECT_EQ(ToArgb(linear.At(-10, 5)), 0xFF000000u);
    // Halfway gives 127.5, which rounds up to 0x80. The axis is horizontal, so y has no influence,
    // and positions beyond either end take that end's colour.
    EXPECT_EQ(ToArgb(linear.At(50, 99)), 0xFF808080u);
    EXPECT_EQ(ToArgb(linear.At(150, 0)), 0xFFFFFFFFu);
    const Brush radial = Brush::Radial(0, 0, 10, {ColorStop{0, FromArgb(0xFFFF0000u)}, ColorStop{0.5f, FromArgb(0xFF00FF00u)},
                                                  ColorStop{1, FromArgb(0xFF0000FFu)}});
    EXPECT_EQ(ToArgb(radial.At(0, 0)), 0xFFFF0000u);
    // The distance from (0, 0) to (3, 4) is 5, half the radius of 10, which lands exactly on the
    // middle stop. (30, 40) is 50 away and takes the last stop.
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
    // The offset moves the rectangle to 16..36 on both axes. Pixel (11, 11) is inside the unmoved
    // rectangle yet stays empty, because only the shadow is painted; pixel (37, 20) is 1.5 past
    // the moved right edge, within the softness of 4.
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
    // The square keeps 8 pixels of margin on every side, so a blur this small pushes nothing off
    // the canvas and the alpha sum can be compared.
    c.BoxBlur(2);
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
    // The square ends at 16, so this pixel shows the shadow alone, moved by 4 to 12..20.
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
        // Noise may leave single pixels as they were, so one changed pixel in the column is
        // enough.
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
        const uint32_t va = a.Next();
        EXPECT_EQ(va, b.Next());
        differs |= va != other.Next();
        const int r = a.Range(-3, 3);
        // The result is dropped, but the draw is needed: b must make the same calls as a, or their
        // next values would no longer match.
        b.Range(-3, 3);
        EXPECT_GE(r, -3);
        EXPECT_LE(r, 3);
        const float u = a.Uniform(1.0f, 2.0f);
        b.Uniform(1.0f, 2.0f);
        EXPECT_GE(u, 1.0f);
        // Uniform excludes its upper end, while Range above may return both of its ends.
        EXPECT_LT(u, 2.0f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(FractalNoise(9, 1.25f, 3.5f, 3), FractalNoise(9, 1.25f, 3.5f, 3));
}

TEST(Paint, LitShapesAreBrightTowardsTheLightAndDarkAwayFromIt) {
    for (const bool fromRight : {false, true}) {
        SCOPED_TRACE(fromRight ? "light from the right" : "light from the left");
        Canvas c(64, 64);
        const Light light = Light::FromSide(fromRight, FromArgb(0xFFFFF0D0u), FromArgb(0xFF202040u));
        LitFill(c, Circle(32, 32, 24), FromArgb(0xFF808080u), light, 24, 0);
        // Both samples are at the same height and nearly equally far from the middle, 17.5 and
        // 18.5, so the difference between them comes from the side the light is on.
        const float left = Luma(c.Get(14, 26)), right = Luma(c.Get(50, 26));
        EXPECT_GT(fromRight ? right : left, (fromRight ? left : right) + 40);
        // The top faces the light, the bottom the ground.
        EXPECT_GT(Luma(c.Get(32, 12)), Luma(c.Get(32, 54)) + 40);
        EXPECT_EQ(c.Get(2, 2), 0u);
        EXPECT_EQ(c.Get(32, 32) >> 24, 0xFFu);
    }
    // Farther is nearer the sky's colour.
    const Rgba sky = FromArgb(0xFF8090E0u), hill = FromArgb(0xFF204020u);
    EXPECT_GT(Haze(hill, sky, 0.8f).b, Haze(hill, sky, 0.2f).b);
    // An amount of 0 must return the hill's colour unchanged.
    EXPECT_EQ(ToArgb(Haze(hill, sky, 0)), ToArgb(hill));
}

TEST(Paint, ScrollingRidgesRepeatWithoutASeamAndBlobsStayInTheirBounds) {
    RidgeLine ridge;
    ridge.base = 40;
    ridge.amplitude = 12;
    ridge.feature = 170;   // not a divisor of the period: the waves must be fitted to it
    ridge.seed = 7;
    ridge.period = 1024;
    for (const float x : {0.0f, 13.5f, 500.0f, 1000.25f}) EXPECT_NEAR(ridge.Top(x), ridge.Top(x + 1024), 0.01f) << x;
    float lo = 1e9f, hi = -1e9f;
    for (int x = 0; x < 1024; ++x) {
        lo = std::min(lo, ridge.Top(static_cast<float>(x)));
        hi = std::max(hi, ridge.Top(static_cast<float>(x)));
    }
    EXPECT_GE(lo, 40 - 12.01f);
    EXPECT_LE(hi, 40 + 12.01f);
    // A flat line would pass the seam and range checks above, so the height must also vary.
    EXPECT_GT(hi - lo, 6.0f) << "the line rises and falls";
    // Every inside point of a wobbled outline lies within its bounds, or painting would clip it.
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        // The scan reaches 50 from the centre each way, well past the radii of 30 and 20. Negative
        // values of At are inside the shape.
        const Shape blob = Blob(50, 50, 30, 20, seed, 0.3f);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (blob.At(x + 0.5f, y + 0.5f) < 0) {
                    EXPECT_GE(x + 0.5f, blob.bounds.x0);
                    EXPECT_LE(x + 0.5f, blob.bounds.x1);
                    EXPECT_GE(y + 0.5f, blob.bounds.y0);
                    EXPECT_LE(y + 0.5f, blob.bounds.y1);
                }
    }
}

TEST(Paint, TexturesAreSeededAndStayInsideTheirShape) {
    const Surface surfaces[] = {Surface::Bark, Surface::Stone, Surface::Rock, Surface::Cobble, Surface::Foliage,
                                Surface::Water, Surface::Cloth, Surface::Grass, Surface::Wood, Surface::Parchment};
    for (const Surface surface : surfaces) {
        SCOPED_TRACE(static_cast<int>(surface));
        // Each call starts from a fresh canvas with only its left half painted, so two results can
        // differ only through the seed. The texture is then applied to the full canvas, which
        // tests that the right half stays empty.
        auto paint = [surface](uint32_t seed) {
            Canvas c(64, 64);
            c.Fill(Rect(0, 0, 32, 64), Brush::Solid(FromArgb(0xFF808080u)));
            Texture(c, Rect(0, 0, 64, 64), surface, seed, 6, 0.3f);
            return c;
        };
        const Canvas a = paint(3), b = paint(3), other = paint(4);
        EXPECT_EQ(a.Pixels(), b.Pixels());
        EXPECT_NE(a.Pixels(), other.Pixels());
        int varied = 0;
        for (int y = 0; y < 64; ++y) {
            varied += a.Get(10, y) != 0xFF808080u;
            EXPECT_EQ(a.Get(48, y), 0u) << "nothing appears where nothing was painted";
        }
        // More than 8 of the column's 64 pixels must change, so a few stray specks do not count as
        // a texture.
        EXPECT_GT(varied, 8) << "the texture shows";
    }
}

} // namespace
