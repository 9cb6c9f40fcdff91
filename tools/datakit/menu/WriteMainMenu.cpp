// Data/interfaces/mainmenu.bsx: the main menu's scene (drawn at double size), its six
// scrolling bands (each tiles across 1024 pixels), the swinging lantern, the foreground
// corners, the five wooden plaques that are its hot spots, and the emblem.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "Generators.h"
#include "backgrounds/Landscape.h"
#include "paint/BsxWriter.h"
#include "paint/KitRandom.h"
#include "paint/Palette.h"
#include "paint/Scenery.h"
#include "splashes/SplashText.h"

namespace datakit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kBandWidth = 1024;

Rgba C(uint32_t argb) { return FromArgb(argb); }

// A silhouette edge that repeats every 1024 pixels, so a band scrolls without a seam.
float TiledEdge(float x, float phase, int waves) {
    const float w = 2 * kPi * x / kBandWidth;
    return 0.6f * std::sin(waves * w + phase) + 0.4f * std::sin(2 * waves * w + 2 * phase + 1.3f);
}

Canvas Band(int h, float base, float amplitude, int waves, float phase, const Rgba& top, const Rgba& bottom, bool cloud) {
    Canvas art(kBandWidth, h);
    std::vector<Point2> edge;
    for (int x = 0; x <= kBandWidth; x += 8)
        edge.push_back({static_cast<float>(x), base + amplitude * TiledEdge(static_cast<float>(x), phase, waves)});
    if (cloud) {
        for (int x = kBandWidth; x >= 0; x -= 8)
            edge.push_back({static_cast<float>(x), h - base + 0.5f * amplitude * TiledEdge(static_cast<float>(x), phase + 2, waves)});
    } else {
        edge.push_back({static_cast<float>(kBandWidth), static_cast<float>(h)});
        edge.push_back({0, static_cast<float>(h)});
    }
    art.Fill(Polygon(edge), Brush::Linear(0, 0, top, 0, static_cast<float>(h), bottom));
    return art;
}

Canvas Scene() {
    Canvas art(512, 384);
    PaintLandscape(art, 0, 0.62f, 0x3E4Eu);
    // A castle of the storybook on the far hill.
    const Rgba stone = C(0xFF24203Eu);
    art.Fill(Union(Rect(300, 150, 44, 90), Union(Rect(284, 172, 16, 70), Rect(344, 168, 16, 72))), Brush::Solid(stone));
    art.Fill(Union(Polygon({{296, 152}, {322, 118}, {348, 152}}), Polygon({{340, 170}, {352, 148}, {364, 170}})), Brush::Solid(stone));
    for (const Point2 p : {Point2{316, 170}, Point2{326, 196}, Point2{290, 190}, Point2{350, 186}})
        art.Fill(RoundRect(p.x, p.y, 4, 6, 1.5f), Brush::Solid(C(0xFFFFD98Au)));
    return art;
}

Canvas Lantern(int step) {
    Canvas art(96, 160);
    art.Fill(Capsule(48, 0, 48, 60, 1.5f), Brush::Solid(C(palette::kGoldDark)));
    const Shape body = RoundRect(26, 60, 44, 64, 10);
    const float flicker = 0.8f + 0.1f * step;
    art.Glow(body, 22, WithAlpha(C(0xFFFFC860u), 0.45f * flicker));
    art.Fill(body, Brush::Linear(0, 60, C(0xFFFFF0B8u), 0, 124, C(0xFFF2A030u)));
    art.Stroke(body, 3, GoldRim(60, 124));
    art.Fill(Ellipse(48, 96 - step, 7, 12 + step), Brush::Solid(WithAlpha(C(0xFFFFFFE8u), flicker)));
    art.Fill(Polygon({{30, 62}, {48, 48}, {66, 62}}), GoldRim(48, 62));
    art.Fill(RoundRect(34, 122, 28, 8, 3), GoldRim(122, 130));
    return art;
}

Canvas Plaque(int w, int h, bool main) {
    Canvas art(w, h);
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
    const palette::Chapter& p = palette::kChapters[0];
    BsxWriter bsx;
    bsx.ExpectAnimations(kMenuAnimNames);
    const int sceneSheet = bsx.AddSheet("mm_scene.png", 512, 512);
    const int bandSheet = bsx.AddSheet("mm_bands.png", 1024, 512);
    const int parts = bsx.AddSheet("mm_parts.png");
    std::vector<int> anim0, anim1, anim2, anim3;
    {
        const int m = bsx.AddModuleAt(sceneSheet, 0, 0, Scene());
        anim0.push_back(bsx.AddFrame({bsx.AddFrameModule(m, 0, 0)}, BsxWriter::Box{0, 0, 512, 384}));
    }
    struct BandSpec { int y, h, oy; float base, amp; int waves; uint32_t top, bottom; bool cloud; };
    const BandSpec bands[6] = {
        {0, 50, 0, 14, 8, 5, p.near, 0xFF0A140Eu, false},
        {50, 80, -80, 24, 14, 3, p.mid, p.near, false},
        {130, 60, -60, 18, 10, 7, 0xFF1E3A26u, 0xFF0E1C12u, false},
        {190, 40, -40, 12, 6, 11, 0xFF0E1A10u, 0xFF050A06u, false},
        {230, 64, -64, 22, 10, 4, 0xB0E8D8F0u, 0x60A8A0C8u, true},
        {294, 96, -96, 30, 14, 3, 0xC8F8ECF4u, 0x70B8A8C8u, true},
    };
    for (const BandSpec& b : bands) {
        const Canvas art = Band(b.h, b.base, b.amp, b.waves, b.y * 0.01f, C(b.top), C(b.bottom), b.cloud);
        const int m = bsx.AddModuleAt(bandSheet, 0, b.y, art);
        anim0.push_back(bsx.AddFrame({bsx.AddFrameModule(m, 0, b.oy)}, BsxWriter::Box{0, b.oy, kBandWidth, b.h}));
    }
    for (int step = 0; step < 3; ++step) anim1.push_back(bsx.AddPicture(parts, Lantern(step), 48, 80));
    {
        Canvas left(200, 300), right(200, 300);
        KitRandom rng(0xF0CEu);
        for (Canvas* c : {&left, &right}) {
            const bool isLeft = c == &left;
            for (int i = 0; i < 7; ++i) {
                const float x = isLeft ? 10.0f + i * 24 : 190.0f - i * 24, len = 280.0f - i * 36;
                c->Fill(Capsule(x, 0, x + (isLeft ? 6.0f : -6.0f), len, 3), Brush::Solid(C(0xFF1E3A1Eu)));
                for (float y = 16; y < len; y += 22)
                    c->Fill(Ellipse(x + rng.Uniform(-10, 10), y, 11, 6), Brush::Solid(Mix(C(0xFF2E5A2Au), C(0xFF5A9A3Au), rng.Uniform(0, 1))));
                if (i % 2 == 0) c->Fill(Circle(x, len * 0.7f, 5), Brush::Solid(C(p.accent)));
            }
        }
        const int ml = bsx.AddModule(parts, left), mr = bsx.AddModule(parts, right);
        anim2.push_back(bsx.AddFrame({bsx.AddFrameModule(ml, 0, 0), bsx.AddFrameModule(mr, 824, 0)}, BsxWriter::Box{0, 0, 1024, 300}));
    }
    for (int i = 0; i < 5; ++i) {
        const BsxWriter::Box& r = kMenuSpots[i];
        const int m = bsx.AddModule(parts, Plaque(r.w, r.h, i == 2));
        anim3.push_back(bsx.AddFrame({bsx.AddFrameModule(m, r.x, r.y)}, r));
    }
    Canvas emblem;
    if (!Emblem(emblem)) return false;
    const int emblemFrame = bsx.AddPicture(parts, emblem, 200, 70);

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
