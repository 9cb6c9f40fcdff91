// The chapter scenes of the mini-games. Each is a place to search: a room (the mine's
// workshop, the watchtower, the library, the observatory) whose window opens on the chapter's
// land, or a garden corner (the meadow, the lake shore, the glowing wood) framed by trees and a
// wall. Both are built round surfaces (shelves, a beam, a sill, a table, branches, a wall's
// top, the ground) and the hidden objects rest on those surfaces, at the scale of the things
// around them, in their light and partly in their colours; some lie half behind a leaf, a
// cloth or a pot, and look-alikes lie elsewhere. The same picture is cut into the tiles of the
// chapter's picture puzzle, so every part of it is different.
#include "minigames/SceneArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "backgrounds/Landscape.h"
#include "paint/Buildings.h"
#include "paint/KitRandom.h"
#include "paint/Nature.h"
#include "paint/Palette.h"
#include "paint/Scenery.h"
#include "paint/Texture.h"

namespace datakit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kScreenHeight = 768.0f;
// Where a press can reach an object: away from the edges and above the panel.
constexpr float kEdge = 64, kLowest = 560, kApart = 128;

Rgba C(uint32_t argb) { return FromArgb(argb); }

// A surface things can rest on: its top at y from x0 to x1.
struct Span { float x0, x1, y; };

bool IsRoom(int chapter) { return chapter == 2 || chapter == 3 || chapter == 4 || chapter == 6; }

// The window (or the open middle) of every scene, and the surfaces round it.
constexpr float kWinX0 = 340, kWinX1 = 684, kWinTop = 70, kSill = 410;

std::vector<Span> Surfaces(int chapter) {
    std::vector<Span> s;
    // The beam (or the long branch) along the top.
    s.push_back({90, 934, 150});
    for (const float y : {280.0f, 410.0f, 540.0f}) {
        s.push_back({70, 320, y});
        s.push_back({704, 954, y});
    }
    s.push_back({kWinX0 + 10, kWinX1 - 10, kSill});              // the sill or the wall's top
    s.push_back({300, 724, IsRoom(chapter) ? 540.0f : 548.0f});   // the table or the ground
    return s;
}

// The random picks below spell out the range 0 to 7, so a change in the number of colours must be
// carried over to them; the placed objects use size() instead.
constexpr std::array<uint32_t, 8> kObjectColours = {
    0xFFE23B3Bu, 0xFF3DBE4Au, 0xFF3A7BE0u, 0xFFF2C230u, 0xFFA64AD8u, 0xFFF07A2Au, 0xFF2ACFCFu, 0xFFF05AA8u,
};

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

// The mean colour of the picture round (x, y), so an object can take some of it.
Rgba Surroundings(const Canvas& art, float x, float y, float r) {
    float sr = 0, sg = 0, sb = 0;
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const Rgba c = FromArgb(art.Get(static_cast<int>(x + dx * r * 0.9f), static_cast<int>(y + dy * r * 0.9f)));
            sr += c.r; sg += c.g; sb += c.b;
            ++n;
        }
    return Rgba{sr / n, sg / n, sb / n, 1};
}

void PaintObject(Canvas& art, int kind, const Rgba& own, float blend, float x, float y, float r, const Light& light) {
    const Rgba around = Surroundings(art, x, y, r);
    const Rgba colour = Mix(own, around, blend);
    const Shape body = ObjectShape(kind, x, y, r);
    art.Shadow(body, -light.dx * 3, 3, 3, C(0x66000000u));
    LitFill(art, body, colour, light, r * 0.5f, 0.35f);
    art.Stroke(body, 1.2f, Brush::Solid(WithAlpha(Darker(colour, 0.55f), 0.8f)));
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

// The objects: each rests on a surface, its centre a little above the surface's top.
std::vector<BsxWriter::Point> PlaceObjects(int chapter) {
    std::vector<Span> spans = Surfaces(chapter);
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    // Along each surface from the left, each as close to the last as the spacing allows, with
    // a little play, so that the surfaces fill without a grid showing. The play can leave a
    // surface one short; then the next seed is tried, so every scene holds its full count.
    std::vector<BsxWriter::Point> points;
    for (uint32_t attempt = 0; attempt < 256; ++attempt) {
        KitRandom rng(0x0B1EC7u + static_cast<uint32_t>(chapter) * 977u + attempt * 7919u);
        points.clear();
        for (const Span& s : spans) {
            const float y = s.y - 16;
            float x = s.x0 + 20 + rng.Uniform(0, 14);
            while (x <= s.x1 - 20 && static_cast<int>(points.size()) < kHiddenObjects) {
                const float px = std::round(x);
                if (px >= kEdge && px <= kSceneSize - kEdge && y >= kEdge && y <= kLowest && !NearAny(points, px, y, kApart)) {
                    points.push_back({static_cast<int>(px), static_cast<int>(y), 0});
                    x += kApart + rng.Uniform(0, 8);
                } else {
                    x += 6;
                }
            }
        }
        if (static_cast<int>(points.size()) == kHiddenObjects) break;
    }
    return points;
}

// Things that belong on a surface and fill it: books, jars, candles, pots, baskets, scrolls.
void Clutter(Canvas& art, KitRandom& rng, const Span& s, const std::vector<BsxWriter::Point>& keepClear, bool room, const Light& light) {
    float x = s.x0 + rng.Uniform(0, 10);
    while (x < s.x1 - 8) {
        const int what = rng.Range(0, room ? 5 : 3);
        const float w = rng.Uniform(18, 40);
        if (NearAny(keepClear, x + w * 0.5f, s.y - 16, 30 + w * 0.5f)) {
            x += 12;
            continue;
        }
        const float h = rng.Uniform(34, 84);
        const Rgba tint = Mix(C(0xFF8A3A2Au), C(0xFF3A5A7Au), rng.Uniform(0, 1));
        if (!room && s.y < 500) {   // on a bough: a nest, a cluster of fruit or a spray of blossom
            if (what == 0) {
                const Shape nest = Intersect(Ellipse(x + w * 0.5f, s.y - 4, w * 0.6f, 12), Rect(x - w, s.y - 12, w * 3, 20));
                for (int i = 0; i < 3; ++i)
                    LitFill(art, Ellipse(x + w * (0.3f + 0.2f * i), s.y - 12, 5, 6.5f), C(0xFFD8E8F0u), light, 4, 0.4f);
                LitFill(art, nest, C(0xFF8A6A3Au), light, 6, 0.3f);
                Texture(art, nest, Surface::Bark, rng.Next(), 2, 0.4f);
            } else if (what == 1) {
                for (int i = 0; i < 4; ++i) {
                    const float fx = x + w * (0.2f + 0.2f * i), fy = s.y + 10 + (i % 2) * 8;
                    art.Fill(Capsule(fx, s.y + 4, fx, fy - 6, 0.8f), Brush::Solid(C(0xFF3A2A1Au)));
                    LitFill(art, Circle(fx, fy, 6.5f), Mix(C(0xFFD83A2Au), C(0xFFF0A030u), rng.Uniform(0, 1)), light, 5, 0.5f);
                }
            } else {
                PaintFlowers(art, x, x + w, s.y - 12, s.y - 2, 6, Mix(C(0xFFF8F0F8u), C(0xFFF07AA0u), rng.Uniform(0, 1)), rng.Next());
            }
            x += w + rng.Uniform(6, 20);
            continue;
        }
        if (room && what <= 2) {   // a run of books
            const int n = rng.Range(2, 5);
            for (int i = 0; i < n; ++i) {
                const float bw = rng.Uniform(7, 12), bh = h * rng.Uniform(0.8f, 1.1f);
                LitFill(art, Rect(x, s.y - bh, bw, bh), Mix(tint, C(0xFF6A4A2Au), rng.Uniform(0, 0.6f)), light, bw * 0.5f, 0.2f);
                art.Fill(Rect(x, s.y - bh * 0.8f, bw, 2), Brush::Solid(WithAlpha(C(0xFFE8C870u), 0.7f)));
                x += bw + 1;
            }
        } else if (what == 3 || (!room && what == 0)) {   // a clay pot with a plant
            const Shape pot = Polygon({{x, s.y - h * 0.5f}, {x + w, s.y - h * 0.5f}, {x + w * 0.8f, s.y}, {x + w * 0.2f, s.y}});
            LitFill(art, pot, C(0xFFB8643Au), light, w * 0.3f, 0.3f);
            for (int i = 0; i < 4; ++i)
                PaintLeaf(art, x + w * 0.5f, s.y - h * 0.5f, rng.Uniform(12, 22), -kPi * rng.Uniform(0.2f, 0.8f), C(0xFF4A8A3Au), light);
            x += w;
        } else if (what == 4 || (!room && what == 1)) {   // a jar or a basket
            const Shape jar = RoundRect(x, s.y - h * 0.7f, w, h * 0.7f, w * 0.3f);
            LitFill(art, jar, room ? Mix(C(0xFF6A9AA0u), tint, 0.3f) : C(0xFFB08A4Au), light, w * 0.4f, 0.4f);
            if (!room) Texture(art, jar, Surface::Wood, rng.Next(), 3, 0.3f);
            x += w;
        } else if (what == 5) {   // a candle
            LitFill(art, RoundRect(x, s.y - h * 0.6f, 8, h * 0.6f, 2), C(0xFFF4E8D0u), light, 3, 0.3f);
            art.Glow(Ellipse(x + 4, s.y - h * 0.6f - 6, 2, 5), 10, WithAlpha(C(0xFFFFC860u), 0.5f));
            art.Fill(Ellipse(x + 4, s.y - h * 0.6f - 6, 2.5f, 5), Brush::Solid(C(0xFFFFE8A0u)));
            x += 12;
        } else {   // a rock or a bunch of flowers
            if (!room) {
                PaintFlowers(art, x, x + w, s.y - 14, s.y - 2, 5, Mix(C(0xFFF07AA0u), C(0xFFF8E070u), rng.Uniform(0, 1)), rng.Next());
            } else {
                PaintRock(art, x + w * 0.5f, s.y, w, w * 0.5f, C(0xFF9A8A7Au), light, rng.Next(), nullptr);
            }
            x += w;
        }
        x += rng.Uniform(2, 12);
    }
}

// Shelves of wood with their brackets, along a span.
void Shelf(Canvas& art, const Span& s, const Rgba& wood, const Light& light, uint32_t seed) {
    const Shape board = RoundRect(s.x0 - 10, s.y, s.x1 - s.x0 + 20, 12, 2);
    art.Shadow(board, 0, 6, 6, C(0x66000000u));
    LitFill(art, board, wood, light, 4, 0.5f);
    Texture(art, board, Surface::Wood, seed, 4, 0.25f);
    for (const float x : {s.x0 + 14, s.x1 - 22})
        LitFill(art, Polygon({{x, s.y + 12}, {x + 8, s.y + 12}, {x + 8, s.y + 40}}), Darker(wood, 0.15f), light, 3, 0.3f);
}

void Room(Canvas& art, int chapter, const std::vector<BsxWriter::Point>& points, const Light& light) {
    KitRandom rng(0x5CE7Eu + static_cast<uint32_t>(chapter) * 131u);
    PaintPlace(art, chapter, 0x5CE0u + static_cast<uint32_t>(chapter));
    const uint32_t wallColour = chapter == 2 ? 0xFF7A5A44u : chapter == 3 ? 0xFF7A8098u : chapter == 4 ? 0xFF5A7478u : 0xFF343A66u;
    const Rgba wood = chapter == 6 ? C(0xFF4A3A5Au) : C(0xFF6A4428u);
    // The wall round the window.
    const Shape window = Union(Rect(kWinX0, kWinTop + (kWinX1 - kWinX0) / 2, kWinX1 - kWinX0, kSill - kWinTop - (kWinX1 - kWinX0) / 2),
                               Circle((kWinX0 + kWinX1) / 2, kWinTop + (kWinX1 - kWinX0) / 2, (kWinX1 - kWinX0) / 2));
    const Shape wall = Subtract(Rect(0, 0, kSceneSize, kScreenHeight), window);
    art.Fill(wall, Brush::Radial(512, 240, 800, C(wallColour), Darker(C(wallColour), 0.5f)));
    Texture(art, wall, chapter == 2 ? Surface::Rock : Surface::Stone, 0x5CE1u + chapter, chapter == 2 ? 22.0f : 24.0f, 0.22f);
    StoneLook stone;
    stone.stone = Lighter(C(wallColour), 0.15f);
    stone.course = 12;
    PaintArch(art, (kWinX0 + kWinX1) / 2, kSill, kWinX1 - kWinX0, kSill - kWinTop, Rgba{0, 0, 0, 0}, stone, light, 3);
    // The window's leading, and in the observatory the great telescope looking out of it.
    const Rgba lead = Darker(C(wallColour), 0.6f);
    art.Fill(Intersect(Rect((kWinX0 + kWinX1) / 2 - 3, kWinTop, 6, kSill - kWinTop), window), Brush::Solid(lead));
    for (const float y : {180.0f, 300.0f}) art.Fill(Intersect(Rect(kWinX0, y, kWinX1 - kWinX0, 5), window), Brush::Solid(lead));
    if (chapter == 6) {
        const Shape tube = Union(Capsule(400, 380, 640, 150, 18), Capsule(630, 160, 662, 130, 24));
        LitFill(art, tube, C(0xFFC8A048u), light, 14, 0.5f);
        for (const float t : {0.3f, 0.6f}) art.Fill(Capsule(400 + 240 * t - 14, 380 - 230 * t - 14, 400 + 240 * t + 14, 380 - 230 * t + 14, 3),
                                                    Brush::Solid(C(0xFF6A4A1Au)));
        for (const float dx : {-40.0f, 0.0f, 40.0f}) LitFill(art, Capsule(430, 360, 430 + dx, kSill, 4), C(0xFF5A3A22u), light, 3, 0.4f);
    }
    // Light from the window lies on the wall below it and on the table.
    const Rgba sun = WithAlpha(light.colour, 0.18f);
    art.Fill(Polygon({{kWinX0, kSill}, {kWinX1, kSill}, {kWinX1 + 140, 700}, {kWinX0 - 60, 700}}),
             Brush::Linear(0, kSill, sun, 0, 700, WithAlpha(light.colour, 0.0f)));
    // The floor.
    const Shape floor = Rect(0, 600, kSceneSize, kScreenHeight - 600);
    art.Fill(floor, Brush::Linear(0, 600, Darker(wood, 0.1f), 0, kScreenHeight, Darker(wood, 0.6f)));
    Texture(art, floor, Surface::Wood, 11, 9, 0.25f);
    // The beam along the top, with hanging herbs and a lamp.
    const Shape beam = Rect(0, 150, kSceneSize, 20);
    art.Shadow(beam, 0, 8, 8, C(0x70000000u));
    LitFill(art, beam, wood, light, 6, 0.5f);
    Texture(art, beam, Surface::Wood, 12, 5, 0.3f);
    // The sill and the table with its cloth.
    LitFill(art, RoundRect(kWinX0 - 20, kSill, kWinX1 - kWinX0 + 40, 16, 3), stone.stone, light, 5, 0.5f);
    const Shape table = RoundRect(280, 540, 464, 18, 4);
    art.Shadow(table, 0, 10, 10, C(0x80000000u));
    LitFill(art, table, wood, light, 6, 0.5f);
    for (const float x : {300.0f, 704.0f}) LitFill(art, Rect(x, 556, 20, 160), Darker(wood, 0.2f), light, 6, 0.3f);
    const Shape cloth = Polygon({{420, 540}, {620, 540}, {650, 600}, {600, 596}, {560, 606}, {500, 598}, {450, 606}, {400, 598}});
    const Rgba clothColour = chapter == 6 ? C(0xFF2A3A8Au) : C(0xFF9A3A3Au);
    LitFill(art, cloth, clothColour, light, 12, 0.3f);
    Texture(art, cloth, Surface::Cloth, 13, 6, 0.25f);
    for (const Span& s : Surfaces(chapter)) {
        if (s.y < 200 || (s.x0 > kWinX0 && s.y < 500)) continue;   // the beam, the sill: drawn already
        if (s.x0 < 300 || s.x0 > 650) Shelf(art, s, wood, light, rng.Next());
    }
    // Side cases behind the shelves' ends.
    for (const float x : {40.0f, 964.0f}) LitFill(art, Rect(x, 180, 20, 420), Darker(wood, 0.25f), light, 6, 0.3f);
    for (const Span& s : Surfaces(chapter)) Clutter(art, rng, s, points, true, light);
    // What hangs from the beam says where we are: lanterns in the mine, herbs in the
    // watchtower, scrolls in the library, star lamps in the observatory.
    for (int i = 0; i < 10; ++i) {
        const float x = 60 + i * 100 + rng.Uniform(-20, 20);
        if (NearAny(points, x, 200, 72)) continue;
        art.Fill(Capsule(x, 170, x, 192, 1), Brush::Solid(C(0xFF3A2A1Au)));
        if (chapter == 2 || chapter == 6) {
            const Rgba glow = chapter == 2 ? C(0xFFFFC060u) : C(0xFFB8D8FFu);
            const Shape cage = RoundRect(x - 8, 192, 16, 22, 4);
            art.Glow(cage, 20, WithAlpha(glow, 0.45f));
            art.Fill(cage, Brush::Radial(x, 204, 12, Lighter(glow, 0.6f), glow));
            LitFill(art, Polygon({{x - 10, 194}, {x, 186}, {x + 10, 194}}), C(0xFF3A3030u), light, 3, 0.4f);
            if (chapter == 6) art.Fill(Star(x, 204, 6, 2.5f, 5, 0), Brush::Solid(C(0xFFFFFFFFu)));
        } else if (chapter == 4) {
            const Shape scroll = RoundRect(x - 9, 192, 18, 40, 3);
            LitFill(art, scroll, C(0xFFEADCB8u), light, 5, 0.3f);
            Texture(art, scroll, Surface::Parchment, rng.Next(), 6, 0.2f);
            for (const float y : {192.0f, 232.0f}) LitFill(art, Capsule(x - 12, y, x + 12, y, 2.5f), C(0xFF6A4428u), light, 2, 0.4f);
        } else {
            for (int k = 0; k < 5; ++k) PaintLeaf(art, x, 192, rng.Uniform(14, 24), kPi * rng.Uniform(0.3f, 0.7f), C(0xFF5A7A3Au), light);
        }
    }
    // Things that belong to the place stand at the shelves' ends: pickaxes and ore in the mine,
    // snowshoes at the watch, a globe in the library, a telescope in the observatory.
    const float ex = 330, ey = 540;
    if (!NearAny(points, ex, ey - 40, 60)) {
        if (chapter == 2) {
            LitFill(art, Capsule(ex - 10, ey, ex + 14, ey - 70, 3), C(0xFF7A5030u), light, 2, 0.3f);
            LitFill(art, Polygon({{ex - 4, ey - 74}, {ex + 34, ey - 60}, {ex + 14, ey - 70}, {ex - 20, ey - 80}}), C(0xFF8A8A90u), light, 3, 0.5f);
        } else if (chapter == 4 || chapter == 6) {
            LitFill(art, Circle(ex, ey - 40, 22), chapter == 4 ? C(0xFF4A8AA0u) : C(0xFF2A3A7Au), light, 20, 0.4f);
            art.Stroke(Circle(ex, ey - 40, 25), 2.5f, Brush::Solid(C(palette::kGoldDark)));
            LitFill(art, Rect(ex - 3, ey - 16, 6, 16), C(palette::kGoldDark), light, 2, 0.4f);
        }
    }
}

void Garden(Canvas& art, int chapter, const std::vector<BsxWriter::Point>& points, const Light& light) {
    KitRandom rng(0x5CE7Eu + static_cast<uint32_t>(chapter) * 131u);
    PaintPlace(art, chapter, 0x5CE0u + static_cast<uint32_t>(chapter));
    const Rgba bark = chapter == 5 ? C(0xFF3A1A14u) : C(0xFF4A3020u);
    const Rgba leaves = chapter == 5 ? C(0xFFD0502Au) : chapter == 1 ? C(0xFF5A8A5Au) : C(0xFF3E7A30u);
    // The near ground the lowest things lie on.
    RidgeLine ground;
    ground.base = 550;
    ground.amplitude = 4;
    ground.feature = 300;
    ground.seed = 77u + chapter;
    const Rgba earth = chapter == 5 ? C(0xFF5A2A24u) : chapter == 1 ? C(0xFF26362Au) : C(0xFF5A9A3Au);
    PaintRidge(art, ground, earth, Darker(earth, 0.6f), light, Surface::Grass, 6);
    // The low wall (at the lake, a jetty rail) across the middle.
    StoneLook stone;
    stone.stone = chapter == 5 ? C(0xFF7A5A50u) : C(0xFFB0A898u);
    stone.course = 11;
    if (chapter == 1) {
        const Shape rail = Rect(kWinX0 - 20, kSill, kWinX1 - kWinX0 + 40, 12);
        LitFill(art, rail, C(0xFF7A5A3Au), light, 4, 0.5f);
        Texture(art, rail, Surface::Wood, 5, 3, 0.3f);
        for (float x = kWinX0; x <= kWinX1; x += 57) LitFill(art, Rect(x, kSill, 10, 140), C(0xFF5A3A24u), light, 4, 0.4f);
    } else {
        PaintWall(art, kWinX0 - 20, kSill, kWinX1 - kWinX0 + 40, 552, false, stone, light, 7);
        for (int i = 0; i < 8; ++i) PaintVine(art, kWinX0 + i * 46.0f, kSill + 4, rng.Uniform(30, 110), C(0xFF2A4A1Eu), leaves, light, rng.Next());
    }
    // Trees at both sides, their boughs reaching in along the surfaces.
    for (const float side : {-1.0f, 1.0f}) {
        const float tx = side < 0 ? 60.0f : 964.0f;
        // A trunk that leans and swells, with roots gripping the ground.
        std::vector<Point2> outline;
        for (int k = 0; k <= 12; ++k) {
            const float t = k / 12.0f, y = 768 * (1 - t);
            const float cx = tx + side * (-28 * t + 10 * std::sin(t * 5)), half = 26 + 8 * std::sin(t * 9 + side) + 40 * std::pow(1 - t, 6);
            outline.push_back({cx - half, y});
        }
        for (int k = 12; k >= 0; --k) {
            const float t = k / 12.0f, y = 768 * (1 - t);
            const float cx = tx + side * (-28 * t + 10 * std::sin(t * 5)), half = 26 + 8 * std::sin(t * 7 - side) + 40 * std::pow(1 - t, 6);
            outline.push_back({cx + half, y});
        }
        const Shape trunk = Polygon(std::move(outline));
        LitFill(art, trunk, bark, light, 30, 0.4f);
        Texture(art, trunk, Surface::Bark, 21 + (side > 0), 7, 0.3f);
        for (const Span& s : Surfaces(chapter)) {
            if (s.y > 500 || (s.x0 > 600 && side < 0) || (s.x1 < 400 && side > 0) || (s.x0 > kWinX0 && s.x1 < kWinX1)) continue;
            const float from = side < 0 ? tx : tx, to = side < 0 ? s.x1 + 10 : s.x0 - 10;
            if (s.y < 200 && side > 0) continue;   // the long top bough comes from the left
            // A bough that sags a little and thins towards its tip.
            std::vector<Point2> upper, lower;
            for (int k = 0; k <= 16; ++k) {
                const float t = k / 16.0f;
                const float x = from + (to - from) * t, y = s.y + 8 + 6 * std::sin(t * kPi) + 8 * (1 - t);
                const float half = 11 - 6 * t;
                upper.push_back({x, y - half});
                lower.push_back({x, y + half});
            }
            upper.insert(upper.end(), lower.rbegin(), lower.rend());
            const Shape bough = Polygon(std::move(upper));
            LitFill(art, bough, bark, light, 8, 0.5f);
            Texture(art, bough, Surface::Bark, rng.Next(), 4, 0.3f);
            // Leaves along the bough, above and below it, where no object rests.
            for (int i = 0; i < 40; ++i) {
                const float x = rng.Uniform(std::min(from, to), std::max(from, to)), y = s.y + rng.Uniform(-40, 46);
                if (NearAny(points, x, y, 30)) continue;
                PaintLeaf(art, x, y, rng.Uniform(16, 30), rng.Uniform(0, 2 * kPi), Mix(leaves, Lighter(leaves, 0.3f), rng.Uniform(0, 1)), light);
            }
        }
    }
    // A canopy of leaves at the very top.
    for (int i = 0; i < 160; ++i) {
        const float x = rng.Uniform(-20, 1044), y = rng.Uniform(-10, 70);
        PaintLeaf(art, x, y, rng.Uniform(18, 32), rng.Uniform(0, 2 * kPi), Mix(Darker(leaves, 0.2f), Lighter(leaves, 0.2f), rng.Uniform(0, 1)), light);
    }
    for (const Span& s : Surfaces(chapter)) Clutter(art, rng, s, points, false, light);
    PaintGrass(art, 0, kSceneSize, 552, 768, 500, Lighter(earth, 0.1f), light, 31u + chapter);
    for (int i = 0; i < 8; ++i)
        PaintRock(art, rng.Uniform(80, 940), rng.Uniform(600, 740), rng.Uniform(30, 60), rng.Uniform(16, 30), C(0xFF9A9088u), light, rng.Next(), nullptr);
}

} // namespace

std::vector<BsxWriter::Point> HiddenObjectPoints(int chapter) { return PlaceObjects(chapter); }

Canvas PaintScene(int chapter) {
    Canvas art(kSceneSize, static_cast<int>(kScreenHeight));
    art.Clear(0xFF000000u);
    const Light light = PlaceLight(chapter);
    const auto points = HiddenObjectPoints(chapter);
    if (IsRoom(chapter)) Room(art, chapter, points, light);
    else Garden(art, chapter, points, light);

    KitRandom rng(0xDEC0u + static_cast<uint32_t>(chapter) * 71u);
    // Look-alikes on the surfaces, clear of every object's preview window.
    std::vector<BsxWriter::Point> taken = points;
    const std::vector<Span> spans = Surfaces(chapter);
    for (int k = 0; k < 400 && taken.size() < points.size() + 16; ++k) {
        const Span& s = spans[static_cast<size_t>(rng.Range(0, static_cast<int>(spans.size()) - 1))];
        const float x = rng.Uniform(s.x0 + 16, s.x1 - 16), r = rng.Uniform(13, 18), y = s.y - r * 0.85f;
        if (NearAny(taken, x, y, 80)) continue;
        taken.push_back({static_cast<int>(x), static_cast<int>(y), 0});
        PaintObject(art, rng.Range(0, 11), C(kObjectColours[static_cast<size_t>(rng.Range(0, 7))]), rng.Uniform(0.2f, 0.5f), x, y, r, light);
    }
    const Rgba leaf = chapter == 5 ? C(0xFFD0502Au) : C(0xFF4A8A3Au);
    const Rgba cloth = chapter == 6 ? C(0xFF3A4A9Au) : C(0xFF9A4A3Au);
    for (size_t i = 0; i < points.size(); ++i) {
        const int kind = static_cast<int>((i * 5 + static_cast<size_t>(chapter)) % 12);
        const Rgba own = C(kObjectColours[(i * 3 + static_cast<size_t>(chapter)) % kObjectColours.size()]);
        // Every other object leans well into the colours round it.
        const float blend = i % 2 ? 0.55f : 0.25f;
        const float r = rng.Uniform(15, 19);
        const float x = static_cast<float>(points[i].x), y = static_cast<float>(points[i].y);
        PaintObject(art, kind, own, blend, x, y, r, light);
        // A third of them lie partly behind something: a leaf, a fold of cloth or a pot's rim.
        if (i % 3 == 1) {
            const float side = (i / 3) % 2 ? 1.0f : -1.0f;
            if (IsRoom(chapter)) {
                const Shape fold = Intersect(Blob(x + side * r * 0.8f, y + r * 0.5f, r * 0.7f, r * 0.55f, static_cast<uint32_t>(i), 0.15f),
                                             Rect(x - r * 3, y - r, r * 6, r * 3));
                LitFill(art, fold, cloth, light, r * 0.3f, 0.3f);
                Texture(art, fold, Surface::Cloth, static_cast<uint32_t>(i), 4, 0.25f);
            } else {
                PaintLeaf(art, x + side * r * 1.3f, y + r * 0.7f, r * 1.5f, side > 0 ? kPi + 0.5f : -0.5f, leaf, light);
            }
        }
    }
    Vignette(art, kSceneSize, static_cast<int>(kScreenHeight), 0.35f);
    return art;
}

} // namespace datakit
