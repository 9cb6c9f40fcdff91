// Pieces of scenery the kit's pictures share.
#include "paint/Scenery.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "paint/Palette.h"

namespace datakit {
namespace {
// Composes reusable scenery from distance-function shapes and gradient brushes, painting straight
// onto the caller's canvas. Layers go from back to front: halo and shadow first, then the body,
// then facets, outline and gloss, so changing the order of the calls changes what covers what.
// Only Stars uses randomness, and it takes it from the caller's generator. SoftLight alone works
// on a canvas of its own before drawing the result.
constexpr float kPi = std::numbers::pi_v<float>;
Rgba C(uint32_t argb) { return FromArgb(argb); }
} // namespace

Brush GoldRim(float y0, float y1) {
    return Brush::Linear(0, y0, 0, y1, {ColorStop{0, C(palette::kGoldLight)}, ColorStop{0.5f, C(palette::kGold)},
                                        ColorStop{1, C(palette::kGoldDark)}});
}

// Darkens towards the corners so the eye rests on the middle of the picture.
void Vignette(Canvas& art, int width, int height, float strength) {
    const float cx = width * 0.5f, cy = height * 0.5f;
    // The radius is half the diagonal, so full strength falls exactly on the corners. For 800 by
    // 600 it is 500, and the picture stays untouched within 300 pixels of the centre.
    const float r = std::sqrt(cx * cx + cy * cy);
    art.Fill(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
             Brush::Radial(cx, cy, r, {ColorStop{0, Rgba{0, 0, 0, 0}}, ColorStop{0.6f, Rgba{0, 0, 0, 0}},
                                       ColorStop{1, Rgba{0, 0, 0, strength}}}));
}

// A pool of light with edges too soft to see: an ellipse blurred on a canvas of its own.
void SoftLight(Canvas& art, float cx, float cy, float rx, float ry, const Rgba& colour, int blur) {
    // The margin gives the blurred edge room to fade. With cx 100, rx 40 and blur 10 it is 30, so
    // x0 is 30, the canvas is 140 wide and the ellipse sits at its middle, 70.
    const int margin = 3 * blur;
    const int x0 = static_cast<int>(cx - rx) - margin, y0 = static_cast<int>(cy - ry) - margin;
    Canvas light(static_cast<int>(2 * rx) + 2 * margin, static_cast<int>(2 * ry) + 2 * margin);
    light.Fill(Ellipse(cx - x0, cy - y0, rx, ry), Brush::Solid(colour));
    light.BoxBlur(blur);
    art.Draw(light, x0, y0);
}

void Stars(Canvas& art, KitRandom& rng, int count, float width, float yMax) {
    for (int i = 0; i < count; ++i) {
        // Each star takes four numbers in a fixed order: x, y, size, alpha. Changing that order or
        // count moves the later stars and whatever the caller draws next from rng.
        const float x = rng.Uniform(0, width), y = rng.Uniform(0, yMax);
        const float size = rng.Uniform(0.6f, 1.7f);
        // Stars fade towards the horizon, down to 40 % of their alpha at yMax. yMax must be above
        // 0 because it divides here.
        const float alpha = rng.Uniform(0.35f, 1.0f) * (1.0f - 0.6f * y / yMax);
        const Shape dot = Circle(x, y, size);
        if (size > 1.4f) art.Glow(dot, 5, Rgba{0.8f, 0.85f, 1.0f, alpha * 0.4f});
        art.Fill(dot, Brush::Solid(Rgba{1.0f, 0.97f, 0.9f, alpha}));
    }
}

// A four-pointed twinkle with a halo.
void Sparkle(Canvas& art, float x, float y, float size, const Rgba& colour) {
    const Shape star = Star(x, y, size, size * 0.22f, 4, 0);
    art.Glow(Circle(x, y, size * 0.3f), size * 1.2f, WithAlpha(colour, colour.a * 0.5f));
    art.Fill(star, Brush::Solid(colour));
    art.Fill(Circle(x, y, size * 0.18f), Brush::Solid(Rgba{1, 1, 1, colour.a}));
}

Shape GemShape(int colour, float cx, float cy, float r) {
    switch (colour) {
    case 0: return Circle(cx, cy, r);
    // The polygon is made smaller and then inflated by the same 3 pixels: the corners come out
    // rounded and still reach r from the centre.
    case 1: return Inflate(RegularPolygon(cx, cy, r - 3, 6, kPi / 6), 3);
    case 2: return Inflate(RegularPolygon(cx, cy, r * 1.05f, 4, 0), 2);
    case 3: return Inflate(Star(cx, cy + 1, r, r * 0.55f, 5, 0), 2.5f);
    // An upright triangle reaches r above its centre but only r / 2 below, so it is moved down to
    // look centred.
    default: return Inflate(RegularPolygon(cx, cy + r * 0.15f, r, 3, 0), 4);
    }
}

// A cut gem as on the board, lit from the top left, with a halo of its own colour.
void Gem(Canvas& art, int colour, float cx, float cy, float r) {
    // colour must be 0..4, since it indexes the five piece colours.
    const Rgba base = C(palette::kPieces[colour]);
    const Shape body = GemShape(colour, cx, cy, r);
    art.Glow(body, r * 0.6f, WithAlpha(Lighter(base, 0.3f), 0.45f));
    art.Shadow(body, r * 0.06f, r * 0.12f, r * 0.15f, C(palette::kShadow));
    art.Fill(body, Brush::Radial(cx - r * 0.35f, cy - r * 0.45f, r * 1.6f,
                                 {ColorStop{0, Lighter(base, 0.5f)}, ColorStop{0.45f, base}, ColorStop{1, Darker(base, 0.5f)}}));
    const Shape facet = Inflate(body, -r * 0.3f);
    art.Fill(facet, Brush::Linear(cx - r * 0.5f, cy - r * 0.5f, WithAlpha(Lighter(base, 0.6f), 0.55f), cx + r * 0.5f,
                                  cy + r * 0.5f, WithAlpha(Darker(base, 0.2f), 0.25f)));
    art.Stroke(facet, 1.5f, Brush::Solid(WithAlpha(Lighter(base, 0.7f), 0.45f)));
    art.Stroke(body, std::max(2.0f, r * 0.07f), Brush::Solid(Darker(base, 0.55f)));
    // Intersecting with a slightly shrunken body keeps the highlight off the dark outline,
    // whatever the gem's shape.
    const Shape gloss = Intersect(Ellipse(cx - r * 0.28f, cy - r * 0.5f, r * 0.5f, r * 0.26f), Inflate(body, -r * 0.1f));
    art.Fill(gloss, Brush::Linear(cx, cy - r * 0.8f, WithAlpha(C(palette::kWhite), 0.85f), cx, cy - r * 0.2f,
                                  WithAlpha(C(palette::kWhite), 0.05f)));
}

// A ridge of hills from y = base, rolling by the sum of two waves, filled to the bottom.
Shape Hills(float base, float amplitude, float wavelength, float phase, float width, float bottom) {
    std::vector<Point2> points;
    for (int i = 0; i <= 64; ++i) {
        const float x = width * i / 64.0f;
        const float w = 2 * kPi * x / wavelength + phase;
        // Subtracting raises the crest because y grows downwards. The weights add up to 1, so the
        // ridge stays within amplitude of base, and the uneven 2.3 ratio keeps neighbouring hills
        // from looking alike.
        points.push_back({x, base - amplitude * (0.65f * std::sin(w) + 0.35f * std::sin(2.3f * w + 1.1f))});
    }
    points.push_back({width, bottom});
    points.push_back({0, bottom});
    return Polygon(std::move(points));
}

} // namespace datakit
