// The start-up pictures, painted in the game's look: night blues and warm gold, the five
// gems, serif lettering with soft shadows. Every random choice comes from a fixed seed.
#include "splashes/SplashArt.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "paint/KitRandom.h"
#include "paint/Palette.h"
#include "splashes/SplashText.h"
#include "paint/Scenery.h"

namespace datakit {
namespace {

// Paints four pictures, each by its own function that replaces the caller's canvas and then works
// from back to front: background, scenery, ornaments and lettering. Order is therefore part of the
// design, since later shapes cover earlier ones and a vignette darkens only what is already there.
// Positions are fixed pixel coordinates tuned to the card sizes. Each function returns false as
// soon as a line of lettering cannot be drawn, which leaves the canvas partly painted.
constexpr float kPi = std::numbers::pi_v<float>;

Rgba C(uint32_t argb) { return FromArgb(argb); }

Brush GoldLetters(float height) {
    // The gradient's end lies 15% of the height to the side, so the gold bands run slightly tilted
    // across the letters.
    return Brush::Linear(0, 0, height * 0.15f, height, {ColorStop{0, C(palette::kGoldLight)}, ColorStop{0.5f, C(palette::kGold)},
                                                  ColorStop{1, C(0xFFB47A22)}});
}


// Every measure scales with the letter size: 150 pixels give tracking 5, outline 4, shadow offset
// 8, blur 6 and glow 10, while 100 give 3, 2, 5, 4 and 7. The lower limits keep the effects from
// vanishing at small sizes.
Lettering TitleStyle(int pixelSize) {
    Lettering style;
    style.faceFile = "DejaVuSerif-Bold.ttf";
    style.pixelSize = pixelSize;
    style.tracking = pixelSize / 30;
    style.fill = GoldLetters(pixelSize * 1.15f);
    style.outline = std::max(2, pixelSize / 36);
    style.outlineColour = C(0xFF2A1606);
    style.shadowDX = 0;
    style.shadowDY = std::max(3, pixelSize / 18);
    style.shadowBlur = std::max(2, pixelSize / 24);
    style.shadowColour = Rgba{0, 0, 0, 0.6f};
    style.glow = std::max(4, pixelSize / 14);
    style.glowColour = WithAlpha(C(palette::kGold), 0.35f);
    return style;
}

// The shadow is fixed rather than scaled, as captions here stay between 22 and 40 pixels. Tracking
// keeps its default unless the caller sets it.
Lettering CaptionStyle(const char* face, int pixelSize, const Rgba& colour) {
    Lettering style;
    style.faceFile = face;
    style.pixelSize = pixelSize;
    style.fill = Brush::Solid(colour);
    style.shadowDY = 2;
    style.shadowBlur = 3;
    style.shadowColour = Rgba{0, 0, 0, 0.75f};
    return style;
}

} // namespace

bool DrawTitleCard(Canvas& art) {
    const float w = kSplashWidth, h = kSplashHeight;
    art = Canvas(kSplashWidth, kSplashHeight);
    const Shape screen = Rect(0, 0, w, h);
    art.Fill(screen, Brush::Radial(512, 330, 720, {ColorStop{0, C(0xFF2E3478)}, ColorStop{0.45f, C(0xFF171B4A)},
                                                   ColorStop{1, C(0xFF05061A)}}));
    art.Noise(screen, 0x7A11u, 110, 0.05f);
    KitRandom rng(0x51A5E1u);
    Stars(art, rng, 170, w, h);
    // Warm light behind the title.
    SoftLight(art, 512, 420, 400, 150, WithAlpha(C(0xFFFFC860), 0.26f), 45);

    // Gold frame with diamonds at its corners.
    art.Stroke(RoundRect(28, 28, w - 56, h - 56, 22), 3.5f, GoldRim(28, h - 28));
    // The inner line runs 12 pixels inside the outer one, with a smaller radius to suit its
    // tighter corners.
    art.Stroke(RoundRect(40, 40, w - 80, h - 80, 16), 1.2f, Brush::Solid(WithAlpha(C(palette::kGold), 0.55f)));
    // These points match the outer frame's inset of 28; if the frame moves, they must move with
    // it.
    for (const Point2 corner : {Point2{28, 28}, Point2{w - 28, 28}, Point2{28, h - 28}, Point2{w - 28, h - 28}}) {
        const Shape diamond = RegularPolygon(corner.x, corner.y, 13, 4, 0);
        art.Glow(diamond, 10, WithAlpha(C(palette::kGold), 0.4f));
        art.Fill(diamond, GoldRim(corner.y - 13, corner.y + 13));
        art.Stroke(diamond, 1.5f, Brush::Solid(C(palette::kGoldDark)));
    }

    // The five gems on an arc over the name.
    for (int i = 0; i < 5; ++i) {
        // Angles run from -0.72 to 0.72 radians on a circle of radius 360 around (512, 610). The
        // middle gem lands at (512, 250), the outer two near x 275 and 749 at y 339.
        const float a = (i - 2) * 0.36f;
        Gem(art, i, 512 + 360 * std::sin(a), 610 - 360 * std::cos(a), 38);
    }

    if (!DrawLetteringCentred(art, "Tolvaren", TitleStyle(150), 512, 330)) return false;

    // Divider with a diamond, then the tagline.
    art.Fill(Capsule(290, 532, 734, 532, 1.6f), GoldRim(529, 535));
    // Beads close both ends of the divider; the diamond below sits at their midpoint, (290 + 734)
    // / 2 = 512.
    for (const float x : {290.0f, 734.0f}) art.Fill(Circle(x, 532, 4), GoldRim(528, 536));
    const Shape centreDiamond = RegularPolygon(512, 532, 10, 4, 0);
    art.Fill(centreDiamond, GoldRim(522, 542));
    art.Stroke(centreDiamond, 1.2f, Brush::Solid(C(palette::kGoldDark)));
    if (!DrawLetteringCentred(art, "A tale told in gems", CaptionStyle("DejaVuSerif-Italic.ttf", 36, C(palette::kParchment)),
                              512, 556))
        return false;

    for (const Point2 p : {Point2{300, 360}, Point2{735, 345}, Point2{690, 470}, Point2{338, 470}, Point2{512, 300}})
        Sparkle(art, p.x, p.y, rng.Uniform(10, 18), Rgba{1, 0.95f, 0.8f, 0.9f});
    // Painted last, so the frame and the lettering darken towards the edges together with the
    // background.
    Vignette(art, kSplashWidth, kSplashHeight, 0.55f);
    return true;
}

bool DrawStoryCard(Canvas& art) {
    const float w = kSplashWidth, h = kSplashHeight;
    art = Canvas(kSplashWidth, kSplashHeight);
    art.Fill(Rect(0, 0, w, h), Brush::Linear(0, 0, 0, 600, {ColorStop{0, C(0xFF0A0F2E)}, ColorStop{0.5f, C(0xFF262660)},
                                                          ColorStop{0.8f, C(0xFF6E4676)}, ColorStop{1, C(0xFFE48C58)}}));
    KitRandom rng(0x5707ECu);
    Stars(art, rng, 220, w, 420);

    // Moon.
    const Shape moon = Circle(770, 160, 52);
    art.Glow(moon, 90, WithAlpha(C(0xFFFFF2C8), 0.30f));
    // The bright centre is offset 15 pixels up and left of the moon's own centre, which makes the
    // disc look round.
    art.Fill(moon, Brush::Radial(755, 145, 70, C(0xFFFFFBEA), C(0xFFE8D8A8)));
    // The spots stay inside the disc: the farthest centre is about 30 pixels out, and with the
    // largest radius of 9 that makes 39 of 52.
    for (const Point2 p : {Point2{785, 175}, Point2{752, 150}, Point2{790, 138}})
        art.Fill(Circle(p.x, p.y, rng.Uniform(5, 9)), Brush::Solid(WithAlpha(C(0xFFB8A878), 0.25f)));

    art.Fill(Hills(470, 28, 520, 0.4f, w, h), Brush::Linear(0, 420, C(0xFF4A3A6E), 0, 560, C(0xFF2E2450)));

    // A castle on the middle ridge, its windows lit.
    const uint32_t stone = 0xFF1C1636;
    // All three blocks end at y 550. The nearer hills are painted after the castle so that they
    // can overlap its straight foot.
    const Shape keep = Union(Rect(262, 350, 76, 200), Union(Rect(226, 392, 34, 158), Rect(340, 378, 34, 172)));
    // Each roof overhangs its block, the keep's by 6 pixels a side and the towers' by 4, and
    // reaches 2 rows into it so that no sky shows between them.
    const Shape roofs = Union(Polygon({{256, 352}, {300, 290}, {344, 352}}),
                              Union(Polygon({{222, 394}, {243, 350}, {264, 394}}), Polygon({{336, 380}, {357, 334}, {378, 380}})));
    // Filled as one shape, so the parts do not show seams where they overlap.
    art.Fill(Union(keep, roofs), Brush::Solid(C(stone)));
    for (const Point2 p : {Point2{288, 380}, Point2{306, 380}, Point2{297, 430}, Point2{240, 420}, Point2{354, 410},
                           Point2{354, 460}, Point2{240, 470}}) {
        const Shape window = RoundRect(p.x, p.y, 7, 12, 3);
        art.Glow(window, 10, WithAlpha(C(0xFFFFC860), 0.55f));
        art.Fill(window, Brush::Solid(C(0xFFFFD98A)));
    }
    // The pole starts at the tip of the main roof, (300, 290), and the pennant hangs from its
    // upper end.
    art.Fill(Capsule(300, 290, 300, 262, 1.2f), Brush::Solid(C(stone)));
    art.Fill(Polygon({{301, 262}, {322, 268}, {301, 275}}), Brush::Solid(C(0xFFB83A3A)));

    art.Fill(Hills(540, 36, 640, 2.1f, w, h), Brush::Linear(0, 490, C(0xFF2A2048), 0, 640, C(0xFF1A1432)));
    art.Fill(Hills(622, 30, 430, 4.0f, w, h), Brush::Linear(0, 580, C(0xFF151028), 0, 768, C(0xFF07050F)));

    for (int i = 0; i < 46; ++i) {
        // They keep clear of the caption's band.
        const float x = rng.Uniform(20, w - 20);
        // Every third firefly goes below the caption and the rest above it: 16 and 30 of the 46.
        // These ranges depend on the caption's place at y 664, so they must change with it.
        const float y = i % 3 == 0 ? rng.Uniform(725, 755) : rng.Uniform(560, 650);
        const Shape fly = Circle(x, y, rng.Uniform(1.2f, 2.2f));
        art.Glow(fly, 9, WithAlpha(C(0xFFFFE98A), 0.5f));
        art.Fill(fly, Brush::Solid(C(0xFFFFF6C8)));
    }

    if (!DrawLetteringCentred(art, "Seven chapters. One enchanted book.",
                              CaptionStyle("DejaVuSerif-Italic.ttf", 40, C(palette::kParchment)), 512, 664))
        return false;
    Vignette(art, kSplashWidth, kSplashHeight, 0.5f);
    return true;
}

// The badge scene is built from shapes cut to the badge circle with Intersect, so nothing inside
// it can spill over the rim. The backdrop reaches black at 0.92 of its radius, about 235.5 pixels,
// just short of the 236 to the nearest edge, the top one.
bool DrawMakerCard(Canvas& art) {
    const float s = kMakerSize;
    art = Canvas(kMakerSize, kMakerSize);
    // Black at the rim, so the card melts into the black screen around it.
    art.Fill(Rect(0, 0, s, s), Brush::Radial(256, 236, 256, {ColorStop{0, C(0xFF173840)}, ColorStop{0.55f, C(0xFF09171B)},
                                                            ColorStop{0.92f, C(0xFF000000)}, ColorStop{1, C(0xFF000000)}}));

    const float cx = 256, cy = 196, r = 100;
    const Shape badge = Circle(cx, cy, r);
    art.Glow(badge, 40, WithAlpha(C(0xFF3FB6C8), 0.25f));
    art.Fill(badge, Brush::Linear(0, cy - r, C(0xFF245E8A), 0, cy + r, C(0xFF0E2A36)));
    // Sun over the fjord, behind the mountains.
    art.Fill(Intersect(Circle(cx, 186, 30), badge), Brush::Radial(cx, 180, 36, C(0xFFFFF0B0), C(0xFFF0A030)));
    // The foot at y 262 lies below the waterline at 238, so the water painted later hides the flat
    // base.
    const Shape mountains = Intersect(Polygon({{cx - 96, 262}, {cx - 34, 150}, {cx - 4, 196}, {cx + 36, 132}, {cx + 100, 262}}), badge);
    art.Fill(mountains, Brush::Linear(0, 132, C(0xFF4E7A8C), 0, 262, C(0xFF16323E)));
    // The caps reuse the two peak points of the mountains. Cutting them to the mountain shape
    // keeps the snow from overhanging the slopes if either outline changes.
    const Shape snow = Intersect(Union(Polygon({{cx - 34, 150}, {cx - 50, 179}, {cx - 36, 173}, {cx - 26, 182}, {cx - 15, 167}}),
                                       Polygon({{cx + 36, 132}, {cx + 18, 165}, {cx + 32, 158}, {cx + 42, 168}, {cx + 54, 158}})),
                                 mountains);
    art.Fill(snow, Brush::Solid(C(0xFFEAF6FA)));
    art.Fill(Intersect(Rect(cx - r, 238, 2 * r, 70), badge), Brush::Linear(0, 238, C(0xFF1F6E8A), 0, 300, C(0xFF0A2A38)));
    for (int i = 0; i < 3; ++i) {
        // The ripples shorten as they come down: half widths of 60, 46 and 32 at y 250, 263 and
        // 276.
        const float y = 250.0f + i * 13.0f, half = 60.0f - i * 14.0f;
        art.Fill(Intersect(Capsule(cx - half, y, cx + half, y, 1.6f), badge), Brush::Solid(WithAlpha(C(0xFFBFE8F0), 0.6f)));
    }
    // Stroked after the scene so that the gold covers the cut edges of everything clipped to the
    // badge.
    art.Stroke(badge, 7, GoldRim(cy - r, cy + r));
    art.Stroke(Circle(cx, cy, r - 9), 1.5f, Brush::Solid(WithAlpha(C(palette::kGoldLight), 0.6f)));

    Lettering name;
    name.faceFile = "DejaVuSans-Bold.ttf";
    name.pixelSize = 66;
    name.tracking = 6;
    name.fill = Brush::Linear(0, 0, C(0xFFFFFFFF), 0, 76, C(0xFFAFC4CC));
    name.shadowDY = 4;
    name.shadowBlur = 4;
    name.shadowColour = Rgba{0, 0, 0, 0.8f};
    if (!DrawLetteringCentred(art, "BRENVIK", name, 256, 320)) return false;

    Lettering games = CaptionStyle("DejaVuSans-Bold.ttf", 22, C(palette::kGold));
    games.tracking = 10;
    if (!DrawLetteringCentred(art, "GAMES", games, 256, 404)) return false;
    // The two rules leave the space from x 196 to 318 free for the word between them.
    art.Fill(Capsule(140, 418, 196, 418, 1.2f), GoldRim(416, 420));
    art.Fill(Capsule(318, 418, 374, 418, 1.2f), GoldRim(416, 420));
    return true;
}

// The canvas is taller than the screen: rows from kSplashHeight down form a strip that holds only
// the filled progress bar, while the rows above it show the scene with an empty groove.
bool DrawLoadingScene(Canvas& art) {
    // Takes the screen height, not the canvas height, so that the scene is laid out for the
    // visible rows alone.
    const float w = kLoadingWidth, h = kSplashHeight;
    art = Canvas(kLoadingWidth, kLoadingHeight);
    const Shape screen = Rect(0, 0, w, h);
    art.Fill(screen, Brush::Radial(512, 400, 720, {ColorStop{0, C(0xFF5E3A1C)}, ColorStop{0.5f, C(0xFF2E1A0C)},
                                                   ColorStop{1, C(0xFF100804)}}));
    art.Noise(screen, 0x10ADu, 80, 0.05f);

    // The table.
    const Shape table = Rect(0, 572, w, h - 572);
    art.Fill(table, Brush::Linear(0, 572, C(0xFF8A5630), 0, h, C(palette::kWoodDark)));
    art.Noise(table, 0x7AB1Eu, 14, 0.08f);
    KitRandom rng(0x10AD1Au);
    for (int i = 0; i < 14; ++i) {
        const float y = rng.Uniform(585, 760);
        // The two ends differ by at most 3 rows, so the grain runs almost level.
        art.Fill(Capsule(rng.Uniform(-40, 300), y, rng.Uniform(600, 1060), y + rng.Uniform(-3, 3), 0.8f),
                 Brush::Solid(WithAlpha(C(0xFF2A140A), 0.35f)));
    }
    art.Fill(Rect(0, 572, w, 3), Brush::Solid(WithAlpha(C(0xFFC08A50), 0.7f)));

    // Light of the open book.
    SoftLight(art, 512, 440, 330, 210, WithAlpha(C(0xFFFFD890), 0.40f), 50);

    // The open book: cover, pages with lines of text, the shadow of the spine.
    const Shape cover = Polygon({{212, 598}, {254, 438}, {512, 452}, {770, 438}, {812, 598}, {512, 614}});
    art.Shadow(cover, 0, 10, 14, C(0x90000000));
    art.Fill(cover, Brush::Linear(0, 438, C(0xFF8A2A1E), 0, 614, C(0xFF4A120C)));
    art.Stroke(cover, 2, Brush::Solid(C(palette::kGold)));
    // The pages stop at x 508 and start again at 516; the spine's shadow is drawn into that gap at
    // 512.
    const Shape left = Polygon({{232, 584}, {270, 424}, {508, 444}, {508, 600}});
    const Shape right = Polygon({{516, 444}, {754, 424}, {792, 584}, {516, 600}});
    for (const Shape* page : {&left, &right})
        art.Fill(*page, Brush::Linear(0, 424, C(0xFFFBF2D6), 0, 600, C(palette::kParchmentDark)));
    for (int i = 0; i < 8; ++i) {
        const float y = 466.0f + i * 15.0f;
        // Lines lengthen outwards by 4.5 pixels a row to follow the slanted page edge: the left
        // ones start at 286 in the first row and at 254.5 in the eighth.
        const float inset = i * 4.5f;
        art.Fill(Capsule(286 - inset, y, 488, y + 1, 1.1f), Brush::Solid(WithAlpha(C(palette::kInk), 0.28f)));
        art.Fill(Capsule(536, y + 1, 738 + inset, y, 1.1f), Brush::Solid(WithAlpha(C(palette::kInk), 0.28f)));
    }
    art.Fill(Capsule(512, 446, 512, 598, 3), Brush::Solid(WithAlpha(C(0xFF5A3A1A), 0.35f)));

    // Gems and sparkles rising from the pages.
    for (int i = 0; i < 5; ++i) Gem(art, i, 352 + i * 80.0f, 330 + 22 * std::cos((i - 2) * 0.8f), 24);
    for (int i = 0; i < 26; ++i)
        Sparkle(art, rng.Uniform(300, 724), rng.Uniform(240, 440), rng.Uniform(4, 10),
                Rgba{1, rng.Uniform(0.85f, 1.0f), rng.Uniform(0.55f, 0.85f), rng.Uniform(0.6f, 1.0f)});

    if (!DrawLetteringCentred(art, "Tolvaren", TitleStyle(100), 512, 70)) return false;
    // Comes before the caption and the bar so that both keep their full brightness; the title
    // above is darkened with the scene.
    Vignette(art, kLoadingWidth, kSplashHeight, 0.5f);
    if (!DrawLetteringCentred(art, "Loading...", CaptionStyle("DejaVuSerif-Bold.ttf", 28, C(palette::kParchment)), 512, 692))
        return false;

    // The empty groove the bar fills.
    const Shape rim = RoundRect(kBarScreenX - 8.0f, kBarScreenY - 8.0f, kBarWidth + 16.0f, kBarHeight + 16.0f, 12);
    art.Shadow(rim, 0, 3, 5, C(palette::kShadow));
    art.Fill(rim, GoldRim(kBarScreenY - 8.0f, kBarScreenY + kBarHeight + 8.0f));
    // The groove leaves 4 pixels around the bar's size and the rim 8, so both follow when
    // kBarWidth or kBarHeight changes.
    const Shape groove = RoundRect(kBarScreenX - 4.0f, kBarScreenY - 4.0f, kBarWidth + 8.0f, kBarHeight + 8.0f, 9);
    art.Fill(groove, Brush::Linear(0, kBarScreenY - 4.0f, C(0xFF120904), 0, kBarScreenY + kBarHeight + 4.0f, C(0xFF3A2210)));

    // The bar itself, in the strip below the screen rows; nothing else there may be opaque.
    const float bx = kBarLeft, by = kBarTop;
    // Placed by kBarLeft and kBarTop, apart from the groove, which uses kBarScreenX and
    // kBarScreenY. Both share one width and height, so the bar fits the groove.
    art.Fill(RoundRect(bx, by, kBarWidth, kBarHeight, 5),
             Brush::Linear(0, by, 0, by + kBarHeight, {ColorStop{0, C(0xFFFFF4B8)}, ColorStop{0.45f, C(0xFFF2B53A)},
                                                        ColorStop{1, C(0xFFB0600E)}}));
    art.Fill(RoundRect(bx + 4, by + 2, kBarWidth - 8.0f, 4, 2), Brush::Solid(WithAlpha(C(palette::kWhite), 0.55f)));
    // Clears whatever the painting above left in the strip around the bar. It has to stay the last
    // step, since anything drawn later could mark those pixels again.
    for (int y = kSplashHeight; y < kLoadingHeight; ++y)
        for (int x = 0; x < kLoadingWidth; ++x) {
            // The far bounds are exclusive, so exactly kBarWidth by kBarHeight pixels are spared,
            // including the corners outside the bar's rounding.
            const bool inBar = x >= kBarLeft && x < kBarLeft + kBarWidth && y >= kBarTop && y < kBarTop + kBarHeight;
            if (!inBar) art.Set(x, y, 0);
        }
    return true;
}

} // namespace datakit
