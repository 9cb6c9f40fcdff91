// Organic things: wobbled outlines, ridges painted column by column, trees built from trunks,
// branches and clumps, and the sky's pieces.
#include "paint/Nature.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "paint/KitRandom.h"

namespace datakit {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

// The returned field is that of an ellipse whose radius is modulated by four sine waves around the
// angle. Both radii are divisors and must be above zero. The same seed gives the same outline, and
// a wobble of 0 gives a plain ellipse.
Shape Blob(float cx, float cy, float rx, float ry, uint32_t seed, float wobble) {
    KitRandom rng(seed);
    float phase[4], weight[4];
    // Whole numbers of lobes make the waves meet where atan2 jumps from pi to -pi; a fractional
    // count would leave a notch on the left side.
    const int lobes[4] = {2, 3, 5, 8};
    for (int i = 0; i < 4; ++i) {
        phase[i] = rng.Uniform(0, 2 * kPi);
        weight[i] = rng.Uniform(0.5f, 1.0f) / (1.0f + i * 0.6f);
    }
    // Scaling by the smaller radius turns the relative distance into approximate pixels. It is
    // exact for a circle without wobble; with radii 20 and 10, a point 2 pixels beyond the long
    // end reads as 1.
    const float k = std::min(rx, ry);
    // The outline reaches out by at most the sum of its waves.
    const float grow = 1 + wobble * (weight[0] + weight[1] + weight[2] + weight[3]);
    // The captures are copies because the Shape outlives this call and its local arrays.
    return Shape{[=](float x, float y) {
                     const float u = (x - cx) / rx, v = (y - cy) / ry;
                     const float a = std::atan2(v, u);
                     float r = 1;
                     for (int i = 0; i < 4; ++i) r += wobble * weight[i] * std::sin(lobes[i] * a + phase[i]);
                     return (std::sqrt(u * u + v * v) - r) * k;
                 },
                 Bounds{cx - rx * grow, cy - ry * grow, cx + rx * grow, cy + ry * grow}};
}

float RidgeLine::Top(float x) const {
    // Waves of halving size; with a period their frequencies are whole multiples of it.
    float sum = 0, norm = 0;
    // The pseudo-random sequence restarts from the seed on every call, so Top depends on nothing
    // but x and the ridge's fields. PaintRidge relies on this when it asks for the same columns
    // again while texturing.
    uint32_t h = seed * 2654435761u + 12345u;
    for (int i = 0; i < 5; ++i) {
        h = h * 1664525u + 1013904223u;
        const float phase = (h >> 8) * (1.0f / 16777216.0f) * 2 * kPi;
        h = h * 1664525u + 1013904223u;
        const float jitter = 0.8f + 0.4f * ((h >> 8) * (1.0f / 16777216.0f));
        float freq = (1 << i) * jitter / feature;
        // Rounding to whole waves per period makes Top(x + period) equal Top(x), so the line can
        // tile. With a feature of 200, a period of 800 and a jitter of 1.1, 4.4 waves become 4.
        // The minimum of 1 stops a long wave from rounding to a flat one.
        if (period > 0) freq = std::max(1.0f, std::round(freq * period)) / period;
        const float w = 1.0f / std::pow(1.9f, static_cast<float>(i));
        float s = std::sin(2 * kPi * freq * x + phase);
        // The absolute sine has its kinks at the value 1, which become pointed crests between
        // rounded valleys. It runs at half the frequency because taking the absolute value doubles
        // it again, so the wave count and the period still hold.
        if (sharp > 0) s = (1 - sharp) * s + sharp * (1 - 2 * std::fabs(std::sin(kPi * freq * x + phase * 0.5f)));
        sum += w * s;
        norm += w;
    }
    // Dividing by the summed weights keeps the line within amplitude of base for a sharp between 0
    // and 1. The minus sign makes a positive wave a hill, since y grows downwards.
    return base - amplitude * sum / norm;
}

void PaintRidge(Canvas& art, const RidgeLine& ridge, const Rgba& top, const Rgba& low, const Light& light,
                Surface surface, float textureScale, float bottom) {
    const int w = art.Width();
    // A bottom of 0 or less means the ridge reaches down to the canvas's lower edge.
    const float foot = bottom > 0 ? bottom : static_cast<float>(art.Height());
    // The two extra entries hold the columns just outside the canvas, -1 and w, so column x is
    // stored at x + 1 and the slope at the borders has a neighbour to read.
    std::vector<float> tops(static_cast<size_t>(w) + 2);
    float minTop = foot;
    for (int x = -1; x <= w; ++x) {
        tops[static_cast<size_t>(x + 1)] = ridge.Top(x + 0.5f);
        minTop = std::min(minTop, tops[static_cast<size_t>(x + 1)]);
    }
    const float span = std::max(1.0f, foot - minTop);
    const float lightLen = std::sqrt(light.dx * light.dx + light.dy * light.dy);
    for (int x = 0; x < w; ++x) {
        const float t0 = tops[static_cast<size_t>(x + 1)];
        // The slope over a few pixels: the face turns with the land, not with every wiggle.
        const int xa = std::max(-1, x - 6), xb = std::min(w, x + 6);
        // The window shrinks at the borders but stays at least two columns wide, so the divisor
        // can't be zero: at x = 0 on a wide canvas it runs from -1 to 6 and divides by 7.
        const float slope = (tops[static_cast<size_t>(xb + 1)] - tops[static_cast<size_t>(xa + 1)]) / static_cast<float>(xb - xa);
        const float len = std::sqrt(slope * slope + 1);
        // The upward normal of the line: level ground gives (0, -1), and land falling to the right
        // gives a positive nx.
        const float nx = slope / len, ny = -1 / len;
        const float facing = lightLen > 0 ? (nx * light.dx + ny * light.dy) / lightLen : 0;
        const int ys = std::max(0, static_cast<int>(std::floor(t0)));
        const int ye = std::min(art.Height(), static_cast<int>(std::ceil(foot)));
        for (int y = ys; y < ye; ++y) {
            const float py = y + 0.5f;
            const float cov = Clamp01(py - t0 + 0.5f);
            if (cov <= 0) continue;
            const float depth = py - t0;
            // The gradient is measured from the ridge's highest point, not from this column's top,
            // so colours lie in level bands and a valley starts with a lower tone than a peak.
            const Rgba base = Mix(top, low, Clamp01((py - minTop) / span));
            // Near the crest the face turns with the slope; deeper in it faces the viewer.
            const float f = std::exp(-depth / 28.0f);
            // At the crest f is 1 and the normal is 0.9 of the slope's; 28 pixels down f is 0.37.
            // Far below, it settles at (0, -0.25), a face tilted slightly upwards, so the body of
            // the land is evenly lit. The 0.9 leaves some z even at the crest.
            const float sx = nx * f * 0.9f, sy = ny * f * 0.9f + 0.25f * (1 - f) * -1;
            const float sz = std::sqrt(std::max(0.0f, 1 - sx * sx - sy * sy));
            Rgba c = Lit(base, light, sx, sy, sz);
            // A bright line along the crest, gone after 3 pixels and absent where the slope turns
            // away from the light.
            if (depth < 3 && facing > 0) c = Mix(c, Lighter(light.colour, 0.1f), 0.45f * facing * (1 - depth / 3));
            art.Blend(x, y, c, cov);
        }
    }
    if (textureScale > 0) {
        // The field is simply the height above the line, negative in the land. It holds the ridge
        // by reference, which works here because the shape is used within this call.
        const Shape area{[&ridge](float x, float y) { return ridge.Top(x) - y; },
                         Bounds{0, minTop, static_cast<float>(w), foot}};
        Texture(art, area, surface, ridge.seed * 31u + 5u, textureScale, 0.16f);
    }
}

void PaintSky(Canvas& art, const Rgba& top, const Rgba& low, float horizon, uint32_t seed) {
    const float w = static_cast<float>(art.Width()), h = static_cast<float>(art.Height());
    // The colours reach low at the horizon. The halfway mix sits at 0.6 rather than 0.5, so the
    // top colour holds on longer and the change quickens near the land.
    art.Fill(Rect(0, 0, w, h), Brush::Linear(0, 0, 0, horizon, {ColorStop{0, top}, ColorStop{0.6f, Mix(top, low, 0.5f)},
                                                               ColorStop{1, low}}));
    // Broad, faint patches first, then a fine grain on the next seed, which breaks up visible
    // steps in the smooth gradient.
    art.Noise(Rect(0, 0, w, h), seed, w / 6.0f, 0.03f);
    art.Noise(Rect(0, 0, w, h), seed + 1, 3.0f, 0.012f);
}

void PaintOrb(Canvas& art, float x, float y, float r, const Rgba& colour, bool moon, uint32_t seed) {
    // Both halos come before the disc so that it covers their inner part: a wide faint one, then a
    // tighter, brighter one.
    art.Glow(Circle(x, y, r), r * 4, WithAlpha(colour, 0.18f));
    art.Glow(Circle(x, y, r), r * 1.4f, WithAlpha(Lighter(colour, 0.3f), 0.45f));
    const Shape disc = Circle(x, y, r);
    art.Fill(disc, Brush::Radial(x - r * 0.3f, y - r * 0.35f, r * 1.5f, Lighter(colour, 0.7f), colour));
    if (moon) {
        KitRandom rng(seed);
        for (int i = 0; i < 7; ++i) {
            const float a = rng.Uniform(0, 2 * kPi), d = rng.Uniform(0, r * 0.65f);
            const float sr = r * rng.Uniform(0.1f, 0.28f);
            // Cutting each crater with the disc keeps its wobbled outline from spilling over the
            // moon's edge into the halo.
            art.Fill(Intersect(Blob(x + std::cos(a) * d, y + std::sin(a) * d, sr, sr * 0.8f, seed + i, 0.2f), disc),
                     Brush::Solid(WithAlpha(Darker(colour, 0.25f), 0.45f)));
        }
        art.Noise(disc, seed + 9, r * 0.2f, 0.06f);
    }
}

void PaintCloud(Canvas& art, float cx, float cy, float w, float h, const Rgba& colour, const Light& light,
                uint32_t seed, float opacity) {
    KitRandom rng(seed);
    const int margin = 8;
    // The cloud is built on a canvas of its own so that blur touches nothing behind it and opacity
    // applies to the heap as a whole; overlapping puffs painted straight onto art would show
    // through one another. The margin gives the blur room to spread.
    Canvas puff(static_cast<int>(w) + 2 * margin, static_cast<int>(h * 1.4f) + 2 * margin);
    const float ox = margin, oy = margin + h * 0.4f;
    const Light soft = [&] {
        Light l = light;
        // A higher light softens the shading: with the default light, the part of it facing the
        // viewer rises from about 0.56 to 0.68.
        l.height = 0.9f;
        return l;
    }();
    const int n = 6 + static_cast<int>(w / 30);
    for (int i = 0; i < n; ++i) {
        // Puffs heaped in a dome: big in the middle, small at the ends, piled upwards.
        const float t = rng.Uniform(0.05f, 0.95f);
        const float bump = std::sin(t * kPi);
        const float r = h * (0.22f + 0.4f * bump) * rng.Uniform(0.8f, 1.15f);
        const float px = ox + w * t;
        // Centres rise with the puff's own radius and again with bump, so the ends stay near the
        // base line at 0.62 h while the middle piles up.
        const float py = oy + h * 0.62f - r * 0.5f - bump * h * rng.Uniform(0.0f, 0.3f);
        LitFill(puff, Blob(px, py, r, r * 0.85f, seed + i, 0.08f), colour, soft, r * 1.4f, 0.45f);
    }
    // A flat, shaded underside.
    puff.Fill(Intersect(Blob(ox + w * 0.5f, oy + h * 0.62f, w * 0.48f, h * 0.16f, seed + 99, 0.05f),
                        Rect(0, 0, w + 2 * margin, h * 2)),
              Brush::Solid(WithAlpha(Mix(colour, light.shade, 0.3f), 0.6f)));
    puff.BoxBlur(std::max(2, static_cast<int>(h * 0.06f)));
    // Subtracting ox and oy undoes the offsets inside the puff canvas, and adding h * 0.4 back
    // cancels the headroom, so the canvas starts a margin to the left of cx - w / 2 and above cy -
    // h / 2.
    art.Draw(puff, static_cast<int>(cx - w / 2 - ox), static_cast<int>(cy - h / 2 - oy + h * 0.4f), opacity);
}

namespace {

// Joins trunk, branches and twigs into one shape, paints it, and appends the branch ends to tips,
// where the callers hang the crown. The generator is shared with the caller, so adding or removing
// a draw here changes the leaves as well.
void Trunk(Canvas& art, float x, float y, float h, float thick, const Rgba& bark, const Light& light, KitRandom& rng,
           std::vector<Point2>& tips, bool spread) {
    const float lean = rng.Uniform(-0.06f, 0.06f) * h;
    const float topX = x + lean, topY = y - h * 0.6f;
    Shape wood = Polygon({{x - thick * 1.3f, y + 2}, {x - thick * 0.5f, y - h * 0.15f}, {topX - thick * 0.3f, topY},
                          {topX + thick * 0.3f, topY}, {x + thick * 0.5f, y - h * 0.15f}, {x + thick * 1.3f, y + 2}});
    const int branches = spread ? 5 : 3;
    for (int i = 0; i < branches; ++i) {
        const float at = rng.Uniform(0.35f, 0.95f);
        // Multiplying the lean by the same fraction as the height puts the branch's root on the
        // trunk's leaning centre line.
        const float bx = x + lean * at, by = y - h * 0.6f * at;
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const float len = h * rng.Uniform(0.18f, 0.32f) * (spread ? 1.2f : 1.0f);
        const float ex = bx + side * len, ey = by - len * rng.Uniform(0.4f, 0.9f);
        // A union is lit as a single surface; filling the branches one by one would draw a rim
        // across each joint.
        wood = Union(wood, Capsule(bx, by, ex, ey, thick * 0.35f));
        tips.push_back({ex, ey});
        // A twig off the branch.
        const float tx = ex + side * len * 0.35f, ty = ey - len * 0.3f;
        wood = Union(wood, Capsule(ex, ey, tx, ty, thick * 0.18f));
        tips.push_back({tx, ty});
    }
    // The trunk's top is a tip too, giving 7 in all, or 11 when spread.
    tips.push_back({topX, topY});
    LitFill(art, wood, bark, light, thick * 0.9f, 0.3f);
    Texture(art, wood, Surface::Bark, rng.Next(), std::max(2.0f, thick * 0.5f), 0.25f);
}

// Scatters three layers of leafy blobs around the tips, from large and dark to small and light.
// tips must hold at least one point, since an index is drawn from it without a check. Each layer
// paints count * 2 clumps, so a count of 14 gives 84.
void Clumps(Canvas& art, const std::vector<Point2>& tips, float r, const Rgba& leaves, const Light& light, KitRandom& rng,
            int count, float wobble) {
    // Back clumps darker, front clumps lighter: the crown has depth. The shading is soft, so
    // the clumps read as one mass; strokes of leaves break every clump's edge.
    Light soft = light;
    soft.shade = Mix(light.shade, leaves, 0.6f);
    const float lx = -light.dx, ly = -light.dy;
    const float ll = std::max(1e-3f, std::sqrt(lx * lx + ly * ly));
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < count * 2; ++i) {
            const Point2& tip = tips[static_cast<size_t>(rng.Range(0, static_cast<int>(tips.size()) - 1))];
            const float cr = r * rng.Uniform(0.3f, 0.55f) * (pass == 0 ? 1.2f : pass == 1 ? 0.95f : 0.7f);
            // The range reaches further up than down (r against 0.6 r), which heaps the crown
            // above the branches.
            const float cx = tip.x + rng.Uniform(-r, r) * 0.9f, cy = tip.y + rng.Uniform(-r, r * 0.6f) * 0.8f;
            const Rgba c = pass == 0 ? Darker(leaves, 0.25f) : pass == 1 ? leaves : Lighter(leaves, 0.08f);
            const Shape clump = Blob(cx, cy, cr, cr * 0.88f, rng.Next(), wobble * 0.4f);
            LitFill(art, clump, c, soft, cr * 1.3f, 0.25f);
            // Leaf strokes all over the clump and past its edge: bright towards the light,
            // dark away from it.
            const int strokes = std::clamp(static_cast<int>(cr * cr / 14), 4, 160);
            const float len = std::clamp(cr * 0.16f, 1.8f, 6.0f);
            for (int k = 0; k < strokes; ++k) {
                // The square root spreads the points evenly over the disc; a plain uniform
                // distance would crowd them in the centre. The factor 1.05 lets some start just
                // past the edge.
                const float a = rng.Uniform(0, 6.2832f), d = cr * std::sqrt(rng.Uniform(0.0f, 1.0f)) * 1.05f;
                const float sx = cx + std::cos(a) * d, sy = cy + std::sin(a) * d * 0.88f;
                const float facing = ((sx - cx) * lx + (sy - cy) * ly) / (ll * cr);
                const Rgba sc = facing > 0.1f ? Mix(Lighter(c, 0.1f + 0.16f * facing), light.colour, 0.08f)
                                              : Darker(c, 0.12f - 0.3f * facing);
                // Half a turn keeps the sine from going negative, so strokes run sideways or
                // downwards, like hanging leaves.
                const float ang = rng.Uniform(0, 3.1416f);
                art.Fill(Capsule(sx, sy, sx + std::cos(ang) * len, sy + std::sin(ang) * len, std::max(0.6f, len * 0.32f)),
                         Brush::Solid(WithAlpha(sc, 0.75f)));
            }
        }
    }
}

} // namespace

void PaintTree(Canvas& art, float x, float y, float h, const TreeLook& look, const Light& light, uint32_t seed) {
    KitRandom rng(seed);
    CastShadow(art, x, y, h * 0.45f, light, 0.35f);
    if (look.kind == TreeLook::Pine) {
        art.Fill(Capsule(x, y, x, y - h * 0.3f, std::max(1.5f, h * 0.03f)), Brush::Solid(look.bark));
        const int tiers = 5;
        // Tiers are painted from the ground up, so each one overlaps the top of the one below.
        for (int t = 0; t < tiers; ++t) {
            const float f = t / static_cast<float>(tiers - 1);
            // For h = 100 the lowest tier's edge is 12 above the foot with a half width of 30, and
            // the highest is 94 above with 8. Tier apexes lie another 20 up, so the tree ends
            // about 114 above its foot.
            const float ty = y - h * (0.12f + 0.82f * f), half = h * (0.3f - 0.22f * f);
            std::vector<Point2> pts;
            pts.push_back({x, ty - h * 0.2f});
            const int teeth = 8;
            for (int k = 0; k <= teeth; ++k) {   // the ragged lower edge, from right to left
                const float u = 1 - 2.0f * k / teeth;
                pts.push_back({x + half * u, ty + (k % 2 ? -h * 0.025f : h * 0.02f) * (1 - 0.5f * std::fabs(u)) + rng.Uniform(-1, 1)});
            }
            const Shape tier = Polygon(std::move(pts));
            LitFill(art, tier, Mix(Darker(look.leaves, 0.12f), look.leaves, f), light, half * 0.6f, 0.3f);
            Texture(art, tier, Surface::Foliage, rng.Next(), std::max(2.0f, h * 0.018f), 0.25f);
        }
        return;
    }
    std::vector<Point2> tips;
    const float thick = std::max(1.5f, h * 0.045f);
    Trunk(art, x, y, h, thick, look.bark, light, rng, tips, look.kind == TreeLook::Willow);
    if (look.kind == TreeLook::Willow) {
        // Long strands falling from the crown.
        for (int i = 0; i < 70; ++i) {
            const Point2& tip = tips[static_cast<size_t>(rng.Range(0, static_cast<int>(tips.size()) - 1))];
            float sx = tip.x + rng.Uniform(-h * 0.15f, h * 0.15f), sy = tip.y + rng.Uniform(-h * 0.05f, h * 0.05f);
            const float len = h * rng.Uniform(0.25f, 0.5f);
            const Rgba c = Mix(Darker(look.leaves, 0.25f), Lighter(look.leaves, 0.2f), rng.Uniform(0, 1));
            for (float d = 0; d < len; d += 3.5f) {
                // A strand is a chain of short capsules whose sideways swing depends on the
                // distance travelled; adding i shifts the phase so that neighbouring strands don't
                // sway in step.
                const float nx = sx + std::sin(d * 0.05f + i) * 1.5f, ny = sy + 3.5f;
                art.Fill(Capsule(sx, sy, nx, ny, std::max(0.8f, h * 0.006f)), Brush::Solid(c));
                sx = nx;
                sy = ny;
            }
        }
        // The crown goes on after the strands and hides the points they start from.
        Clumps(art, tips, h * 0.12f, look.leaves, light, rng, 7, 0.14f);
        return;
    }
    const float r = h * 0.2f;
    Clumps(art, tips, r * 0.85f, look.leaves, light, rng, 14, 0.14f);
    if (look.kind == TreeLook::Blossom) {
        // Blossoms come last, on top of the finished crown, scattered around the same tips over a
        // similar spread.
        for (int i = 0; i < 90; ++i) {
            const Point2& tip = tips[static_cast<size_t>(rng.Range(0, static_cast<int>(tips.size()) - 1))];
            const float fx = tip.x + rng.Uniform(-r, r), fy = tip.y + rng.Uniform(-r, r * 0.6f);
            const float fr = std::max(1.2f, h * rng.Uniform(0.008f, 0.016f));
            art.Fill(Circle(fx, fy, fr), Brush::Solid(Mix(look.flowers, Lighter(look.flowers, 0.5f), rng.Uniform(0, 1))));
        }
    }
}

void PaintBush(Canvas& art, float x, float y, float w, const Rgba& leaves, const Light& light, uint32_t seed) {
    KitRandom rng(seed);
    CastShadow(art, x, y, w * 0.8f, light, 0.3f);
    std::vector<Point2> tips;
    // Five tips span 0.8 of the width: for w = 100 they lie at -40, -20, 0, 20 and 40 from x, each
    // lifted by 20 to 35.
    for (int i = 0; i < 5; ++i) tips.push_back({x + w * (i / 4.0f - 0.5f) * 0.8f, y - w * 0.2f - rng.Uniform(0, w * 0.15f)});
    Clumps(art, tips, w * 0.28f, leaves, light, rng, 5, 0.14f);
}

void PaintRock(Canvas& art, float x, float y, float w, float h, const Rgba& stone, const Light& light, uint32_t seed,
               const Rgba* moss) {
    CastShadow(art, x, y, w, light, 0.4f);
    // The blob reaches below y, and the rectangle cuts it off there, giving the rock a flat foot
    // on the ground.
    const Shape rock = Intersect(Blob(x, y - h * 0.45f, w * 0.5f, h * 0.6f, seed, 0.12f), Rect(x - w, y - h * 2, w * 2, h * 2));
    LitFill(art, rock, stone, light, std::min(w, h) * 0.6f, 0.35f);
    Texture(art, rock, Surface::Cobble, seed + 1, std::max(3.0f, w * 0.25f), 0.12f);
    art.Noise(rock, seed + 2, std::max(2.0f, w * 0.05f), 0.08f);
    // A null moss leaves the stone bare. Otherwise the patch is a ragged blob over the top, cut by
    // the rock so that it follows the outline.
    if (moss) {
        const Shape cap = Intersect(rock, Blob(x - w * 0.1f, y - h * 1.0f, w * 0.45f, h * 0.35f, seed + 3, 0.3f));
        LitFill(art, cap, *moss, light, h * 0.2f, 0.2f);
        Texture(art, cap, Surface::Grass, seed + 4, 4, 0.25f);
    }
}

void PaintGrass(Canvas& art, float x0, float x1, float y0, float y1, int tufts, const Rgba& colour, const Light& light,
                uint32_t seed) {
    KitRandom rng(seed);
    const float lean = light.dx > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < tufts; ++i) {
        const float x = rng.Uniform(x0, x1), y = rng.Uniform(y0, y1);
        const float depth = (y - y0) / std::max(1.0f, y1 - y0);
        // Blades grow from about 6 pixels at y0 to 20 at y1, before the random factor, so the
        // strip seems to come nearer towards its lower edge.
        const float len = (6 + 14 * depth) * rng.Uniform(0.7f, 1.3f);
        const int blades = rng.Range(3, 6);
        for (int b = 0; b < blades; ++b) {
            const float bx = x + rng.Uniform(-4, 4), tip = rng.Uniform(-0.6f, 0.6f) * len * 0.5f;
            // A blade counts as lit when its tip leans to the side the light comes from.
            const bool lit = tip * lean > 0;
            const Rgba c = lit ? Mix(colour, light.colour, 0.25f) : Darker(colour, rng.Uniform(0.1f, 0.35f));
            art.Fill(Polygon({{bx - 1.3f, y}, {bx + tip, y - len}, {bx + 1.3f, y}}), Brush::Solid(c));
        }
    }
}

void PaintFlowers(Canvas& art, float x0, float x1, float y0, float y1, int count, const Rgba& colour, uint32_t seed) {
    KitRandom rng(seed);
    for (int i = 0; i < count; ++i) {
        const float x = rng.Uniform(x0, x1), y = rng.Uniform(y0, y1);
        const float s = (1.5f + 3.0f * (y - y0) / std::max(1.0f, y1 - y0)) * rng.Uniform(0.8f, 1.2f);
        const Rgba c = Mix(colour, Lighter(colour, 0.5f), rng.Uniform(0, 1));
        for (int k = 0; k < 5; ++k) {
            // Adding i turns each flower by a further radian, so neighbours don't show the same
            // arrangement of petals.
            const float a = k * 2 * kPi / 5 + i;
            art.Fill(Circle(x + std::cos(a) * s * 0.6f, y + std::sin(a) * s * 0.5f, s * 0.5f), Brush::Solid(c));
        }
        art.Fill(Circle(x, y, s * 0.3f), Brush::Solid(Rgba{1.0f, 0.85f, 0.35f, 1}));
    }
}

void PaintWater(Canvas& art, const Shape& area, const Rgba& top, const Rgba& low, float lightX, const Rgba& glint,
                uint32_t seed) {
    art.Fill(area, Brush::Linear(0, area.bounds.y0, top, 0, area.bounds.y1, low));
    Texture(art, area, Surface::Water, seed, 7, 0.2f);
    // The light's path on the water: broken glints that widen towards the viewer.
    KitRandom rng(seed + 1);
    const float y0 = area.bounds.y0, y1 = area.bounds.y1;
    for (int i = 0; i < 140; ++i) {
        const float t = rng.Uniform(0, 1);
        // Squaring t crowds the glints towards the far edge: t = 0.5 lies a quarter of the way
        // down. Spread and length grow with the same t, which gives the path its perspective.
        const float y = y0 + (y1 - y0) * t * t;
        const float spread = 14 + 120 * t;
        const float x = lightX + rng.Uniform(-spread, spread);
        const float len = 6 + 30 * t * rng.Uniform(0.5f, 1.0f);
        const Shape g = Intersect(Capsule(x - len / 2, y, x + len / 2, y, 0.7f + 0.8f * t), area);
        // A glint dims with its distance from the path's middle. That distance is at most spread,
        // so the extra 40 keeps the factor above zero: at least 0.74 at the far edge and 0.23 at
        // the near one.
        art.Fill(g, Brush::Solid(WithAlpha(glint, glint.a * rng.Uniform(0.25f, 0.8f) * (1 - std::fabs(x - lightX) / (spread + 40)))));
    }
}

// The leaf grows from (x, y) along angle, where 0 points right and positive angles turn downwards.
// Its widest parts lie at 40% and 65% of the length, about 0.18 to 0.2 of the length to either
// side, and the vein stops at 85%, short of the tip.
void PaintLeaf(Canvas& art, float x, float y, float len, float angle, const Rgba& colour, const Light& light) {
    const float ca = std::cos(angle), sa = std::sin(angle);
    const float w = len * 0.36f;
    const float tx = x + ca * len, ty = y + sa * len;
    const float mx = x + ca * len * 0.5f, my = y + sa * len * 0.5f;
    const Shape leaf = Polygon({{x, y}, {mx - sa * w * 0.5f + ca * -len * 0.1f, my + ca * w * 0.5f + sa * -len * 0.1f},
                                {mx - sa * w * 0.55f + ca * len * 0.15f, my + ca * w * 0.55f + sa * len * 0.15f}, {tx, ty},
                                {mx + sa * w * 0.55f + ca * len * 0.15f, my - ca * w * 0.55f + sa * len * 0.15f},
                                {mx + sa * w * 0.5f + ca * -len * 0.1f, my - ca * w * 0.5f + sa * -len * 0.1f}});
    LitFill(art, Inflate(leaf, 0.6f), colour, light, w * 0.4f, 0.3f);
    art.Fill(Capsule(x, y, x + ca * len * 0.85f, y + sa * len * 0.85f, std::max(0.4f, len * 0.025f)),
             Brush::Solid(WithAlpha(Darker(colour, 0.4f), 0.7f)));
}

void PaintVine(Canvas& art, float x, float y, float length, const Rgba& stem, const Rgba& leaves, const Light& light,
               uint32_t seed) {
    KitRandom rng(seed);
    float px = x, py = y;
    const float sway = rng.Uniform(8, 18), phase = rng.Uniform(0, 2 * kPi);
    int k = 0;
    // The vine advances in steps of 6 pixels down, and a length under 6 draws nothing. Starting px
    // and py at the anchor ties the first piece to (x, y), although the sway is already at some
    // other phase there.
    for (float d = 6; d <= length; d += 6, ++k) {
        const float nx = x + sway * std::sin(d / 45.0f + phase), ny = y + d;
        art.Fill(Capsule(px, py, nx, ny, std::max(1.0f, 2.4f - d / length * 1.4f)), Brush::Solid(stem));
        if (k % 2 == 0) {
            // Leaves sit on every second step, 12 pixels apart, and k / 2 counts them so that they
            // alternate from left to right.
            const float side = (k / 2) % 2 ? 1.0f : -1.0f;
            // Both ranges point 0.1 to 0.9 radians below the horizontal; subtracting from pi
            // mirrors the angle for the left side.
            const float angle = side > 0 ? rng.Uniform(0.1f, 0.9f) : kPi - rng.Uniform(0.1f, 0.9f);
            const float len = rng.Uniform(9, 15) * (1 - 0.4f * d / length);
            PaintLeaf(art, nx, ny, len, angle, Mix(leaves, Lighter(leaves, 0.25f), rng.Uniform(0, 1)), light);
        }
        px = nx;
        py = ny;
    }
}

} // namespace datakit
