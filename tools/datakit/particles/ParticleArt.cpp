// Painting the particle sprites. Light (sparks, glows, rays, trails) is drawn white or pale with
// soft alpha, since it is mostly drawn additive and tinted by the particle's colour; the pieces
// of things (splinters, shards, leaves, coins) are drawn in their own colours.
#include "particles/ParticleArt.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>
#include "paint/KitRandom.h"
#include "paint/Palette.h"

namespace datakit::particles {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Rgba C(uint32_t argb) { return FromArgb(argb); }
const Rgba kWhiteC = C(0xFFFFFFFFu);

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Needs e0 and e1 to differ, since it divides by their distance. The result is 0 up to e0, 1 from
// e1 on and level at both ends, so a fade shows no crease; halfway between the two it gives 0.5.
float Smooth(float e0, float e1, float v) {
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Every pixel from a function of its centre, in coordinates centred on the canvas and scaled so
// that the half size is 1: the usual form of radial light.
template <typename F>
Canvas Radial(int w, int h, F&& f) {
    // The callback f returns a colour whose alpha may exceed 1 or be zero; this loop does the
    // clamping, so the light formulas can add their layers freely.
    Canvas art(w, h);
    const float hx = w * 0.5f, hy = h * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Sampling at the pixel centre keeps the picture symmetric: at width 4, nx runs -0.75,
            // -0.25, 0.25, 0.75. Each axis has its own scale, so on a canvas that is not square a
            // circle becomes an ellipse. Negative ny is the upper half.
            const float nx = (x + 0.5f - hx) / hx, ny = (y + 0.5f - hy) / hy;
            const Rgba c = f(nx, ny);
            if (c.a > 0.0f) art.Set(x, y, ToArgb(WithAlpha(c, Clamp01(c.a))));
        }
    }
    return art;
}

std::vector<Point2> Rotated(std::vector<Point2> pts, float cx, float cy, float angle) {
    const float s = std::sin(angle), c = std::cos(angle);
    for (Point2& p : pts) {
        // Both offsets are taken before p is overwritten, as each new coordinate needs both old
        // ones. With y growing downwards, a positive angle turns clockwise on screen.
        const float dx = p.x - cx, dy = p.y - cy;
        p = Point2{cx + dx * c - dy * s, cy + dx * s + dy * c};
    }
    return pts;
}

// An irregular convex-ish outline round (cx, cy): the same seed gives the same piece.
std::vector<Point2> Chunk(float cx, float cy, float radius, uint32_t seed, int corners) {
    // The order of the draws is part of the shape: first the start angle, then angle and radius
    // for each corner. Drawing in another order would change the piece that a given seed yields.
    KitRandom rng(seed);
    std::vector<Point2> pts;
    const float start = rng.Uniform(0, 2 * kPi);
    for (int i = 0; i < corners; ++i) {
        // The jitter is at most a quarter of a step either way, so neighbouring corners stay at
        // least half a step apart and keep their order round the centre. With 6 corners the step
        // is 60 degrees and the gaps lie between 30 and 90.
        const float a = start + 2 * kPi * (i + rng.Uniform(-0.25f, 0.25f)) / corners;
        const float r = radius * rng.Uniform(0.62f, 1.0f);
        pts.push_back(Point2{cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

// Light that is white at its core and takes the tint towards its rim.
Rgba Light(float core, float alpha, const Rgba& rim) { return WithAlpha(Mix(rim, kWhiteC, Clamp01(core)), alpha); }

} // namespace

Canvas DrawTrailBand(int width, int height) {
    static constexpr std::array<uint32_t, kBandColumns> kColours = {
        0xFFFFFFFFu, 0xFFFFD24Au, 0xFFFF9A2Eu, 0xFFFF4A3Au, 0xFFFF6FB0u, 0xFFE04AE0u, 0xFFA64AD8u, 0xFF7A6CFFu,
        0xFF3A7BE0u, 0xFF5AC8FFu, 0xFF3AF0F0u, 0xFF2ED8A8u, 0xFF3DBE4Au, 0xFFA8F040u, 0xFFF2E230u, 0xFFCDE8FFu,
    };
    Canvas art(width, height);
    // Whole pixels per column: a width of 512 gives 32. A remainder would stay unpainted at the
    // right, and a width below kBandColumns would paint nothing.
    const int columnWidth = width / kBandColumns;
    for (int c = 0; c < kBandColumns; ++c) {
        const Rgba tint = C(kColours[c]);
        for (int x = 0; x < columnWidth; ++x) {
            // 0 in the middle of the ribbon, 1 at its edges.
            const float across = std::fabs((x + 0.5f) / columnWidth - 0.5f) * 2.0f;
            // A bell curve across the ribbon, down to about 0.37 at across = 0.3. It sets both the
            // opacity and, further down, how white the colour is.
            const float core = std::exp(-(across / 0.3f) * (across / 0.3f));
            const float halo = (1.0f - across) * (1.0f - across);
            // The outermost texels stay clear so filtering never bleeds into the next column.
            const float edge = 1.0f - Smooth(0.8f, 0.97f, across);
            for (int y = 0; y < height; ++y) {
                // A gentle shimmer that repeats exactly over the height, so segments join seamlessly.
                const float along = 0.9f + 0.1f * std::sin(4.0f * kPi * (y + 0.5f) / height);
                // In the middle core and halo add up to about 1.6. The clamp comes before the
                // other two factors, so the shimmer between 0.8 and 1 still shows there instead of
                // being cut off.
                const float alpha = Clamp01(core + 0.6f * halo) * edge * along;
                // The factor 1.4 widens the white core: it stays fully white until core drops to
                // about 0.71, at across 0.17. In a column of 32 pixels that is the middle six.
                if (alpha > 0.0f) art.Set(c * columnWidth + x, y, ToArgb(Light(core * 1.4f, alpha, tint)));
            }
        }
    }
    return art;
}

Canvas DrawSoftDot(int size, const Rgba& colour) {
    return Radial(size, size, [&](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        // The falloff reaches 0 at r = 1, so the corners stay clear. Halfway out it is 0.25, and
        // the same value whitens the colour, by up to 60 percent at the centre.
        const float a = std::pow(Clamp01(1.0f - r), 2.0f);
        return WithAlpha(Mix(colour, kWhiteC, a * 0.6f), a * colour.a);
    });
}

// Three layers from back to front: a faint round halo, the star, and a solid dot at its centre.
// The star's inner radius is r * sharpness, so a smaller sharpness gives thinner points; turn is
// in radians.
Canvas DrawGlint(int size, int points, float sharpness, float turn) {
    Canvas art(size, size);
    const float c = size * 0.5f, r = size * 0.47f;
    art.Fill(Circle(c, c, r), Brush::Radial(c, c, r, {ColorStop{0, WithAlpha(kWhiteC, 0.55f)},
                                                       ColorStop{0.35f, WithAlpha(kWhiteC, 0.15f)},
                                                       ColorStop{1, WithAlpha(kWhiteC, 0.0f)}}));
    art.Fill(Star(c, c, r, r * sharpness, points, turn),
             Brush::Radial(c, c, r, {ColorStop{0, kWhiteC}, ColorStop{0.5f, WithAlpha(kWhiteC, 0.7f)},
                                     ColorStop{1, WithAlpha(kWhiteC, 0.1f)}}));
    // The lower limit keeps a bright heart in small glints: at size 24 the factor gives 1.44 and
    // the limit raises it to 1.5, while size 48 gives 2.88.
    art.Fill(Circle(c, c, std::max(1.5f, size * 0.06f)), Brush::Solid(kWhiteC));
    return art;
}

Canvas DrawSpark(int size, int kind) {
    switch (kind) {
    case 0:
        return Radial(size, size, [](float x, float y) {
            const float r = std::sqrt(x * x + y * y);
            // The sum is 1.5 at the centre, and the clamp in Radial turns that into a small flat
            // disc of full white.
            return WithAlpha(kWhiteC, std::exp(-(r / 0.25f) * (r / 0.25f)) + 0.5f * std::pow(Clamp01(1 - r), 2.0f));
        });
    case 1: return DrawGlint(size, 4, 0.16f, 0.0f);
    case 2:
        // A wide soft glow: a swarm of them lights up whatever they drift over.
        return Radial(size, size, [](float x, float y) {
            const float r = std::sqrt(x * x + y * y);
            // The weights 0.6 and 0.4 add up to 1, so this glow peaks at full opacity in one
            // point, without the flat centre of kind 0.
            return WithAlpha(kWhiteC, 0.6f * std::pow(Clamp01(1 - r), 1.2f) + 0.4f * std::exp(-(r / 0.35f) * (r / 0.35f)));
        });
    // Every kind other than 0, 1 and 2 ends here, as a slightly transparent dot.
    default: return DrawSoftDot(size, WithAlpha(kWhiteC, 0.85f));
    }
}

Canvas DrawStreak(int width, int height) {
    return Radial(width, height, [](float x, float y) {
        // x is measured in half widths and y in half heights, so the line keeps its proportions at
        // any canvas size. At the sides this has dropped to about 0.0003, which leaves no visible
        // cut.
        const float across = std::exp(-(x / 0.35f) * (x / 0.35f));
        const float along = std::pow(Clamp01(1.0f - std::fabs(y)), 1.5f);
        return WithAlpha(kWhiteC, across * along);
    });
}

Canvas DrawGlow(int size, const Rgba& inner) {
    return Radial(size, size, [&](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        const float a = std::pow(Clamp01(1.0f - r), 2.2f);
        // The weight a is 1 at the very centre, so the heart is white whatever inner is; the tint
        // takes over towards the rim as the glow thins out.
        return WithAlpha(Mix(inner, kWhiteC, a), 0.95f * a);
    });
}

Canvas DrawFlashCore(int size) {
    return Radial(size, size, [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        const float core = std::exp(-(r / 0.18f) * (r / 0.18f));
        // Doubling core keeps the colour fully white until core falls to 0.5, at about r = 0.15.
        // Beyond that the warm tint comes in while the cubed falloff carries the halo to the edge.
        return Light(core * 2.0f, core + 0.55f * std::pow(Clamp01(1 - r), 3.0f), C(0xFFFFF0C8u));
    });
}

Canvas DrawRays(int size, int rays) {
    // The seed follows from the number of rays, so each count has its own set of lengths that
    // repeats on every run. rays must be at least 1: it divides the full turn and serves as the
    // modulus below.
    KitRandom rng(0x5A75u + static_cast<uint32_t>(rays));
    std::vector<float> lengths(rays);
    for (float& l : lengths) l = rng.Uniform(0.6f, 1.0f);
    return Radial(size, size, [&](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        float a = std::atan2(y, x);
        // atan2 gives -pi to pi; the shift makes the angle non-negative, as the index into lengths
        // has to be.
        if (a < 0) a += 2 * kPi;
        const float step = 2 * kPi / rays;
        const int k = static_cast<int>(std::lround(a / step)) % rays;
        const float delta = std::fabs(a - k * step);
        const float len = lengths[k];
        // The ray tapers from 0.074 at the centre to 0.004 at its tip. The small constant keeps
        // the divisor in the next line above zero at and beyond the tip.
        const float halfWidth = 0.07f * (1.0f - Clamp01(r / len)) + 0.004f;
        const float ray = Clamp01(1.0f - r * std::sin(std::min(delta, kPi / 2)) / halfWidth) * Clamp01(1.0f - r / len);
        const float core = std::exp(-(r / 0.14f) * (r / 0.14f));
        // Taking the larger of ray and core lets the rays run into the centre without a brighter
        // patch where they overlap; a weak round glow is then added under both.
        return WithAlpha(kWhiteC, std::max(ray, core) + 0.12f * std::pow(Clamp01(1 - r), 2.0f));
    });
}

Canvas DrawShockRing(int size) {
    return Radial(size, size, [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        // The crest lies at r = 0.78, inside the canvas, so the outer slope has room to fade: at r
        // = 1 only about 0.0025 is left.
        const float ring = std::exp(-((r - 0.78f) / 0.09f) * ((r - 0.78f) / 0.09f));
        // A faint filling that grows from 0 at the centre to 0.18 at the crest and stops there.
        // The step is invisible because the ring itself is already at full opacity at that radius.
        const float inner = r < 0.78f ? 0.18f * (r / 0.78f) * (r / 0.78f) : 0.0f;
        return Light(ring, ring + inner, C(0xFFBFE0FFu));
    });
}

Canvas DrawRingFlash(int size, float strength) {
    return Radial(size, size, [&](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        // The test also keeps the square root from a negative argument in the corners, where r
        // exceeds 1.
        const float disc = r < 1 ? 0.3f * std::sqrt(1 - r) : 0.0f;
        const float rim = std::exp(-((r - 0.74f) / 0.12f) * ((r - 0.74f) / 0.12f));
        // strength scales the whole picture. On the rim at r = 0.74 the disc gives about 0.15 and
        // the rim 0.7, so strength 1 reaches 0.85 and strength 0.45 about 0.38.
        return WithAlpha(kWhiteC, strength * (disc + 0.7f * rim));
    });
}

Canvas DrawSwirl(int size) {
    return Radial(size, size, [](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        const float a = std::atan2(y, x);
        // Three arms, whose crests follow a = 3r and so wind by 3 radians from centre to edge. The
        // factor of a must be a whole number, or the arms would break where atan2 jumps from pi to
        // -pi. The max leaves clear gaps, and the cube narrows the arms.
        const float arms = std::pow(std::max(0.0f, std::cos(3.0f * a - 9.0f * r)), 3.0f);
        // The arms crowd together at the centre, so they are faded out there, and the small core
        // below fills the spot.
        const float fade = Smooth(0.02f, 0.2f, r) * std::pow(Clamp01(1 - r), 1.2f);
        const float core = 0.5f * std::exp(-(r / 0.12f) * (r / 0.12f));
        return WithAlpha(kWhiteC, arms * fade + core);
    });
}

Canvas DrawSmoke(int size, int kind, uint32_t seed) {
    // The noise cell grows with the canvas, so a larger puff shows the same number of lumps, about
    // 4.5 across, rather than finer ones.
    const float feature = size * 0.22f;
    Canvas art(size, size);
    const float h = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float nx = (x + 0.5f - h) / h, ny = (y + 0.5f - h) / h;
            const float r = std::sqrt(nx * nx + ny * ny);
            const float n = FractalNoise(seed, x / feature, y / feature, 4);
            // Noise of 0.5 leaves a plain disc; other values push the edge out or in. With n = 0.8
            // a pixel at r = 1 gets body 0.21 and so an alpha of about 0.38, which makes the
            // outline ragged.
            const float body = 1.0f - r + (n - 0.5f) * 0.7f;
            float alpha = Smooth(0.0f, 0.5f, body);
            Rgba colour;
            if (kind == 0) {
                const float heat = Clamp01(1.2f - r * 1.3f + (n - 0.5f) * 0.5f);
                // Two ramps that meet at the same orange at heat 0.5: dark red to orange below,
                // orange to pale yellow above. With even noise the change lies near r = 0.54.
                colour = heat > 0.5f ? Mix(C(0xFFFF9A2Eu), C(0xFFFFF4C0u), (heat - 0.5f) * 2)
                                     : Mix(C(0xFFB8321Au), C(0xFFFF9A2Eu), heat * 2);
                alpha *= 0.95f;
            } else if (kind == 1) {
                // Lumps of high noise are lighter and the rim is a little darker, which gives the
                // puff some volume.
                colour = Mix(C(0xFF5A5A60u), C(0xFFD8D8DCu), Clamp01(n * 1.2f - r * 0.3f + 0.2f));
                alpha *= 0.8f;
            } else {
                // Every kind other than 0 and 1 is painted this way; the low alpha keeps it a thin
                // veil.
                colour = Mix(C(0xFFB8A888u), C(0xFFF4ECD8u), n);
                alpha *= 0.45f;
            }
            if (alpha > 0.0f) art.Set(x, y, ToArgb(WithAlpha(colour, alpha)));
        }
    }
    return art;
}

Canvas DrawSplinter(int kind) {
    const bool chip = kind == 2;
    // The outlines below are given in pixels of these canvases, so sizes and points have to change
    // together. Kinds other than 0 and 2 take the second long outline.
    const int w = chip ? 18 : 14, h = chip ? 16 : 44;
    Canvas art(w, h);
    std::vector<Point2> outline;
    if (chip) outline = {{2, 6}, {9, 1.5f}, {16, 4}, {15, 12}, {7, 14.5f}, {2.5f, 11}};
    else if (kind == 0) outline = {{5, 1}, {9, 6}, {11, 18}, {10, 30}, {8, 43}, {5.5f, 34}, {3, 20}, {3.5f, 8}};
    else outline = {{7, 1.5f}, {12, 10}, {10.5f, 24}, {11, 36}, {6, 42.5f}, {4, 31}, {2, 14}};
    const Shape piece = Polygon(outline);
    art.Fill(piece, Brush::Linear(0, 0, C(0xFFD59A5Au), static_cast<float>(w), 0, C(0xFF7A4A24u)));
    art.Noise(piece, 41u + kind, chip ? 3.0f : 2.0f, 0.18f);
    // Grain along the splinter.
    if (!chip) art.Fill(Intersect(Capsule(w * 0.5f, 4, w * 0.5f + 0.5f, h - 6.0f, 0.6f), piece),
                        Brush::Solid(WithAlpha(C(palette::kWoodDark), 0.5f)));
    // Stroked last, so the outline stays even over the noise and the grain.
    art.Stroke(piece, 1.0f, Brush::Solid(C(palette::kWoodDark)));
    return art;
}

Canvas DrawShard(int size, const Rgba& colour, uint32_t seed, float gloss) {
    Canvas art(size, size);
    const float c = size * 0.5f;
    // The seed also picks 5 to 7 corners: 801, 818, 835 and 852 give 5, 7, 6 and 5. The radius of
    // 0.44 leaves a margin for the stroke.
    const Shape piece = Polygon(Chunk(c, c, size * 0.44f, seed, 5 + static_cast<int>(seed % 3)));
    art.Fill(piece, Brush::Linear(0, 0, Lighter(colour, 0.35f), static_cast<float>(size), static_cast<float>(size),
                                  Darker(colour, 0.35f)));
    art.Noise(piece, seed, size * 0.2f, 0.12f);
    if (gloss > 0) {
        // The shine covers the upper 40 percent of the canvas, cut to the piece drawn in by 2
        // pixels so that a rim of its own colour remains. gloss is its opacity, and 0 leaves it
        // out.
        art.Fill(Intersect(Inflate(piece, -2), Rect(0, 0, static_cast<float>(size), c * 0.8f)),
                 Brush::Solid(WithAlpha(kWhiteC, gloss)));
    }
    art.Stroke(piece, 1.2f, Brush::Solid(Darker(colour, 0.55f)));
    return art;
}

Canvas DrawPlank(int kind) {
    const int w = kind == 2 ? 20 : 34, h = kind == 1 ? 16 : 12;
    Canvas art(w, h);
    // Points in canvas pixels again, tied to w and h above. Kinds 0 and 2 have a notch at the
    // right end, where the board broke.
    const Shape plank = Polygon(kind == 0 ? std::vector<Point2>{{1, 2}, {33, 1}, {31, 6}, {33, 11}, {2, 10}}
                                : kind == 1 ? std::vector<Point2>{{1, 3}, {27, 1}, {33, 8}, {29, 15}, {2, 13}}
                                            : std::vector<Point2>{{1, 1}, {19, 2}, {16, 7}, {19, 11}, {2, 10}});
    art.Fill(plank, Brush::Linear(0, 0, C(0xFFC48848u), 0, static_cast<float>(h), C(0xFF8A5A2Cu)));
    art.Noise(plank, 77u + kind, 3.0f, 0.2f);
    // The nail sits 5 pixels from the left, the end that all three outlines share closely enough
    // for it to land on the wood.
    art.Fill(Circle(5, h * 0.5f, 1.3f), Brush::Solid(C(0xFF505058u)));
    art.Stroke(plank, 1.0f, Brush::Solid(C(palette::kWoodDark)));
    return art;
}

Canvas DrawJokerFlyOff(const std::array<Rgba, 10>& colours) {
    constexpr int size = 64;
    Canvas art(size, size);
    const float c = size * 0.5f;
    // The joker's ring of every piece colour round a pearl, as the board shows it.
    for (int k = 0; k < 10; ++k) {
        // Each colour covers 90 percent of its 36 degrees as a straight piece; the round ends of
        // the capsules fill the small gaps and overlap the neighbours.
        const float a0 = k * 2 * kPi / 10, a1 = a0 + 2 * kPi / 10 * 0.9f;
        art.Fill(Capsule(c + 22 * std::cos(a0), c + 22 * std::sin(a0), c + 22 * std::cos(a1), c + 22 * std::sin(a1), 4.0f),
                 Brush::Solid(colours[static_cast<size_t>(k)]));
    }
    const Shape pearl = Circle(c, c, 14);
    art.Fill(pearl, Brush::Radial(c - 5, c - 6, 22, kWhiteC, C(0xFFB8B4D0u)));
    art.Stroke(pearl, 1.2f, Brush::Solid(C(0xFF8A86A8u)));
    art.Fill(Star(c, c, 7, 3, 4, 0), Brush::Solid(WithAlpha(kWhiteC, 0.9f)));
    return art;
}

Canvas DrawEmberFlare(int size, float turn) {
    return Radial(size, size, [turn](float x, float y) {
        // A tongue of flame licking upward, leaning a little to one side.
        const float lx = x - turn * (y + 1.0f) * 0.25f;
        // The factor 2.2 narrows the flame, 0.7 stretches it above its centre and 1.6 shortens it
        // below. The two vertical factors meet at y = -0.15, where their term is zero, so no seam
        // shows.
        const float r = std::sqrt(lx * lx * 2.2f + (y + 0.15f) * (y + 0.15f) * (y < -0.15f ? 0.7f : 1.6f));
        const float body = std::pow(Clamp01(1.0f - r), 1.3f);
        // The colour is pure tint up to body 0.25 and fully white from 0.875; Light clamps the
        // values outside that range.
        return Light(body * 1.6f - 0.4f, body, C(0xFFFF9A3Au));
    });
}

Canvas DrawEmberDrip(int size, float length) {
    return Radial(size, size, [length](float x, float y) {
        // A glowing drop of molten ember with a short cooling tail above it.
        const float head = std::exp(-(x * x + (y - 0.45f) * (y - 0.45f)) / 0.035f);
        // The tail is a thread that thickens downwards and fades in from y = -0.2 - length, so
        // length 0.3 starts it at -0.5 and 0.6 at -0.8. It is cut off at 0.45, the centre of the
        // head, where the brighter head hides the cut.
        const float tail = std::exp(-(x * x) / (0.012f + 0.02f * Clamp01(y + 1.0f))) * Smooth(-0.2f - length, 0.45f, y) *
                           (y < 0.45f ? 1.0f : 0.0f);
        const float halo = std::exp(-(x * x + (y - 0.4f) * (y - 0.4f)) / 0.18f) * 0.35f;
        // The strongest layer wins instead of a sum, so the drop keeps its shape where head, tail
        // and halo overlap.
        const float a = std::max({head, tail * 0.7f, halo});
        return Light(head * 1.4f, a, C(0xFFFF7A2Au));
    });
}

Canvas DrawLightShaft(int width, int height) {
    return Radial(width, height, [](float x, float y) {
        const float across = std::pow(Clamp01(1.0f - std::fabs(x)), 2.0f);
        // Half a sine wave over the height: 0 at top and bottom, 1 in the middle. It is squared
        // below to soften both ends further.
        const float along = std::sin(kPi * Clamp01((y + 1.0f) * 0.5f));
        return WithAlpha(C(0xFFFFF6DCu), 0.55f * across * along * along);
    });
}

Canvas DrawFlame(int size) {
    return Radial(size, size, [](float x, float y) {
        // A teardrop: round at the bottom, drawn up into a tip.
        const float up = Clamp01((0.5f - y) / 1.5f);
        // The half width shrinks from 0.6 at the bottom to 0.05 at the tip; the constant keeps the
        // divisor above zero there.
        const float wx = x / (0.55f * (1.0f - up) + 0.05f);
        // Above y = 0.2 the width alone shapes the flame. Below it this term grows from 0 to 1 at
        // y = 0.8 and closes the bottom into a curve.
        const float wy = y > 0.2f ? (y - 0.2f) / 0.6f : 0.0f;
        const float d = std::sqrt(wx * wx + wy * wy);
        const float body = Clamp01(1.0f - d) * Smooth(-1.0f, -0.6f, y);
        const float core = std::exp(-(x * x / 0.02f) - ((y - 0.3f) * (y - 0.3f) / 0.08f));
        return Light(core * 2.0f + body * 0.5f, body * 0.8f + core * 0.4f, C(0xFFFFC870u));
    });
}

Canvas DrawLeaf(int size, const Rgba& colour, float curl) {
    Canvas art(size, size);
    const float c = size * 0.5f;
    const float len = size * 0.46f, half = size * 0.2f;
    std::vector<Point2> outline;
    for (int i = 0; i <= 16; ++i) {
        const float t = i / 16.0f;
        // The second sine is positive in the upper half and negative in the lower, so curl bends
        // this edge into a slight S while both tips stay in place. At size 28 and curl 0.3 the
        // bend is about half a pixel.
        outline.push_back(Point2{c + half * std::sin(kPi * t) + curl * half * std::sin(2 * kPi * t) * 0.3f,
                                 c - len + 2 * len * t});
    }
    // Back up the other side, leaving out both tips, which the first loop has already added: 17 +
    // 15 points in all.
    for (int i = 15; i > 0; --i) {
        const float t = i / 16.0f;
        outline.push_back(Point2{c - half * std::sin(kPi * t) * (1 - 0.2f * curl), c - len + 2 * len * t});
    }
    const float turn = 0.5f + curl * 0.4f;
    const Shape leaf = Polygon(Rotated(outline, c, c, turn));
    art.Fill(leaf, Brush::Linear(0, 0, Lighter(colour, 0.3f), static_cast<float>(size), static_cast<float>(size),
                                 Darker(colour, 0.3f)));
    // The rib gets the same centre and turn as the outline, or it would not lie along the leaf. It
    // starts a little below the upper tip and runs to the lower one.
    const std::vector<Point2> rib = Rotated({{c, c - len * 0.85f}, {c, c + len}}, c, c, turn);
    art.Fill(Intersect(Capsule(rib[0].x, rib[0].y, rib[1].x, rib[1].y, 0.7f), Inflate(leaf, 0.5f)),
             Brush::Solid(WithAlpha(Darker(colour, 0.5f), 0.8f)));
    art.Stroke(leaf, 1.0f, Brush::Solid(WithAlpha(Darker(colour, 0.5f), 0.9f)));
    return art;
}

Canvas DrawPetal(int size, const Rgba& colour) {
    Canvas art(size, size);
    const float c = size * 0.5f;
    // The circle pushes the top of the ellipse out by 0.07 of the size, into a small rounded tip.
    const Shape petal = Union(Ellipse(c, c + size * 0.05f, size * 0.3f, size * 0.4f), Circle(c, c - size * 0.3f, size * 0.12f));
    art.Fill(petal, Brush::Radial(c, c + size * 0.35f, size * 0.7f, Lighter(colour, 0.5f), colour));
    art.Fill(Ellipse(c - size * 0.08f, c - size * 0.05f, size * 0.08f, size * 0.2f),
             Brush::Solid(WithAlpha(kWhiteC, 0.35f)));
    art.Stroke(petal, 1.0f, Brush::Solid(WithAlpha(Darker(colour, 0.3f), 0.7f)));
    return art;
}

Canvas DrawCoin(int size, int phase, int phases) {
    Canvas art(size, size);
    const float c = size * 0.5f, r = size * 0.44f;
    // The phases cover half a turn, after which the coin looks the same again, so the loop closes
    // without a jump. With 4 phases the values are 1, 0.71, 0 and 0.71.
    const float turn = std::fabs(std::cos(kPi * phase / phases));
    // Seen edge on, the coin would vanish; it keeps a half width of 2.5 pixels. At size 24 the
    // phases give about 10.6, 7.5, 2.5 and 7.5.
    const float rx = std::max(r * turn, 2.5f);
    const Shape coin = Ellipse(c, c, rx, r);
    art.Fill(coin, Brush::Linear(c - rx, 0, C(palette::kGoldLight), c + rx, 0, C(palette::kGoldDark)));
    // The inner face is left out when the coin is too narrow to show it; of 4 phases that is phase
    // 2.
    if (turn > 0.3f) {
        const Shape face = Ellipse(c, c, rx * 0.7f, r * 0.7f);
        art.Fill(face, Brush::Radial(c - rx * 0.3f, c - r * 0.3f, r, C(palette::kGoldLight), C(palette::kGold)));
        art.Stroke(face, 1.0f, Brush::Solid(C(palette::kGoldDark)));
    }
    art.Stroke(coin, 1.2f, Brush::Solid(C(palette::kGoldDark)));
    art.Fill(Ellipse(c - rx * 0.35f, c - r * 0.45f, std::max(rx * 0.25f, 0.8f), r * 0.15f),
             Brush::Solid(WithAlpha(kWhiteC, 0.7f)));
    return art;
}

Canvas DrawSnowflake(int size, int kind) {
    Canvas art(size, size);
    const float c = size * 0.5f, r = size * 0.42f;
    // All arms and twigs are joined into one shape first, so glow and fill are laid down once and
    // do not build up where the parts cross.
    Shape flake = Circle(c, c, 1.2f);
    for (int arm = 0; arm < 6; ++arm) {
        const float a = arm * kPi / 3 + kind * 0.2f;
        const float ex = c + r * std::cos(a), ey = c + r * std::sin(a);
        flake = Union(flake, Capsule(c, c, ex, ey, 0.9f));
        const float bx = c + r * 0.55f * std::cos(a), by = c + r * 0.55f * std::sin(a);
        const float twig = r * (kind == 2 ? 0.22f : 0.32f);
        for (float side : {-1.0f, 1.0f}) {
            // Two twigs branch off at 55 percent of each arm. Kind 1 spreads them wider, 0.9
            // radians against 0.6, and kind 2 has shorter ones, which with the turn per kind tells
            // the three flakes apart.
            const float ta = a + side * (kind == 1 ? 0.9f : 0.6f);
            flake = Union(flake, Capsule(bx, by, bx + twig * std::cos(ta), by + twig * std::sin(ta), 0.7f));
        }
    }
    art.Glow(flake, 2.5f, WithAlpha(C(0xFFDCEEFFu), 0.5f));
    art.Fill(flake, Brush::Solid(kWhiteC));
    return art;
}

Canvas DrawBubble(int size) {
    Canvas art(size, size);
    const float c = size * 0.5f, r = size * 0.42f;
    // Nearly clear in the middle and denser towards the rim, so what lies behind the bubble shows
    // through.
    art.Fill(Circle(c, c, r), Brush::Radial(c, c, r, WithAlpha(C(0xFFBFE6FFu), 0.08f), WithAlpha(C(0xFFBFE6FFu), 0.35f)));
    art.Stroke(Circle(c, c, r), 1.4f, Brush::Solid(WithAlpha(kWhiteC, 0.75f)));
    art.Fill(Ellipse(c - r * 0.35f, c - r * 0.4f, r * 0.25f, r * 0.15f), Brush::Solid(WithAlpha(kWhiteC, 0.8f)));
    return art;
}

Canvas DrawDroplet(int size) {
    Canvas art(size, size);
    const float c = size * 0.5f;
    // The base corners of the triangle lie inside the circle, whose half width at that height is
    // about 0.29 of the size against 0.26, so the sides run into the round part without a corner
    // sticking out.
    const Shape drop = Union(Circle(c, c + size * 0.12f, size * 0.3f),
                             Polygon({{c, 1.0f}, {c + size * 0.26f, c + size * 0.05f}, {c - size * 0.26f, c + size * 0.05f}}));
    art.Fill(drop, Brush::Radial(c - 2, c, size * 0.5f, C(0xFFE8F6FFu), C(0xFF5AA8E8u)));
    art.Fill(Circle(c - size * 0.1f, c + size * 0.05f, size * 0.07f), Brush::Solid(WithAlpha(kWhiteC, 0.9f)));
    return art;
}

Canvas DrawGoldStar(int size) {
    Canvas art(size, size);
    const float c = size * 0.5f;
    const Shape star = Star(c, c + 1, size * 0.42f, size * 0.19f, 5, 0);
    // The glow goes down before the fill, so the star itself keeps its clean gold.
    art.Glow(star, size * 0.12f, WithAlpha(C(palette::kGoldLight), 0.5f));
    art.Fill(star, Brush::Radial(c - 3, c - 4, size * 0.55f, C(palette::kGoldLight), C(palette::kGold)));
    art.Stroke(star, 1.2f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

Canvas DrawDebris(int size, float t, uint32_t seed) {
    Canvas art(size, size);
    const float c = size * 0.5f;
    // Smoke gathers round the chunk as it cools.
    const float smoke = Smooth(0.25f, 1.0f, t);
    if (smoke > 0) {
        const Canvas puff = DrawSmoke(size, 1, seed);
        // Drawn before the chunk, so the smoke lies behind it. At t = 1 the opacity is 0.7 * 1 *
        // 0.5 = 0.35. The seed is the same at each step, so the puff keeps its form and changes
        // only in strength.
        art.Draw(puff, 0, 0, 0.7f * smoke * (1.0f - 0.5f * t));
    }
    // Falls from 1 at t = 0 to 0.5 at t = 0.3 and is 0 from t = 0.6 on; it drives the glow, the
    // body colour and the highlight together.
    const float heat = 1.0f - Smooth(0.0f, 0.6f, t);
    const Rgba hot = Mix(C(0xFFFF8A2Au), C(0xFFFFF0B0u), heat);
    const Rgba body = Mix(C(0xFF3A3230u), hot, heat);
    const float radius = size * (0.26f - 0.06f * t);
    // The same seed and corner count give the same outline at each step, so the steps read as one
    // tumbling piece. It turns 270 degrees over the whole run, while the radius shrinks from 0.26
    // to 0.20 of the size.
    const Shape chunk = Polygon(Rotated(Chunk(c, c, radius, seed, 6), c, c, t * kPi * 1.5f));
    if (heat > 0) art.Glow(chunk, size * 0.18f, WithAlpha(C(0xFFFFA040u), 0.6f * heat));
    art.Fill(chunk, Brush::Radial(c - 2, c - 2, radius * 1.6f, Lighter(body, 0.3f * heat + 0.1f), body));
    art.Stroke(chunk, 1.0f, Brush::Solid(WithAlpha(Darker(body, 0.4f), 0.8f)));
    return art;
}

} // namespace datakit::particles
