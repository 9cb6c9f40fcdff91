// Data/interlevel/interlevel.bsx: the book screen's art. Animation 0 holds the full-screen
// pictures (background, foreground frame, two drifting decorations), animation 1 the four
// buttons, drawn at their screen places with their boxes as hit areas, animation 2 the level
// markers, animation 3 the marker icons and animation 4 the title emblem; markers, icons and
// the emblem are centred on their anchors because the game turns and scales them there.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "Generators.h"
#include "paint/BsxWriter.h"
#include "paint/KitRandom.h"
#include "paint/Palette.h"

namespace datakit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kScreenW = 1024, kScreenH = 768;
constexpr float kArcX = 512, kArcY = 470, kArcRadius = 280;

Rgba C(uint32_t argb) { return FromArgb(argb); }

// The desk the book lies on: dark wood with a velvet cloth in the middle, where the markers'
// path runs.
Canvas PaintBackground() {
    Canvas art(kScreenW, kScreenH);
    const Shape all = Rect(0, 0, kScreenW, kScreenH);
    art.Fill(all, Brush::Linear(0, 0, C(palette::kWood), 0, kScreenH, C(palette::kWoodDark)));
    for (int plank = 1; plank < 8; ++plank)
        art.Fill(Rect(0, plank * 96.0f, kScreenW, 2), Brush::Solid(WithAlpha(C(0xFF2A160Au), 0.6f)));
    art.Noise(all, 0x1E57u, 18.0f, 0.08f);
    const Shape cloth = RoundRect(150, 118, 724, 640, 60);
    art.Shadow(cloth, 0, 8, 24, C(palette::kShadow));
    art.Fill(cloth, Brush::Radial(512, 420, 460, C(0xFF24406Au), C(0xFF101A33u)));
    art.Noise(cloth, 0xC107u, 4.0f, 0.05f);
    art.Stroke(Inflate(cloth, -10), 2, Brush::Solid(WithAlpha(C(palette::kGold), 0.7f)));
    // The path of the chapter: dots along the arc from the first marker to the last.
    for (int i = 0; i <= 84; ++i) {
        const float theta = 7 * kPi / 4 - i * (3 * kPi / 2) / 84;
        const float x = kArcX + kArcRadius * std::sin(theta), y = kArcY + kArcRadius * std::cos(theta);
        art.Fill(Circle(x, y, 2.2f), Brush::Solid(WithAlpha(C(palette::kGoldLight), 0.55f)));
    }
    // Darker bands under the texts at the top and the bottom, so white text reads.
    art.Fill(Rect(0, 0, kScreenW, 110), Brush::Linear(0, 0, Rgba{0, 0, 0, 0.55f}, 0, 110, Rgba{0, 0, 0, 0}));
    art.Fill(Rect(0, 680, kScreenW, 88), Brush::Linear(0, 680, Rgba{0, 0, 0, 0}, 0, 768, Rgba{0, 0, 0, 0.6f}));
    return art;
}

// The foreground frame: a carved wooden border with gold inlay, open in the middle.
Canvas PaintFrameStrip(int w, int h, bool horizontal) {
    Canvas art(w, h);
    const Shape all = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    art.Fill(all, horizontal ? Brush::Linear(0, 0, C(0xFF5A3418u), 0, static_cast<float>(h), C(0xFF2E1808u))
                             : Brush::Linear(0, 0, C(0xFF5A3418u), static_cast<float>(w), 0, C(0xFF2E1808u)));
    art.Noise(all, horizontal ? 0xF4A1u : 0xF4A2u, 5.0f, 0.1f);
    if (horizontal) art.Fill(Rect(0, h / 2.0f - 1, static_cast<float>(w), 2), Brush::Solid(C(palette::kGold)));
    else art.Fill(Rect(w / 2.0f - 1, 0, 2, static_cast<float>(h)), Brush::Solid(C(palette::kGold)));
    return art;
}

// Gold filigree for a corner: a curl of small leaves.
Canvas PaintFlourish(bool mirror, uint32_t seed) {
    Canvas art(150, 110);
    KitRandom rng(seed);
    for (int i = 0; i < 9; ++i) {
        const float a = 0.2f + i * 0.17f;
        const float x = 20 + 110 * std::cos(a) * (1 - i * 0.05f), y = 12 + 80 * std::sin(a) * (1 - i * 0.05f);
        const float px = mirror ? 150 - x : x;
        art.Fill(Ellipse(px, y, 9 - i * 0.5f, 4.5f), Brush::Solid(WithAlpha(C(palette::kGold), rng.Uniform(0.7f, 1.0f))));
    }
    art.Stroke(Circle(mirror ? 130 : 20, 18, 10), 2, Brush::Solid(C(palette::kGoldLight)));
    art.DropShadow(2, 3, 1, 3, C(palette::kShadow));
    return art;
}

// A warm candle glow at the right and floating motes: the second drifting layer.
Canvas PaintGlow() {
    Canvas art(220, 220);
    art.Fill(Circle(110, 110, 100), Brush::Radial(110, 110, 100, Rgba{1, 0.85f, 0.5f, 0.28f}, Rgba{1, 0.7f, 0.3f, 0}));
    KitRandom rng(0x6107u);
    for (int i = 0; i < 14; ++i)
        art.Fill(Circle(rng.Uniform(30, 190), rng.Uniform(30, 190), rng.Uniform(1, 2.5f)),
                 Brush::Solid(Rgba{1, 0.95f, 0.75f, rng.Uniform(0.4f, 0.9f)}));
    return art;
}

Canvas PaintRoundButton(int size, uint32_t face, bool startArrow) {
    Canvas art(size, size);
    const float c = size / 2.0f, r = size / 2.0f - 6;
    art.Shadow(Circle(c, c, r), 0, 4, 6, C(palette::kShadow));
    art.Fill(Circle(c, c, r), Brush::Radial(c - r / 3, c - r / 3, r * 1.6f, Lighter(C(face), 0.35f), Darker(C(face), 0.35f)));
    art.Stroke(Circle(c, c, r - 2), 4, Brush::Solid(C(palette::kGold)));
    if (startArrow) {
        art.Fill(Polygon({{c - r * 0.3f, c - r * 0.45f}, {c + r * 0.5f, c}, {c - r * 0.3f, c + r * 0.45f}}),
                 Brush::Solid(C(palette::kGoldLight)));
    } else {
        // A little house: back to the menu.
        art.Fill(Polygon({{c - r * 0.5f, c}, {c, c - r * 0.5f}, {c + r * 0.5f, c}}), Brush::Solid(C(palette::kGoldLight)));
        art.Fill(Rect(c - r * 0.33f, c, r * 0.66f, r * 0.42f), Brush::Solid(C(palette::kGoldLight)));
    }
    return art;
}

// One half of the mode toggle: a plaque rounded on its outer end with the mode's icon.
// One half of the mode switch, painted as an unlit lamp of dark glass: the book draws the
// chosen half pressed in and lets a swarm of warm glows light it from behind, so the chosen
// half is the one that shines and the other stays a dark pane in its gold rim.
Canvas PaintModeHalf(int w, int h, bool left) {
    Canvas art(w, h);
    const Shape plaque = Intersect(RoundRect(left ? 0 : -30, 4, w + 30.0f, h - 8.0f, 24), Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
    art.Fill(plaque, Brush::Linear(0, 4, C(0xFF2A2230u), 0, h - 4.0f, C(0xFF120E18u)));
    art.Noise(plaque, left ? 0x5A1u : 0x5A2u, 5.0f, 0.05f);
    // The glass's own faint sheen along its top, so the pane reads as glass even when unlit.
    art.Fill(Intersect(Inflate(plaque, -5), Rect(0, 6, static_cast<float>(w), 12)),
             Brush::Linear(0, 6, WithAlpha(C(palette::kWhite), 0.16f), 0, 18, WithAlpha(C(palette::kWhite), 0.0f)));
    // A dim rim: the unlit half must not outshine the lit one.
    art.Stroke(plaque, 2.5f, Brush::Solid(WithAlpha(Darker(C(palette::kGoldDark), 0.3f), 0.8f)));
    const float ix = left ? w - 28.0f : 28.0f, iy = h / 2.0f;
    const Rgba mark = WithAlpha(C(palette::kGoldLight), 0.75f);
    if (left) {
        // Two arrows passing each other.
        art.Fill(Polygon({{ix - 10, iy - 6}, {ix + 4, iy - 6}, {ix + 4, iy - 11}, {ix + 12, iy - 4}, {ix + 4, iy + 3},
                          {ix + 4, iy - 2}, {ix - 10, iy - 2}}), Brush::Solid(mark));
        art.Fill(Polygon({{ix + 10, iy + 6}, {ix - 4, iy + 6}, {ix - 4, iy + 11}, {ix - 12, iy + 4}, {ix - 4, iy - 3},
                          {ix - 4, iy + 2}, {ix + 10, iy + 2}}), Brush::Solid(mark));
    } else {
        art.Stroke(Ellipse(ix - 6, iy, 8, 5), 3, Brush::Solid(mark));
        art.Stroke(Ellipse(ix + 6, iy, 8, 5), 3, Brush::Solid(mark));
    }
    return art;
}

Canvas PaintMarkerBase() {
    Canvas art(64, 64);
    art.Shadow(Circle(32, 32, 24), 0, 3, 4, C(palette::kShadow));
    art.Fill(Circle(32, 32, 24), Brush::Radial(26, 24, 34, C(palette::kParchment), C(palette::kParchmentDark)));
    art.Stroke(Circle(32, 32, 23), 3, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

Canvas PaintRing(uint32_t colour) {
    Canvas art(96, 96);
    art.Glow(Ring(48, 48, 34, 4), 10, WithAlpha(C(colour), 0.6f));
    art.Fill(Ring(48, 48, 34, 4), Brush::Solid(C(colour)));
    for (int i = 0; i < 6; ++i) {
        const float a = i * kPi / 3;
        art.Fill(Circle(48 + 40 * std::cos(a), 48 + 40 * std::sin(a), 3), Brush::Solid(C(colour)));
    }
    return art;
}

// Three star places under the medallion, `stars` of them filled.
Canvas PaintStars(int stars) {
    Canvas art(72, 96);
    for (int s = 0; s < 3; ++s) {
        const float x = 14 + 22.0f * s, y = 80 - (s == 1 ? 4.0f : 0.0f);
        const Shape star = Star(x, y, 10, 4.5f, 5, -kPi / 2);
        if (s < stars) {
            art.Glow(star, 4, WithAlpha(C(palette::kGoldLight), 0.6f));
            art.Fill(star, Brush::Radial(x - 2, y - 3, 12, C(palette::kGoldLight), C(palette::kGold)));
        } else {
            art.Fill(star, Brush::Solid(Rgba{0.1f, 0.1f, 0.15f, 0.55f}));
        }
        art.Stroke(star, 1.2f, Brush::Solid(C(palette::kGoldDark)));
    }
    return art;
}

// A level not yet reached: a grey shadow round the medallion and a padlock below it.
Canvas PaintLocked() {
    Canvas art(72, 96);
    art.Fill(Circle(36, 36, 30), Brush::Solid(Rgba{0.05f, 0.06f, 0.1f, 0.7f}));
    art.Stroke(Capsule(30, 74, 30, 66, 0.01f), 3, Brush::Solid(C(0xFF9AA0AAu)));
    art.Stroke(Circle(36, 70, 5), 2.5f, Brush::Solid(C(0xFF9AA0AAu)));
    art.Fill(RoundRect(28, 72, 16, 13, 2), Brush::Solid(C(0xFF8A9098u)));
    return art;
}

Canvas PaintModeIcon(bool chain) {
    Canvas art(28, 20);
    const Rgba ink = C(palette::kInk);
    if (!chain) {
        art.Fill(Polygon({{3, 6}, {18, 6}, {18, 2}, {25, 8}, {18, 12}, {18, 9}, {3, 9}}), Brush::Solid(ink));
        art.Fill(Polygon({{25, 13}, {10, 13}, {10, 17}, {3, 12}, {10, 8}, {10, 11}, {25, 11}}), Brush::Solid(ink));
    } else {
        art.Stroke(Ellipse(9, 10, 6, 4), 2, Brush::Solid(ink));
        art.Stroke(Ellipse(19, 10, 6, 4), 2, Brush::Solid(ink));
    }
    return art;
}

Canvas PaintMagnifier() {
    Canvas art(40, 40);
    art.Stroke(Circle(17, 17, 10), 3.5f, Brush::Solid(C(palette::kInk)));
    art.Fill(Circle(17, 17, 8), Brush::Solid(Rgba{0.6f, 0.8f, 1, 0.5f}));
    art.Fill(Capsule(25, 25, 34, 34, 3), Brush::Solid(C(palette::kInk)));
    return art;
}

Canvas PaintTiles() {
    Canvas art(40, 40);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            art.Fill(RoundRect(7 + 9.0f * x, 7 + 9.0f * y, 8, 8, 1.5f),
                     Brush::Solid(C(palette::kPieces[static_cast<size_t>((x + 2 * y) % 5)])));
    return art;
}

Canvas PaintCheck() {
    Canvas art(30, 30);
    art.Fill(Circle(15, 15, 12), Brush::Solid(C(0xFF2E8A3Au)));
    art.Stroke(Circle(15, 15, 12), 2, Brush::Solid(C(palette::kGoldLight)));
    art.Fill(Capsule(9, 15, 13, 20, 2), Brush::Solid(C(palette::kWhite)));
    art.Fill(Capsule(13, 20, 21, 10, 2), Brush::Solid(C(palette::kWhite)));
    return art;
}

// The emblem inside the arc: a compass rose on a gold disc.
Canvas PaintEmblem() {
    Canvas art(140, 140);
    art.Shadow(Circle(70, 70, 52), 0, 5, 8, C(palette::kShadow));
    art.Fill(Circle(70, 70, 52), Brush::Radial(56, 54, 80, C(palette::kGoldLight), C(palette::kGoldDark)));
    art.Stroke(Circle(70, 70, 46), 2, Brush::Solid(C(0xFF5A3A10u)));
    art.Fill(Star(70, 70, 44, 10, 4, -kPi / 2), Brush::Solid(C(0xFF7A1E1Eu)));
    art.Fill(Star(70, 70, 30, 8, 4, -kPi / 4), Brush::Solid(C(0xFF24406Au)));
    art.Fill(Circle(70, 70, 7), Brush::Solid(C(palette::kGoldLight)));
    return art;
}

struct Placed {
    Canvas art;
    int x, y;     // screen position of the art's top-left
};

// A frame made of pictures at screen positions; its box is `box`, or their union.
int AddScreenFrame(BsxWriter& bsx, int sheet, const std::vector<Placed>& parts, BsxWriter::Box box) {
    std::vector<int> modules;
    for (const Placed& p : parts) modules.push_back(bsx.AddFrameModule(bsx.AddModule(sheet, p.art), p.x, p.y));
    return bsx.AddFrame(modules, box);
}

int AddCentred(BsxWriter& bsx, int sheet, const Canvas& art, int anchorY = -1) {
    return bsx.AddPicture(sheet, art, art.Width() / 2, anchorY < 0 ? art.Height() / 2 : anchorY);
}

} // namespace

bool WriteInterlevel(const fs::path& programFolder) {
    BsxWriter bsx;
    bsx.ExpectAnimations(kBookAnimNames);
    const int backSheet = bsx.AddSheet("interlevel0.png", kScreenW, kScreenH);
    const int artSheet = bsx.AddSheet("interlevel1.png");

    // Animation 0: full-screen layers.
    const int background = bsx.AddFrame({bsx.AddFrameModule(bsx.AddModuleAt(backSheet, 0, 0, PaintBackground()), 0, 0)},
                                        BsxWriter::Box{0, 0, kScreenW, kScreenH});
    constexpr int kBorder = 14;
    const int foreground = AddScreenFrame(bsx, artSheet,
                                          {{PaintFrameStrip(kScreenW, kBorder, true), 0, 0},
                                           {PaintFrameStrip(kScreenW, kBorder, true), 0, kScreenH - kBorder},
                                           {PaintFrameStrip(kBorder, kScreenH - 2 * kBorder, false), 0, kBorder},
                                           {PaintFrameStrip(kBorder, kScreenH - 2 * kBorder, false), kScreenW - kBorder, kBorder}},
                                          BsxWriter::Box{0, 0, kScreenW, kScreenH});
    const int flourishes = AddScreenFrame(bsx, artSheet, {{PaintFlourish(false, 0xF101u), 150, 118}, {PaintFlourish(true, 0xF102u), 724, 118}},
                                          BsxWriter::Box{0, 0, kScreenW, kScreenH});
    const int glow = AddScreenFrame(bsx, artSheet, {{PaintGlow(), 800, 230}}, BsxWriter::Box{0, 0, kScreenW, kScreenH});
    bsx.AddFrameAnimation("IL_SCREEN", {background, foreground, flourishes, glow}, 0, 0);

    // Animation 1: the buttons at their screen places; the boxes are the hit areas.
    const int start = AddScreenFrame(bsx, artSheet, {{PaintRoundButton(120, 0xFF2E7A3Au, true), 800, 560}},
                                     BsxWriter::Box{800, 560, 120, 120});
    const int swap = AddScreenFrame(bsx, artSheet, {{PaintModeHalf(200, 60, true), 312, 40}}, BsxWriter::Box{312, 40, 200, 60});
    const int chain = AddScreenFrame(bsx, artSheet, {{PaintModeHalf(200, 60, false), 512, 40}}, BsxWriter::Box{512, 40, 200, 60});
    const int menu = AddScreenFrame(bsx, artSheet, {{PaintRoundButton(70, 0xFF7A2E2Eu, false), 930, 20}},
                                    BsxWriter::Box{930, 20, 70, 70});
    bsx.AddFrameAnimation("IL_BUTTONS", {start, swap, chain, menu}, 0, 0);

    // Animation 2: markers, centred on the marker's place (stars and lock hang below it).
    std::vector<int> markers = {AddCentred(bsx, artSheet, PaintMarkerBase()), AddCentred(bsx, artSheet, PaintRing(palette::kGold)),
                                AddCentred(bsx, artSheet, PaintRing(0xFFCDE4FFu))};
    for (int stars = 0; stars <= 3; ++stars) markers.push_back(AddCentred(bsx, artSheet, PaintStars(stars), 36));
    markers.push_back(AddCentred(bsx, artSheet, PaintLocked(), 36));
    bsx.AddFrameAnimation("IL_MARKERS", markers, 0, 0);

    // Animation 3: icons on the markers.
    const int swapIcon = bsx.AddPicture(artSheet, PaintModeIcon(false), 14, 0);
    const int chainIcon = bsx.AddPicture(artSheet, PaintModeIcon(true), 14, 0);
    const int magnifier = AddCentred(bsx, artSheet, PaintMagnifier());
    const int tiles = AddCentred(bsx, artSheet, PaintTiles());
    const int done = bsx.AddPicture(artSheet, PaintCheck(), -4, -4);
    bsx.AddFrameAnimation("IL_ICONS", {swapIcon, chainIcon, magnifier, tiles, done}, 0, 0);

    // Animation 4: the emblem.
    bsx.AddFrameAnimation("IL_TITLE", {AddCentred(bsx, artSheet, PaintEmblem())}, 0, 0);

    std::string error;
    if (!bsx.Write(programFolder / "Data" / "interlevel" / "interlevel.bsx", error)) {
        std::fprintf(stderr, "datakit: interlevel.bsx: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace datakit
