// igminterface.bsx: the board's display. Most frames are painted in screen coordinates and
// drawn at (0, 0): the top bar and the right-hand panel with their sockets, the power-up icons
// and locks, the menu button, the time bar down the left edge and the percent gauge at the top.
// The others are anchored where the board draws them: the shade, the chain arrow, inventory
// items, tool cursors and the shuffle sweep. The boxes that the board clips to or hit-tests
// are the art's own rectangles.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "boardart/BoardArt.h"
#include "paint/BsxWriter.h"
#include "paint/Palette.h"

namespace datakit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Rgba C(uint32_t argb) { return FromArgb(argb); }
Brush Solid(uint32_t argb) { return Brush::Solid(C(argb)); }
Brush GoldRim(float y0, float y1) {
    return Brush::Linear(0, y0, 0, y1, {ColorStop{0, C(palette::kGoldLight)}, ColorStop{0.5f, C(palette::kGold)},
                                        ColorStop{1, C(palette::kGoldDark)}});
}

// Where the fixed parts of the display sit on the screen.
constexpr int kIconCentres[4][2] = {{878, 372}, {976, 372}, {878, 462}, {976, 462}};
constexpr int kMenuX = 872, kMenuY = 712, kMenuW = 140, kMenuH = 44;
constexpr int kBarX = 5, kBarY = 160, kBarW = 20, kBarH = 490;
// The gauge lies under the percent label's line (baseline 24) and ends before the waiting key.
constexpr int kGaugeX = 700, kGaugeY = 33, kGaugeW = 250, kGaugeH = 12;
// The icons' wells, and the tabs by which the panel reaches out round the left-hand icons
// (whose centres lie left of the board's edge at 856).
constexpr float kWellR = 33, kTabR = 37;
// The sockets of the colour gauges: room for the piece at its largest flash (scale 0.65 of
// 64 pixels) on the rim, and a gap between the two lower ones, which lie 42 pixels apart.
constexpr float kSocketR = 15, kSocketRim = 4;

void Button(Canvas& art, float x, float y, float w, float h, uint32_t top, uint32_t bottom) {
    const Shape rim = RoundRect(x, y, w, h, 14);
    art.Shadow(rim, 0, 3, 4, C(palette::kShadow));
    art.Fill(rim, GoldRim(y, y + h));
    const Shape face = Inflate(rim, -3);
    art.Fill(face, Brush::Linear(0, y, C(top), 0, y + h, C(bottom)));
    art.Fill(Intersect(RoundRect(x + 8, y + 5, w - 16, h * 0.3f, 6), face),
             Brush::Linear(0, y + 5, WithAlpha(C(palette::kWhite), 0.3f), 0, y + 5 + h * 0.3f, WithAlpha(C(palette::kWhite), 0)));
}

void Socket(Canvas& art, float cx, float cy, float r) {
    art.Fill(Circle(cx, cy, r + kSocketRim), GoldRim(cy - r, cy + r));
    art.Fill(Circle(cx, cy, r), Brush::Radial(cx, cy - r * 0.3f, r * 1.3f, C(0xFF0C1026u), C(0xFF1E2A5Au)));
}

// The top bar, the right-hand panel and every socket, slot and frame painted into them.
Canvas PanelFrame() {
    Canvas art(1024, 768);
    const Shape bar = RoundRect(-20, -20, 1064, 70, 20), side = RoundRect(856, 30, 200, 760, 20);
    const float tabX = static_cast<float>(kIconCentres[0][0]);
    const float tabTop = static_cast<float>(kIconCentres[0][1]), tabBottom = static_cast<float>(kIconCentres[2][1]);
    const Shape tab = Union(Union(Circle(tabX, tabTop, kTabR), Circle(tabX, tabBottom, kTabR)),
                            Rect(tabX - kTabR, tabTop, kTabR + 1, tabBottom - tabTop));
    const Shape panel = Union(Union(bar, side), tab);
    art.Shadow(panel, -2, 4, 8, C(0x99000000u));
    art.Fill(panel, Brush::Linear(0, 0, C(0xFF22306Au), 0, 768, C(0xFF0A1230u)));
    art.Noise(panel, 0x1C0u, 10.0f, 0.06f);
    art.Stroke(panel, 3, GoldRim(0, 768));
    // Minimap frame, the sockets of the colour gauges, the power-up wells, the inventory slots.
    art.Fill(RoundRect(887, 80, 117, 117, 8), Solid(0xFF070B1Eu));
    art.Stroke(RoundRect(887, 80, 117, 117, 8), 2.5f, GoldRim(80, 197));
    for (auto [x, y] : {std::pair{893.0f, 317.0f}, {962.0f, 317.0f}, {907.0f, 510.0f}, {949.0f, 510.0f}})
        Socket(art, x, y, kSocketR);
    for (const auto& c : kIconCentres) {
        const Shape well = Circle(static_cast<float>(c[0]), static_cast<float>(c[1]), kWellR);
        art.Fill(well, Solid(0xFF070B1Eu));
        art.Stroke(well, 2, Solid(palette::kGoldDark));
    }
    // The icons are drawn under the frame: each well has a round window onto its icon, with a
    // soft edge that falls on the icon's own rim.
    for (const auto& c : kIconCentres)
        for (int y = c[1] - 31; y <= c[1] + 31; ++y)
            for (int x = c[0] - 31; x <= c[0] + 31; ++x) {
                const float r = std::hypot(x + 0.5f - c[0], y + 0.5f - c[1]);
                const float keep = std::clamp(r - 28.0f, 0.0f, 1.0f);
                const uint32_t p = art.Get(x, y);
                art.Set(x, y, (static_cast<uint32_t>(static_cast<float>(p >> 24) * keep) << 24) | (p & 0xFFFFFFu));
            }
    art.Fill(RoundRect(870, 588, 115, 36, 10), Solid(0xFF070B1Eu));
    art.Stroke(RoundRect(870, 588, 115, 36, 10), 2, Solid(palette::kGoldDark));
    for (int i = 0; i < 3; ++i) art.Stroke(Circle(890 + 38.0f * i, 605, 14), 1.2f, Solid(0x88E8B64Au));
    // The score plate and the percent gauge's well in the top bar.
    art.Fill(RoundRect(10, 8, 340, 36, 12), Solid(0xFF0C1434u));
    art.Stroke(RoundRect(10, 8, 340, 36, 12), 1.5f, Solid(palette::kGoldDark));
    Button(art, kMenuX, kMenuY, kMenuW, kMenuH, 0xFF2E4A9Au, 0xFF14205Au);
    return art;
}

// A power-up's icon, drawn grey and filled in colour with its charge: hammer, bomb, bolts, swirl.
Canvas PowerUpIcon(int k) {
    Canvas art(64, 64);
    const float c = 32;
    art.Fill(Circle(c, c, 29), Brush::Radial(c - 8, c - 10, 44, C(0xFF6A9AE8u), C(0xFF1E3A7Au)));
    art.Stroke(Circle(c, c, 29), 2, GoldRim(3, 61));
    switch (k) {
    case 0:
        art.Fill(Capsule(22, 44, 40, 26, 3.5f), Solid(palette::kWood));
        art.Fill(RoundRect(30, 14, 22, 14, 3), Brush::Linear(0, 14, C(0xFFE8E8F0u), 0, 28, C(0xFF7A7A86u)));
        break;
    case 1:
        art.Fill(Circle(c - 2, c + 4, 15), Brush::Radial(c - 8, c - 2, 22, C(0xFF5A5A66u), C(0xFF14141Au)));
        art.Fill(Capsule(c + 8, c - 8, c + 14, c - 16, 2), Solid(palette::kWood));
        art.Fill(Star(c + 16, c - 18, 6, 2.5f, 5, 0), Solid(0xFFFFD080u));
        break;
    case 2:
        art.Fill(Polygon({{36, 8}, {20, 34}, {31, 34}, {26, 56}, {46, 26}, {34, 26}, {42, 8}}),
                 Brush::Linear(0, 8, C(0xFFFFF4B0u), 0, 56, C(0xFFF2C230u)));
        break;
    default:
        for (int a = 0; a < 3; ++a) {
            const float b = a * 2 * kPi / 3;
            art.Fill(Capsule(c + 6 * std::cos(b), c + 6 * std::sin(b), c + 18 * std::cos(b + 1.2f), c + 18 * std::sin(b + 1.2f), 4),
                     Solid(0xFFF0F0F8u));
        }
        break;
    }
    return art;
}

Canvas IconLock() {
    Canvas art(64, 64);
    art.Fill(Circle(32, 32, 29), Solid(0xAA000000u));
    art.Stroke(Ring(32, 26, 9, 0.1f), 4, Solid(0xFFB8B8C4u));
    art.Fill(RoundRect(20, 28, 24, 20, 4), Brush::Linear(0, 28, C(palette::kGoldLight), 0, 48, C(palette::kGoldDark)));
    art.Fill(Circle(32, 37, 3), Solid(0xFF3A2412u));
    return art;
}

Canvas MenuGlow() {
    Canvas art(kMenuW, kMenuH);
    const Shape box = RoundRect(4, 4, kMenuW - 8.0f, kMenuH - 8.0f, 12);
    art.Glow(box, 5, WithAlpha(C(palette::kGoldLight), 0.7f));
    art.Fill(box, Brush::Solid(WithAlpha(C(palette::kGoldLight), 0.35f)));
    return art;
}

Canvas MenuHeld() {
    Canvas art(kMenuW, kMenuH);
    Button(art, 2, 3, kMenuW - 4.0f, kMenuH - 5.0f, 0xFF1E2A5Au, 0xFF0C1434u);
    return art;
}

Canvas WaitingKey(bool glow) {
    Canvas art(48, 48);
    const Shape key = Union(Ring(14, 24, 8, 3.5f), Union(Capsule(21, 24, 42, 24, 3), Rect(34, 24, 4, 8)));
    if (glow) art.Glow(key, 8, C(0xCCFFE9A8u));
    else art.Fill(key, Brush::Linear(0, 14, C(palette::kGoldLight), 0, 34, C(palette::kGoldDark)));
    return art;
}

// The shade under the board: dark in the middle where the board lies, clear at the rim.
Canvas Shade() {
    Canvas art(206, 154);
    art.Fill(Rect(0, 0, 206, 154), Brush::Radial(86, 82, 130, {ColorStop{0, Rgba{0, 0, 0.05f, 0.55f}}, ColorStop{0.75f, Rgba{0, 0, 0.05f, 0.4f}},
                                                               ColorStop{1, Rgba{0, 0, 0.05f, 0.2f}}}));
    return art;
}

Canvas TimeBar(int part) {
    Canvas art(kBarW + 8, kBarH + 8);
    const Shape tube = RoundRect(4, 4, kBarW, kBarH, kBarW / 2.0f);
    switch (part) {
    case 0: art.Fill(tube, Solid(0xFF070B1Eu)); break;
    case 1: art.Fill(tube, Brush::Linear(4, 0, C(0xFF3A9AE8u), kBarW + 4.0f, 0, C(0xFF1E4A9Au))); break;
    default:
        art.Stroke(tube, 2.5f, GoldRim(4, kBarH + 4.0f));
        art.Fill(Intersect(RoundRect(7, 8, 5, kBarH - 8.0f, 2.5f), tube), Solid(0x55FFFFFFu));
        break;
    }
    return art;
}

Canvas Surface() {
    Canvas art(kBarW, 6);
    art.Fill(Ellipse(kBarW / 2.0f, 3, kBarW / 2.0f, 2.5f), Solid(0xCCBFE4FFu));
    return art;
}

Canvas Bubble(float r) {
    const int size = static_cast<int>(2 * r + 4);
    Canvas art(size, size);
    const float c = size / 2.0f;
    art.Stroke(Circle(c, c, r), 1.2f, Solid(0xCCDCF0FFu));
    art.Fill(Circle(c - r * 0.35f, c - r * 0.35f, r * 0.3f), Solid(0xAAFFFFFFu));
    return art;
}

Canvas Gauge(int part) {
    Canvas art(kGaugeW + 8, kGaugeH + 8);
    const Shape well = RoundRect(4, 4, kGaugeW, kGaugeH, kGaugeH / 2.0f);
    if (part == 0) art.Fill(well, Solid(0xFF070B1Eu));
    else if (part == 1) art.Fill(well, Brush::Linear(0, 4, C(0xFF7AE07Au), 0, kGaugeH + 4.0f, C(0xFF2E8A3Au)));
    else {
        art.Stroke(well, 2, GoldRim(4, kGaugeH + 4.0f));
        art.Fill(Intersect(RoundRect(10, 6, kGaugeW - 12.0f, 5, 2.5f), well), Solid(0x44FFFFFFu));
    }
    return art;
}

Canvas Mark80() {
    Canvas art(20, 24);
    const Shape mark = Polygon({{10, 22}, {2, 8}, {18, 8}});
    art.Fill(mark, Brush::Linear(0, 8, C(palette::kGoldLight), 0, 22, C(palette::kGold)));
    art.Stroke(mark, 1, Solid(palette::kGoldDark));
    return art;
}

Canvas Dot(int size, uint32_t argb) {
    Canvas art(size, size);
    art.Fill(Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), Solid(argb));
    return art;
}

Canvas ChainArrow() {
    Canvas art(56, 24);
    const Shape arrow = Union(Capsule(4, 12, 38, 12, 4), Polygon({{34, 3}, {52, 12}, {34, 21}}));
    art.Shadow(arrow, 1, 2, 2, C(palette::kShadow));
    art.Fill(arrow, Brush::Linear(0, 4, C(palette::kGoldLight), 0, 20, C(palette::kGold)));
    art.Stroke(arrow, 1, Solid(palette::kGoldDark));
    return art;
}

Canvas InventoryIcon(int which) {
    static const uint32_t kTint[4] = {0xFFE8B64Au, 0xFFC8C8D0u, 0xFFA8A8B4u, 0xFF6AA8F0u};
    Canvas art(30, 30);
    art.Fill(Circle(15, 15, 12), Brush::Radial(11, 10, 18, Lighter(C(kTint[which]), 0.4f), Darker(C(kTint[which]), 0.3f)));
    art.Stroke(Circle(15, 15, 12), 1.2f, Solid(palette::kGoldDark));
    if (which == 0) art.Fill(Union(Ring(11, 15, 4, 2), Capsule(14, 15, 22, 15, 1.5f)), Solid(0xFF3A2412u));
    else art.Fill(Star(15, 15, 6, 2.5f, 4 + which, 0), Solid(0xFF1A1A24u));
    return art;
}

Canvas ShuffleSweep(bool ring) {
    Canvas art(64, 64);
    if (ring) art.Glow(Ring(32, 32, 24, 3), 6, C(0xCCBFE4FFu));
    else art.Fill(Circle(32, 32, 14), Brush::Radial(32, 32, 16, C(0xFFFFFFFFu), C(0x00BFE4FFu)));
    return art;
}

int At(BsxWriter& bsx, int sheet, const Canvas& art, int screenX, int screenY) {
    return bsx.AddPicture(sheet, art, -screenX, -screenY);
}
int Centred(BsxWriter& bsx, int sheet, const Canvas& art) {
    return bsx.AddPicture(sheet, art, art.Width() / 2, art.Height() / 2);
}

} // namespace

bool WriteIgmInterface(const std::filesystem::path& dataFolder, std::string& error) {
    BsxWriter bsx;
    bsx.ExpectAnimations(kIgmAnimNames);
    const int sheet = bsx.AddSheet("igminterface.png");

    // 0: the panel, power-ups and their locks, the menu button, the waiting key.
    const Canvas frame = PanelFrame();
    std::vector<int> panel;
    {
        const int top = bsx.AddFrameModule(bsx.AddModule(sheet, frame.Crop(0, 0, 1024, 52)), 0, 0);
        const int right = bsx.AddFrameModule(bsx.AddModule(sheet, frame.Crop(826, 52, 198, 716)), 826, 52);
        panel.push_back(bsx.AddFrame({top, right}, BsxWriter::Box{0, 0, 1024, 768}));
    }
    for (int k = 0; k < 4; ++k) panel.push_back(At(bsx, sheet, PowerUpIcon(k), kIconCentres[k][0] - 32, kIconCentres[k][1] - 32));
    for (int k = 0; k < 4; ++k) panel.push_back(At(bsx, sheet, IconLock(), kIconCentres[k][0] - 32, kIconCentres[k][1] - 32));
    panel.push_back(At(bsx, sheet, MenuGlow(), kMenuX, kMenuY));
    panel.push_back(At(bsx, sheet, MenuHeld(), kMenuX, kMenuY));
    panel.push_back(Centred(bsx, sheet, WaitingKey(false)));
    panel.push_back(Centred(bsx, sheet, WaitingKey(true)));
    bsx.AddFrameAnimation("ANIM_IGM_PANEL", panel, 0, 0);
    // 1: the shade, drawn five times its size.
    bsx.AddFrameAnimation("ANIM_IGM_SHADE", {bsx.AddPicture(sheet, Shade(), 0, 0)}, 0, 0);
    // 2: the time bar; its fill box is the bubbles' area too.
    std::vector<int> bar;
    for (int part = 0; part < 3; ++part) {
        const int module = bsx.AddModule(sheet, TimeBar(part));
        bar.push_back(bsx.AddFrame({bsx.AddFrameModule(module, kBarX - 4, kBarY - 4)}, BsxWriter::Box{kBarX, kBarY, kBarW, kBarH}));
    }
    bar.push_back(bsx.AddPicture(sheet, Surface(), 0, 3));
    bar.push_back(Centred(bsx, sheet, Bubble(2)));
    for (float r : {2.5f, 3.5f, 5.0f}) bar.push_back(Centred(bsx, sheet, Bubble(r)));
    bsx.AddFrameAnimation("ANIM_IGM_TIMEBAR", bar, 0, 0);
    // 3: the percent gauge and its 80 % mark.
    std::vector<int> gauge;
    for (int part = 0; part < 3; ++part) {
        const int module = bsx.AddModule(sheet, Gauge(part));
        gauge.push_back(bsx.AddFrame({bsx.AddFrameModule(module, kGaugeX - 4, kGaugeY - 4)},
                                     BsxWriter::Box{kGaugeX, kGaugeY, kGaugeW, kGaugeH}));
    }
    gauge.push_back(Centred(bsx, sheet, Mark80()));
    gauge.push_back(bsx.AddPicture(sheet, Mark80(), 10, 12));
    bsx.AddFrameAnimation("ANIM_IGM_GAUGE", gauge, 0, 0);
    // 4: the minimap's cells (4 x 4 map units), the view rectangle's edges and the exit.
    bsx.AddFrameAnimation("ANIM_IGM_MINIMAP", {bsx.AddPicture(sheet, Dot(4, 0xFF1A2040u), 0, 0),
                                               bsx.AddPicture(sheet, Dot(4, 0xFF3E7FC4u), 0, 0),
                                               bsx.AddPicture(sheet, Dot(4, 0xFFFFE9A8u), 0, 0),
                                               bsx.AddPicture(sheet, Dot(2, 0xFFFFE9A8u), 0, 0),
                                               bsx.AddPicture(sheet, Dot(4, 0xFFF2C230u), 0, 0)}, 0, 0);
    // 5: the chain arrow, pointing along +x from its tail.
    bsx.AddFrameAnimation("ANIM_IGM_CHAIN_ARROW", {bsx.AddPicture(sheet, ChainArrow(), 4, 12)}, 0, 0);
    // 6: inventory icons; 7: tool cursors and markers.
    std::vector<int> inventory, tools;
    for (int i = 0; i < 4; ++i) inventory.push_back(Centred(bsx, sheet, InventoryIcon(i)));
    for (int k = 0; k < 4; ++k) tools.push_back(Centred(bsx, sheet, PowerUpIcon(k)));
    bsx.AddFrameAnimation("ANIM_IGM_INVENTORY", inventory, 0, 0);
    bsx.AddFrameAnimation("ANIM_IGM_TOOLS", tools, 0, 0);
    // 8: the shuffle sweep.
    bsx.AddFrameAnimation("ANIM_IGM_SWEEP", {Centred(bsx, sheet, ShuffleSweep(true)), Centred(bsx, sheet, ShuffleSweep(false))}, 0, 0);
    return bsx.Write(dataFolder / "interfaces" / "igminterface.bsx", error);
}

} // namespace datakit
