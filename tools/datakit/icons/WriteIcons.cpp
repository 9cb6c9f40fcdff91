// The game's icon: a gem of the board on a deep blue tile with the interface's gold rim,
// painted afresh at every size the desktop asks for so each one is sharp.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "Generators.h"
#include "boardart/BoardArt.h"
#include "paint/Canvas.h"
#include "paint/Palette.h"

namespace datakit {
namespace {

constexpr int kGemKind = 1;   // the green hexagon: a cut gem that stands out from the blue tile
constexpr std::array<int, 4> kIconSizes = {48, 64, 128, 256};
constexpr int kWindowIconSize = 64;

Rgba C(uint32_t argb) { return FromArgb(argb); }

Canvas PaintIcon(int size) {
    Canvas art(size, size);
    const float n = static_cast<float>(size);
    const float margin = n * 0.06f;
    const Shape tile = RoundRect(margin, margin, n - 2 * margin, n - 2 * margin, n * 0.2f);
    art.Shadow(tile, 0, n * 0.02f, n * 0.03f, C(palette::kShadow));
    art.Fill(tile, Brush::Radial(n * 0.38f, n * 0.3f, n * 0.85f,
                                 {ColorStop{0, C(0xFF3656A8u)}, ColorStop{0.55f, C(0xFF1C2C68u)},
                                  ColorStop{1, C(0xFF0C1436u)}}));
    art.Noise(tile, 5u, n * 0.05f, 0.04f);
    // A faint glow behind the gem lifts it off the tile.
    art.Glow(Circle(n * 0.5f, n * 0.52f, n * 0.22f), n * 0.16f, WithAlpha(C(palette::kGoldLight), 0.35f));
    PaintPieceAt(art, kGemKind, n * 0.5f, n * 0.52f, n * 0.31f);
    // The gold rim of the interface's frames, lit from the top left like everything else.
    art.Stroke(Inflate(tile, -n * 0.02f), n * 0.045f,
               Brush::Linear(margin, margin, C(palette::kGoldLight), n - margin, n - margin, C(palette::kGoldDark)));
    art.Stroke(Inflate(tile, -n * 0.055f), std::max(1.0f, n * 0.008f),
               Brush::Solid(WithAlpha(C(palette::kGoldDark), 0.6f)));
    // A sparkle on the gem's shoulder.
    art.Fill(Star(n * 0.7f, n * 0.3f, n * 0.075f, n * 0.018f, 4, 0), Brush::Solid(WithAlpha(C(palette::kWhite), 0.9f)));
    return art;
}

bool Save(const Canvas& art, const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (art.SavePng(file.string())) return true;
    std::fprintf(stderr, "datakit: cannot write %s\n", file.string().c_str());
    return false;
}

} // namespace

bool WriteIcons(const fs::path& programFolder) {
    bool ok = true;
    for (const int size : kIconSizes) {
        const Canvas art = PaintIcon(size);
        const std::string box = std::to_string(size) + "x" + std::to_string(size);
        ok = Save(art, programFolder / "icons" / "hicolor" / box / "apps" / "tolvaren.png") && ok;
        if (size == kWindowIconSize) ok = Save(art, programFolder / "Data" / "interfaces" / "icon.png") && ok;
    }
    return ok;
}

} // namespace datakit
