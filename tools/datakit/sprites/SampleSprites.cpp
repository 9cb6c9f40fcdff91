// A small collection in the game's look, written until the real interface collections arrive:
// the five pieces, a button in its three states, a tileable panel, a score star and a sparkle.
#include <algorithm>
#include <cmath>
#include <numbers>
#include "boardart/BoardArt.h"
#include "paint/BsxWriter.h"
#include "paint/Canvas.h"
#include "paint/KitRandom.h"
#include "paint/Palette.h"
#include "sprites/SpriteSets.h"

namespace datakit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kPieceSize = 64;

Rgba C(uint32_t argb) { return FromArgb(argb); }

// A rounded gold-rimmed wooden button; `state` 0 normal, 1 under the mouse, 2 pressed.
Canvas DrawButton(int state) {
    const int w = 192, h = 56;
    Canvas art(w, h);
    const float press = state == 2 ? 2.0f : 0.0f;
    const Shape rim = RoundRect(3, 2 + press, w - 6.0f, h - 8.0f, 16);
    if (state != 2) art.Shadow(rim, 0, 3, 4, C(palette::kShadow));
    art.Fill(rim, Brush::Linear(0, 2, C(palette::kGoldLight), 0, h - 6.0f, C(palette::kGoldDark)));
    const Shape face = Inflate(rim, -4);
    Rgba top = C(0xFF9A6232u), bottom = C(palette::kWoodDark);
    if (state == 1) { top = Lighter(top, 0.12f); bottom = Lighter(bottom, 0.1f); }
    if (state == 2) { top = Darker(top, 0.2f); bottom = Darker(bottom, 0.1f); }
    art.Fill(face, Brush::Linear(0, 6 + press, top, 0, h - 10 + press, bottom));
    art.Noise(face, 29, 9, 0.08f);
    if (state == 1) art.Glow(Inflate(face, -10), 10, WithAlpha(C(palette::kGoldLight), 0.12f));
    const Shape shine = Intersect(RoundRect(10, 7 + press, w - 20.0f, 14, 7), face);
    art.Fill(shine, Brush::Linear(0, 7 + press, WithAlpha(C(palette::kWhite), 0.35f), 0, 21 + press,
                                  WithAlpha(C(palette::kWhite), 0.0f)));
    art.Stroke(rim, 1.5f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

// Parchment that tiles: the noise is blended with its copies one tile away, so opposite
// edges match and a tiled panel shows no seams.
Canvas DrawPanelTile() {
    const int size = 64;
    Canvas art(size, size);
    const Rgba light = C(palette::kParchment), dark = C(palette::kParchmentDark);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float fx = x / static_cast<float>(size), fy = y / static_cast<float>(size);
            auto n = [&](float ox, float oy) { return FractalNoise(7, (x + ox) / 12.0f, (y + oy) / 12.0f, 4); };
            const float v = n(0, 0) * (1 - fx) * (1 - fy) + n(-size, 0) * fx * (1 - fy) + n(0, -size) * (1 - fx) * fy +
                            n(-size, -size) * fx * fy;
            art.Set(x, y, ToArgb(Mix(light, dark, std::clamp((v - 0.35f) * 1.6f, 0.0f, 1.0f))));
        }
    }
    return art;
}

Canvas DrawStar() {
    Canvas art(44, 44);
    const Shape star = Inflate(Star(22, 23, 18, 8, 5, 0), 1.5f);
    art.Glow(star, 5, WithAlpha(C(palette::kGoldLight), 0.5f));
    art.Fill(star, Brush::Radial(17, 15, 24, C(palette::kGoldLight), C(palette::kGold)));
    art.Fill(Intersect(star, Rect(0, 0, 44, 20)), Brush::Solid(WithAlpha(C(palette::kWhite), 0.25f)));
    art.Stroke(star, 1.5f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

// One step of the sparkle: a four-pointed glint that grows, turns and fades.
Canvas DrawSparkle(int step, int steps) {
    Canvas art(32, 32);
    const float t = static_cast<float>(step) / static_cast<float>(steps - 1);
    const float size = 4 + 11 * std::sin(t * kPi);
    const float alpha = 0.35f + 0.65f * std::sin(t * kPi);
    const Shape glint = Star(16, 16, size, size * 0.22f, 4, t * kPi / 4);
    art.Glow(Circle(16, 16, size * 0.3f), size * 0.8f, WithAlpha(C(0xFFFFF4C8u), 0.6f * alpha));
    art.Fill(glint, Brush::Radial(16, 16, size, WithAlpha(C(palette::kWhite), alpha), WithAlpha(C(palette::kGoldLight), alpha * 0.6f)));
    return art;
}

} // namespace

bool WriteSampleSprites(const std::filesystem::path& dataFolder, std::string& error) {
    BsxWriter bsx;
    const int sheet = bsx.AddSheet("sample.png");
    static const char* const kPieceIds[5] = {"ANIM_PIECE_RED", "ANIM_PIECE_GREEN", "ANIM_PIECE_BLUE",
                                             "ANIM_PIECE_YELLOW", "ANIM_PIECE_PURPLE"};
    for (int colour = 0; colour < 5; ++colour) {
        // The hit point marks the piece's centre, where effects start from.
        const int frame = bsx.AddPicture(sheet, PaintPiece(colour), kPieceSize / 2, kPieceSize / 2, {{0, 0, 0}});
        bsx.AddFrameAnimation(kPieceIds[colour], {frame}, 0, 0);
    }
    std::vector<int> button;
    for (int state = 0; state < 3; ++state) button.push_back(bsx.AddPicture(sheet, DrawButton(state), 0, 0));
    bsx.AddFrameAnimation("ANIM_BUTTON", button, 10, 0);

    const int tile = bsx.AddPicture(sheet, DrawPanelTile(), 0, 0);
    bsx.AddFrameAnimation("ANIM_PANEL_TILE", {tile}, 0, 0);

    const int star = bsx.AddPicture(sheet, DrawStar(), 22, 22);
    bsx.AddFrameAnimation("ANIM_STAR", {star}, 0, 0);

    constexpr int kSparkleSteps = 8;
    std::vector<int> sparkle;
    for (int step = 0; step < kSparkleSteps; ++step) sparkle.push_back(bsx.AddPicture(sheet, DrawSparkle(step, kSparkleSteps), 16, 16));
    bsx.AddFrameAnimation("ANIM_SPARKLE", sparkle, 5, kBsxLoop);

    return bsx.Write(dataFolder / "interfaces" / "sample.bsx", error);
}

} // namespace datakit
