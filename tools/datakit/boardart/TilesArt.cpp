// tiles1.bsx: everything drawn on the board's cells. The colour pieces and the shine band share
// one 512 x 512 image (the shine quad samples both from it, converting texels with / 512), with
// empty texels either side of the band for its sweep; the rest is packed on a second sheet.
// Frames drawn at a cell's top-left are 64 x 64 from (0, 0); frames drawn at a centre are
// anchored in their middle.
#include <cmath>
#include <numbers>
#include <vector>

#include "boardart/BoardArt.h"
#include "paint/BsxWriter.h"
#include "paint/KitRandom.h"
#include "paint/Palette.h"

namespace datakit {
namespace {

// Paints the board's cell pictures in code and packs them, with their animations, into one sprite
// file. Each painter returns a canvas of its own; the writer function at the end turns canvases
// into frames, anchored at the top-left or the middle, and groups the frame numbers into
// animations. The order in which frames are pushed is the frame order of the animation, so it must
// stay in step with whoever picks frames by number. Random details come from generators seeded
// with constants or with the variant number, so variants differ from one another.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kC = kCell / 2.0f;

Rgba C(uint32_t argb) { return FromArgb(argb); }
Brush Solid(uint32_t argb) { return Brush::Solid(C(argb)); }

// --- cells -------------------------------------------------------------------------------

Canvas Hole(int variant) {
    Canvas art(kCell, kCell);
    const Shape all = Rect(0, 0, kCell, kCell);
    // Both colours are translucent, from 40% alpha in the middle to 55% further out, so whatever
    // lies behind the board still shows through the hole.
    art.Fill(all, Brush::Radial(kC, kC, 48, C(0x66060A1Cu), C(0x8C03050Eu)));
    art.Noise(all, 300u + static_cast<uint32_t>(variant), 7.0f, 0.12f);
    // The variant is part of the seed, which gives every variant its own three specks.
    KitRandom rng(40u + static_cast<uint32_t>(variant));
    for (int k = 0; k < 3; ++k)
        art.Fill(Circle(rng.Uniform(6, 58), rng.Uniform(6, 58), rng.Uniform(0.6f, 1.4f)), Brush::Solid(Rgba{0.8f, 0.85f, 1, 0.35f}));
    return art;
}

// The lip of the floor over a hole, on the side (bit 1 top, 2 right, 4 bottom, 8 left) where a tile is.
Canvas HoleEdge(int side) {
    Canvas art(kCell, kCell);
    // Here side is the bit's position, not its value: 0 top, 1 right, 2 bottom, 3 left.
    const bool vertical = side == 1 || side == 3;
    const float x = side == 1 ? kCell - 10.0f : 0.0f, y = side == 2 ? kCell - 10.0f : 0.0f;
    const Shape lip = vertical ? Rect(x, 0, 10, kCell) : Rect(0, y, kCell, 10);
    // The gradient runs from the cell's border inwards, dark to clear over the lip's 10 px. For
    // side 1 it goes from x = 64 to x = 54, for side 3 from 0 to 10; the other axis stays at 0 so
    // the shading is straight.
    const float gx0 = side == 3 ? 0.0f : (side == 1 ? kCell : 0.0f);
    const float gy0 = side == 0 ? 0.0f : (side == 2 ? kCell : 0.0f);
    const float gx1 = vertical ? (side == 3 ? 10.0f : kCell - 10.0f) : 0.0f;
    const float gy1 = vertical ? 0.0f : (side == 0 ? 10.0f : kCell - 10.0f);
    art.Fill(lip, Brush::Linear(gx0, gy0, C(0xCC000000u), gx1, gy1, C(0x00000000u)));
    const Shape rim = vertical ? Rect(side == 3 ? 0.0f : kCell - 2.0f, 0, 2, kCell) : Rect(0, side == 0 ? 0.0f : kCell - 2.0f, kCell, 2);
    art.Fill(rim, Brush::Solid(WithAlpha(C(palette::kGoldDark), 0.9f)));
    return art;
}

// Floor with n layers of tile still on it (0: bare floor). More layers, deeper and richer.
Canvas Floor(int layers) {
    Canvas art(kCell, kCell);
    const Shape all = Rect(0, 0, kCell, kCell);
    art.Fill(all, Brush::Linear(0, 0, C(0xFF5A5048u), kCell, kCell, C(0xFF3A322Cu)));
    // The seed does not depend on layers, so the floor's grain stays the same as tiles are removed
    // from it.
    art.Noise(all, 77, 5.0f, 0.10f);
    art.Stroke(Rect(0.5f, 0.5f, kCell - 1.0f, kCell - 1.0f), 1, Solid(0x66201810u));
    // Returning here also keeps layers - 1 from becoming -1 as an index into the glazes below.
    if (layers == 0) return art;
    static const uint32_t kGlaze[5] = {0xFF3E7FC4u, 0xFF2E9A8Au, 0xFF8A4AC0u, 0xFFC0603Au, 0xFFB03A5Au};
    // Glazes repeat after five layers: 1 uses the first, 5 the last and 6 the first again.
    const Rgba glaze = C(kGlaze[(layers - 1) % 5]);
    const Shape tile = RoundRect(3, 3, kCell - 6.0f, kCell - 6.0f, 7);
    art.Shadow(tile, 1, 2, 2, C(0x88000000u));
    art.Fill(tile, Brush::Linear(0, 3, Lighter(glaze, 0.25f), 0, kCell - 3.0f, Darker(glaze, 0.3f)));
    art.Stroke(tile, 1.5f, Brush::Solid(Lighter(glaze, 0.45f)));
    // One diamond per layer left: how many hits the tile still takes reads at a glance.
    for (int i = 0; i < layers; ++i) {
        // Centres the row on the cell with 11 px between diamonds: one layer gives x = 32, three
        // give 21, 32 and 43. Five run from 10 to 54, which still fits the tile's 3 to 61; a sixth
        // would push the row over the tile's edge.
        const float x = kC + (i - (layers - 1) / 2.0f) * 11.0f;
        art.Fill(Inflate(RegularPolygon(x, kC, 4, 4, 0), 0.5f), Brush::Solid(WithAlpha(Lighter(glaze, 0.75f), 0.9f)));
    }
    // Cutting the sheen with the tile keeps it from spilling over the rounded corners.
    art.Fill(Intersect(RoundRect(7, 6, kCell - 14.0f, 12, 6), tile), Brush::Solid(WithAlpha(C(palette::kWhite), 0.18f)));
    return art;
}

// The frame around an object's 3 x 3 cells, cut into nine parts; lit, it glows gold.
std::vector<Canvas> ObjectFrameParts(bool lit) {
    // The frame is painted once at 192 x 192 and cut afterwards, so gradient, glow and rounded
    // corners run on across the cell borders without seams.
    Canvas whole(3 * kCell, 3 * kCell);
    const Shape outer = RoundRect(4, 4, 3 * kCell - 8.0f, 3 * kCell - 8.0f, 18);
    // The ring is 10 px wide, from 4 to 14, which puts the corner studs at 9 on its middle line.
    const Shape ring = Subtract(outer, RoundRect(14, 14, 3 * kCell - 28.0f, 3 * kCell - 28.0f, 10));
    // The glow goes down before the ring is filled, so the metal stays crisp on top of it.
    if (lit) whole.Glow(ring, 8, WithAlpha(C(palette::kGoldLight), 0.7f));
    whole.Fill(ring, Brush::Linear(0, 0, C(lit ? palette::kGoldLight : 0xFFB08A50u), 0, 3 * kCell,
                                   C(lit ? palette::kGold : 0xFF5A4628u)));
    whole.Stroke(ring, 1.2f, Solid(lit ? palette::kGoldDark : 0xFF2A1E10u));
    for (float cx : {9.0f, 3 * kCell - 9.0f})
        for (float cy : {9.0f, 3 * kCell - 9.0f}) whole.Fill(Circle(cx, cy, 5), Solid(lit ? palette::kWhite : palette::kGold));
    std::vector<Canvas> parts;
    // A decorated bare floor shows only its frame part, so each part carries the floor under it.
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx) {
            Canvas part = Floor(0);
            part.Draw(whole.Crop(dx * kCell, dy * kCell, kCell, kCell), 0, 0);
            // Parts are stored row by row, so part dy * 3 + dx belongs to that cell: 0 is the
            // top-left, 4 the centre, 8 the bottom-right.
            parts.push_back(std::move(part));
        }
    return parts;
}

// --- pieces and objects drawn on cells -------------------------------------------------

Canvas Lock(bool front) {
    // The canvas is 8 px larger than a cell and is meant to be drawn from its centre, so it
    // overhangs the cell by 4 px on each side. The back picture is the crossed bars and the front
    // one the padlock, kept apart so that something can be drawn between them.
    Canvas art(72, 72);
    const float c = 36;
    if (!front) {
        // Each bar runs 30 px both ways from the centre, so two angles are enough for the whole
        // cross.
        for (float a : {kPi / 4, -kPi / 4})
            art.Fill(Capsule(c - 30 * std::cos(a), c - 30 * std::sin(a), c + 30 * std::cos(a), c + 30 * std::sin(a), 4),
                     Solid(0xFF6A6A74u));
        return art;
    }
    const Shape body = RoundRect(c - 11, c + 2, 22, 18, 4);
    // The shackle is a full ring centred at y = 37; the body, painted later from y = 38 down,
    // hides its lower half.
    art.Stroke(Ring(c, c + 1, 8, 0.1f), 4, Solid(0xFFB8B8C4u));
    art.Shadow(body, 1, 2, 2, C(palette::kShadow));
    art.Fill(body, Brush::Linear(0, c, C(palette::kGoldLight), 0, c + 20, C(palette::kGoldDark)));
    art.Fill(Circle(c, c + 10, 2.5f), Solid(0xFF3A2412u));
    return art;
}

// Fill, rim and glints are all translucent, so the picture works as an overlay that leaves what is
// under it visible.
Canvas Frozen() {
    Canvas art(kCell, kCell);
    const Shape ice = RoundRect(2, 2, kCell - 4.0f, kCell - 4.0f, 8);
    art.Fill(ice, Brush::Linear(0, 0, C(0x99D8F0FFu), kCell, kCell, C(0x6688C0F0u)));
    art.Stroke(ice, 2, Solid(0xCCE8F8FFu));
    art.Fill(Polygon({{10, 8}, {24, 8}, {8, 26}}), Solid(0x88FFFFFFu));
    art.Fill(Capsule(40, 50, 54, 38, 1.2f), Solid(0x99FFFFFFu));
    return art;
}

// Builds three spiral arms 120 degrees apart, each a chain of short capsules along thirteen
// points, then adds a glowing core.
Canvas PortalSwirl() {
    Canvas art(80, 80);
    for (int k = 0; k < 3; ++k) {
        const float a = k * 2 * kPi / 3;
        std::vector<Point2> arm;
        for (int i = 0; i <= 12; ++i) {
            // Along an arm t goes from 0 to 1, the radius from 6 to 36 and the angle on by 2.4
            // radians, about 137 degrees. The outer end stays inside the 80 px canvas, whose half
            // width is 40.
            const float t = i / 12.0f, r = 6 + 30 * t, b = a + t * 2.4f;
            arm.push_back({40 + r * std::cos(b), 40 + r * std::sin(b)});
        }
        // Starts at 1 because each capsule joins a point to the one before it. The thickness value
        // falls from 4.25 on the first segment to 1.5 on the twelfth, which tapers the arm.
        for (size_t i = 1; i < arm.size(); ++i)
            art.Fill(Capsule(arm[i - 1].x, arm[i - 1].y, arm[i].x, arm[i].y, 4.5f - 0.25f * i), Solid(0xCC9A6AFFu));
    }
    art.Glow(Circle(40, 40, 8), 10, C(0xAAD0B8FFu));
    // Blurring comes last so that it softens the joints between capsules together with the glow.
    art.BoxBlur(1);
    return art;
}

// The thorns are scattered before the outline is stroked, so the dark edge runs over any thorn
// that reaches the border.
Canvas Bramble() {
    Canvas art(kCell, kCell);
    art.Fill(RoundRect(4, 8, 56, 52, 14), Brush::Radial(24, 20, 50, C(0xFF4E8A3Au), C(0xFF1E3A18u)));
    KitRandom rng(5);
    for (int k = 0; k < 7; ++k) {
        const float x = rng.Uniform(10, 54), y = rng.Uniform(14, 54);
        art.Fill(Polygon({{x - 3, y}, {x + 3, y}, {x, y - 7}}), Solid(0xFFC8C080u));
    }
    art.Stroke(RoundRect(4, 8, 56, 52, 14), 1.5f, Solid(0xFF142610u));
    return art;
}

// Three overlapping rocks, each painted complete before the next, so later ones lie in front. The
// variant changes both the random seed and the number of sides: 6, 7 or 8.
Canvas Rocks(int variant) {
    Canvas art(kCell, kCell);
    KitRandom rng(60u + static_cast<uint32_t>(variant));
    for (int k = 0; k < 3; ++k) {
        // Base positions are (18, 40), (32, 26) and (46, 40), a small pile with the middle rock
        // raised; the jitter moves each by at most 3 px either way.
        const float x = 18 + k * 14 + rng.Uniform(-3, 3), y = 40 - (k % 2) * 14 + rng.Uniform(-3, 3);
        const float r = rng.Uniform(12, 17);
        const Shape rock = Inflate(RegularPolygon(x, y, r, 6 + variant, rng.Uniform(0, kPi)), 2);
        art.Shadow(rock, 2, 3, 3, C(palette::kShadow));
        art.Fill(rock, Brush::Radial(x - 6, y - 8, r * 2, C(0xFFA8A4A0u), C(0xFF4A4644u)));
        art.Stroke(rock, 1.2f, Solid(0xFF2A2624u));
    }
    return art;
}

// The coal bed is painted first so that the flames, which reach down to y = 45, stand in front of
// it.
Canvas Embers(int variant) {
    Canvas art(kCell, kCell);
    const Shape coal = RoundRect(6, 30, 52, 28, 10);
    art.Fill(coal, Brush::Linear(0, 30, C(0xFF3A1A10u), 0, 58, C(0xFF140806u)));
    KitRandom rng(90u + static_cast<uint32_t>(variant));
    for (int k = 0; k < 3; ++k) {
        const float x = 18 + k * 14 + rng.Uniform(-2, 2), h = rng.Uniform(16, 26);
        // The triangle's base is the circle's diameter, so the union is a teardrop. With h between
        // 16 and 26 the tip lies between y = 22 and y = 12, and the gradient below starts at that
        // tip whatever the height.
        const Shape flame = Union(Circle(x, 38, 7), Polygon({{x - 7, 38}, {x + 7, 38}, {x + rng.Uniform(-3, 3), 38 - h}}));
        art.Glow(flame, 6, C(0x88FF8A2Au));
        art.Fill(flame, Brush::Linear(0, 38 - h, C(0xFFFFE08Au), 0, 44, C(0xFFE8481Au)));
    }
    return art;
}

// Shaft and bowl are the same in both states and only the top differs, so swapping the frames does
// not make the torch jump.
Canvas Torch(bool lit) {
    Canvas art(kCell, kCell);
    art.Shadow(Ellipse(kC, 56, 12, 4), 0, 0, 3, C(palette::kShadow));
    art.Fill(Polygon({{kC - 5, 56}, {kC + 5, 56}, {kC + 8, 26}, {kC - 8, 26}}), Brush::Linear(0, 26, C(palette::kWood), 0, 56, C(palette::kWoodDark)));
    art.Fill(RoundRect(kC - 11, 20, 22, 9, 3), Brush::Linear(0, 20, C(palette::kGoldLight), 0, 29, C(palette::kGoldDark)));
    if (lit) {
        const Shape flame = Union(Circle(kC, 14, 8), Polygon({{kC - 8, 14}, {kC + 8, 14}, {kC + 2, -2}}));
        art.Glow(flame, 9, C(0xAAFFB040u));
        art.Fill(flame, Brush::Linear(0, 0, C(0xFFFFF4B0u), 0, 22, C(0xFFFF7A1Au)));
    } else {
        art.Fill(Ellipse(kC, 18, 7, 4), Solid(0xFF2A1A10u));
    }
    return art;
}

Canvas TorchMarker() {
    Canvas art(32, 32);
    // The arrow points down, its tip at y = 28, and is symmetrical about x = 16.
    const Shape arrow = Polygon({{16, 28}, {5, 14}, {11, 14}, {11, 3}, {21, 3}, {21, 14}, {27, 14}});
    art.Glow(arrow, 3, WithAlpha(C(palette::kGoldLight), 0.7f));
    art.Fill(arrow, Brush::Linear(0, 3, C(palette::kGoldLight), 0, 28, C(palette::kGold)));
    return art;
}

Canvas Exit(bool active) {
    Canvas art(kCell, kCell);
    const Shape arch = Union(Rect(10, 24, 44, 36), Circle(kC, 24, 22));
    art.Shadow(arch, 2, 3, 3, C(palette::kShadow));
    art.Fill(arch, Brush::Linear(0, 2, C(0xFF8A7A6Au), 0, 60, C(0xFF4A3E34u)));
    // The circle's radius of 16 is half the doorway's width, which gives a round top flush with
    // the sides. The arch around it is built the same way with 22 and 44.
    const Shape door = Union(Rect(16, 26, 32, 34), Circle(kC, 26, 16));
    if (active) {
        art.Fill(door, Brush::Radial(kC, 36, 30, C(0xFFFFF4C8u), C(0xFFE8A83Au)));
        art.Glow(door, 4, WithAlpha(C(palette::kGoldLight), 0.6f));
    } else {
        art.Fill(door, Brush::Linear(0, 10, C(palette::kWood), 0, 60, C(palette::kWoodDark)));
        art.Fill(Circle(kC + 9, 42, 2.5f), Solid(palette::kGold));
        art.Fill(RoundRect(kC - 4, 34, 8, 10, 2), Solid(0xFF2A1A10u));
    }
    return art;
}

// The exit key and the three items that clear the obstacles: sickle, pickaxe, water flask.
Canvas Item(int which) {
    // Each item is laid out around the centre c of a 56 px canvas, since these frames are anchored
    // in the middle.
    Canvas art(56, 56);
    const float c = 28;
    switch (which) {
    case 0: {
        const Shape key = Union(Ring(c - 10, c, 8, 3.5f), Union(Capsule(c - 3, c, c + 18, c, 3), Rect(c + 10, c, 4, 8)));
        art.Glow(key, 4, WithAlpha(C(palette::kGoldLight), 0.6f));
        art.Fill(key, Brush::Linear(0, c - 10, C(palette::kGoldLight), 0, c + 10, C(palette::kGoldDark)));
        break;
    }
    case 1: {
        art.Fill(Capsule(c - 4, c + 16, c + 2, c - 2, 3), Solid(palette::kWood));
        // Taking a shifted circle out of a larger one leaves a crescent. The centres are 6 and 4
        // px apart, about 7.2, so the blade is about 9 px thick at the upper left and open at the
        // lower right.
        const Shape blade = Subtract(Circle(c + 4, c - 6, 16), Circle(c + 10, c - 2, 14));
        art.Fill(blade, Brush::Linear(0, c - 20, C(0xFFF0F0F8u), 0, c, C(0xFF8A8A96u)));
        break;
    }
    case 2: {
        art.Fill(Capsule(c - 12, c + 14, c + 10, c - 8, 3), Solid(palette::kWood));
        const Shape head = Polygon({{c - 8, c - 18}, {c + 20, c - 2}, {c + 16, c + 2}, {c - 4, c - 10}});
        art.Fill(head, Brush::Linear(0, c - 18, C(0xFFD0D0DAu), 0, c + 2, C(0xFF6A6A76u)));
        break;
    }
    default: {
        const Shape flask = Union(Circle(c, c + 6, 13), RoundRect(c - 5, c - 16, 10, 14, 3));
        art.Fill(flask, Brush::Linear(0, c - 16, C(0xFFBFE4FFu), 0, c + 19, C(0xFF3A7BE0u)));
        art.Stroke(flask, 1.5f, Solid(0xFF1E3A7Au));
        art.Fill(Ellipse(c - 4, c + 2, 4, 6), Solid(0x88FFFFFFu));
        break;
    }
    }
    return art;
}

Canvas Glow(int which) {
    // Three unrelated effects share this canvas size: 0 is a fiery ring with eight sparks, 1 an
    // electric zigzag, and any other value a plain soft halo.
    Canvas art(96, 96);
    const float c = 48;
    if (which == 0) {
        art.Glow(Ring(c, c, 30, 3), 10, C(0xCCFF7A2Au));
        for (int k = 0; k < 8; ++k) {
            const float a = k * kPi / 4;
            // Each spark is also turned by its own angle, so the ring looks the same after every
            // eighth of a turn.
            art.Fill(Star(c + 36 * std::cos(a), c + 36 * std::sin(a), 6, 2, 4, a), Solid(0xFFFFD080u));
        }
    } else if (which == 1) {
        std::vector<Point2> bolt;
        // Seventeen points make sixteen segments. Point 16 is even and a full turn on from point
        // 0, so it has the same radius of 38 and closes the zigzag.
        for (int k = 0; k <= 16; ++k) {
            const float a = k * kPi / 8, r = k % 2 ? 28.0f : 38.0f;
            bolt.push_back({c + r * std::cos(a), c + r * std::sin(a)});
        }
        for (size_t k = 1; k < bolt.size(); ++k)
            art.Fill(Capsule(bolt[k - 1].x, bolt[k - 1].y, bolt[k].x, bolt[k].y, 2), Solid(0xFFD8ECFFu));
        art.Glow(Ring(c, c, 33, 4), 8, C(0xAA7AB8FFu));
    } else {
        // The halo is clear in the middle, strongest at 0.7 of the radius, which is 28 px, and
        // clear again at 40, so it has no hard edge.
        art.Fill(Circle(c, c, 40), Brush::Radial(c, c, 40, {ColorStop{0, Rgba{1, 1, 1, 0}}, ColorStop{0.7f, Rgba{1, 1, 1, 0.55f}},
                                                             ColorStop{1, Rgba{1, 1, 1, 0}}}));
    }
    return art;
}

Canvas Magnifier() {
    Canvas art(56, 56);
    // The handle comes first, so the gold rim painted next covers its inner end.
    art.Fill(Capsule(34, 34, 48, 48, 4), Solid(palette::kWood));
    art.Fill(Ring(24, 24, 15, 4), Brush::Linear(0, 8, C(palette::kGoldLight), 0, 40, C(palette::kGoldDark)));
    art.Fill(Circle(24, 24, 13), Solid(0x66BFE4FFu));
    art.Fill(Ellipse(19, 18, 5, 3), Solid(0xAAFFFFFFu));
    return art;
}

Canvas Crate(bool fixed) {
    Canvas art(kCell, kCell);
    const Shape box = RoundRect(3, 3, 58, 58, 4);
    art.Shadow(box, 2, 3, 3, C(palette::kShadow));
    art.Fill(box, Brush::Linear(0, 3, C(0xFFB07A42u), 0, 61, C(0xFF6A4220u)));
    for (float y : {20.0f, 40.0f}) art.Fill(Rect(5, y, 54, 1.5f), Solid(0x884A2A12u));
    art.Fill(Capsule(10, 10, 54, 54, 3), Solid(0xFF8A5A2Eu));
    art.Stroke(box, 2.5f, Solid(fixed ? 0xFF8A8A96u : 0xFF4A2A12u));
    if (fixed) {
        // Subtracting the box shrunk by 5 leaves a metal band along the border. It is painted
        // after the planks and the outline, so it lies over both.
        art.Fill(Subtract(box, Inflate(box, -5)), Brush::Linear(0, 0, C(0xFFD0D0DAu), 0, kCell, C(0xFF5A5A66u)));
        for (float x : {9.0f, 55.0f})
            for (float y : {9.0f, 55.0f}) art.Fill(Circle(x, y, 2.5f), Solid(0xFFF0F0F8u));
    }
    return art;
}

Canvas JokerRing(bool front) {
    Canvas art(72, 72);
    const float c = 36;
    for (int k = 0; k < 10; ++k) {
        // Each of the ten segments owns 36 degrees. At the back a capsule spans 95% of that,
        // nearly a closed ring; at the front 45%, about 16 degrees, which leaves gaps between
        // bright dashes. Segment k takes the colour of piece kind k, so the ring follows the piece
        // palette.
        const float a0 = k * 2 * kPi / 10, a1 = a0 + 2 * kPi / 10 * (front ? 0.45f : 0.95f);
        art.Fill(Capsule(c + 31 * std::cos(a0), c + 31 * std::sin(a0), c + 31 * std::cos(a1), c + 31 * std::sin(a1), front ? 2.5f : 3.5f),
                 Brush::Solid(WithAlpha(C(PieceColour(k)), front ? 1.0f : 0.7f)));
    }
    if (front) art.Fill(Star(c, c - 31, 5, 2, 4, 0), Solid(palette::kWhite));
    return art;
}

Canvas Stone(int variant) {
    Canvas art(kCell, kCell);
    // Variant 0 is a smooth ellipse, any other value a slightly turned seven-sided stone.
    const Shape stone = variant ? Inflate(RegularPolygon(kC, kC + 2, 24, 7, 0.3f), 3) : Ellipse(kC, kC + 3, 27, 23);
    art.Shadow(stone, 2, 3, 3, C(palette::kShadow));
    art.Fill(stone, Brush::Radial(kC - 8, kC - 10, 44, C(0xFFB8B0A8u), C(0xFF5A524Cu)));
    art.Noise(stone, 17u + static_cast<uint32_t>(variant), 4, 0.12f);
    art.Stroke(stone, 1.5f, Solid(0xFF2A2624u));
    return art;
}

Canvas Treasure() {
    Canvas art(56, 56);
    // The plain rectangle squares off the lid's lower corners, leaving only the top ones round.
    // The lid overlaps the chest by 4 px, from y = 22 to 26, and is painted after it, so no gap
    // shows.
    const Shape chest = RoundRect(6, 22, 44, 26, 4), lid = Union(RoundRect(6, 12, 44, 14, 6), Rect(6, 20, 44, 6));
    art.Shadow(chest, 2, 3, 3, C(palette::kShadow));
    art.Fill(chest, Brush::Linear(0, 22, C(palette::kWood), 0, 48, C(palette::kWoodDark)));
    art.Fill(lid, Brush::Linear(0, 12, C(0xFF9A6232u), 0, 26, C(palette::kWood)));
    art.Fill(Rect(25, 12, 6, 36), Brush::Linear(0, 12, C(palette::kGoldLight), 0, 48, C(palette::kGoldDark)));
    art.Fill(RoundRect(23, 26, 10, 9, 2), Solid(palette::kGold));
    art.Glow(Circle(28, 14, 6), 6, WithAlpha(C(palette::kGoldLight), 0.5f));
    return art;
}

// The band the shine sweeps across a piece: a soft diagonal stripe of light.
Canvas ShineBand() {
    Canvas art(kCell, kCell);
    // The stripe stands upright in this picture, 16 px wide, fading from full strength at x = 32
    // to nothing at 24 and 40.
    art.Fill(Polygon({{24, 0}, {40, 0}, {40, kCell}, {24, kCell}}),
             Brush::Linear(24, 0, 40, 0, {ColorStop{0, Rgba{1, 1, 1, 0}}, ColorStop{0.5f, Rgba{1, 1, 1, 0.85f}}, ColorStop{1, Rgba{1, 1, 1, 0}}}));
    art.BoxBlur(2);
    return art;
}

// A frame of one module on the packed sheet, drawn from the top-left or from the centre.
int TopLeft(BsxWriter& bsx, int sheet, const Canvas& art) { return bsx.AddPicture(sheet, art, 0, 0); }
// Puts the origin at half the picture's size, so a 72 px lock and a 56 px item both sit centred
// when drawn at the same point.
int Centred(BsxWriter& bsx, int sheet, const Canvas& art) {
    return bsx.AddPicture(sheet, art, art.Width() / 2, art.Height() / 2);
}

} // namespace

// Paints and registers everything in memory first; the result and any error text come from the
// final write.
bool WriteTiles(const std::filesystem::path& dataFolder, std::string& error) {
    BsxWriter bsx;
    // Animations are numbered by the order of the AddFrameAnimation calls below, as the number
    // comments show, so inserting or moving one shifts those after it. Keep the calls and
    // kTilesAnimNames in step.
    bsx.ExpectAnimations(kTilesAnimNames);
    const int pieces = bsx.AddSheet("tiles1.png", 512, 512);
    const int cells = bsx.AddSheet("tiles1_cells.png");

    // Pieces and band on the 512 sheet; the band keeps 64 empty texels to each side.
    std::vector<int> pieceFrames;
    for (int kind = 0; kind < kPieceKinds; ++kind) {
        // Seven pieces fit a row at a pitch of 72, which leaves 8 empty texels between them: kind
        // 6 ends at x = 500, and kind 7 starts the second row at (4, 76).
        const int module = bsx.AddModuleAt(pieces, 4 + (kind % 7) * 72, 4 + (kind / 7) * 72, PaintPiece(kind));
        // Minus 32 is half a cell, so the piece is drawn around its anchor point.
        pieceFrames.push_back(bsx.AddFrame({bsx.AddFrameModule(module, -32, -32)}, BsxWriter::Box{-32, -32, kCell, kCell}));
    }
    // The band covers 224 to 288 on both axes, so its empty margin begins at 160. The second row
    // of pieces ends at y = 140; a third would end at 212 and reach into that margin.
    const int band = bsx.AddModuleAt(pieces, 224, 224, ShineBand());
    const int bandFrame = bsx.AddFrame({bsx.AddFrameModule(band, -32, -32)}, BsxWriter::Box{-32, -32, kCell, kCell});

    // 0: holes (frame 0 empty), their variants and the four lips.
    std::vector<int> holes{bsx.AddFrame({}, BsxWriter::Box{0, 0, kCell, kCell})};
    for (int v = 1; v <= 15; ++v) holes.push_back(TopLeft(bsx, cells, Hole(v)));
    // Variants take frames 1 to 15, so the lip for a side is frame 16 + side, from 16 at the top
    // to 19 on the left.
    for (int side = 0; side < 4; ++side) holes.push_back(TopLeft(bsx, cells, HoleEdge(side)));
    bsx.AddFrameAnimation("ANIM_HOLES", holes, 0, 0);
    // 1: the floor and the tile layers on it.
    std::vector<int> floors;
    // The frame number equals the number of layers left, with the bare floor at 0.
    for (int layers = 0; layers <= 5; ++layers) floors.push_back(TopLeft(bsx, cells, Floor(layers)));
    bsx.AddFrameAnimation("ANIM_FLOOR", floors, 0, 0);
    // 2..11: the colour pieces.
    for (int kind = 0; kind < kPieceKinds; ++kind)
        bsx.AddFrameAnimation("ANIM_PIECE_" + std::to_string(kind), {pieceFrames[static_cast<size_t>(kind)]}, 0, 0);
    // A braced list is evaluated from left to right, so the back of the lock is frame 0 and the
    // front frame 1.
    bsx.AddFrameAnimation("ANIM_LOCK", {Centred(bsx, cells, Lock(false)), Centred(bsx, cells, Lock(true))}, 0, 0);
    bsx.AddFrameAnimation("ANIM_FROZEN", {TopLeft(bsx, cells, Frozen())}, 0, 0);
    bsx.AddFrameAnimation("ANIM_PORTAL", {Centred(bsx, cells, PortalSwirl())}, 0, 0);
    bsx.AddFrameAnimation("ANIM_OBSTACLE_A", {TopLeft(bsx, cells, Bramble())}, 0, 0);
    std::vector<int> rocks, embers;
    // The two kinds of picture are added in turn, but each list keeps its own frame numbers, so
    // both animations still count variants from 0 to 2.
    for (int v = 0; v < 3; ++v) {
        rocks.push_back(TopLeft(bsx, cells, Rocks(v)));
        embers.push_back(TopLeft(bsx, cells, Embers(v)));
    }
    bsx.AddFrameAnimation("ANIM_OBSTACLE_B", rocks, 0, 0);
    bsx.AddFrameAnimation("ANIM_OBSTACLE_C", embers, 0, 0);
    // The two torches are drawn from the cell's corner, while the marker in frame 2 is anchored at
    // its centre.
    bsx.AddFrameAnimation("ANIM_TORCH", {TopLeft(bsx, cells, Torch(false)), TopLeft(bsx, cells, Torch(true)),
                                         Centred(bsx, cells, TorchMarker())}, 0, 0);
    // The active exit comes first here, the reverse of the torch, where the unlit state is frame
    // 0.
    bsx.AddFrameAnimation("ANIM_EXIT", {TopLeft(bsx, cells, Exit(true)), TopLeft(bsx, cells, Exit(false))}, 0, 0);
    std::vector<int> items;
    for (int i = 0; i < 4; ++i) items.push_back(Centred(bsx, cells, Item(i)));
    bsx.AddFrameAnimation("ANIM_ITEMS", items, 0, 0);
    std::vector<int> frameParts;
    // Unlit parts fill frames 0 to 8 and lit ones 9 to 17, so adding 9 to a part's number gives
    // its glowing twin.
    for (bool lit : {false, true})
        for (const Canvas& part : ObjectFrameParts(lit)) frameParts.push_back(TopLeft(bsx, cells, part));
    bsx.AddFrameAnimation("ANIM_OBJECT_FRAME", frameParts, 0, 0);
    bsx.AddFrameAnimation("ANIM_SHINE", {bandFrame}, 0, 0);
    bsx.AddFrameAnimation("ANIM_GLOWS", {Centred(bsx, cells, Glow(0)), Centred(bsx, cells, Glow(1)), Centred(bsx, cells, Glow(2))}, 0, 0);
    bsx.AddFrameAnimation("ANIM_ZOOM_OUT", {Centred(bsx, cells, Magnifier())}, 0, 0);
    bsx.AddFrameAnimation("ANIM_CRATES", {TopLeft(bsx, cells, Crate(false)), TopLeft(bsx, cells, Crate(true))}, 0, 0);
    bsx.AddFrameAnimation("ANIM_JOKER", {Centred(bsx, cells, JokerRing(false)), Centred(bsx, cells, JokerRing(true))}, 0, 0);
    bsx.AddFrameAnimation("ANIM_STONE", {TopLeft(bsx, cells, Stone(0)), TopLeft(bsx, cells, Stone(1))}, 0, 0);
    // Both frames of the animation use the same frame number, so the chest is painted and added
    // only once.
    const int treasure = Centred(bsx, cells, Treasure());
    bsx.AddFrameAnimation("ANIM_TREASURE", {treasure, treasure}, 0, 0);
    return bsx.Write(dataFolder / "levels" / "tiles1.bsx", error);
}

} // namespace datakit
