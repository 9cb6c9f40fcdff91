// The chapter scenes of the mini-games, painted in the game's look: the chapter's sky over
// layered hills, trees, stones and flowers, with small things hidden all over it. The same
// picture is cut into the tiles of the chapter's picture puzzle, so every part of it differs:
// the light drifts across it, the sky darkens upwards, and something sits in every tile.
#include "minigames/SceneArt.h"

#include <array>
#include <cmath>
#include <numbers>

#include "paint/KitRandom.h"
#include "paint/Palette.h"

namespace datakit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kScreenHeight = 768.0f;

Rgba C(uint32_t argb) { return FromArgb(argb); }

// One look per chapter, shared with the chapter's picture in the book.
struct ChapterLook {
    // The table below fills these fields by position, so their order here must match the columns
    // there.
    uint32_t skyTop, skyLow, hill, ground, foliage, accent;
    int stars;
};
// Indexed by chapter, 0 to 6. A missing row would still compile and leave that chapter with zero
// colours and no stars.
constexpr std::array<ChapterLook, kSceneChapters> kLooks = {{
    {0xFF1B2A5Eu, 0xFFE8A65Au, 0xFF3C6A3Au, 0xFF2C4A22u, 0xFF5FA046u, 0xFFF2C230u, 30},   // meadow at dawn
    {0xFF2E1B4Eu, 0xFFD87A8Au, 0xFF3A5A5Au, 0xFF24403Cu, 0xFF6FA88Au, 0xFF7AD0E0u, 50},   // lake and willows
    {0xFF0F3A4Au, 0xFF7AD0C0u, 0xFF8A5A2Au, 0xFF5A3A1Au, 0xFFC07A34u, 0xFFE89A4Au, 20},   // copper hills
    {0xFF4A2A1Au, 0xFFF0C070u, 0xFF8AA6C8u, 0xFF5A7090u, 0xFFDCEAF8u, 0xFFBFE4FFu, 40},   // winter watch
    {0xFF1A3A2Au, 0xFFA0D080u, 0xFF2A5A5Au, 0xFF183A40u, 0xFF3A9A8Au, 0xFFE8D08Au, 25},   // sunken library
    {0xFF3A1A3Au, 0xFFE090D0u, 0xFF5A2A22u, 0xFF3A1A14u, 0xFFD2562Eu, 0xFFFF9A40u, 35},   // ember wood
    {0xFF101830u, 0xFF8090E0u, 0xFF2A2A5Au, 0xFF1A1A3Au, 0xFF6A6AC8u, 0xFFFFE9A8u, 140},  // crown of stars
}};

// The random picks below spell out the range 0 to 7, so a change in the number of colours must be
// carried over to them; the placed objects use size() instead.
constexpr std::array<uint32_t, 8> kObjectColours = {
    0xFFE23B3Bu, 0xFF3DBE4Au, 0xFF3A7BE0u, 0xFFF2C230u, 0xFFA64AD8u, 0xFFF07A2Au, 0xFF2ACFCFu, 0xFFF05AA8u,
};

void Vignette(Canvas& art, float strength) {
    const float cx = kSceneSize * 0.5f, cy = kScreenHeight * 0.5f;
    // The radius reaches the corners: half of 1024 by 768 gives sqrt(512 * 512 + 384 * 384) = 640.
    // Darkening therefore starts 0.65 * 640 = 416 pixels from the centre and reaches full strength
    // only in the corners.
    const float r = std::sqrt(cx * cx + cy * cy);
    art.Fill(Rect(0, 0, kSceneSize, kScreenHeight),
             Brush::Radial(cx, cy, r, {ColorStop{0, Rgba{0, 0, 0, 0}}, ColorStop{0.65f, Rgba{0, 0, 0, 0}},
                                       ColorStop{1, Rgba{0, 0, 0, strength}}}));
}

// Adds a short, weaker wave to a long one so that the hills look irregular. The two together swing
// up to 1.4 amplitudes from the base: with base 400 and amplitude 46 the crest stays between about
// y 336 and 464. Takes one number from rng.
void Ridge(Canvas& art, KitRandom& rng, float base, float amplitude, float wavelength, const Rgba& colour) {
    std::vector<Point2> ridge;
    const float phase = rng.Uniform(0, 2 * kPi);
    // 1024 is a multiple of 16, so the last point lands exactly on the right edge before the
    // outline drops to the bottom corners.
    for (int x = 0; x <= kSceneSize; x += 16) {
        const float fx = static_cast<float>(x);
        ridge.push_back({fx, base - amplitude * std::sin(phase + fx / wavelength) -
                                 amplitude * 0.4f * std::sin(phase * 1.7f + fx / (wavelength * 0.37f))});
    }
    ridge.push_back({static_cast<float>(kSceneSize), kScreenHeight});
    ridge.push_back({0.0f, kScreenHeight});
    const Shape hill = Polygon(ridge);
    art.Fill(hill, Brush::Linear(0, base - amplitude, colour, 0, base + 220, Darker(colour, 0.35f)));
    // Seeding the grain from the base height gives ridges at different heights their own pattern,
    // yet the same one on each run; base 400 gives seed 2800.
    art.Noise(hill, static_cast<uint32_t>(base * 7), 18.0f, 0.06f);
}

// (x, y) is the foot of the trunk and the tree grows upwards from it. With size 40 and y 600 the
// trunk ends at 556, and the five leaf blobs have their centres between 556 and 532, so they hide
// its top.
void Tree(Canvas& art, float x, float y, float size, const ChapterLook& look, KitRandom& rng) {
    const Rgba trunk = C(palette::kWoodDark);
    art.Shadow(Ellipse(x, y + 2, size * 0.7f, size * 0.18f), 0, 0, 6, C(palette::kShadow));
    art.Fill(Capsule(x, y, x + rng.Uniform(-3, 3), y - size * 1.1f, size * 0.12f), Brush::Solid(trunk));
    const Rgba leaves = C(look.foliage);
    for (int k = 0; k < 5; ++k) {
        const float lx = x + rng.Uniform(-0.45f, 0.45f) * size, ly = y - size * (1.1f + rng.Uniform(0.0f, 0.6f));
        const float r = size * rng.Uniform(0.35f, 0.55f);
        const Shape blob = Circle(lx, ly, r);
        art.Fill(blob, Brush::Radial(lx - r * 0.4f, ly - r * 0.5f, r * 1.6f, Lighter(leaves, 0.25f), Darker(leaves, 0.35f)));
    }
}

void Stone(Canvas& art, float x, float y, float size, const ChapterLook& look) {
    const Shape stone = Ellipse(x, y, size, size * 0.6f);
    art.Shadow(stone, 2, 3, 4, C(palette::kShadow));
    // Half of the stone's colour comes from the chapter's hills, so stones suit the scene without
    // a colour of their own in the table.
    const Rgba base = Mix(C(look.hill), C(0xFF9A9A9Au), 0.5f);
    art.Fill(stone, Brush::Radial(x - size * 0.4f, y - size * 0.4f, size * 1.6f, Lighter(base, 0.3f), Darker(base, 0.4f)));
}

void Flower(Canvas& art, float x, float y, float size, const Rgba& colour) {
    for (int k = 0; k < 5; ++k) {
        const float a = k * 2 * kPi / 5;
        art.Fill(Circle(x + std::cos(a) * size * 0.55f, y + std::sin(a) * size * 0.55f, size * 0.42f),
                 Brush::Solid(colour));
    }
    // The petals reach inwards only to 0.55 - 0.42 = 0.13 of the size from the centre. This disc
    // of 0.32, painted last, closes the gap between them.
    art.Fill(Circle(x, y, size * 0.32f), Brush::Solid(C(palette::kGoldLight)));
}

// The outline of one kind of hidden object centred on (x, y); some kinds are drawn in two parts.
Shape ObjectShape(int kind, float x, float y, float r) {
    // Kinds 0 to 10 have their own case and kind 11 falls to the default, as would any other
    // value. A new kind needs the 12 in PaintScene and the decoys' range of 0 to 11 raised with
    // it.
    switch (kind) {
    case 0: return Circle(x, y, r * 0.8f);                                                   // pearl
    case 1: return Inflate(RegularPolygon(x, y, r * 0.8f, 6, kPi / 6), 2);                   // hex gem
    case 2: return Inflate(RegularPolygon(x, y, r * 0.9f, 4, 0), 2);                         // diamond
    case 3: return Inflate(Star(x, y, r, r * 0.45f, 5, 0), 1.5f);                            // star
    // The second circle bites into the upper right, so the crescent that remains bulges to the
    // lower left.
    case 4: return Subtract(Circle(x, y, r * 0.85f), Circle(x + r * 0.45f, y - r * 0.25f, r * 0.7f));  // moon
    case 5: return Union(Ring(x - r * 0.45f, y, r * 0.38f, r * 0.18f),                       // key
                         Union(Capsule(x - r * 0.1f, y, x + r * 0.95f, y, r * 0.13f),
                               Rect(x + r * 0.55f, y, r * 0.14f, r * 0.38f)));
    case 6: return Union(Union(Circle(x - r * 0.38f, y - r * 0.2f, r * 0.45f), Circle(x + r * 0.38f, y - r * 0.2f, r * 0.45f)),
                         Polygon({{x - r * 0.8f, y - r * 0.05f}, {x + r * 0.8f, y - r * 0.05f}, {x, y + r * 0.85f}}));  // heart
    case 7: return Union(Ellipse(x, y - r * 0.25f, r * 0.85f, r * 0.5f),                      // mushroom
                         RoundRect(x - r * 0.22f, y - r * 0.1f, r * 0.44f, r * 0.9f, r * 0.15f));
    case 8: return Polygon({{x - r * 0.9f, y + r * 0.55f}, {x - r * 0.9f, y - r * 0.45f}, {x - r * 0.45f, y},
                            {x, y - r * 0.7f}, {x + r * 0.45f, y}, {x + r * 0.9f, y - r * 0.45f}, {x + r * 0.9f, y + r * 0.55f}});  // crown
    case 9: return Union(Intersect(Circle(x - r * 0.45f, y + r * 0.3f, r * 0.95f), Circle(x + r * 0.45f, y - r * 0.3f, r * 0.95f)),
                         Capsule(x - r * 0.55f, y + r * 0.6f, x - r * 0.85f, y + r * 0.95f, r * 0.08f));  // leaf
    case 10: return Union(Polygon({{x - r * 0.7f, y + r * 0.55f}, {x - r * 0.45f, y - r * 0.5f}, {x + r * 0.45f, y - r * 0.5f},
                                   {x + r * 0.7f, y + r * 0.55f}}),
                          Union(Circle(x, y - r * 0.5f, r * 0.45f), Circle(x, y + r * 0.7f, r * 0.16f)));  // bell
    default: return Union(Ring(x, y + r * 0.15f, r * 0.6f, r * 0.2f),                       // ring with a stone
                          Inflate(RegularPolygon(x, y - r * 0.6f, r * 0.3f, 4, 0), 1));
    }
}

// Parts are joined into a single shape first, so shadow, fill and dark outline follow the object's
// whole silhouette instead of showing seams between its parts.
void HiddenObject(Canvas& art, int kind, const Rgba& colour, float x, float y, float r) {
    const Shape body = ObjectShape(kind, x, y, r);
    art.Shadow(body, 2, 3, 3, C(0x55000000u));
    art.Fill(body, Brush::Radial(x - r * 0.4f, y - r * 0.5f, r * 1.8f,
                                 {ColorStop{0, Lighter(colour, 0.5f)}, ColorStop{0.45f, colour}, ColorStop{1, Darker(colour, 0.45f)}}));
    art.Stroke(body, 1.6f, Brush::Solid(Darker(colour, 0.6f)));
    // The highlight is cut to the body shrunk by 2 pixels, so it neither covers the dark outline
    // nor fills the holes of rings and keys.
    art.Fill(Intersect(Ellipse(x - r * 0.25f, y - r * 0.45f, r * 0.4f, r * 0.18f), Inflate(body, -2)),
             Brush::Solid(WithAlpha(C(palette::kWhite), 0.55f)));
}

// Compares squared distances to avoid a root. A point exactly at the distance does not count as
// near, and an empty list gives false.
bool NearAny(const std::vector<BsxWriter::Point>& points, float x, float y, float distance) {
    for (const auto& p : points) {
        const float dx = x - p.x, dy = y - p.y;
        if (dx * dx + dy * dy < distance * distance) return true;
    }
    return false;
}

} // namespace

std::vector<BsxWriter::Point> HiddenObjectPoints(int chapter) {
    // The points have a generator of their own, seeded by the chapter alone. PaintScene and
    // WriteScene each call this function and must get the same list, or the hit points would miss
    // the painted objects.
    KitRandom rng(0x0B1EC7u + static_cast<uint32_t>(chapter) * 977u);
    std::vector<BsxWriter::Point> points;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 6; ++i)
            points.push_back({100 + 150 * i + (j % 2) * 60 + rng.Range(-11, 11), 96 + 150 * j + rng.Range(-11, 11), 0});
    return points;
}

// Paints from back to front with one generator seeded by the chapter, so the order of the steps
// fixes both what covers what and which random numbers a step gets; an extra draw changes
// everything random after it, though not the object points. The chapter must be 0 to 6, as it
// indexes the table unchecked.
Canvas PaintScene(int chapter) {
    const ChapterLook& look = kLooks[static_cast<size_t>(chapter)];
    KitRandom rng(0x5CE7Eu + static_cast<uint32_t>(chapter) * 131u);
    Canvas art(kSceneSize, static_cast<int>(kScreenHeight));
    art.Clear(0xFF000000u);
    const Rgba top = C(look.skyTop), low = C(look.skyLow);

    art.Fill(Rect(0, 0, kSceneSize, kScreenHeight), Brush::Linear(0, 0, top, 0, 620, low));
    // The light drifts from one side to the other, so no two parts of the sky look alike.
    art.Fill(Rect(0, 0, kSceneSize, kScreenHeight),
             Brush::Linear(0, 0, WithAlpha(C(look.accent), 0.28f), kSceneSize, 0, WithAlpha(Darker(top, 0.3f), 0.3f)));
    for (int i = 0; i < look.stars; ++i) {
        const float x = rng.Uniform(0, kSceneSize), y = rng.Uniform(0, 380);
        const float size = rng.Uniform(0.7f, 2.0f);
        if (size > 1.6f) art.Glow(Circle(x, y, size), 5, Rgba{1, 1, 0.9f, 0.35f});
        // Stars fade towards the horizon: the last factor is 1 at the top and 1 - 380 / 500 = 0.24
        // at the lowest possible star.
        art.Fill(Circle(x, y, size), Brush::Solid(Rgba{1, 0.97f, 0.9f, rng.Uniform(0.4f, 1.0f) * (1 - y / 500)}));
    }
    // Soft clouds drift across the sky, lit on their upper side.
    for (int k = 0; k < 9; ++k) {
        const float cx = 60.0f + 115.0f * k + rng.Uniform(-30, 30), cy = rng.Uniform(110, 330);
        // A cloud gets its own canvas so that the blur softens its puffs together and leaves the
        // sky and stars behind it sharp, and so that one opacity applies to the whole cloud.
        Canvas cloud(300, 140);
        for (int b = 0; b < 6; ++b) {
            const float bx = 60 + b * 36 + rng.Uniform(-10, 10), by = 80 + rng.Uniform(-22, 12);
            const float r = rng.Uniform(20, 38);
            cloud.Fill(Circle(bx, by, r), Brush::Linear(0, by - r, WithAlpha(Lighter(low, 0.55f), 0.75f), 0, by + r,
                                                       WithAlpha(Mix(top, low, 0.5f), 0.55f)));
        }
        cloud.BoxBlur(4);
        // The offsets bring the puffs' middle onto (cx, cy): they spread about x 150 and hang
        // around y 80 of the small canvas.
        art.Draw(cloud, static_cast<int>(cx) - 150, static_cast<int>(cy) - 80, rng.Uniform(0.45f, 0.8f));
    }
    // The orb moves right by 95 pixels per chapter, from x 220 in the first to 790 in the last.
    const float orbX = 220.0f + 95.0f * chapter, orbY = 170.0f;
    art.Glow(Circle(orbX, orbY, 46), 80, WithAlpha(Lighter(low, 0.5f), 0.55f));
    art.Fill(Circle(orbX, orbY, 46), Brush::Radial(orbX - 12, orbY - 14, 70, Lighter(low, 0.85f), Lighter(low, 0.45f)));

    const Rgba hill = C(look.hill);
    // The ridges go from far to near, since each one fills down to the bottom edge and covers the
    // lower part of those before it. The two far ones are blended with the darkened sky colour,
    // which makes them look distant.
    Ridge(art, rng, 400, 46, 150, Mix(Darker(top, 0.1f), hill, 0.35f));
    Ridge(art, rng, 480, 40, 120, Mix(hill, Darker(top, 0.2f), 0.3f));
    Ridge(art, rng, 570, 34, 95, hill);
    Ridge(art, rng, 660, 26, 70, C(look.ground));

    // A path winds over the near hills towards the light.
    const Rgba path = Mix(C(look.ground), C(palette::kParchmentDark), 0.45f);
    for (int k = 0; k < 48; ++k) {
        // Dividing by 47 lets the last of the 48 patches reach t = 1. They sit about 944 / 47 = 20
        // pixels apart and shrink from a half-width of 26 to 12, so they still overlap at the far
        // end.
        const float t = k / 47.0f;
        const float x = 40 + t * 944, y = 735 - 90 * t + 28 * std::sin(t * 9 + chapter);
        art.Fill(Ellipse(x, y, 26 - 14 * t, 9 - 4 * t), Brush::Solid(WithAlpha(path, 0.75f)));
    }
    for (int k = 0; k < 160; ++k) {
        const float x = rng.Uniform(0, kSceneSize), y = rng.Uniform(560, 768);
        const float h = rng.Uniform(5, 11);
        art.Fill(Capsule(x, y, x + rng.Uniform(-3, 3), y - h, 1.3f),
                 Brush::Solid(WithAlpha(Lighter(C(look.foliage), rng.Uniform(0.0f, 0.3f)), 0.8f)));
    }

    const auto points = HiddenObjectPoints(chapter);
    // Scenery away from the objects, so every object stays findable.
    for (int k = 0; k < 90; ++k) {
        const float x = rng.Uniform(30, kSceneSize - 30), y = rng.Uniform(420, 760);
        const int what = rng.Range(0, 9);
        // The test uses a point 30 pixels above the foot, because a tree's bulk is above it. Trees
        // and stones need 70 pixels of clearance, flowers only 40. A rejected try is not repeated,
        // so 90 is an upper limit.
        if (NearAny(points, x, y - 30, what < 7 ? 70.0f : 40.0f)) continue;
        // Values 0 to 3 give a tree, 4 to 6 a stone and 7 to 9 a flower. Trees lower in the
        // picture are nearer and larger: the factor is 0.88 at y 420 and 1.1 at y 750.
        if (what < 4) Tree(art, x, y, rng.Uniform(30, 56) * (0.6f + y / 1500), look, rng);
        else if (what < 7) Stone(art, x, y, rng.Uniform(9, 18), look);
        else Flower(art, x, y, rng.Uniform(5, 9), C(kObjectColours[static_cast<size_t>(rng.Range(0, 7))]));
    }
    for (int k = 0; k < 40; ++k) {
        const float x = rng.Uniform(20, kSceneSize - 20), y = rng.Uniform(40, 420);
        if (NearAny(points, x, y, 60)) continue;
        const float s = rng.Uniform(4, 10);
        art.Fill(Star(x, y, s, s * 0.3f, 4, rng.Uniform(0, kPi)), Brush::Solid(WithAlpha(C(look.accent), 0.7f)));
    }

    // Decoys of the same make between the objects, so the asked-for one must be looked for.
    std::vector<BsxWriter::Point> taken = points;
    // Stops at 18 decoys or after 160 tries, so a crowded picture may get fewer but the loop
    // always ends.
    for (int k = 0; k < 160 && taken.size() < points.size() + 18; ++k) {
        const float x = rng.Uniform(50, kSceneSize - 50), y = rng.Uniform(50, 600);
        // The list holds the real objects and the decoys accepted so far, so a new one keeps clear
        // of both. 75 pixels is well above the largest two radii together, 25 + 21 = 46.
        if (NearAny(taken, x, y, 75)) continue;
        // Only this local copy grows. The decoys never enter the list from HiddenObjectPoints, so
        // they do not become hit points.
        taken.push_back({static_cast<int>(x), static_cast<int>(y), 0});
        HiddenObject(art, rng.Range(0, 11), WithAlpha(C(kObjectColours[static_cast<size_t>(rng.Range(0, 7))]), 0.8f), x, y,
                     rng.Uniform(16, 21));
    }
    for (size_t i = 0; i < points.size(); ++i) {
        // 5 shares no factor with 12, so the 24 objects show each kind exactly twice, at i and i +
        // 12. The colour moves on by 36 % 8 = 4 between the two, so a pair never matches: in
        // chapter 0, objects 1 and 13 are both kind 5, with colours 3 and 7.
        const int kind = static_cast<int>((i * 5 + static_cast<size_t>(chapter)) % 12);
        const Rgba colour = C(kObjectColours[(i * 3 + static_cast<size_t>(chapter)) % kObjectColours.size()]);
        HiddenObject(art, kind, WithAlpha(colour, 0.88f), static_cast<float>(points[i].x),
                     static_cast<float>(points[i].y), rng.Uniform(19, 25));
    }
    // The vignette comes last so that it darkens the objects near the corners along with the
    // scenery.
    Vignette(art, 0.45f);
    return art;
}

} // namespace datakit
