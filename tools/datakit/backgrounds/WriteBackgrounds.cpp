// Data/backgrounds/back1.bsx .. back7.bsx: one place of the world per chapter (forest, lake,
// falls, canyon, orchard, mountain mill, night hills). Animation 0 frame 0 is the whole picture
// at the origin; the other animations hold the parts the game sways, pulses, drifts or moves,
// by the indices its drawing lists use.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Generators.h"
#include "backgrounds/Landscape.h"
#include "paint/BsxWriter.h"
#include "paint/KitRandom.h"
#include "paint/Palette.h"
#include "paint/ChapterPalettes.h"
#include "paint/Light.h"
#include "paint/Nature.h"
#include "paint/Scenery.h"
#include "paint/Texture.h"

namespace datakit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kW = 1024, kH = 768;

Rgba C(uint32_t argb) { return FromArgb(argb); }
// The chapter counts from 0 here, as in PaintPlace and PlaceLight, while Background takes the
// file's number, one higher. The index must lie within the palette table, as nothing here checks
// it.
const palette::Chapter& Pal(int chapter) { return palette::kChapters[static_cast<size_t>(chapter)]; }

// One chapter's collection under construction: the picture sheet, the parts sheet and the
// animations in index order.
struct Background {
    BsxWriter bsx;
    int parts = 0;
    // The outer position is the animation's index and the inner order is its frame order, so the
    // order of the Part and Overlay calls in a chapter decides which frame number each part gets.
    std::vector<std::vector<int>> anims;   // frames per animation index

    explicit Background(int number) {
        // The picture sheet must be added first, because Picture() refers to it by the literal
        // sheet index 0 and not by the value returned here.
        const int picture = bsx.AddSheet("back" + std::to_string(number) + ".png", kW, kH);
        parts = bsx.AddSheet("back" + std::to_string(number) + "_parts.png");
        (void)picture;
    }
    // Call this before any other part goes into animation 0, so that the whole picture becomes its
    // frame 0.
    void Picture(const Canvas& art) {
        const int module = bsx.AddModuleAt(0, 0, 0, art);
        const int fm = bsx.AddFrameModule(module, 0, 0);
        Add(0, bsx.AddFrame({fm}, BsxWriter::Box{0, 0, kW, kH}));
    }
    // A part whose anchor lies at (ax, ay) of its art.
    void Part(int anim, const Canvas& art, int ax, int ay) { Add(anim, bsx.AddPicture(parts, art, ax, ay)); }
    // An overlay drawn where it stands on the screen: art cropped from a full-screen canvas.
    void Overlay(int anim, const Canvas& screen) {
        // The crop keeps just the painted area, and the negated corner as anchor puts it back in
        // place: art found at (180, 430) gets the anchor (-180, -430), so drawing it at the origin
        // lands it at (180, 430). A canvas with nothing on it still gives a 1 x 1 frame, which
        // keeps the numbers of the frames after it unchanged.
        int x = 0, y = 0, w = 0, h = 0;
        if (!screen.OpaqueBounds(x, y, w, h)) { x = 0; y = 0; w = 1; h = 1; }
        Add(anim, bsx.AddPicture(parts, screen.Crop(x, y, w, h), -x, -y));
    }
    void Add(int anim, int frame) {
        // Grows the list up to the index asked for and keeps the frames already there. An index
        // that is passed over stays as an empty animation, so later ones keep their numbers.
        if (anims.size() <= static_cast<size_t>(anim)) anims.resize(static_cast<size_t>(anim) + 1);
        anims[static_cast<size_t>(anim)].push_back(frame);
    }
    bool Write(const fs::path& file, uint32_t loopAnim, std::string& error) {
        for (size_t a = 0; a < anims.size(); ++a) {
            // At most one animation loops. Chapters without a looping one pass 99, an index that
            // none of their animations reaches.
            const bool loop = a == loopAnim;
            bsx.AddFrameAnimation("BACK_ANIM_" + std::to_string(a), anims[a], 10, loop ? kBsxLoop : 0);
        }
        return bsx.Write(file, error);
    }
};

// A canvas as large as the screen, so that what is painted on it is in screen coordinates.
// Overlay() depends on this when it turns the crop's corner into an anchor.
Canvas Screen() { return Canvas(kW, kH); }

bool Chapter0(const fs::path& file, const Canvas& picture, std::string& error) {
    const Light light = PlaceLight(0);
    Background b(1);
    b.Picture(picture);
    // A tall flowering plant at the right that sways.
    Canvas plant(160, 240);
    plant.Fill(Capsule(80, 240, 86, 40, 2.5f), Brush::Solid(C(0xFF2E5A22u)));
    for (int i = 0; i < 6; ++i) {
        // Leaves climb the stem from y = 220 to 70, alternating left and right and shrinking from
        // 44 to 24. The angle kPi + 0.5 mirrors -0.5 across the vertical, with the same sine and
        // the opposite cosine.
        const float y = 220.0f - i * 30, side = i % 2 ? 1.0f : -1.0f;
        PaintLeaf(plant, 82 + side * 2, y, 44 - i * 4, side > 0 ? -0.5f : kPi + 0.5f, Mix(C(0xFF3E7A2Eu), C(0xFF6AAA44u), i / 6.0f), light);
    }
    // Seven petals spread evenly round the stem's tip at (86, 40). The disc is painted after them
    // so that it covers their inner ends.
    for (int i = 0; i < 7; ++i) {
        const float a = i * 2 * kPi / 7;
        PaintLeaf(plant, 86, 40, 22, a, C(0xFFF2C230u), light);
    }
    LitFill(plant, Circle(86, 40, 10), C(0xFF8A4A1Au), light, 8, 0.3f);
    Texture(plant, Circle(86, 40, 10), Surface::Cobble, 7, 3, 0.3f);
    b.Part(1, plant, 80, 240);
    Canvas bush(200, 150);
    PaintBush(bush, 100, 150, 180, C(0xFF3E7A30u), light, 0xB05u);
    PaintFlowers(bush, 20, 180, 60, 140, 18, C(0xFFF07AA0u), 0xB06u);
    // The negative anchor places the 200 x 150 art at (824, 618) when it is drawn at the origin,
    // flush with the screen's bottom right corner: 824 + 200 = 1024 and 618 + 150 = 768.
    b.Part(1, bush, -824, -618);
    for (int i = 0; i < 3; ++i) {
        Canvas frond(120, 200);
        // The three fronds lean left, stand upright and lean right, with -0.6, 0 and 0.6. At t = 1
        // this puts their tips at about x = 31, 60 and 89.
        const float lean = -0.6f + 0.6f * i;
        const Rgba colour = Mix(C(0xFF3E7A30u), C(0xFF6AAA44u), 0.3f * i);
        // The end of the previous stem segment. It starts at the root, so the first segment has no
        // length and each later one joins on without a gap.
        float px = 60, py = 200;
        for (int k = 0; k <= 12; ++k) {
            const float t = k / 12.0f;
            // Squaring t keeps the stem nearly upright at the root and bends it more towards the
            // tip. Its half-width tapers from 3 to 0.8 and the leaf pairs shrink from 46 to 6.
            const float x = 60 + lean * t * t * 48, y = 200 - t * 190;
            frond.Fill(Capsule(px, py, x, y, 2.2f * (1 - t) + 0.8f), Brush::Solid(Darker(colour, 0.3f)));
            const float len = (1 - t) * 40 + 6;
            PaintLeaf(frond, x, y, len, -0.5f - 0.3f * t, colour, light);
            PaintLeaf(frond, x, y, len, kPi + 0.5f + 0.3f * t, Darker(colour, 0.1f), light);
            px = x;
            py = y;
        }
        b.Part(2, frond, 60, 200);
    }
    Canvas branch(320, 120);
    const Shape bough = Union(Capsule(0, 60, 300, 48, 8), Capsule(150, 55, 230, 25, 4));
    LitFill(branch, bough, C(0xFF4A3020u), light, 7, 0.4f);
    Texture(branch, bough, Surface::Bark, 9, 4, 0.3f);
    // This generator also serves the leaves along the top bough further down, so changing the
    // number of draws in the branch loop alters those leaves too.
    KitRandom rng(0xB07u);
    for (int i = 0; i < 26; ++i) {
        const float x = rng.Uniform(30, 310), y = 54 - x * 0.04f + rng.Uniform(-6, 6);
        PaintLeaf(branch, x, y, rng.Uniform(18, 30), rng.Uniform(0, 2 * kPi), Mix(C(0xFF2E6A28u), C(0xFF6AAA44u), rng.Uniform(0, 1)), light);
    }
    b.Part(3, branch, 0, 60);
    // Vines hanging from a bough across the top left, the great tree's highest.
    Canvas vines(300, 240);
    // The remainder varies the vines without a random draw: 80, 117, 154, 191, 98 and 135 from
    // left to right. The bough is painted afterwards and covers their upper ends.
    for (int i = 0; i < 6; ++i)
        PaintVine(vines, 20.0f + i * 50, 12, 80.0f + (i * 37) % 130, C(0xFF2A4A1Eu), C(0xFF4E8A34u), light, 0xB10u + i);
    const Shape top = Union(Capsule(-10, 10, 300, 18, 7), Capsule(120, 14, 200, 0, 4));
    LitFill(vines, top, C(0xFF4A3020u), light, 6, 0.4f);
    Texture(vines, top, Surface::Bark, 11, 3, 0.3f);
    for (int i = 0; i < 30; ++i)
        PaintLeaf(vines, rng.Uniform(0, 300), rng.Uniform(0, 22), rng.Uniform(16, 26), rng.Uniform(0, 2 * kPi), Mix(C(0xFF2E6A28u), C(0xFF6AAA44u), rng.Uniform(0, 1)), light);
    b.Part(4, vines, -40, 0);
    return b.Write(file, 99, error);
}

bool Chapter1(const fs::path& file, const Canvas& picture, std::string& error) {
    const palette::Chapter& p = Pal(1);
    Background b(2);
    b.Picture(picture);
    Canvas mist1 = Screen(), mist2 = Screen();
    Cloud(mist1, 300, 470, 240, 90, WithAlpha(C(0xFFFFF0F4u), 0.35f), 11);
    Cloud(mist2, 760, 500, 240, 80, WithAlpha(C(0xFFF4E8FFu), 0.3f), 12);
    b.Overlay(1, mist1);
    b.Overlay(1, mist2);
    // The order of these x positions fixes the frame numbers in animation 2: frame 0 is the glow
    // at 480, frame 1 at 930 and frame 2 at 180.
    for (const float x : {480.0f, 930.0f, 180.0f}) {
        Canvas glow = Screen();
        glow.Fill(Circle(x, 552, 56), Brush::Radial(x, 552, 60, WithAlpha(C(p.accent), 0.7f), WithAlpha(C(p.accent), 0.0f)));
        b.Overlay(2, glow);
    }
    return b.Write(file, 99, error);
}

bool Chapter2(const fs::path& file, const Canvas& picture, std::string& error) {
    const palette::Chapter& p = Pal(2);
    Background b(3);
    b.Picture(picture);
    Canvas spray = Screen(), cloud = Screen(), c1 = Screen(), c2 = Screen();
    Cloud(spray, 80, 620, 220, 90, WithAlpha(C(0xFFFFFFFFu), 0.45f), 21);
    Cloud(cloud, 560, 140, 260, 80, WithAlpha(C(0xFFF0FFFAu), 0.45f), 22);
    Cloud(c1, 820, 90, 220, 70, WithAlpha(C(0xFFF0FFFAu), 0.4f), 23);
    Cloud(c2, 330, 230, 200, 60, WithAlpha(C(0xFFF0FFFAu), 0.35f), 24);
    // The spray and the cloud follow the picture in animation 0 as its frames 1 and 2.
    b.Overlay(0, spray);
    b.Overlay(0, cloud);
    b.Overlay(1, c1);
    b.Overlay(1, c2);
    Canvas unused(4, 4);
    unused.Fill(Circle(2, 2, 2), Brush::Solid(WithAlpha(C(p.accent), 0.5f)));
    b.Part(2, unused, 2, 2);
    // Fireflies: four steps of a blink, played in a loop by the jittering objects.
    for (int i = 0; i < 4; ++i) {
        Canvas fly(16, 16);
        // The strength rises by frame through 0.35, 0.55, 0.75 and 0.95, and the halo takes 0.7 of
        // it.
        const float a = 0.35f + 0.2f * i;
        fly.Glow(Circle(8, 8, 2), 6, WithAlpha(C(p.accent), a * 0.7f));
        fly.Fill(Circle(8, 8, 2.2f), Brush::Solid(WithAlpha(C(0xFFFFFFE0u), a + 0.1f)));
        b.Part(3, fly, 8, 8);
    }
    // The 3 is the fireflies' animation index. It has to change along with the index in their Part
    // call, or the blink no longer loops.
    return b.Write(file, 3, error);
}

bool Chapter3(const fs::path& file, const Canvas& picture, std::string& error) {
    const palette::Chapter& p = Pal(3);
    Background b(4);
    b.Picture(picture);
    const Light light = PlaceLight(3);
    // A paper sky lantern drifting in its loop, and the lantern swinging on its post.
    Canvas lantern(128, 128);
    const Shape paper = Blob(64, 62, 24, 32, 3, 0.04f);
    lantern.Glow(paper, 22, WithAlpha(C(p.accent), 0.5f));
    LitFill(lantern, paper, C(0xFFFFC870u), light, 18, 0.2f);
    // The gradient is centred at y = 80, below the paper's middle at 62, so the lantern looks lit
    // from its flame near the bottom.
    lantern.Fill(paper, Brush::Radial(64, 80, 30, WithAlpha(C(0xFFFFFFE0u), 0.7f), WithAlpha(C(0xFFFFA040u), 0.0f)));
    // The ribs are plain upright strips, clipped to the paper so that they end at its curved
    // outline.
    for (const float dx : {-10.0f, 0.0f, 10.0f}) lantern.Fill(Intersect(Rect(64 + dx - 0.6f, 28, 1.2f, 68), paper), Brush::Solid(WithAlpha(C(0xFFB86A20u), 0.5f)));
    lantern.Fill(Ellipse(64, 94, 9, 4), Brush::Solid(C(0xFFFFF4C0u)));
    b.Part(1, lantern, 64, 64);
    Canvas hanging(64, 96);
    hanging.Fill(Capsule(32, 0, 32, 40, 1), Brush::Solid(C(0xFF2A1A10u)));
    const Shape cage = RoundRect(20, 40, 24, 32, 6);
    hanging.Glow(cage, 18, WithAlpha(C(0xFFFFC060u), 0.5f));
    hanging.Fill(cage, Brush::Radial(32, 58, 18, C(0xFFFFF4C8u), C(0xFFF2A030u)));
    LitFill(hanging, Polygon({{17, 42}, {32, 32}, {47, 42}}), C(palette::kGoldDark), light, 4, 0.4f);
    LitFill(hanging, RoundRect(22, 70, 20, 5, 2), C(palette::kGoldDark), light, 2, 0.4f);
    // The anchor lies on the cord, above the cage, and not at the middle of the art.
    b.Part(2, hanging, 32, 22);
    return b.Write(file, 99, error);
}

bool Chapter4(const fs::path& file, const Canvas& picture, std::string& error) {
    Background b(5);
    b.Picture(picture);
    Canvas c1 = Screen(), c2 = Screen();
    // Drifts of mist over the flooded floor.
    Cloud(c1, 380, 600, 320, 70, WithAlpha(C(0xFFF0FFF8u), 0.35f), 31);
    Cloud(c2, 700, 660, 280, 60, WithAlpha(C(0xFFF0FFF8u), 0.3f), 32);
    b.Overlay(1, c1);
    b.Overlay(1, c2);
    return b.Write(file, 99, error);
}

bool Chapter5(const fs::path& file, const Canvas& picture, std::string& error) {
    Background b(6);
    b.Picture(picture);
    const Light light = PlaceLight(5);
    Canvas hub(64, 64);
    LitFill(hub, Circle(32, 32, 22), C(0xFF6A4228u), light, 12, 0.4f);
    Texture(hub, Circle(32, 32, 22), Surface::Wood, 5, 3, 0.2f);
    LitFill(hub, Circle(32, 32, 8), C(0xFF3A3434u), light, 5, 0.5f);
    // Hub and wheel are frames 0 and 1 of one animation, each anchored at its own centre, so both
    // share an axle when drawn at the same point.
    b.Part(1, hub, 32, 32);
    Canvas wheel(192, 192);
    const Shape rim = Ring(96, 96, 82, 12);
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        const Shape spoke = Capsule(96, 96, 96 + 80 * std::cos(a), 96 + 80 * std::sin(a), 4);
        LitFill(wheel, spoke, C(0xFF7A4E30u), light, 3, 0.3f);
        // Paddles sit an eighth of kPi past each spoke, midway between two spokes. The rim is
        // painted after the loop and so lies over the spokes and paddles it crosses.
        const float bx = 96 + 90 * std::cos(a + kPi / 8), by = 96 + 90 * std::sin(a + kPi / 8);
        const Shape paddle = RoundRect(bx - 8, by - 8, 16, 16, 3);
        LitFill(wheel, paddle, C(0xFF5A3A22u), light, 4, 0.3f);
    }
    LitFill(wheel, rim, C(0xFF6A4228u), light, 5, 0.4f);
    Texture(wheel, rim, Surface::Wood, 6, 3, 0.25f);
    // Sixteen drops at half the spokes' spacing fall in line with a spoke and a paddle in turn.
    for (int i = 0; i < 16; ++i) {
        const float a = i * kPi / 8;
        wheel.Fill(Circle(96 + 95 * std::cos(a), 96 + 95 * std::sin(a), 1.5f), Brush::Solid(WithAlpha(C(0xFFE8F0FFu), 0.6f)));
    }
    b.Part(1, wheel, 96, 96);
    return b.Write(file, 99, error);
}

// This chapter has no moving parts, so its collection holds just animation 0 with the picture.
bool Chapter6(const fs::path& file, const Canvas& picture, std::string& error) {
    Background b(7);
    b.Picture(picture);
    return b.Write(file, 99, error);
}

} // namespace

bool WriteBackgrounds(const fs::path& programFolder) {
    const fs::path folder = programFolder / "Data" / "backgrounds";
    using Writer = bool (*)(const fs::path&, const Canvas&, std::string&);
    // The position in this table is the chapter number, and must match the index given to
    // PaintPlace and the file number less one.
    const Writer writers[] = {Chapter0, Chapter1, Chapter2, Chapter3, Chapter4, Chapter5, Chapter6};
    // The pictures are painted side by side, each from its own seed, so the bytes do not
    // depend on which thread finishes first.
    std::vector<Canvas> pictures(7, Screen());
    {
        std::vector<std::thread> painters;
        // Each thread paints its own element of a vector that is already at full size, so no two
        // share a canvas and none moves. The index is captured by value because the loop goes on
        // changing it.
        for (int i = 0; i < 7; ++i)
            painters.emplace_back([&pictures, i] { PaintPlace(pictures[static_cast<size_t>(i)], i, 0xB0C1u + 97u * static_cast<uint32_t>(i)); });
        // All the painting must end before the pictures are read below, and a std::thread
        // destroyed while still joinable would end the program.
        for (std::thread& t : painters) t.join();
    }
    // Files are written one after another. The first failure is reported and stops the run,
    // leaving the files already written in place.
    for (int i = 0; i < 7; ++i) {
        std::string error;
        const fs::path file = folder / ("back" + std::to_string(i + 1) + ".bsx");
        if (!writers[i](file, pictures[static_cast<size_t>(i)], error)) {
            std::fprintf(stderr, "datakit: %s: %s\n", file.string().c_str(), error.c_str());
            return false;
        }
    }
    return true;
}

} // namespace datakit
