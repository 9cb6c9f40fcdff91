// The mini-games' collections: Data/backgrounds/back1_ho.bsx .. back7_ho.bsx (each chapter's
// scene with its hidden objects as the hit points of its frame) and
// Data/interfaces/interface_mg.bsx (panels, gauges, buttons, tray item, tile frames and the
// round mask of the preview). The interface is drawn at (0, 0): its frames carry their screen
// positions, and the frames used as buttons have boxes equal to their art.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "Generators.h"
#include "minigames/SceneArt.h"
#include "paint/BsxWriter.h"
#include "paint/Palette.h"

namespace datakit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Rgba C(uint32_t argb) { return FromArgb(argb); }

const Rgba kDeepBlue = C(0xFF14204Au);
const Rgba kNightBlue = C(0xFF0A1230u);

Brush GoldRim(float y0, float y1) {
    return Brush::Linear(0, y0, 0, y1, {ColorStop{0, C(palette::kGoldLight)}, ColorStop{0.5f, C(palette::kGold)},
                                        ColorStop{1, C(palette::kGoldDark)}});
}

// A gold-rimmed button face in the house colours; `dim` while a menu is open over the game.
void PaintButton(Canvas& art, float x, float y, float w, float h, bool dim) {
    const Shape rim = RoundRect(x, y, w, h, 14);
    art.Shadow(rim, 0, 3, 4, C(palette::kShadow));
    art.Fill(rim, GoldRim(y, y + h));
    const Shape face = Inflate(rim, -3);
    const Rgba top = dim ? C(0xFF2A3050u) : C(0xFF2E4A9Au), bottom = dim ? C(0xFF161A2Au) : C(0xFF14205Au);
    art.Fill(face, Brush::Linear(0, y, top, 0, y + h, bottom));
    art.Fill(Intersect(RoundRect(x + 8, y + 5, w - 16, h * 0.3f, 6), face),
             Brush::Linear(0, y + 5, WithAlpha(C(palette::kWhite), dim ? 0.1f : 0.3f), 0, y + 5 + h * 0.3f,
                           WithAlpha(C(palette::kWhite), 0.0f)));
}

// A recessed round socket, where a gauge sits.
void PaintSocket(Canvas& art, float cx, float cy, float r) {
    art.Fill(Circle(cx, cy, r + 5), GoldRim(cy - r, cy + r));
    art.Fill(Circle(cx, cy, r), Brush::Radial(cx, cy - r * 0.3f, r * 1.3f, C(0xFF0C1026u), C(0xFF1E2A5Au)));
}

void PaintPanelSurface(Canvas& art, const Shape& area, float y0, float y1, uint32_t seed) {
    art.Fill(area, Brush::Linear(0, y0, C(0xFF22306Au), 0, y1, kNightBlue));
    art.Noise(area, seed, 10.0f, 0.06f);
}

Canvas Crop(const Canvas& art, int x, int y, int w, int h) { return art.Crop(x, y, w, h); }

int PlacedFrame(BsxWriter& bsx, int sheet, const Canvas& art, int screenX, int screenY) {
    return bsx.AddPicture(sheet, art, -screenX, -screenY);
}

// The gauge's charge: a glowing gold orb filling a 64 x 64 box.
Canvas GaugeOrb() {
    Canvas art(64, 64);
    art.Glow(Circle(32, 32, 22), 9, WithAlpha(C(palette::kGoldLight), 0.6f));
    art.Fill(Circle(32, 32, 24), Brush::Radial(26, 24, 34, {ColorStop{0, C(palette::kWhite)}, ColorStop{0.35f, C(palette::kGoldLight)},
                                                            ColorStop{1, C(palette::kGold)}}));
    art.Fill(Star(32, 32, 17, 6, 4, 0), Brush::Solid(WithAlpha(C(palette::kWhite), 0.7f)));
    return art;
}

Canvas GaugeBack() {
    Canvas art(64, 64);
    art.Fill(Circle(32, 32, 25), Brush::Radial(32, 24, 32, C(0xFF243468u), C(0xFF0A0F24u)));
    art.Stroke(Circle(32, 32, 25), 1.5f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

Canvas GaugeRing(int size) {
    Canvas art(size, size);
    const float c = size / 2.0f;
    const Shape ring = Ring(c, c, c - 6, 5);
    art.Shadow(ring, 1, 2, 3, C(palette::kShadow));
    art.Fill(ring, GoldRim(4, static_cast<float>(size - 4)));
    for (int k = 0; k < 4; ++k) {
        const float a = k * kPi / 2 - kPi / 4;
        art.Fill(Circle(c + std::cos(a) * (c - 6), c + std::sin(a) * (c - 6), 3.5f), Brush::Solid(C(palette::kGoldLight)));
    }
    return art;
}

Canvas MenuGlow() {
    Canvas art(128, 48);
    const Shape box = RoundRect(6, 6, 116, 36, 12);
    art.Glow(box, 6, WithAlpha(C(palette::kGoldLight), 0.7f));
    art.Fill(box, Brush::Solid(WithAlpha(C(palette::kGoldLight), 0.35f)));
    return art;
}

Canvas DimButton() {
    Canvas art(128, 48);
    PaintButton(art, 4, 4, 120, 40, true);
    return art;
}

// The hidden-object panel along the bottom: tray groove, preview socket, gauge socket, menu button.
Canvas HiddenObjectPanel() {
    Canvas art(1024, 140);
    const Shape bar = Union(RoundRect(0, 14, 1024, 140, 18), RoundRect(0, 0, 150, 140, 40));
    PaintPanelSurface(art, bar, 0, 140, 0x4B0Au);
    art.Stroke(bar, 3, GoldRim(0, 20));
    art.Fill(RoundRect(272, 98, 372, 32, 14), Brush::Linear(0, 98, C(0xFF070B1Eu), 0, 130, C(0xFF1A2656u)));
    art.Stroke(RoundRect(272, 98, 372, 32, 14), 2, Brush::Solid(C(palette::kGoldDark)));
    PaintSocket(art, 70, 72, 60);
    PaintSocket(art, 180, 107, 30);
    PaintButton(art, 880, 84, 128, 48, false);
    return art;
}

Canvas PreviewRing() {
    Canvas art(140, 140);
    const Shape ring = Ring(70, 70, 62, 7);
    art.Shadow(ring, 1, 3, 4, C(palette::kShadow));
    art.Fill(ring, GoldRim(2, 138));
    art.Stroke(Circle(70, 70, 58), 1.5f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

Canvas PanelHighlight() {
    Canvas art(1024, 24);
    art.Fill(Rect(0, 10, 1024, 4), Brush::Linear(0, 0, WithAlpha(C(palette::kGoldLight), 0.0f), 512, 0,
                                                 WithAlpha(C(palette::kGoldLight), 0.5f)));
    art.BoxBlur(3);
    return art;
}

Canvas TrayItem() {
    Canvas art(24, 24);
    const Shape star = Inflate(Star(12, 12.5f, 10, 4.5f, 5, 0), 0.8f);
    art.Glow(star, 3, WithAlpha(C(palette::kGoldLight), 0.6f));
    art.Fill(star, Brush::Radial(9, 8, 14, C(palette::kGoldLight), C(palette::kGold)));
    art.Stroke(star, 1, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

// The frame round the tile grid (162, 34)-(862, 734), the gauge socket and the menu button.
Canvas TileGamePanel() {
    Canvas art(1024, 768);
    const Shape all = Subtract(Rect(0, 0, 1024, 768), Rect(162, 34, 700, 700));
    PaintPanelSurface(art, all, 0, 768, 0x71E5u);
    art.Stroke(Rect(160, 32, 704, 704), 4, GoldRim(32, 736));
    art.Stroke(Rect(152, 24, 720, 720), 1.5f, Brush::Solid(C(palette::kGoldDark)));
    for (float cx : {157.0f, 867.0f})
        for (float cy : {29.0f, 739.0f}) {
            art.Fill(Circle(cx, cy, 9), GoldRim(cy - 9, cy + 9));
            art.Fill(Circle(cx, cy, 4), Brush::Solid(C(0xFF22306Au)));
        }
    for (int k = 0; k < 7; ++k) {
        const float y = 120.0f + 80.0f * k;
        art.Fill(Star(81, y, 9, 3.5f, 4, 0), Brush::Solid(WithAlpha(C(palette::kGold), 0.35f)));
        art.Fill(Star(943, y - 40, 9, 3.5f, 4, 0), Brush::Solid(WithAlpha(C(palette::kGold), 0.35f)));
    }
    PaintSocket(art, 48, 735, 30);
    PaintButton(art, 880, 712, 128, 48, false);
    return art;
}

Canvas TileFrame(int size, bool selected) {
    Canvas art(size, size);
    const float s = static_cast<float>(size);
    const Shape edge = Subtract(Rect(0, 0, s, s), Rect(3, 3, s - 6, s - 6));
    if (selected) {
        art.Glow(Subtract(Rect(2, 2, s - 4, s - 4), Rect(6, 6, s - 12, s - 12)), 4, WithAlpha(C(palette::kGoldLight), 0.8f));
        art.Fill(Subtract(Rect(0, 0, s, s), Rect(5, 5, s - 10, s - 10)), Brush::Solid(C(palette::kGoldLight)));
    } else {
        art.Fill(edge, Brush::Linear(0, 0, WithAlpha(C(palette::kGoldLight), 0.9f), s, s, WithAlpha(C(palette::kGoldDark), 0.9f)));
        art.Fill(Subtract(Rect(3, 3, s - 6, s - 6), Rect(4, 4, s - 8, s - 8)), Brush::Solid(C(0x66000000u)));
    }
    return art;
}

// The rotate game's marker: a turning arrow round the marked tile's centre.
Canvas TurnMarker() {
    Canvas art(80, 80);
    const Shape arc = Subtract(Ring(40, 40, 30, 6), Polygon({{40, 40}, {80, 28}, {80, 0}, {52, 0}}));
    const Shape head = Polygon({{64, 14}, {76, 34}, {54, 32}});
    art.Glow(Union(arc, head), 4, WithAlpha(C(palette::kGoldLight), 0.6f));
    art.Fill(Union(arc, head), Brush::Solid(C(palette::kGoldLight)));
    art.Stroke(Union(arc, head), 1.2f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

// White, with the preview's round shape in its alpha and a soft edge.
Canvas PreviewMask() {
    Canvas art(128, 128);
    art.Fill(Circle(64, 64, 60), Brush::Solid(C(palette::kWhite)));
    return art;
}

bool WriteInterface(const fs::path& data, std::string& error) {
    BsxWriter bsx;
    bsx.ExpectAnimations(kMinigameAnimNames);
    const int sheet = bsx.AddSheet("interface_mg.png");
    const int maskSheet = bsx.AddSheet("interface_mg_mask.png", 128, 128);

    // 0: the hidden-object panel in its four layers.
    const int panel = PlacedFrame(bsx, sheet, HiddenObjectPanel(), 0, 628);
    const int rim = PlacedFrame(bsx, sheet, GaugeRing(80), 140, 695);
    const int ring = PlacedFrame(bsx, sheet, PreviewRing(), 0, 630);
    const int light = PlacedFrame(bsx, sheet, PanelHighlight(), 0, 618);
    bsx.AddFrameAnimation("ANIM_MG_HO_PANEL", {panel, rim, ring, light}, 0, 0);
    // 1: hint button and gauge, menu button glow and its look while a menu is open.
    const int orb = PlacedFrame(bsx, sheet, GaugeOrb(), 148, 703);
    const int glow = PlacedFrame(bsx, sheet, MenuGlow(), 880, 712);
    const int back = PlacedFrame(bsx, sheet, GaugeBack(), 148, 703);
    const int dim = PlacedFrame(bsx, sheet, DimButton(), 880, 712);
    bsx.AddFrameAnimation("ANIM_MG_BUTTONS", {orb, glow, back, dim}, 0, 0);
    // 2: the tray item, centred so that it spins about its middle.
    const int item = bsx.AddPicture(sheet, TrayItem(), 12, 12);
    bsx.AddFrameAnimation("ANIM_MG_TRAY_ITEM", {item}, 0, 0);
    // 3: the tile games' frame in four parts round the grid, and their gauge.
    const Canvas tilePanel = TileGamePanel();
    const int top = bsx.AddFrameModule(bsx.AddModule(sheet, Crop(tilePanel, 0, 0, 1024, 34)), 0, 0);
    const int bottom = bsx.AddFrameModule(bsx.AddModule(sheet, Crop(tilePanel, 0, 734, 1024, 34)), 0, 734);
    const int left = bsx.AddFrameModule(bsx.AddModule(sheet, Crop(tilePanel, 0, 34, 162, 700)), 0, 34);
    const int right = bsx.AddFrameModule(bsx.AddModule(sheet, Crop(tilePanel, 862, 34, 162, 700)), 862, 34);
    const int frame = bsx.AddFrame({top, bottom, left, right}, BsxWriter::Box{0, 0, 1024, 768});
    const int tileBack = PlacedFrame(bsx, sheet, GaugeBack(), 16, 703);
    const int tileOrb = PlacedFrame(bsx, sheet, GaugeOrb(), 16, 703);
    const int tileRing = PlacedFrame(bsx, sheet, GaugeRing(72), 12, 699);
    bsx.AddFrameAnimation("ANIM_MG_TILE_PANEL", {frame, tileBack, tileOrb, tileRing}, 0, 0);
    // 4: tile frames and selections (100 and 140 pixels) and the rotate marker.
    const int f100 = bsx.AddPicture(sheet, TileFrame(100, false), 0, 0);
    const int s100 = bsx.AddPicture(sheet, TileFrame(100, true), 0, 0);
    const int f140 = bsx.AddPicture(sheet, TileFrame(140, false), 0, 0);
    const int s140 = bsx.AddPicture(sheet, TileFrame(140, true), 0, 0);
    const int marker = bsx.AddPicture(sheet, TurnMarker(), 40, 40);
    bsx.AddFrameAnimation("ANIM_MG_TILES", {f100, s100, f140, s140, marker}, 0, 0);
    // 5: the preview's mask, the collection's second image; the game reads it by image index.
    const int mask = bsx.AddFrame({bsx.AddFrameModule(bsx.AddModuleAt(maskSheet, 0, 0, PreviewMask()), 0, 0)},
                                  BsxWriter::Box{0, 0, 128, 128});
    bsx.AddFrameAnimation("ANIM_MG_PREVIEW_MASK", {mask}, 0, 0);
    return bsx.Write(data / "interfaces" / "interface_mg.bsx", error);
}

bool WriteScene(const fs::path& data, int chapter, const Canvas& picture, std::string& error) {
    BsxWriter bsx;
    bsx.ExpectAnimations(kPictureAnimNames);
    const std::string name = "back" + std::to_string(chapter + 1) + "_ho";
    const int sheet = bsx.AddSheet(name + ".png", 1024, 1024);
    const int module = bsx.AddModuleAt(sheet, 0, 0, picture);
    // The frame shows the screen's part of the picture; its hit points are the hidden objects.
    const int fm = bsx.AddFrameModule(module, 0, 0);
    const int frame = bsx.AddFrame({fm}, BsxWriter::Box{0, 0, 1024, 768}, HiddenObjectPoints(chapter));
    bsx.AddFrameAnimation("ANIM_PICTURE", {frame}, 0, 0);
    return bsx.Write(data / "backgrounds" / (name + ".bsx"), error);
}

} // namespace

bool WriteMiniGames(const fs::path& programFolder) {
    const fs::path data = programFolder / "Data";
    std::string error;
    if (!WriteInterface(data, error)) {
        std::fprintf(stderr, "mini-games: interface_mg.bsx: %s\n", error.c_str());
        return false;
    }
    // The scenes are painted side by side; each depends only on its chapter, so the bytes are the
    // same whichever thread finishes first.
    std::vector<Canvas> scenes(kSceneChapters);
    {
        std::vector<std::thread> painters;
        for (int chapter = 0; chapter < kSceneChapters; ++chapter)
            painters.emplace_back([&scenes, chapter] { scenes[static_cast<size_t>(chapter)] = PaintScene(chapter); });
        for (std::thread& t : painters) t.join();
    }
    for (int chapter = 0; chapter < kSceneChapters; ++chapter) {
        if (HiddenObjectPoints(chapter).size() != static_cast<size_t>(kHiddenObjects)) {
            std::fprintf(stderr, "mini-games: scene %d: no room on its surfaces for %d hidden objects\n", chapter + 1, kHiddenObjects);
            return false;
        }
        if (!WriteScene(data, chapter, scenes[static_cast<size_t>(chapter)], error)) {
            std::fprintf(stderr, "mini-games: scene %d: %s\n", chapter + 1, error.c_str());
            return false;
        }
    }
    return true;
}

} // namespace datakit
