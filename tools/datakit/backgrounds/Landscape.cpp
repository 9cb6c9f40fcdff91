// The seven places, laid out on a 1024 x 768 plan and scaled to the canvas.
#include "backgrounds/Landscape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "paint/Buildings.h"
#include "paint/KitRandom.h"
#include "paint/Nature.h"
#include "paint/Scenery.h"

namespace datakit {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// The colour words in this file carry 0xFF in the top byte; translucent colours go through
// WithAlpha or are written out as Rgba floats.
Rgba C(uint32_t argb) { return FromArgb(argb); }

// The plan's coordinates on the canvas.
struct Plan {
    // Held by reference: a Plan paints straight onto the caller's canvas, which must outlive it.
    Canvas& art;
    float kx, ky;
    explicit Plan(Canvas& a) : art(a), kx(a.Width() / 1024.0f), ky(a.Height() / 768.0f) {}
    float X(float x) const { return x * kx; }
    float Y(float y) const { return y * ky; }
    // Sizes scale by the width alone, for both directions, so circles stay round when the canvas
    // is not 4:3. On a 2048 x 768 canvas a radius of 44 becomes 88 while Y(100) stays 100.
    float S(float s) const { return s * kx; }
    // Takes plan units and returns a ridge in canvas pixels. The base scales with the height,
    // amplitude and feature with the width, while seed and sharp pass through as they are. On a
    // 2048 x 1536 canvas, Ridge(405, 34, 300, ...) gives base 810, amplitude 68 and feature 600.
    RidgeLine Ridge(float base, float amplitude, float feature, uint32_t seed, float sharp = 0) const {
        RidgeLine r;
        r.base = Y(base);
        r.amplitude = S(amplitude);
        r.feature = S(feature);
        r.seed = seed;
        r.sharp = sharp;
        return r;
    }
};

void Sky(Plan& p, uint32_t top, uint32_t low, float horizon, uint32_t seed) {
    PaintSky(p.art, C(top), C(low), p.Y(horizon), seed);
}

// Gives each cloud its own strip of the plan, so they spread across the sky instead of bunching.
// With a count of 4 the strips are 256 wide, and the first centre falls between 25.6 and 230.4.
// The caller's rng is advanced, so a new count also changes what the place scatters afterwards.
void Clouds(Plan& p, KitRandom& rng, int count, float y0, float y1, const Rgba& colour, const Light& light, float opacity) {
    for (int i = 0; i < count; ++i) {
        const float x = (i + rng.Uniform(0.1f, 0.9f)) * 1024.0f / count, y = rng.Uniform(y0, y1);
        PaintCloud(p.art, p.X(x), p.Y(y), p.S(rng.Uniform(160, 260)), p.S(rng.Uniform(34, 50)), colour, light, rng.Next(), opacity);
    }
}

void TreeRow(Plan& p, KitRandom& rng, const RidgeLine& ridge, int count, float x0, float x1, float h0, float h1, TreeLook look,
             const Light& light) {
    for (int i = 0; i < count; ++i) {
        // x is turned into canvas pixels before it is used, because ridge.Top works in pixels and
        // the ridge was already scaled by Plan::Ridge. The 4 added units push the foot a little
        // below the crest, so that no tree hovers over the slope. Pass the ridge that was just
        // painted.
        const float x = p.X(rng.Uniform(x0, x1));
        PaintTree(p.art, x, ridge.Top(x) + p.S(4), p.S(rng.Uniform(h0, h1)), look, light, rng.Next());
    }
}

// A winding road from the foot of the picture up to (toX, toY), of cobbles.
void Road(Plan& p, float fromX, float toX, float toY, float width, const Rgba& colour, uint32_t seed) {
    std::vector<Point2> left, right;
    for (int i = 0; i <= 24; ++i) {
        const float t = i / 24.0f;
        // The sideways swing is zero at both ends, by the sine at t = 0 and by (1 - t) at t = 1,
        // so the road starts at fromX and arrives exactly at toX. For the meadow road (560 to
        // 432), t = 0.5 gives 496 + 26 = 522.
        const float x = fromX + (toX - fromX) * t + 60 * std::sin(t * 4.2f) * (1 - t);
        const float y = 768 - (768 - toY) * std::pow(t, 0.8f);
        // w is half the road's width and shrinks to 15 percent at the far end: 120 at the foot
        // becomes 18 at the top.
        const float w = width * (1 - 0.85f * t);
        left.push_back({p.X(x - w), p.Y(y)});
        right.push_back({p.X(x + w), p.Y(y)});
    }
    // The outline climbs the left edge and comes back down the right one. Without the reversed
    // order the polygon would cross itself.
    std::vector<Point2> pts = left;
    pts.insert(pts.end(), right.rbegin(), right.rend());
    const Shape road = Polygon(std::move(pts));
    p.art.Fill(road, Brush::Linear(0, p.Y(toY), Lighter(colour, 0.15f), 0, p.Y(768), colour));
    Texture(p.art, road, Surface::Cobble, seed, p.S(12), 0.22f);
}

// Like the other places, this is painted from back to front, each layer covering what lies behind
// it, so the order of the calls is the depth of the picture. Fixed pieces take seed plus their own
// offset, while scattered ones draw from rng; a new piece with a fresh offset leaves the others
// unchanged, but an extra rng draw shifts the later ones.
void MeadowGate(Plan& p, uint32_t seed) {
    const Light light = PlaceLight(0);
    KitRandom rng(seed);
    Sky(p, 0xFF3A5A9Au, 0xFFF8D098u, 430, seed);
    PaintOrb(p.art, p.X(900), p.Y(100), p.S(44), C(0xFFFFF0C0u), false, seed);
    Clouds(p, rng, 4, 120, 260, C(0xFFFFF2E8u), light, 0.8f);
    const Rgba haze = C(0xFFF0D0A8u);
    const RidgeLine far = p.Ridge(405, 34, 300, seed + 1);
    PaintRidge(p.art, far, Haze(C(0xFF4A7A6Au), haze, 0.55f), Haze(C(0xFF3A6A50u), haze, 0.45f), light, Surface::Grass, 0);
    TreeRow(p, rng, far, 20, 0, 1024, 24, 40, TreeLook{TreeLook::Round, Haze(C(0xFF4A3A2Au), haze, 0.5f), Haze(C(0xFF3E6A3Au), haze, 0.45f), {}},
            light);
    const RidgeLine mid = p.Ridge(468, 20, 260, seed + 2);
    // The share of haze falls from about a half on the far ridge to 0.2 here, and the near ridge
    // has none; that is what sets the three apart in depth.
    PaintRidge(p.art, mid, Haze(C(0xFF5A9A44u), haze, 0.2f), C(0xFF3E7A34u), light, Surface::Grass, p.S(5));
    // The old gate where the road enters the meadow, its walls running off into the grass.
    StoneLook stone;
    stone.stone = C(0xFFB8AC98u);
    stone.course = p.S(8);
    PaintWall(p.art, p.X(300), p.Y(420), p.S(95), p.Y(478), true, stone, light, seed + 3);
    PaintWall(p.art, p.X(465), p.Y(428), p.S(110), p.Y(480), true, stone, light, seed + 4);
    // The arch stands at (432, 482), the same point that Road is given below as its far end. Move
    // the two together, or the road will miss the gate.
    PaintArch(p.art, p.X(432), p.Y(482), p.S(56), p.S(92), C(0xFF8AB070u), stone, light, seed + 5);
    PaintTower(p.art, p.X(392), p.Y(372), p.S(36), p.Y(480), p.S(52), 1, stone, light, seed + 6);
    PaintTower(p.art, p.X(474), p.Y(380), p.S(34), p.Y(482), p.S(48), 1, stone, light, seed + 7);
    for (int i = 0; i < 6; ++i) PaintVine(p.art, p.X(310 + i * 42), p.Y(424), p.S(rng.Uniform(20, 44)), C(0xFF3A4A20u), C(0xFF4E8A34u), light, rng.Next());
    const RidgeLine near = p.Ridge(560, 16, 300, seed + 8);
    PaintRidge(p.art, near, C(0xFF6AAA44u), C(0xFF2E6224u), light, Surface::Grass, p.S(6));
    Road(p, 560, 432, 482, 120, C(0xFFB89A6Au), seed + 9);
    PaintFlowers(p.art, 0, p.X(1024), p.Y(480), p.Y(560), 90, C(0xFFF8E070u), seed + 10);
    PaintFlowers(p.art, 0, p.X(1024), p.Y(560), p.Y(760), 80, C(0xFFF07AA0u), seed + 11);
    PaintGrass(p.art, 0, p.X(1024), p.Y(560), p.Y(768), 500, C(0xFF5A9A3Au), light, seed + 12);
    for (int i = 0; i < 5; ++i)
        PaintRock(p.art, p.X(rng.Uniform(560, 800)), p.Y(rng.Uniform(600, 700)), p.S(rng.Uniform(26, 44)), p.S(rng.Uniform(14, 22)),
                  C(0xFFA8A090u), light, rng.Next(), nullptr);
    PaintBush(p.art, p.X(700), p.Y(520), p.S(90), C(0xFF4A8A34u), light, seed + 13);
    // The great tree at the left, whose leaves drift down; another behind it.
    PaintTree(p.art, p.X(250), p.Y(560), p.S(300), TreeLook{TreeLook::Round, C(0xFF4A3020u), C(0xFF3E7A30u), {}}, light, seed + 14);
    // This tree's foot is at 700, well below the 560 of the smaller one, so it stands nearer and
    // has to be painted after it.
    PaintTree(p.art, p.X(120), p.Y(700), p.S(640), TreeLook{TreeLook::Round, C(0xFF3A2414u), C(0xFF2E6A28u), {}}, light, seed + 15);
}

void Willowmere(Plan& p, uint32_t seed) {
    const Light light = PlaceLight(1);
    KitRandom rng(seed);
    Sky(p, 0xFF1E1A48u, 0xFFE08A8Au, 470, seed);
    // The number of stars follows the canvas area to keep their density even: 140 at 1024 x 768,
    // 560 at twice that size in both directions.
    Stars(p.art, rng, static_cast<int>(140 * p.kx * p.ky), p.X(1024), p.Y(300));
    PaintOrb(p.art, p.X(560), p.Y(260), p.S(40), C(0xFFFFF2E0u), true, seed);
    Clouds(p, rng, 3, 120, 220, C(0xFFC88AA8u), light, 0.6f);
    const Rgba haze = C(0xFFD88A9Au);
    const RidgeLine far = p.Ridge(455, 26, 280, seed + 1);
    PaintRidge(p.art, far, Haze(C(0xFF4A3A6Au), haze, 0.5f), Haze(C(0xFF3A2E5Au), haze, 0.4f), light, Surface::Grass, 0);
    // The village on the far shore, its windows lit.
    StoneLook village;
    village.roof = C(0xFF5A2A4Au);
    village.course = p.S(3);
    for (int i = 0; i < 8; ++i) {
        // The houses stand 34 units apart from 620 to 858, shifted by up to 6 either way. The tree
        // row that follows ends at 560, which keeps its trunks clear of the village.
        const float x = p.X(620 + i * 34 + rng.Uniform(-6, 6));
        PaintHouse(p.art, x, far.Top(x) + p.S(16), p.S(rng.Uniform(22, 30)), p.S(rng.Uniform(14, 20)), Haze(C(0xFFD8C8C0u), haze, 0.3f),
                   village, light, rng.Next());
    }
    TreeRow(p, rng, far, 14, 0, 560, 26, 44, TreeLook{TreeLook::Round, C(0xFF2A2030u), Haze(C(0xFF2E3E4Au), haze, 0.4f), {}}, light);
    // Rect takes a width and a height, so the lake runs from 470 to 700, ten units past the base
    // of the shore ridge that is painted over it later.
    const Shape lake = Rect(0, p.Y(470), p.X(1024), p.Y(230));
    // The 560 passed here is the x of the orb in the sky above; change both together to keep the
    // light on the water under it.
    PaintWater(p.art, lake, C(0xFFC07890u), C(0xFF2A2448u), p.X(560), C(0xFFFFF4E0u), seed + 2);
    // A boat on the water and the jetty the lanterns stand on.
    const Shape hull = Polygon({{p.X(660), p.Y(560)}, {p.X(760), p.Y(560)}, {p.X(740), p.Y(580)}, {p.X(676), p.Y(580)}});
    LitFill(p.art, hull, C(0xFF6A4028u), light, p.S(6), 0.4f);
    Texture(p.art, hull, Surface::Wood, seed + 3, p.S(3), 0.2f);
    p.art.Fill(Capsule(p.X(706), p.Y(560), p.X(706), p.Y(510), p.S(1.5f)), Brush::Solid(C(0xFF2A1A14u)));
    p.art.Fill(Polygon({{p.X(708), p.Y(514)}, {p.X(744), p.Y(552)}, {p.X(708), p.Y(552)}}), Brush::Solid(C(0xFFE8D8D0u)));
    const Shape jetty = Polygon({{p.X(380), p.Y(652)}, {p.X(560), p.Y(636)}, {p.X(566), p.Y(650)}, {p.X(386), p.Y(668)}});
    LitFill(p.art, jetty, C(0xFF7A5A3Au), light, p.S(3), 0.4f);
    Texture(p.art, jetty, Surface::Wood, seed + 4, p.S(2.5f), 0.25f);
    const RidgeLine shore = p.Ridge(690, 14, 200, seed + 5);
    PaintRidge(p.art, shore, C(0xFF2A3A34u), C(0xFF0E1412u), light, Surface::Grass, p.S(5));
    PaintGrass(p.art, 0, p.X(1024), p.Y(670), p.Y(768), 400, C(0xFF2E4A3Au), light, seed + 6);
    for (const float x : {180.0f, 480.0f, 930.0f}) {
        // The posts on the shore reach down to 690, but the one at 480 stops at 650, which lies on
        // the jetty's deck at that x. The exact float comparison holds because the loop's list
        // contains the same literal.
        const Shape post = Rect(p.X(x) - p.S(3), p.Y(560), p.S(6), p.Y(x == 480.0f ? 90 : 130));
        LitFill(p.art, post, C(0xFF3A2418u), light, p.S(2), 0.3f);
        LitFill(p.art, RoundRect(p.X(x) - p.S(10), p.Y(538), p.S(20), p.S(26), p.S(4)), C(0xFFFFD890u), light, p.S(5), 0.2f);
        p.art.Glow(Circle(p.X(x), p.Y(552), p.S(8)), p.S(30), WithAlpha(C(0xFFFFC860u), 0.35f));
    }
    PaintTree(p.art, p.X(80), p.Y(650), p.S(420), TreeLook{TreeLook::Willow, C(0xFF3A2A20u), C(0xFF6A8A5Au), {}}, light, seed + 7);
    PaintTree(p.art, p.X(985), p.Y(660), p.S(360), TreeLook{TreeLook::Willow, C(0xFF3A2A20u), C(0xFF5A7A52u), {}}, light, seed + 8);
}

void CopperHills(Plan& p, uint32_t seed) {
    const Light light = PlaceLight(2);
    KitRandom rng(seed);
    Sky(p, 0xFF2A6A8Au, 0xFFF4D8A8u, 420, seed);
    p.art.Glow(Circle(p.X(600), p.Y(30), p.S(40)), p.S(200), WithAlpha(C(0xFFFFF0C8u), 0.35f));
    Clouds(p, rng, 4, 60, 220, C(0xFFFFF4E8u), light, 0.85f);
    const Rgba haze = C(0xFFF0D0B0u);
    const RidgeLine far = p.Ridge(330, 60, 240, seed + 1, 0.75f);
    PaintRidge(p.art, far, Haze(C(0xFFC07A5Au), haze, 0.55f), Haze(C(0xFFA0604Au), haze, 0.45f), light, Surface::Rock, p.S(16));
    const RidgeLine mid = p.Ridge(440, 46, 190, seed + 2, 0.5f);
    PaintRidge(p.art, mid, C(0xFFC8743Au), C(0xFF7A3A1Eu), light, Surface::Rock, p.S(12));
    TreeRow(p, rng, mid, 12, 300, 1024, 30, 60, TreeLook{TreeLook::Pine, C(0xFF3A2414u), C(0xFF2E5A3Au), {}}, light);
    // Terraces of the diggings down the hill's face, with scrub and boulders on them.
    for (int i = 0; i < 3; ++i) {
        // The terraces are based at 500, 545 and 590, and each is darker than the one above. Each
        // is painted with its scrub before the next, so a nearer terrace can cover the feet of
        // what grows behind it.
        const RidgeLine terrace = p.Ridge(500 + i * 45.0f, 10, 140, seed + 20 + i);
        PaintRidge(p.art, terrace, Mix(C(0xFFC8743Au), C(0xFF8A4424u), 0.3f * i), Darker(C(0xFF7A3A1Eu), 0.1f * i), light, Surface::Rock, p.S(9));
        for (int k = 0; k < 7; ++k) {
            const float x = p.X(rng.Uniform(200, 1024));
            // Odd k gives a bush and even k a rock, so the seven items of a terrace are four rocks
            // and three bushes.
            if (k % 2) PaintBush(p.art, x, terrace.Top(x) + p.S(4), p.S(rng.Uniform(30, 50)), C(0xFF6A7A3Au), light, rng.Next());
            else PaintRock(p.art, x, terrace.Top(x) + p.S(6), p.S(rng.Uniform(26, 44)), p.S(rng.Uniform(14, 22)), C(0xFFC08A5Au), light, rng.Next(), nullptr);
        }
    }
    // The mine in the hill on the right: timbered mouth, rails and a cart of ore.
    const float mx = p.X(800), my = mid.Top(mx) + p.S(70);
    // The mouth is a rectangle 68 wide with a circle of radius 34 on its top edge, so the round
    // head meets the sides flush. The whole mine is measured from mx and my, and my comes from the
    // middle ridge, so it moves with that ridge when the seed changes.
    p.art.Fill(Union(Rect(mx - p.S(34), my - p.S(50), p.S(68), p.S(50)), Circle(mx, my - p.S(50), p.S(34))), Brush::Solid(C(0xFF1A0E0Au)));
    for (const float side : {-1.0f, 1.0f})
        LitFill(p.art, Rect(mx + side * p.S(36) - p.S(5), my - p.S(84), p.S(10), p.S(84)), C(0xFF7A5030u), light, p.S(3), 0.4f);
    LitFill(p.art, Rect(mx - p.S(48), my - p.S(92), p.S(96), p.S(12)), C(0xFF7A5030u), light, p.S(3), 0.4f);
    Texture(p.art, Rect(mx - p.S(48), my - p.S(92), p.S(96), p.S(92)), Surface::Wood, seed + 3, p.S(3), 0.15f);
    p.art.Glow(Circle(mx + p.S(30), my - p.S(70), p.S(4)), p.S(18), WithAlpha(C(0xFFFFC060u), 0.6f));
    p.art.Fill(Circle(mx + p.S(30), my - p.S(70), p.S(4)), Brush::Solid(C(0xFFFFF0C0u)));
    // The cliff on the left with its falls.
    std::vector<Point2> cliff;
    // These points trace the cliff's wavy right edge downwards, from about (184, 40) to about
    // (220, 740). The two points added after the loop close the shape along the left side of the
    // canvas.
    for (int i = 0; i <= 20; ++i) {
        const float t = i / 20.0f;
        cliff.push_back({p.X(150 + 40 * std::sin(t * 7 + 1) + 30 * t), p.Y(40 + 700 * t)});
    }
    cliff.push_back({0, p.Y(768)});
    cliff.push_back({0, p.Y(40)});
    const Shape rock = Polygon(std::move(cliff));
    LitFill(p.art, rock, C(0xFFB0683Au), light, p.S(60), 0.4f);
    Texture(p.art, rock, Surface::Rock, seed + 4, p.S(18), 0.3f);
    const Shape falls = Rect(p.X(44), p.Y(60), p.S(54), p.Y(560));
    p.art.Fill(falls, Brush::Linear(p.X(44), 0, C(0xFFB8E8F0u), p.X(98), 0, C(0xFF6AB8D0u)));
    for (int i = 0; i < 60; ++i) {
        const float x = p.X(46 + rng.Uniform(0, 50)), y = p.Y(rng.Uniform(60, 560)), len = p.Y(rng.Uniform(30, 120));
        // A streak is cut off at 620, the foot of the falls (60 + 560). One that starts at 560
        // with a length of 120 would otherwise run on to 680, into the pool.
        p.art.Fill(Capsule(x, y, x, std::min(y + len, p.Y(620)), p.S(rng.Uniform(0.6f, 1.6f))),
                   Brush::Solid(WithAlpha(C(0xFFFFFFFFu), rng.Uniform(0.3f, 0.8f))));
    }
    const Shape pool = Blob(p.X(150), p.Y(650), p.S(200), p.S(50), seed + 5, 0.1f);
    PaintWater(p.art, pool, C(0xFF7AC8D8u), C(0xFF2A6A80u), p.X(80), C(0xFFFFFFFFu), seed + 6);
    // Spray centred on 620, the foot of the falls. It comes after both falls and pool so that it
    // veils the edge where they meet.
    Cloud(p.art, p.X(80), p.Y(620), p.S(180), p.S(60), WithAlpha(C(0xFFFFFFFFu), 0.5f), seed + 7);
    const RidgeLine near = p.Ridge(660, 14, 220, seed + 8);
    PaintRidge(p.art, near, C(0xFF9A6A3Au), C(0xFF4A2A14u), light, Surface::Grass, p.S(6));
    PaintGrass(p.art, p.X(250), p.X(1024), p.Y(650), p.Y(768), 300, C(0xFFB0A050u), light, seed + 9);
    for (int i = 0; i < 8; ++i)
        PaintRock(p.art, p.X(rng.Uniform(280, 1000)), p.Y(rng.Uniform(670, 750)), p.S(rng.Uniform(30, 60)), p.S(rng.Uniform(16, 30)),
                  C(0xFFB87A4Au), light, rng.Next(), nullptr);
    // Glints of copper ore in the near rocks.
    for (int i = 0; i < 24; ++i) Sparkle(p.art, p.X(rng.Uniform(260, 1000)), p.Y(rng.Uniform(660, 750)), p.S(rng.Uniform(2, 5)), Rgba{1, 0.8f, 0.5f, 0.8f});
}

void Frostwatch(Plan& p, uint32_t seed) {
    const Light light = PlaceLight(3);
    KitRandom rng(seed);
    Sky(p, 0xFF2A2A5Au, 0xFFF4A878u, 450, seed);
    // Painted before the far ridge, so that the peaks stand in front of it. Its x of 330 returns
    // as the light's position on the frozen lake below.
    PaintOrb(p.art, p.X(330), p.Y(420), p.S(52), C(0xFFFFD890u), false, seed);
    Clouds(p, rng, 3, 100, 240, C(0xFFF8C8B8u), light, 0.7f);
    const Rgba haze = C(0xFFF0B8A0u);
    const RidgeLine far = p.Ridge(380, 90, 200, seed + 1, 0.9f);
    PaintRidge(p.art, far, Haze(C(0xFFF4F0F8u), haze, 0.35f), Haze(C(0xFF8A8AB0u), haze, 0.4f), light, Surface::Rock, p.S(20));
    Mist(p.art, p.Y(400), p.Y(450), p.Y(480), WithAlpha(C(0xFFF8D8D0u), 0.5f), seed + 2);
    const RidgeLine mid = p.Ridge(485, 24, 240, seed + 3);
    PaintRidge(p.art, mid, C(0xFFF4F4FAu), C(0xFFA8B4D8u), light, Surface::Parchment, 0);
    TreeRow(p, rng, mid, 16, 0, 700, 40, 80, TreeLook{TreeLook::Pine, C(0xFF3A2A2Au), C(0xFF2E4A4Au), {}}, light);
    // The watchtower on its crag, the beacon burning on top.
    PaintRock(p.art, p.X(860), p.Y(540), p.S(220), p.S(150), C(0xFF7A7A90u), light, seed + 4, nullptr);
    StoneLook tower;
    tower.stone = C(0xFFB0A8B0u);
    tower.course = p.S(9);
    PaintTower(p.art, p.X(860), p.Y(250), p.S(80), p.Y(430), 0, 3, tower, light, seed + 5);
    // A patch of snow at 428 covers the straight line where the tower's foot, at 430, meets the
    // crag, so it must come after both.
    p.art.Fill(Blob(p.X(860), p.Y(428), p.S(60), p.S(10), seed + 6, 0.2f), Brush::Solid(C(0xFFF4F4FAu)));
    p.art.Glow(Circle(p.X(860), p.Y(225), p.S(14)), p.S(60), WithAlpha(C(0xFFFFB040u), 0.55f));
    // Five blobs make the flame, 7 units apart from 846 to 874, with the odd ones raised by 8.
    // Dividing by 4.0f rather than 4 keeps the fraction, so the colour runs in quarter steps from
    // yellow at the left to orange at the right.
    for (int i = 0; i < 5; ++i)
        p.art.Fill(Blob(p.X(860 + (i - 2) * 7), p.Y(228 - (i % 2) * 8), p.S(8), p.S(16), seed + 7 + i, 0.3f),
                   Brush::Solid(Mix(C(0xFFFFE080u), C(0xFFFF7A20u), i / 4.0f)));
    // The frozen lake.
    const Shape ice = Blob(p.X(440), p.Y(570), p.S(260), p.S(40), seed + 8, 0.08f);
    PaintWater(p.art, ice, C(0xFFD8E4F8u), C(0xFF8AA0C8u), p.X(330), C(0xFFFFE8C0u), seed + 9);
    const RidgeLine near = p.Ridge(650, 20, 260, seed + 10);
    PaintRidge(p.art, near, C(0xFFFFFFFFu), C(0xFFB0BCE0u), light, Surface::Parchment, 0);
    for (int i = 0; i < 6; ++i) {
        const float x = p.X(rng.Uniform(0, 1024));
        PaintTree(p.art, x, near.Top(x) + p.S(30), p.S(rng.Uniform(110, 170)), TreeLook{TreeLook::Pine, C(0xFF3A2A2Au), C(0xFF2A4A48u), {}}, light,
                  rng.Next());
    }
    // The post the lantern swings from.
    LitFill(p.art, Rect(p.X(470), p.Y(470), p.S(8), p.Y(200)), C(0xFF5A3A24u), light, p.S(3), 0.3f);
    LitFill(p.art, Rect(p.X(470), p.Y(470), p.S(50), p.S(7)), C(0xFF5A3A24u), light, p.S(3), 0.3f);
    // The cord hangs from the arm, which spans 470 to 520, and ends at 492. No lantern is painted
    // at its end here.
    p.art.Fill(Capsule(p.X(515), p.Y(476), p.X(515), p.Y(492), p.S(1)), Brush::Solid(C(0xFF2A1A10u)));
}

void SunkenLibrary(Plan& p, uint32_t seed) {
    const Light light = PlaceLight(4);
    KitRandom rng(seed);
    // The hall's back wall of pale stone.
    const Shape wall = Rect(0, 0, p.X(1024), p.Y(768));
    p.art.Fill(wall, Brush::Linear(0, 0, C(0xFF3A4A5Au), 0, p.Y(560), C(0xFF6A7A80u)));
    StoneLook stone;
    stone.stone = C(0xFF8A9098u);
    stone.course = p.S(16);
    Texture(p.art, wall, Surface::Stone, seed, p.S(16), 0.18f);
    // Tall windows full of a green-gold morning, with columns between them.
    for (int i = 0; i < 3; ++i) {
        // The three windows are centred on 300, 512 and 724. The loops for the light shafts and
        // for the reflections repeat this same formula, so a change of spacing has to be made in
        // all three.
        const float cx = p.X(300 + i * 212), w = p.S(130), top = p.Y(70), bottom = p.Y(470);
        const Shape win = Union(Rect(cx - w / 2, top + w / 2, w, bottom - top - w / 2), Circle(cx, top + w / 2, w / 2));
        PaintArch(p.art, cx, bottom, w, bottom - top, C(0xFFB8E0C8u), stone, light, seed + i);
        p.art.Fill(win, Brush::Linear(0, top, C(0xFFF4F0C8u), 0, bottom, C(0xFF8AC8B8u)));
        for (int k = 0; k < 3; ++k) {
            const float tx = cx + (k - 1) * w * 0.3f;
            PaintTree(p.art, tx, bottom, p.S(90 + 30 * k), TreeLook{TreeLook::Round, C(0xFF6A8A7Au), C(0xFFA8D0A8u), {}}, light, rng.Next());
        }
        // Both bars are intersected with the window's shape, which keeps their ends inside the
        // rounded head.
        p.art.Fill(Intersect(Rect(cx - p.S(2), top, p.S(4), bottom - top), win), Brush::Solid(C(0xFF3A4048u)));
        p.art.Fill(Intersect(Rect(cx - w / 2, p.Y(260), w, p.S(4)), win), Brush::Solid(C(0xFF3A4048u)));
        PaintVine(p.art, cx - w * 0.4f, top + p.S(20), p.S(220), C(0xFF2A4A2Au), C(0xFF5A9A5Au), light, rng.Next());
        PaintVine(p.art, cx + w * 0.4f, top + p.S(30), p.S(160), C(0xFF2A4A2Au), C(0xFF5A9A5Au), light, rng.Next());
    }
    // The inner columns stand midway between windows, as 406 lies between 300 and 512, and the
    // outer ones are the same 106 units beyond the first and last window.
    for (const float x : {194.0f, 406.0f, 618.0f, 830.0f}) {
        PaintTower(p.art, p.X(x), p.Y(40), p.S(44), p.Y(560), 0, 0, stone, light, rng.Next());
    }
    // The shelves on both sides, packed with books.
    for (const float x0 : {0.0f, 880.0f}) {
        // The second case starts at 880 and is 144 wide, so it ends flush with the plan's right
        // edge. Both reach down to 580, 20 units below the water line, and the water painted later
        // covers that end.
        const Shape case_ = Rect(p.X(x0), p.Y(20), p.S(144), p.Y(560));
        LitFill(p.art, case_, C(0xFF5A3A22u), light, p.S(4), 0.3f);
        Texture(p.art, case_, Surface::Wood, rng.Next(), p.S(4), 0.2f);
        for (int row = 0; row < 6; ++row) {
            // Shelves are 86 apart and 8 thick, which leaves 78 for books of at most 72; on a 4:3
            // canvas the tallest book still clears the shelf above by 6.
            const float sy = p.Y(110 + row * 86);
            float bx = p.X(x0 + 10);
            // Only a book's left edge is tested, so the last one may run past x0 + 134. With
            // widths of 8 to 16 and a gap of 1, a shelf takes between 8 and 14 books, and bx grows
            // on each pass, so the loop ends.
            while (bx < p.X(x0 + 134)) {
                const float bw = p.S(rng.Uniform(8, 16)), bh = p.S(rng.Uniform(52, 72));
                const Rgba c = Mix(C(0xFF7A2A2Au), C(0xFF2A5A6Au), rng.Uniform(0, 1));
                const Shape book = Rect(bx, sy - bh, bw, bh);
                LitFill(p.art, book, c, light, bw * 0.5f, 0.2f);
                p.art.Fill(Rect(bx, sy - bh * 0.8f, bw, p.S(2)), Brush::Solid(WithAlpha(C(0xFFE8C870u), 0.8f)));
                bx += bw + p.S(1);
            }
            LitFill(p.art, Rect(p.X(x0), sy, p.S(144), p.S(8)), C(0xFF6A4428u), light, p.S(3), 0.4f);
        }
    }
    // The light falling in from the windows.
    for (int i = 0; i < 3; ++i) {
        const float cx = p.X(300 + i * 212);
        // Each shaft leans to the left: 120 wide at the window, it lands between 220 and 60 units
        // left of the centre and fades to nothing at 700. It goes on before the water, which is
        // painted over its lower part.
        p.art.Fill(Polygon({{cx - p.S(60), p.Y(120)}, {cx + p.S(60), p.Y(120)}, {cx - p.S(60), p.Y(700)}, {cx - p.S(220), p.Y(700)}}),
                   Brush::Linear(0, p.Y(120), Rgba{1, 0.96f, 0.8f, 0.16f}, 0, p.Y(700), Rgba{1, 0.96f, 0.8f, 0.0f}));
    }
    // The flooded floor, the windows mirrored in it.
    const Shape water = Rect(0, p.Y(560), p.X(1024), p.Y(208));
    PaintWater(p.art, water, C(0xFF5A8A88u), C(0xFF1A3A40u), p.X(512), C(0xFFFFF4C8u), seed + 5);
    for (int i = 0; i < 3; ++i) {
        const float cx = p.X(300 + i * 212);
        // The gradient spans 565 to 715, the same 150 units as the rectangle, so the reflection
        // has faded out completely by its lower edge and shows no cut.
        p.art.Fill(Intersect(Rect(cx - p.S(60), p.Y(565), p.S(120), p.Y(150)), water),
                   Brush::Linear(0, p.Y(565), Rgba{0.9f, 0.95f, 0.8f, 0.3f}, 0, p.Y(715), Rgba{0.9f, 0.95f, 0.8f, 0.0f}));
    }
    // Books and lily pads afloat.
    for (int i = 0; i < 9; ++i) {
        const float x = p.X(rng.Uniform(80, 950)), y = p.Y(rng.Uniform(600, 740)), s = p.S(rng.Uniform(16, 28));
        // Odd items are lily pads, an ellipse with a wedge cut from its centre to the rim; even
        // ones are books, drawn as flat diamonds. Nine items make four pads and five books.
        if (i % 2) {
            LitFill(p.art, Subtract(Ellipse(x, y, s, s * 0.4f), Polygon({{x, y}, {x + s, y - s * 0.2f}, {x + s, y + s * 0.1f}})), C(0xFF4A8A4Au),
                    light, s * 0.3f, 0.3f);
        } else {
            LitFill(p.art, Polygon({{x - s, y}, {x, y - s * 0.3f}, {x + s, y}, {x, y + s * 0.3f}}), C(0xFF8A3A2Au), light, s * 0.2f, 0.3f);
        }
    }
}

void Emberwood(Plan& p, uint32_t seed) {
    const Light light = PlaceLight(5);
    KitRandom rng(seed);
    Sky(p, 0xFF2A1030u, 0xFFC05A3Au, 420, seed);
    Stars(p.art, rng, static_cast<int>(60 * p.kx * p.ky), p.X(1024), p.Y(200));
    const Rgba haze = C(0xFFC06A4Au);
    const RidgeLine far = p.Ridge(400, 30, 200, seed + 1);
    PaintRidge(p.art, far, Haze(C(0xFF5A2A3Au), haze, 0.5f), Haze(C(0xFF3A1A2Au), haze, 0.4f), light, Surface::Grass, 0);
    TreeRow(p, rng, far, 24, 0, 1024, 40, 70, TreeLook{TreeLook::Round, C(0xFF3A1A1Au), Haze(C(0xFFA03A2Au), haze, 0.4f), {}}, light);
    const RidgeLine mid = p.Ridge(520, 24, 240, seed + 2);
    PaintRidge(p.art, mid, C(0xFF5A2A24u), C(0xFF2A1014u), light, Surface::Grass, p.S(6));
    // The glowing trees: their crowns burn like coals and light the ground under them.
    for (int i = 0; i < 7; ++i) {
        const float x = p.X(60 + i * 150 + rng.Uniform(-30, 30));
        const float h = p.S(rng.Uniform(240, 320));
        // The glow is painted before its tree, so it shines from behind the crown. It sits at 60
        // percent of the tree's height: for h = 300 that is 180 above the ground, with a blur of
        // about 24. The floor of 2 keeps a blur on small canvases.
        SoftLight(p.art, x, mid.Top(x) - h * 0.6f, h * 0.45f, h * 0.35f, WithAlpha(C(0xFFFF7A30u), 0.35f), std::max(2, static_cast<int>(h * 0.08f)));
        PaintTree(p.art, x, mid.Top(x) + p.S(10), h, TreeLook{TreeLook::Blossom, C(0xFF2A1410u), C(0xFFD0502Au), C(0xFFFFD060u)}, light, rng.Next());
    }
    // The stream and the mill whose wheel turns at its side.
    std::vector<Point2> bank;
    // The upper bank runs from right to left and the second loop returns along the lower one,
    // which closes the outline without crossing. The stream widens towards the viewer, from 40
    // units at the right (600 to 640) to 110 at the left (720 to 830), where it leaves the plan's
    // foot at 768.
    for (int i = 0; i <= 16; ++i) {
        const float t = i / 16.0f;
        bank.push_back({p.X(1024 - 760 * t), p.Y(600 + 150 * t * t) - p.S(30 * t)});
    }
    for (int i = 16; i >= 0; --i) {
        const float t = i / 16.0f;
        bank.push_back({p.X(1024 - 760 * t), p.Y(640 + 150 * t * t) + p.S(40 * t)});
    }
    const Shape stream = Polygon(std::move(bank));
    PaintWater(p.art, stream, C(0xFFB06A5Au), C(0xFF3A1A2Au), p.X(700), C(0xFFFFC080u), seed + 3);
    StoneLook mill;
    mill.stone = C(0xFF8A7060u);
    mill.roof = C(0xFF5A2A2Au);
    mill.window = C(0xFFFFC060u);
    mill.course = p.S(7);
    PaintWall(p.art, p.X(400), p.Y(560), p.S(150), p.Y(680), false, mill, light, seed + 4);
    PaintHouse(p.art, p.X(475), p.Y(565), p.S(170), p.S(90), C(0xFFD8B898u), mill, light, seed + 4);
    PaintWindow(p.art, p.X(430), p.Y(600), p.S(18), p.S(28), true, mill);
    PaintWindow(p.art, p.X(500), p.Y(600), p.S(18), p.S(28), true, mill);
    const RidgeLine near = p.Ridge(720, 16, 200, seed + 5);
    PaintRidge(p.art, near, C(0xFF4A2020u), C(0xFF1A0A0Cu), light, Surface::Grass, p.S(5));
    PaintGrass(p.art, 0, p.X(1024), p.Y(700), p.Y(768), 300, C(0xFF7A3A2Au), light, seed + 6);
    for (int i = 0; i < 40; ++i)
        Sparkle(p.art, p.X(rng.Uniform(0, 1024)), p.Y(rng.Uniform(300, 720)), p.S(rng.Uniform(2, 4)), Rgba{1, 0.7f, 0.3f, 0.8f});
}

void CrownOfStars(Plan& p, uint32_t seed) {
    const Light light = PlaceLight(6);
    KitRandom rng(seed);
    Sky(p, 0xFF0A0E2Au, 0xFF4A5AA8u, 520, seed);
    Stars(p.art, rng, static_cast<int>(600 * p.kx * p.ky), p.X(1024), p.Y(480));
    // Ribbons of northern light.
    for (int i = 0; i < 3; ++i) {
        std::vector<Point2> band;
        // The two edges share one sine and lie 90 units apart, so a ribbon keeps its thickness as
        // it waves; i * 1.7f puts the three out of step. The lower edge is walked backwards to
        // close the outline.
        for (int x = 0; x <= 1024; x += 32) band.push_back({p.X(x), p.Y(110.0f + i * 50 + 40 * std::sin(x / 150.0f + i * 1.7f))});
        for (int x = 1024; x >= 0; x -= 32) band.push_back({p.X(x), p.Y(170.0f + i * 50 + 40 * std::sin(x / 150.0f + i * 1.7f) + 30)});
        // Each ribbon gets a canvas of its own so that the blur softens the ribbon alone and
        // leaves the stars behind it sharp. It has the full size of the picture, so the same
        // coordinates serve and it is drawn back at 0, 0.
        Canvas ribbon(p.art.Width(), p.art.Height());
        // The gradient is fixed to the plan, not to the ribbon, so lower ribbons come out fainter:
        // the opacity is about 0.21 at 110 but only 0.10 at 210, and zero at 300.
        ribbon.Fill(Polygon(band), Brush::Linear(0, p.Y(100), WithAlpha(C(0xFF8AFFD0u), 0.22f), 0, p.Y(300), WithAlpha(C(0xFFA08AFFu), 0.0f)));
        // On a canvas narrower than 128 pixels, S(8) would truncate to 0; the minimum of 1 keeps
        // some blur.
        ribbon.BoxBlur(std::max(1, static_cast<int>(p.S(8))));
        p.art.Draw(ribbon, 0, 0);
    }
    PaintOrb(p.art, p.X(170), p.Y(150), p.S(56), C(0xFFF0F4FFu), true, seed);
    const Rgba haze = C(0xFF5A6AB8u);
    const RidgeLine far = p.Ridge(480, 90, 180, seed + 1, 0.9f);
    PaintRidge(p.art, far, Haze(C(0xFF3A4A8Au), haze, 0.5f), Haze(C(0xFF2A3470u), haze, 0.4f), light, Surface::Rock, p.S(20));
    // The crown: five spires of rock round a star that burns on the highest.
    const float cx = p.X(620), foot = p.Y(560);
    // Each pair is a spire's offset from the centre and its height above the foot. The bases are
    // 68 wide and 55 apart, so neighbours overlap and the five read as one mass.
    const float spires[5][2] = {{-110, 160}, {-55, 230}, {0, 300}, {55, 230}, {110, 160}};
    for (const auto& sp : spires) {
        const float x = cx + p.S(sp[0]), top = foot - p.S(sp[1]);
        const Shape spire = Polygon({{x - p.S(34), foot}, {x - p.S(12), top + p.S(30)}, {x, top}, {x + p.S(12), top + p.S(30)}, {x + p.S(34), foot}});
        LitFill(p.art, spire, C(0xFF4A5088u), light, p.S(20), 0.5f);
        Texture(p.art, spire, Surface::Rock, rng.Next(), p.S(12), 0.3f);
        Sparkle(p.art, x, top, p.S(8), Rgba{0.9f, 0.95f, 1, 0.9f});
    }
    // The 300 is the height of the middle spire in the table, which puts the glow on its tip. The
    // sparkle sits 10 higher; all three numbers go together.
    p.art.Glow(Circle(cx, foot - p.S(300), p.S(10)), p.S(60), WithAlpha(C(0xFFFFF4C0u), 0.6f));
    Sparkle(p.art, cx, foot - p.S(310), p.S(26), Rgba{1, 0.97f, 0.8f, 1});
    // The sea of clouds below the peaks.
    p.art.Fill(Rect(0, p.Y(560), p.X(1024), p.Y(208)), Brush::Linear(0, p.Y(540), C(0xFF8A90C8u), 0, p.Y(768), C(0xFF3A4080u)));
    // The rows lie at 540 to 560, 600 to 630 and 660 to 700, each darker than the one behind. The
    // first covers the hard line at 560 where the spires stand and the fill begins.
    for (int row = 0; row < 3; ++row)
        Clouds(p, rng, 6, 540 + row * 60.0f, 560 + row * 70.0f, Mix(C(0xFFD8DCF8u), C(0xFF8A90C8u), row * 0.3f), light, 0.9f);
    const RidgeLine near = p.Ridge(710, 26, 200, seed + 2, 0.4f);
    PaintRidge(p.art, near, C(0xFF2A3060u), C(0xFF0E1230u), light, Surface::Rock, p.S(10));
}

} // namespace

// The chapter numbers must stay in step with PaintPlace, since each place asks for its light by a
// fixed index. The default serves chapter 6 and also any number outside 0 to 5.
Light PlaceLight(int chapter) {
    Light l;
    switch (chapter) {
    case 0: l = Light::FromSide(true, C(0xFFFFF0C8u), C(0xFF3A5A8Au)); break;
    // FromSide replaces the whole Light, so dx or dy can only be adjusted after the assignment.
    case 1: l = Light::FromSide(false, C(0xFFFFE8E0u), C(0xFF2A2450u)); l.dx = -0.15f; break;
    case 2: l = Light::FromSide(true, C(0xFFFFF0D0u), C(0xFF3A5A7Au)); l.dx = 0.25f; break;
    case 3: l = Light::FromSide(false, C(0xFFFFC890u), C(0xFF4A4A8Au)); l.dy = -0.35f; break;
    case 4: l = Light::FromSide(true, C(0xFFFFF4D0u), C(0xFF2A4A5Au)); break;
    case 5: l = Light::FromSide(true, C(0xFFFFA060u), C(0xFF3A1A3Au)); break;
    default: l = Light::FromSide(false, C(0xFFE8F0FFu), C(0xFF1A2050u)); break;
    }
    return l;
}

// Paints one finished picture over the canvas. A chapter outside 0 to 5 gets the last place,
// matching the default in PlaceLight. The vignette has to come last, so that it darkens the
// complete scene and not just the layers painted so far.
void PaintPlace(Canvas& art, int chapter, uint32_t seed) {
    Plan p(art);
    switch (chapter) {
    case 0: MeadowGate(p, seed); break;
    case 1: Willowmere(p, seed); break;
    case 2: CopperHills(p, seed); break;
    case 3: Frostwatch(p, seed); break;
    case 4: SunkenLibrary(p, seed); break;
    case 5: Emberwood(p, seed); break;
    default: CrownOfStars(p, seed); break;
    }
    Vignette(art, art.Width(), art.Height(), 0.4f);
}

// Unlike the helpers above, this takes canvas pixels, with (cx, cy) as the cloud's centre; callers
// that work in plan units scale first.
void Cloud(Canvas& art, float cx, float cy, float w, float h, const Rgba& colour, uint32_t seed) {
    KitRandom rng(seed);
    const int blur = std::max(2, static_cast<int>(h * 0.12f));
    // The margin leaves room for the blur and for ellipses that reach past the given size. For a
    // cloud of 180 x 60 the blur is 7 and the margin 21, so the puff is 222 x 102; an ellipse can
    // reach 1.08 of the width, about 14 pixels over.
    const int margin = 3 * blur;
    Canvas puff(static_cast<int>(w) + 2 * margin, static_cast<int>(h) + 2 * margin);
    for (int i = 0; i < 7; ++i) {
        const float px = margin + w * rng.Uniform(0.2f, 0.8f), py = margin + h * rng.Uniform(0.45f, 0.65f);
        puff.Fill(Ellipse(px, py, w * rng.Uniform(0.15f, 0.28f), h * rng.Uniform(0.22f, 0.38f)), Brush::Solid(colour));
    }
    puff.BoxBlur(blur);
    // The margin is taken off again, so the cloud and not its padded canvas is centred: 180 x 60
    // at (80, 620) is drawn from (-31, 569).
    art.Draw(puff, static_cast<int>(cx - w / 2) - margin, static_cast<int>(cy - h / 2) - margin);
}

} // namespace datakit
