// Data/interfaces/mainmenu.bsx: the main menu's scene (drawn at double size), its six
// scrolling bands (each tiles across 1024 pixels), the swinging lantern, the foreground
// corners, the five wooden plaques that are its hot spots, and the emblem.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "Generators.h"
#include "paint/BsxWriter.h"
#include "paint/KitRandom.h"
#include "paint/Palette.h"
#include "paint/Buildings.h"
#include "paint/Nature.h"
#include "paint/Scenery.h"
#include "story/Characters.h"
#include "splashes/SplashText.h"

namespace datakit {
namespace {

// Paints the main menu's pictures in code and packs them into one animation file with its sheets.
// WriteMainMenu drives the work: it calls the painters, places their canvases on three sheets,
// collects the frame numbers into one list per animation and writes the file as its last step. The
// painters share no changing state; those that scatter things seed their own random generator with
// a fixed number, and they agree with each other through the common light and the common band
// width. Frame order within a list carries meaning, so a new picture must not be slipped in
// between existing ones.
constexpr float kPi = std::numbers::pi_v<float>;
// Canvas width, ridge period, tiling shift and frame box of the bands all use this one value; if
// one of them differed, a seam would show where a band repeats.
constexpr int kBandWidth = 1024;

// The top byte is alpha, so colours written as 0xFF...... are opaque; translucency is added at the
// point of use with WithAlpha.
Rgba C(uint32_t argb) { return FromArgb(argb); }

// The menu's one light: the low evening sun behind the castle hill, on the right.
Light MenuLight() {
    // FromSide sets the side and the two colours; dy is then overridden to set the light's height.
    // CloudBand takes this same light and turns dy positive.
    Light l = Light::FromSide(true, C(0xFFFFD8A0u), C(0xFF2A3466u));
    l.dy = -0.45f;
    return l;
}
const Rgba kSkyTop = C(0xFF17244Eu), kSkyLow = C(0xFFF0A860u);

// Something painted at x is painted at x - 1024 and x + 1024 too, so a band scrolls without a seam.
template <typename PaintFn>
void Tiled(PaintFn&& paint) {
    // An item at x = 1010 is also painted at -14 and 2034, so the part cut off at the right edge
    // reappears at the left one. The callback runs three times, so random values must be drawn
    // before the call; drawn inside, they would make the copies differ and break the seam.
    for (const float shift : {-static_cast<float>(kBandWidth), 0.0f, static_cast<float>(kBandWidth)}) paint(shift);
}

// A band of land of height h: a ridge repeating every 1024 pixels, with bushes, trees or grass on it.
Canvas LandBand(int h, float base, float amplitude, const Rgba& top, const Rgba& low, int kind, uint32_t seed) {
    // Kind 0 gives 9 trees, kind 1 gives 14 bushes with flowers, and kind 2 has neither trees nor
    // bushes but denser grass and more flowers.
    Canvas art(kBandWidth, h);
    const Light light = MenuLight();
    RidgeLine ridge;
    ridge.base = base;
    ridge.amplitude = amplitude;
    ridge.feature = 260;
    ridge.seed = seed;
    // Makes the ridge line meet itself at the band's edges; the ridge is painted once, not through
    // Tiled, so it depends on this.
    ridge.period = kBandWidth;
    PaintRidge(art, ridge, top, low, light, Surface::Grass, 0);
    KitRandom rng(seed * 7u);
    const int count = kind == 0 ? 9 : (kind == 1 ? 14 : 0);
    for (int i = 0; i < count; ++i) {
        const float x = rng.Uniform(0, kBandWidth);
        const float size = rng.Uniform(0.7f, 1.3f);
        // Each plant's own seed is drawn once, so that its copies at both edges have the same
        // shape.
        const uint32_t s = rng.Next();
        Tiled([&](float shift) {
            const float fx = x + shift;
            // Skips copies too far outside to reach the canvas. For x = 900 the copy at -124 is
            // painted and the one at 1924 is not; the margin of 200 must stay wider than the
            // largest plant's reach.
            if (fx < -200 || fx > kBandWidth + 200) return;
            // The height is read at the unshifted x, so all copies stand equally high; the extra 4
            // pixels sink the foot into the ground.
            const float y = ridge.Top(x) + 4;
            if (kind == 0) PaintTree(art, fx, y, 44 * size, TreeLook{TreeLook::Round, Darker(low, 0.2f), Mix(top, low, 0.3f), {}}, light, s);
            else PaintBush(art, fx, y, 46 * size, Lighter(top, 0.05f), light, s);
        });
    }
    Tiled([&](float shift) {
        // Every pass gets the same seed and a stretch exactly one band wide, so what leans over
        // one edge is matched at the other.
        PaintGrass(art, shift, shift + kBandWidth, base - amplitude * 0.3f, static_cast<float>(h), kind == 2 ? 520 : 260,
                   Lighter(top, 0.1f), light, seed + 3);
        if (kind >= 1) PaintFlowers(art, shift, shift + kBandWidth, base + 6, static_cast<float>(h) - 4, kind == 2 ? 60 : 30,
                                    kind == 2 ? C(0xFFFFD870u) : C(0xFFF08AA8u), seed + 4);
    });
    return art;
}

// A band of clouds that scrolls across the sky, lit from below by the low sun.
Canvas CloudBand(int h, int count, float scale, float opacity, uint32_t seed) {
    Canvas art(kBandWidth, h);
    const Light light = [] {
        Light l = MenuLight();
        l.dy = 0.3f;   // the sun is below the clouds: their undersides glow
        return l;
    }();
    KitRandom rng(seed);
    for (int i = 0; i < count; ++i) {
        // Each cloud gets its own slot of the width, which prevents clumps and large gaps. With 4
        // clouds a slot is 256 pixels, and cloud 1 lands between about 282 and 486.
        const float x = (i + rng.Uniform(0.1f, 0.9f)) * kBandWidth / count;
        const float w = rng.Uniform(150, 260) * scale, ch = rng.Uniform(30, 44) * scale;
        // Keeps the cloud's centre away from the top and bottom edges. The range is valid only
        // while 1.2 * ch is at most h: the tallest cloud at scale 1.2 is 52.8, which needs about
        // 63 of the band's 96 pixels.
        const float y = rng.Uniform(ch * 0.7f, h - ch * 0.5f);
        const uint32_t s = rng.Next();
        const Rgba colour = Mix(C(0xFFF4D8E4u), C(0xFFB8A8D0u), rng.Uniform(0, 0.5f));
        Tiled([&](float shift) { PaintCloud(art, x + shift, y, w, ch, colour, light, s, opacity); });
    }
    return art;
}

Canvas Scene() {
    // Half the screen's size, since the scene is shown doubled. Everything is painted from back to
    // front, so the order of the steps below decides what covers what. The one generator feeds all
    // the scattered items, so an added draw changes everything after it.
    Canvas art(512, 384);
    const Light light = MenuLight();
    PaintSky(art, kSkyTop, kSkyLow, 250, 0x3E4Eu);
    KitRandom rng(0x3E4Fu);
    Stars(art, rng, 70, 512, 110);
    // The sun has just gone behind the castle's hill; its glow fills the sky on the right.
    SoftLight(art, 390, 215, 170, 70, WithAlpha(C(0xFFFFD890u), 0.5f), 16);
    // A smaller, brighter light inside the wide one forms the core of the glow. Both come before
    // the ridges and the hill, which then cover their lower part.
    SoftLight(art, 390, 222, 60, 26, WithAlpha(C(0xFFFFF4D0u), 0.7f), 8);
    const Rgba haze = C(0xFFE8A878u);
    RidgeLine far;
    // No period is set here or for the nearer ridge, because the scene itself does not scroll. The
    // far ridge takes more haze than the near one, which gives the depth.
    far.base = 226; far.amplitude = 22; far.feature = 140; far.seed = 11; far.sharp = 0.6f;
    PaintRidge(art, far, Haze(C(0xFF4A4A7Au), haze, 0.55f), Haze(C(0xFF3A3A66u), haze, 0.45f), light, Surface::Stone, 0);
    Mist(art, 215, 236, 252, WithAlpha(C(0xFFF8D0B0u), 0.45f), 5);
    RidgeLine mid;
    mid.base = 250; mid.amplitude = 10; mid.feature = 160; mid.seed = 12;
    PaintRidge(art, mid, Haze(C(0xFF3A5A46u), haze, 0.3f), Haze(C(0xFF2A4434u), haze, 0.25f), light, Surface::Grass, 3);
    for (int i = 0; i < 26; ++i) {
        const float x = rng.Uniform(0, 300), y = mid.Top(x) + 3;
        // Every third tree is a pine, 9 of the 26; the rest are round.
        PaintTree(art, x, y, rng.Uniform(18, 30), TreeLook{i % 3 ? TreeLook::Round : TreeLook::Pine, C(0xFF3A2A2Au),
                                                            Haze(C(0xFF2E5A3Au), haze, 0.3f), {}},
                  light, rng.Next());
    }
    // The castle's hill: a rise of rock and grass the castle's walls stand into.
    std::vector<Point2> rise;
    // The outline is a parabola with its crest near x = 392, flatter on the right, plus a small
    // ripple. It runs from y of about 373 at x = 200 to about 256 at x = 512. Steps of 4 are exact
    // in float, so the last point falls on 512 and meets the corner added next.
    for (float x = 200; x <= 512; x += 4) {
        const float u = (x - 392) / 150;
        rise.push_back({x, 215 + 95 * u * u * (u < 0 ? 1.0f : 0.7f) + 3 * std::sin(x * 0.13f)});
    }
    // These two corners close the outline along the bottom of the picture, turning the line into a
    // filled hill.
    rise.push_back({512, 384});
    rise.push_back({200, 384});
    const Shape hill = Polygon(std::move(rise));
    LitFill(art, hill, C(0xFF3E5A36u), light, 60, 0.5f);
    Texture(art, hill, Surface::Grass, 21, 6, 0.2f);
    for (int i = 0; i < 9; ++i) {
        // The row drops as it moves away from x = 390, following the hill's slope: at x = 300 it
        // starts at 281.5, below the outline there.
        const float x = 300 + i * 22 + rng.Uniform(-6, 6), y = 250 + std::fabs(x - 390) * 0.35f + rng.Uniform(0, 20);
        PaintRock(art, x, y, rng.Uniform(12, 22), rng.Uniform(7, 12), C(0xFF8A7A70u), light, rng.Next(), nullptr);
    }
    StoneLook look;
    look.stone = C(0xFFB0A090u);
    look.roof = C(0xFF5A3A6Au);
    look.window = C(0xFFFFD080u);
    look.course = 3.2f;
    // The hill's outline at x = 388 is near y = 216, so 226 sets the castle a little into the hill
    // instead of on its edge.
    PaintCastle(art, 388, 226, 0.42f, look, light, 0x3E51u);
    // Rocks the walls rise from, and the path down from the gate.
    for (int i = 0; i < 7; ++i) {
        const float x = 330 + i * 18 + rng.Uniform(-4, 4);
        PaintRock(art, x, 232 + rng.Uniform(0, 4), rng.Uniform(16, 26), rng.Uniform(6, 10), C(0xFF7A6A60u), light, rng.Next(), nullptr);
    }
    for (int k = 0; k < 40; ++k) {
        // Dividing by 39, one less than the count, makes t run from exactly 0 to 1. The blobs go
        // from (388, 228) to about (239, 378) and grow from 3 to 15 in the first radius, so the
        // path widens toward the viewer.
        const float t = k / 39.0f;
        const float x = 388 - 120 * t + 30 * std::sin(t * 5), y = 228 + 150 * t;
        art.Fill(Blob(x, y, 3 + 12 * t, 1.5f + 4 * t, 61u + k, 0.15f), Brush::Solid(Mix(C(0xFFC8A078u), C(0xFF8A6A48u), t)));
    }
    // The village below the castle, windows lit.
    StoneLook village = look;
    village.roof = C(0xFF8A3A2Au);
    village.course = 2.5f;
    for (int i = 0; i < 6; ++i) {
        const float x = 300 + i * 30 + rng.Uniform(-5, 5);
        PaintHouse(art, x, 300 + std::fabs(x - 380) * 0.18f + rng.Uniform(0, 6), rng.Uniform(18, 24), rng.Uniform(12, 16),
                   C(0xFFE8D8B8u), village, light, rng.Next());
    }
    // Big trees at the left frame the picture.
    PaintTree(art, 40, 350, 190, TreeLook{TreeLook::Round, C(0xFF3A2618u), C(0xFF2E5A2Eu), {}}, light, 71);
    PaintTree(art, 130, 330, 120, TreeLook{TreeLook::Round, C(0xFF3A2618u), C(0xFF3E6A34u), {}}, light, 72);
    Mist(art, 290, 320, 350, WithAlpha(C(0xFFF0D8E0u), 0.3f), 9);
    // Comes last so that it darkens the edges of everything painted before it.
    Vignette(art, 512, 384, 0.35f);
    return art;
}

// The ornament: the owl of the story gliding with a lantern that hangs from its talons on a
// short cord; the frames differ in the flame's flicker.
Canvas Lantern(int step) {
    // Step runs from 0 to 2. The cord is painted first and the owl last, so the owl's body hides
    // the cord's upper end at y = 62.
    Canvas art(200, 200);
    const Light light = MenuLight();
    const float lx = 100, ly = 130;
    art.Fill(Capsule(100, 62, lx, ly - 22, 1.2f), Brush::Solid(C(0xFF2A1A10u)));
    const Shape body = RoundRect(lx - 16, ly - 18, 32, 40, 8);
    const float flicker = 0.85f + 0.08f * step;
    art.Glow(body, 30, WithAlpha(C(0xFFFFC860u), 0.4f * flicker));
    art.Fill(body, Brush::Radial(lx, ly + 2, 26, C(0xFFFFF4C8u), C(0xFFF2A030u)));
    for (const float dx : {-8.0f, 0.0f, 8.0f}) art.Fill(Rect(lx + dx - 0.8f, ly - 18, 1.6f, 40), Brush::Solid(C(0xFF5A3414u)));
    // The centre rises by step while the vertical radius grows by step, so the flame's foot stays
    // at y = 141 and only its tip moves: 127, 125, 123.
    art.Fill(Ellipse(lx, ly + 4 - step, 4, 7 + step), Brush::Solid(WithAlpha(C(0xFFFFFFE8u), flicker)));
    LitFill(art, Polygon({{lx - 20, ly - 16}, {lx, ly - 30}, {lx + 20, ly - 16}}), C(palette::kGoldDark), light, 6, 0.5f);
    LitFill(art, RoundRect(lx - 14, ly + 20, 28, 6, 2), C(palette::kGoldDark), light, 3, 0.5f);
    art.Stroke(Ring(lx, ly - 32, 3, 0.1f), 1.5f, Brush::Solid(C(palette::kGold)));
    Figure owl;
    owl.x = 100;
    owl.foot = 92;
    owl.height = 70;
    owl.facingRight = false;
    owl.mood = Mood::Calm;
    PaintOwl(art, owl, true, light);
    return art;
}

// Over everything: a bough reaching in from the top left and vines hanging from both corners.
Canvas Foreground() {
    Canvas art(kBandWidth, 330);
    const Light light = MenuLight();
    KitRandom rng(0xF0CEu);
    const Rgba bark = C(0xFF2A1A10u), leaves = C(0xFF2A4A22u);
    // The capsules overlap at shared ends and are joined before filling, so light and bark run
    // over the bough as one piece without visible joints.
    const Shape bough = Union(Capsule(-20, 40, 150, 20, 13), Union(Capsule(150, 20, 250, 6, 8), Capsule(60, 34, 130, 70, 6)));
    LitFill(art, bough, bark, light, 10, 0.5f);
    Texture(art, bough, Surface::Bark, 3, 5, 0.3f);
    for (int i = 0; i < 60; ++i) {
        const float t = rng.Uniform(0, 1);
        // The leaf centres follow the bough's line, from (-10, 30) to (260, 8), with a vertical
        // scatter around it.
        const float x = -10 + 270 * t, y = 30 - 22 * t + rng.Uniform(-24, 18);
        PaintLeaf(art, x, y, rng.Uniform(14, 24), rng.Uniform(0.3f, 2.8f), Mix(leaves, C(0xFF4A7A34u), rng.Uniform(0, 1)), light);
    }
    for (int i = 0; i < 7; ++i) {
        const float x = 12.0f + i * 30 + rng.Uniform(-6, 6);
        // Vines get shorter away from the corner: the ends go from about 290 to 86, give or take
        // 20. The longest reaches 310, which still fits the canvas height of 330; the right-hand
        // vines below follow the same pattern.
        PaintVine(art, x, 26 - i * 2.5f, 290.0f - i * 34 + rng.Uniform(-20, 20), C(0xFF2A3A18u), C(0xFF3E6A2Eu), light, rng.Next());
    }
    for (int i = 0; i < 5; ++i) {
        const float x = 1014.0f - i * 28 + rng.Uniform(-6, 6);
        PaintVine(art, x, -4, 250.0f - i * 40 + rng.Uniform(-20, 20), C(0xFF2A3A18u), C(0xFF3E6A2Eu), light, rng.Next());
    }
    // Painted after the vines on this side, so the leaves cover their upper ends.
    for (int i = 0; i < 40; ++i) {
        const float x = rng.Uniform(900, 1030), y = rng.Uniform(-6, 30);
        PaintLeaf(art, x, y, rng.Uniform(14, 22), rng.Uniform(0.3f, 2.8f), Mix(leaves, C(0xFF4A7A34u), rng.Uniform(0, 1)), light);
    }
    for (int i = 0; i < 7; ++i) {
        // Four flowers go to the left vines and three to the right ones; the middle of the canvas
        // stays empty so the scene shows through.
        const float x = i < 4 ? rng.Uniform(20, 200) : rng.Uniform(900, 1000), y = rng.Uniform(60, 220);
        art.Fill(Circle(x, y, 4), Brush::Solid(C(0xFFF2C230u)));
        art.Fill(Circle(x, y, 1.6f), Brush::Solid(C(0xFFB8602Au)));
    }
    return art;
}

Canvas Plaque(int w, int h, bool main) {
    Canvas art(w, h);
    // Leaves 4 pixels free at the bottom against 2 at the other sides, to make room for the
    // shadow. With h = 64 the rim spans y from 2 to 60, the same span GoldRim is given.
    const Shape rim = RoundRect(2, 2, w - 4.0f, h - 6.0f, 16);
    art.Shadow(rim, 0, 3, 4, C(palette::kShadow));
    art.Fill(rim, GoldRim(2, h - 4.0f));
    const Shape face = Inflate(rim, -4);
    art.Fill(face, Brush::Linear(0, 0, main ? C(0xFF9A3A22u) : C(0xFF8A5630u), 0, static_cast<float>(h), main ? C(0xFF4A120Cu) : C(palette::kWoodDark)));
    art.Noise(face, main ? 0x9A1u : 0x9A2u, 8, 0.08f);
    art.Stroke(Inflate(face, -3), 1.2f, Brush::Solid(WithAlpha(C(palette::kGoldLight), 0.35f)));
    return art;
}

bool Emblem(Canvas& out) {
    // Replaces whatever the caller passed in. The ribbon is centred on (200, 70), the same point
    // WriteMainMenu uses as the picture's anchor, so the two must move together.
    out = Canvas(400, 140);
    const Shape ribbon = RoundRect(20, 24, 360, 92, 30);
    out.Shadow(ribbon, 0, 4, 6, C(palette::kShadow));
    out.Fill(ribbon, Brush::Linear(0, 24, C(0xFF2E3478u), 0, 116, C(0xFF0A0C2Eu)));
    out.Stroke(ribbon, 4, GoldRim(24, 116));
    Lettering title;
    title.pixelSize = 64;
    title.fill = Brush::Linear(0, 0, 0, 70, {ColorStop{0, C(palette::kGoldLight)}, ColorStop{0.5f, C(palette::kGold)}, ColorStop{1, C(0xFFB47A22u)}});
    title.outline = 2;
    title.outlineColour = C(0xFF2A1606u);
    title.shadowDY = 3;
    title.shadowBlur = 3;
    title.shadowColour = Rgba{0, 0, 0, 0.6f};
    // If the lettering cannot be drawn, the caller stops before writing the menu file.
    if (!DrawLetteringCentred(out, "Tolvaren", title, 200, 30)) return false;
    for (const float x : {44.0f, 356.0f}) Sparkle(out, x, 70, 12, Rgba{1, 0.95f, 0.8f, 0.9f});
    return true;
}

} // namespace

// The hot spots' rectangles on the screen; each frame's box is its hit area.
const BsxWriter::Box kMenuSpots[5] = {
    {24, 670, 200, 64}, {234, 670, 200, 64}, {412, 570, 200, 80}, {590, 670, 200, 64}, {800, 670, 200, 64},
};

bool WriteMainMenu(const fs::path& programFolder) {
    BsxWriter bsx;
    bsx.ExpectAnimations(kMenuAnimNames);
    const int sceneSheet = bsx.AddSheet("mm_scene.png", 512, 512);
    const int bandSheet = bsx.AddSheet("mm_bands.png", 1024, 512);
    const int parts = bsx.AddSheet("mm_parts.png");
    std::vector<int> anim0, anim1, anim2, anim3;
    {
        const int m = bsx.AddModuleAt(sceneSheet, 0, 0, Scene());
        // The scene must be pushed first: it is frame 0, and the six bands take frames 1 to 6.
        anim0.push_back(bsx.AddFrame({bsx.AddFrameModule(m, 0, 0)}, BsxWriter::Box{0, 0, 512, 384}));
    }
    // Bands by frame: 1 to 4 land in front (slowest first), 5 and 6 clouds.
    struct BandSpec { int y, h, oy; };
    // The y values stack the bands on the sheet without gaps, each starting where the one before
    // ends: 0, 50, 160, 230, 274, 338, ending at 434 of 512. Each h must equal the height passed
    // to the painter in the same position below. From the second band on, oy is -h, which puts the
    // band's bottom edge on the frame's origin; the first hangs down from it.
    const BandSpec bands[6] = {{0, 50, 0}, {50, 110, -110}, {160, 70, -70}, {230, 44, -44}, {274, 64, -64}, {338, 96, -96}};
    const Canvas bandArt[6] = {
        LandBand(50, 14, 6, C(0xFF34502Eu), C(0xFF1E321Cu), 1, 31),
        LandBand(110, 66, 14, C(0xFF3A5A30u), C(0xFF1E3418u), 0, 32),
        LandBand(70, 30, 9, C(0xFF2A4424u), C(0xFF142410u), 2, 33),
        LandBand(44, 16, 6, C(0xFF18281Au), C(0xFF0A140Au), 2, 34),
        CloudBand(64, 4, 0.8f, 0.75f, 35),
        CloudBand(96, 3, 1.2f, 0.6f, 36),
    };
    for (int i = 0; i < 6; ++i) {
        const BandSpec& b = bands[i];
        const int m = bsx.AddModuleAt(bandSheet, 0, b.y, bandArt[i]);
        anim0.push_back(bsx.AddFrame({bsx.AddFrameModule(m, 0, b.oy)}, BsxWriter::Box{0, b.oy, kBandWidth, b.h}));
    }
    // Anchored on the owl's body: it glides about that point and the stream of particles leaves it.
    for (int step = 0; step < 3; ++step) anim1.push_back(bsx.AddPicture(parts, Lantern(step), 100, 60));
    {
        const int m = bsx.AddModule(parts, Foreground());
        anim2.push_back(bsx.AddFrame({bsx.AddFrameModule(m, 0, 0)}, BsxWriter::Box{0, 0, 1024, 330}));
    }
    for (int i = 0; i < 5; ++i) {
        // One rectangle gives the plaque's size, its offset and its hit box, so picture and
        // clickable area cannot drift apart. Index 2, the middle plaque, gets the red main look.
        const BsxWriter::Box& r = kMenuSpots[i];
        const int m = bsx.AddModule(parts, Plaque(r.w, r.h, i == 2));
        anim3.push_back(bsx.AddFrame({bsx.AddFrameModule(m, r.x, r.y)}, r));
    }
    Canvas emblem;
    if (!Emblem(emblem)) return false;
    const int emblemFrame = bsx.AddPicture(parts, emblem, 200, 70);

    // Only the ornament is flagged to loop, as its three frames are steps of one motion; the seven
    // scene frames and five spots are separate pictures.
    bsx.AddFrameAnimation("MM_SCENE", anim0, 10, 0);
    bsx.AddFrameAnimation("MM_ORNAMENT", anim1, 10, kBsxLoop);
    bsx.AddFrameAnimation("MM_FOREGROUND", anim2, 10, 0);
    bsx.AddFrameAnimation("MM_SPOTS", anim3, 10, 0);
    bsx.AddFrameAnimation("MM_EMBLEM", {emblemFrame}, 10, 0);
    std::string error;
    if (!bsx.Write(programFolder / "Data" / "interfaces" / "mainmenu.bsx", error)) {
        std::fprintf(stderr, "datakit: mainmenu.bsx: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace datakit
