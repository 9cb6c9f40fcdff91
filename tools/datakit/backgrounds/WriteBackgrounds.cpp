// Data/backgrounds/back1.bsx .. back7.bsx: one place of the world per chapter (forest, lake,
// falls, canyon, orchard, mountain mill, night hills). Animation 0 frame 0 is the whole picture
// at the origin; the other animations hold the parts the game sways, pulses, drifts or moves,
// by the indices its drawing lists use.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <tuple>

#include "Generators.h"
#include "backgrounds/Landscape.h"
#include "paint/BsxWriter.h"
#include "paint/KitRandom.h"
#include "paint/Palette.h"
#include "paint/Scenery.h"

namespace datakit {
namespace {

// Paints seven chapter pictures with their moving parts and stores each as one sprite collection.
// Every chapter function follows the same path: paint a full-screen canvas, hand it to
// Background::Picture, add parts under fixed animation indices, then call Write, which turns the
// collected frame lists into animations. Picture has to come before anything else is added to
// animation 0, because frames keep the order in which they were added. The seeds are constants, so
// repeated runs make the same choices. WriteBackgrounds runs the chapters and stops at the first
// failure.
constexpr float kPi = std::numbers::pi_v<float>;
// The chapter functions also use literal coordinates made for this size, such as 768 for the
// bottom edge, so changing these two alone would not rescale the pictures.
constexpr int kW = 1024, kH = 768;

Rgba C(uint32_t argb) { return FromArgb(argb); }
// Chapters count from 0 here while the files count from 1: Pal(0) belongs to Background(1) and
// back1.bsx.
const palette::Chapter& Pal(int chapter) { return palette::kChapters[static_cast<size_t>(chapter)]; }

// One chapter's collection under construction: the picture sheet, the parts sheet and the
// animations in index order.
struct Background {
    BsxWriter bsx;
    // The sheet that Part and Overlay put their art on. The constructor sets it, and the full
    // picture does not go there.
    int parts = 0;
    // The outer index is the animation index the game asks for, and the inner order is the frame
    // order, so moving a Part or Overlay call changes which frame the game shows.
    std::vector<std::vector<int>> anims;   // frames per animation index

    explicit Background(int number) {
        const int picture = bsx.AddSheet("back" + std::to_string(number) + ".png", kW, kH);
        parts = bsx.AddSheet("back" + std::to_string(number) + "_parts.png");
        (void)picture;
    }
    // Call it once and before any other frame of animation 0, since the whole picture must be
    // frame 0. Chapter2 adds two overlays to the same animation after it.
    void Picture(const Canvas& art) {
        const int module = bsx.AddModuleAt(0, 0, 0, art);
        const int fm = bsx.AddFrameModule(module, 0, 0);
        Add(0, bsx.AddFrame({fm}, BsxWriter::Box{0, 0, kW, kH}));
    }
    // A part whose anchor lies at (ax, ay) of its art.
    void Part(int anim, const Canvas& art, int ax, int ay) { Add(anim, bsx.AddPicture(parts, art, ax, ay)); }
    // An overlay drawn where it stands on the screen: art cropped from a full-screen canvas.
    void Overlay(int anim, const Canvas& screen) {
        int x = 0, y = 0, w = 0, h = 0;
        // A fully transparent canvas has no bounds, so a single pixel stands in and the crop is
        // never empty. The frame still exists and later frames keep their numbers.
        if (!screen.OpaqueBounds(x, y, w, h)) { x = 0; y = 0; w = 1; h = 1; }
        // The negative anchor undoes the crop: art cut out at (150, 395) gets the anchor (-150,
        // -395), so drawing it at the origin puts it back at (150, 395).
        Add(anim, bsx.AddPicture(parts, screen.Crop(x, y, w, h), -x, -y));
    }
    // Grows the list when an index is used for the first time. Skipped indices become empty
    // animations: adding to 3 when only 0 exists creates 1 and 2 without frames. The index must
    // not be negative.
    void Add(int anim, int frame) {
        if (anims.size() <= static_cast<size_t>(anim)) anims.resize(static_cast<size_t>(anim) + 1);
        anims[static_cast<size_t>(anim)].push_back(frame);
    }
    // The position in the list becomes the animation's number, and at most one animation loops. An
    // index past the end, such as the 99 that most chapters pass, means that none does. Call it
    // last, after all frames have been added.
    bool Write(const fs::path& file, uint32_t loopAnim, std::string& error) {
        for (size_t a = 0; a < anims.size(); ++a) {
            const bool loop = a == loopAnim;
            bsx.AddFrameAnimation("BACK_ANIM_" + std::to_string(a), anims[a], 10, loop ? kBsxLoop : 0);
        }
        return bsx.Write(file, error);
    }
};

Canvas Screen() { return Canvas(kW, kH); }

// Blades are rooted between y0 and y1, grow upwards and lean by up to 5 pixels. They draw on the
// caller's generator, so another blade count also changes whatever the caller scatters afterwards.
void Grass(Canvas& art, KitRandom& rng, float y0, float y1, const Rgba& colour, int blades) {
    for (int i = 0; i < blades; ++i) {
        const float x = rng.Uniform(0, kW), y = rng.Uniform(y0, y1), len = rng.Uniform(8, 22);
        art.Fill(Capsule(x, y, x + rng.Uniform(-5, 5), y - len, 1.1f), Brush::Solid(WithAlpha(Lighter(colour, rng.Uniform(0, 0.3f)), 0.8f)));
    }
}

// A fern frond rising from the bottom middle of its art, leaning by `lean`.
Canvas Frond(int w, int h, const Rgba& colour, float lean) {
    Canvas art(w, h);
    const float bx = w / 2.0f, by = static_cast<float>(h);
    // Fifteen pairs of leaflets from root to tip. The lean grows with t squared, so the frond
    // starts upright and bends towards its end: 120 x 200 with a lean of -0.6 runs from (60, 200)
    // to about (31, 10).
    for (int i = 0; i <= 14; ++i) {
        const float t = i / 14.0f;
        const float x = bx + lean * t * t * w * 0.4f, y = by - t * h * 0.95f;
        // Leaflets shorten towards the tip, and the added 4 keeps the last pair from vanishing: at
        // width 120 they go from about 54 down to 4.
        const float len = (1 - t) * w * 0.42f + 4;
        for (const float side : {-1.0f, 1.0f})
            art.Fill(Capsule(x, y, x + side * len, y - len * 0.45f, 2.6f * (1 - t) + 1.2f),
                     Brush::Solid(Mix(Darker(colour, 0.2f), Lighter(colour, 0.25f), t)));
    }
    // The stem is drawn last so that it covers the inner ends of the leaflets.
    art.Fill(Capsule(bx, by, bx + lean * w * 0.4f, 3, 2.2f), Brush::Solid(Darker(colour, 0.35f)));
    return art;
}

// Chapter 0 fills four animations besides the picture: the flower and the bush in 1, three fronds
// in 2, the branch in 3 and the vines in 4.
bool Chapter0(const fs::path& file, std::string& error) {
    const palette::Chapter& p = Pal(0);
    Background b(1);
    Canvas art = Screen();
    PaintLandscape(art, 0, 0.6f, 0xF0E5Eu);
    KitRandom rng(0xF0E51u);
    // Rows go from back to front: each stands 60 lower, is 50 taller and lies closer to the near
    // colour, so later trees overlap earlier ones.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 16; ++i) {
            const float x = rng.Uniform(-30, kW + 30), y = 470 + row * 60 + rng.Uniform(-10, 10);
            Pine(art, x, y, rng.Uniform(160, 240) + row * 50, Mix(C(p.mid), C(p.near), row / 2.0f));
        }
    // Light falling through the canopy, where the leaves drift down.
    for (const float x : {180.0f, 900.0f})
        art.Fill(Polygon({{x - 40, 0}, {x + 40, 0}, {x + 140, 560}, {x - 10, 560}}),
                 Brush::Linear(0, 0, WithAlpha(C(p.light), 0.22f), 0, 560, WithAlpha(C(p.light), 0.0f)));
    Grass(art, rng, 640, 768, C(p.mid), 700);
    for (int i = 0; i < 40; ++i) Sparkle(art, rng.Uniform(0, kW), rng.Uniform(560, 760), rng.Uniform(2, 5), WithAlpha(C(p.accent), 0.8f));
    // Last on the canvas, so that it darkens the finished scene. The parts below are painted on
    // canvases of their own and do not get it.
    Vignette(art, kW, kH, 0.45f);
    b.Picture(art);

    Canvas plant(160, 240);
    plant.Fill(Capsule(80, 240, 86, 40, 3), Brush::Solid(Darker(C(p.mid), 0.2f)));
    // Leaves alternate between left and right of the stem and climb from y 200 to y 56.
    for (int i = 0; i < 5; ++i) {
        const float y = 200.0f - i * 36, side = i % 2 ? 1.0f : -1.0f;
        plant.Fill(Ellipse(80 + side * 30, y, 30, 11), Brush::Linear(50, y, Lighter(C(p.mid), 0.3f), 110, y, C(p.mid)));
    }
    // Five petals, 72 degrees apart, on a circle of 16 around the head. The centre disc is drawn
    // after them to cover the place where they meet.
    for (int i = 0; i < 5; ++i) {
        const float a = i * 2 * kPi / 5;
        plant.Fill(Ellipse(86 + 16 * std::cos(a), 36 + 16 * std::sin(a), 12, 12), Brush::Solid(C(p.accent)));
    }
    plant.Fill(Circle(86, 36, 9), Brush::Solid(C(0xFFB8602Au)));
    // The anchor is the foot of the stem, so the flower moves about the point where it leaves the
    // ground.
    b.Part(1, plant, 80, 240);
    Canvas bush(200, 150);
    for (int i = 0; i < 9; ++i) {
        const float cx = 30.0f + i * 20, cy = 110.0f - (i % 3) * 18;
        bush.Fill(Circle(cx, cy, 42), Brush::Radial(cx - 12, cy - 16, 60, Lighter(C(p.mid), 0.2f), Darker(C(p.near), 0.2f)));
    }
    // A negative anchor gives the bush a fixed place on the screen, as in Overlay: it starts at
    // (824, 618), and with its 200 x 150 it ends exactly in the lower right corner.
    b.Part(1, bush, -824, -618);
    // One frond leaning left, one upright and one leaning right (-0.6, 0, 0.6), each anchored at
    // its root in the bottom middle.
    for (int i = 0; i < 3; ++i) b.Part(2, Frond(120, 200, Mix(C(p.mid), C(0xFF5AA04Au), 0.3f * i), -0.6f + 0.6f * i), 60, 200);
    Canvas branch(320, 120);
    branch.Fill(Capsule(0, 60, 300, 48, 9), Brush::Linear(0, 50, C(0xFF5A3A22u), 0, 70, C(0xFF2A1A0Eu)));
    for (int i = 0; i < 9; ++i) {
        const float x = 40.0f + i * 30, y = i % 2 ? 36.0f : 80.0f;
        branch.Fill(Ellipse(x, y, 20, 9), Brush::Solid(Mix(C(p.mid), C(0xFF6AB04Au), (i % 3) / 3.0f)));
    }
    // Anchored at the left end, where the wood begins, so the branch hangs from that point.
    b.Part(3, branch, 0, 60);
    Canvas vines(300, 200);
    for (int i = 0; i < 6; ++i) {
        // The remainder varies the lengths without random numbers: 80, 117, 154, 81, 118 and 155,
        // all within the canvas height of 200.
        const float x = 20.0f + i * 50, len = 80.0f + (i * 37) % 110;
        vines.Fill(Capsule(x, 0, x + 6, len, 2), Brush::Solid(Darker(C(p.mid), 0.2f)));
        for (float y = 14; y < len; y += 18) vines.Fill(Ellipse(x + 3 + (static_cast<int>(y) % 36 ? 8 : -8), y, 9, 5), Brush::Solid(Lighter(C(p.mid), 0.15f)));
    }
    b.Part(4, vines, -40, -40);
    return b.Write(file, 99, error);
}

// Chapter 1 has two mist patches in animation 1 and three lantern glows in animation 2.
bool Chapter1(const fs::path& file, std::string& error) {
    const palette::Chapter& p = Pal(1);
    Background b(2);
    Canvas art = Screen();
    PaintLandscape(art, 1, 0.52f, 0x1A4Eu);
    KitRandom rng(0x1A4E1u);
    // The lake: a mirror of the sky, the moon's path on it.
    const Shape lake = Rect(0, 470, kW, 200);
    art.Fill(lake, Brush::Linear(0, 470, Mix(C(p.skyLow), C(p.far), 0.4f), 0, 670, Darker(C(p.mid), 0.3f)));
    for (int i = 0; i < 60; ++i) {
        const float y = rng.Uniform(480, 660), x = rng.Uniform(0, kW);
        art.Fill(Capsule(x, y, x + rng.Uniform(20, 70), y, 0.9f), Brush::Solid(WithAlpha(C(p.light), rng.Uniform(0.1f, 0.35f))));
    }
    art.Fill(Hills(700, 20, 400, 1.0f, kW, kH), Brush::Linear(0, 660, C(p.near), 0, kH, Darker(C(p.near), 0.5f)));
    // Lantern posts by the water: their glows pulse in the game.
    for (const float x : {180.0f, 480.0f, 930.0f}) {
        art.Fill(Rect(x - 3, 560, 6, 120), Brush::Solid(C(0xFF1A1020u)));
        // The lamp reaches from y 540 to 564, so its middle is 552, the centre of the glow
        // overlays below. Their x values repeat this list in another order, and a post that moves
        // needs its glow moved too.
        art.Fill(RoundRect(x - 10, 540, 20, 24, 4), Brush::Solid(C(0xFFFFD890u)));
    }
    Vignette(art, kW, kH, 0.45f);
    b.Picture(art);
    // Every patch needs a canvas of its own: Overlay crops to all that is painted on it, so two
    // patches on one canvas would become a single frame.
    Canvas mist1 = Screen(), mist2 = Screen();
    Cloud(mist1, 300, 470, 240, 90, WithAlpha(C(0xFFFFF0F4u), 0.35f), 11);
    Cloud(mist2, 760, 500, 240, 80, WithAlpha(C(0xFFF4E8FFu), 0.3f), 12);
    b.Overlay(1, mist1);
    b.Overlay(1, mist2);
    for (const float x : {480.0f, 930.0f, 180.0f}) {
        // The frame order in animation 2 is that of this loop, 480, 930, 180, and not from left to
        // right.
        Canvas glow = Screen();
        glow.Fill(Circle(x, 552, 56), Brush::Radial(x, 552, 60, WithAlpha(C(p.accent), 0.7f), WithAlpha(C(p.accent), 0.0f)));
        b.Overlay(2, glow);
    }
    return b.Write(file, 99, error);
}

// Chapter 2 differs from the others in that animation 0 holds more than the picture: the spray
// becomes frame 1 and one cloud frame 2.
bool Chapter2(const fs::path& file, std::string& error) {
    const palette::Chapter& p = Pal(2);
    Background b(3);
    Canvas art = Screen();
    PaintLandscape(art, 2, 0.55f, 0xFA11u);
    // A cliff on the left with the falls pouring from it, where leaves tumble down.
    const Shape cliff = Polygon({{0, 60}, {110, 80}, {150, 300}, {130, 560}, {0, 600}});
    art.Fill(cliff, Brush::Linear(0, 60, C(p.mid), 150, 600, Darker(C(p.near), 0.3f)));
    art.Noise(cliff, 0xC11Fu, 20, 0.12f);
    art.Fill(Rect(40, 70, 60, 560), Brush::Linear(40, 0, WithAlpha(C(0xFFE8FFFFu), 0.85f), 100, 0, WithAlpha(C(p.skyLow), 0.7f)));
    // The foam is centred at y 640 and painted after the falls, which end at 630, so it hides
    // their cut lower edge.
    art.Fill(Ellipse(70, 640, 140, 40), Brush::Solid(WithAlpha(C(0xFFE8FFFFu), 0.6f)));
    KitRandom rng(0xFA12u);
    // The seeds 40 to 49 give every tree a crown of its own.
    for (int i = 0; i < 10; ++i) LeafTree(art, rng.Uniform(200, 1000), rng.Uniform(600, 700), rng.Uniform(120, 200), C(0xFF2A2018u), C(p.mid), 40u + i);
    Vignette(art, kW, kH, 0.45f);
    b.Picture(art);
    Canvas spray = Screen(), cloud = Screen(), c1 = Screen(), c2 = Screen();
    Cloud(spray, 80, 620, 220, 90, WithAlpha(C(0xFFFFFFFFu), 0.45f), 21);
    Cloud(cloud, 560, 140, 260, 80, WithAlpha(C(0xFFF0FFFAu), 0.45f), 22);
    Cloud(c1, 820, 90, 220, 70, WithAlpha(C(0xFFF0FFFAu), 0.4f), 23);
    Cloud(c2, 330, 230, 200, 60, WithAlpha(C(0xFFF0FFFAu), 0.35f), 24);
    b.Overlay(0, spray);
    b.Overlay(0, cloud);
    b.Overlay(1, c1);
    b.Overlay(1, c2);
    // A small dot takes animation 2, because the fireflies have to sit at index 3. Without it Add
    // would leave 2 without frames.
    Canvas unused(4, 4);
    unused.Fill(Circle(2, 2, 2), Brush::Solid(WithAlpha(C(p.accent), 0.5f)));
    b.Part(2, unused, 2, 2);
    // Fireflies: four steps of a blink, played in a loop by the jittering objects.
    for (int i = 0; i < 4; ++i) {
        Canvas fly(16, 16);
        // The strength rises through 0.35, 0.55, 0.75 and 0.95, so the light swells over the four
        // frames and drops back when the loop starts again.
        const float a = 0.35f + 0.2f * i;
        fly.Glow(Circle(8, 8, 2), 6, WithAlpha(C(p.accent), a * 0.7f));
        fly.Fill(Circle(8, 8, 2.2f), Brush::Solid(WithAlpha(C(0xFFFFFFE0u), a + 0.1f)));
        b.Part(3, fly, 8, 8);
    }
    // The 3 is the index of the firefly animation, which makes it the looping one.
    return b.Write(file, 3, error);
}

// Chapter 3 keeps the lantern and the kite in separate animations, 1 and 2, so the game can move
// them independently.
bool Chapter3(const fs::path& file, std::string& error) {
    const palette::Chapter& p = Pal(3);
    Background b(4);
    Canvas art = Screen();
    PaintLandscape(art, 3, 0.62f, 0xCA4Eu);
    // Mesas against the sun.
    for (const auto& [x, w, top] : {std::tuple{60.0f, 220.0f, 330.0f}, std::tuple{640.0f, 300.0f, 300.0f}, std::tuple{420.0f, 140.0f, 380.0f}}) {
        // The flat top is drawn in by 30 on both sides, and all three feet stand on y 520.
        const Shape mesa = Polygon({{x, 520}, {x + 30, top}, {x + w - 30, top}, {x + w, 520}});
        art.Fill(mesa, Brush::Linear(0, top, C(p.mid), 0, 520, Darker(C(p.mid), 0.35f)));
        // Rock layers every 34 pixels, ending above the foot: a top at 330 gives lines at 360,
        // 394, 428, 462 and 496.
        for (float y = top + 30; y < 510; y += 34) art.Fill(Rect(x + 20, y, w - 40, 3), Brush::Solid(WithAlpha(Darker(C(p.mid), 0.45f), 0.5f)));
    }
    KitRandom rng(0xCA41u);
    for (int i = 0; i < 14; ++i) {
        const float x = rng.Uniform(0, kW), y = rng.Uniform(600, 740), h = rng.Uniform(30, 60);
        art.Fill(Capsule(x, y, x, y - h, 5), Brush::Solid(C(0xFF3E6A3Au)));
        // The side arm leaves the stem at half its height, so it scales with the random height.
        art.Fill(Capsule(x, y - h * 0.5f, x + 12, y - h * 0.7f, 3), Brush::Solid(C(0xFF3E6A3Au)));
    }
    Vignette(art, kW, kH, 0.4f);
    b.Picture(art);
    // Two sky lanterns that drift in their own small loops.
    Canvas lantern(128, 128);
    // The glow comes first so that the solid body, which has the same outline, lies on top and
    // only the halo shows around it.
    lantern.Glow(RoundRect(40, 30, 48, 64, 12), 22, WithAlpha(C(p.accent), 0.5f));
    lantern.Fill(RoundRect(40, 30, 48, 64, 12), Brush::Linear(0, 30, C(0xFFFFE8A0u), 0, 94, C(p.accent)));
    lantern.Fill(Ellipse(64, 90, 10, 6), Brush::Solid(C(0xFFFFFFE0u)));
    b.Part(1, lantern, 64, 64);
    Canvas kite(96, 96);
    kite.Glow(RegularPolygon(48, 44, 28, 4, 0), 10, WithAlpha(C(p.light), 0.4f));
    kite.Fill(RegularPolygon(48, 44, 28, 4, 0), Brush::Linear(20, 16, C(0xFFE23B3Bu), 76, 72, C(0xFFF2C230u)));
    // The tail begins at y 72, which is the kite's centre at 44 plus its radius of 28.
    kite.Fill(Capsule(48, 72, 56, 94, 1.2f), Brush::Solid(C(0xFF5A2A14u)));
    b.Part(2, kite, 48, 48);
    return b.Write(file, 99, error);
}

// Chapter 4 adds only two clouds, frames 0 and 1 of animation 1. The falling petals are not part
// of this file's art, only those already lying on the grass.
bool Chapter4(const fs::path& file, std::string& error) {
    const palette::Chapter& p = Pal(4);
    Background b(5);
    Canvas art = Screen();
    PaintLandscape(art, 4, 0.58f, 0x0C4Au);
    KitRandom rng(0x0C41u);
    // Blossom trees at both sides, where the petals fall from.
    for (const float x : {80.0f, 230.0f, 860.0f, 980.0f})
        LeafTree(art, x, 640 + rng.Uniform(-20, 20), rng.Uniform(380, 460), C(0xFF4A3020u), C(p.accent), static_cast<uint32_t>(x));
    // Smaller trees in the accent-free middle of the picture, with seeds 70 to 75 that do not
    // collide with those of the blossom trees, whose seeds are their x positions.
    for (int i = 0; i < 6; ++i) LeafTree(art, rng.Uniform(320, 760), rng.Uniform(520, 560), rng.Uniform(110, 150), C(0xFF3A2A1Au), C(p.mid), 70u + i);
    Grass(art, rng, 600, 768, C(p.mid), 700);
    // Fallen petals, alternating between near white and the accent colour. They come after the
    // grass so that they lie on top of it.
    for (int i = 0; i < 70; ++i) {
        const float x = rng.Uniform(0, kW), y = rng.Uniform(620, 760);
        art.Fill(Circle(x, y, rng.Uniform(2, 4)), Brush::Solid(i % 2 ? C(0xFFFFF8F8u) : C(p.accent)));
    }
    Vignette(art, kW, kH, 0.4f);
    b.Picture(art);
    Canvas c1 = Screen(), c2 = Screen();
    Cloud(c1, 420, 130, 300, 90, WithAlpha(C(0xFFFFFFFFu), 0.6f), 31);
    Cloud(c2, 700, 210, 260, 70, WithAlpha(C(0xFFFFFFFFu), 0.5f), 32);
    b.Overlay(1, c1);
    b.Overlay(1, c2);
    return b.Write(file, 99, error);
}

// Chapter 5 puts the hub and the wheel into animation 1 as frames 0 and 1. Both are parts, so the
// painted mill has no wheel of its own.
bool Chapter5(const fs::path& file, std::string& error) {
    const palette::Chapter& p = Pal(5);
    Background b(6);
    Canvas art = Screen();
    PaintLandscape(art, 5, 0.6f, 0x5A0Bu);
    // Snow-capped peaks behind the mill.
    for (const auto& [x, w, top] : {std::tuple{520.0f, 360.0f, 120.0f}, std::tuple{760.0f, 300.0f, 180.0f}, std::tuple{300.0f, 320.0f, 200.0f}}) {
        const Shape peak = Polygon({{x - w / 2, 470}, {x, top}, {x + w / 2, 470}});
        art.Fill(peak, Brush::Linear(x - w / 2, top, C(p.far), x + w / 2, 470, Darker(C(p.mid), 0.2f)));
        // Cutting a band 70 high with the peak's own outline gives a snow cap that follows the
        // slopes. The band can span the whole width because the intersection trims it.
        art.Fill(Intersect(peak, Rect(0, top, kW, 70)), Brush::Solid(C(0xFFF4F0FAu)));
    }
    // The mill and its stream; the wheel turns in front of it.
    art.Fill(Rect(480, 470, 130, 160), Brush::Linear(0, 470, C(0xFF7A5A4Au), 0, 630, C(0xFF3A2A22u)));
    art.Fill(Polygon({{465, 475}, {545, 410}, {625, 475}}), Brush::Solid(C(0xFF5A2A2Au)));
    art.Fill(RoundRect(525, 510, 30, 40, 6), Brush::Solid(C(0xFFFFD890u)));
    art.Fill(Rect(0, 690, kW, 78), Brush::Linear(0, 690, C(0xFF8AB0D8u), 0, 768, C(0xFF3A4A7Au)));
    Vignette(art, kW, kH, 0.45f);
    b.Picture(art);
    Canvas hub(64, 64);
    hub.Fill(Circle(32, 32, 28), Brush::Radial(24, 24, 40, C(palette::kGoldLight), C(palette::kGoldDark)));
    hub.Stroke(Circle(32, 32, 28), 2, Brush::Solid(C(0xFF3A2410u)));
    // Hub and wheel are anchored at their centres, (32, 32) and (96, 96), so they can turn about
    // the same point without wobbling.
    b.Part(1, hub, 32, 32);
    Canvas wheel(192, 192);
    wheel.Stroke(Circle(96, 96, 84), 10, Brush::Solid(C(0xFF6A4228u)));
    // Eight spokes stand 45 degrees apart. The paddles are shifted by half a step, 22.5 degrees,
    // so that each sits between two spokes, just outside the radius of the rim.
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        wheel.Fill(Capsule(96, 96, 96 + 84 * std::cos(a), 96 + 84 * std::sin(a), 4), Brush::Solid(C(0xFF7A4E30u)));
        const float bx = 96 + 88 * std::cos(a + kPi / 8), by = 96 + 88 * std::sin(a + kPi / 8);
        wheel.Fill(Circle(bx, by, 8), Brush::Solid(C(0xFF5A3A22u)));
    }
    b.Part(1, wheel, 96, 96);
    return b.Write(file, 99, error);
}

// Chapter 6 has no moving parts: its collection holds the picture in animation 0 and nothing else.
bool Chapter6(const fs::path& file, std::string& error) {
    const palette::Chapter& p = Pal(6);
    Background b(7);
    Canvas art = Screen();
    PaintLandscape(art, 6, 0.64f, 0x6167u);
    // Ribbons of northern light and a beacon on the hill.
    for (int i = 0; i < 3; ++i) {
        std::vector<Point2> band;
        // The upper edge runs left to right and the lower one back again, so the outline closes
        // without crossing itself. The sine term is the same in both, which keeps a ribbon 70 high
        // everywhere, and adding i shifts the wave from one ribbon to the next. 1024 is a multiple
        // of 32, so both edges reach the sides of the screen.
        for (int x = 0; x <= kW; x += 32) band.push_back({static_cast<float>(x), 120.0f + i * 40 + 30 * std::sin(x / 140.0f + i)});
        for (int x = kW; x >= 0; x -= 32) band.push_back({static_cast<float>(x), 170.0f + i * 40 + 30 * std::sin(x / 140.0f + i) + 20});
        art.Fill(Polygon(band), Brush::Linear(0, 100, WithAlpha(C(p.accent), 0.25f), 0, 260, WithAlpha(C(0xFF8AFFB0u), 0.05f)));
    }
    art.Fill(Rect(696, 380, 28, 120), Brush::Solid(C(0xFF1A2038u)));
    // Halo first, then the bright disc over it, on top of the tower that ends at y 380.
    art.Glow(Circle(710, 372, 12), 40, WithAlpha(C(0xFFFFC860u), 0.6f));
    art.Fill(Circle(710, 372, 12), Brush::Solid(C(0xFFFFE8A0u)));
    KitRandom rng(0x6161u);
    for (int i = 0; i < 30; ++i) Sparkle(art, rng.Uniform(0, kW), rng.Uniform(0, 300), rng.Uniform(3, 7), Rgba{0.9f, 0.95f, 1, 0.8f});
    Vignette(art, kW, kH, 0.5f);
    b.Picture(art);
    return b.Write(file, 99, error);
}

} // namespace

// Gives up at the first chapter that fails, after printing the file and the writer's message.
// Files finished before that stay on disk.
bool WriteBackgrounds(const fs::path& programFolder) {
    const fs::path folder = programFolder / "Data" / "backgrounds";
    using Writer = bool (*)(const fs::path&, std::string&);
    // The position decides the file name: entry 0 writes back1.bsx and entry 6 back7.bsx. The loop
    // count of 7 has to change together with this list.
    const Writer writers[] = {Chapter0, Chapter1, Chapter2, Chapter3, Chapter4, Chapter5, Chapter6};
    for (int i = 0; i < 7; ++i) {
        std::string error;
        const fs::path file = folder / ("back" + std::to_string(i + 1) + ".bsx");
        if (!writers[i](file, error)) {
            std::fprintf(stderr, "datakit: %s: %s\n", file.string().c_str(), error.c_str());
            return false;
        }
    }
    return true;
}

} // namespace datakit
