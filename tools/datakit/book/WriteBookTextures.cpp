// The book's pictures: the leather covers, the two parchment pages and one picture per chapter
// for the page transition and the book's screen page. All are 512 x 512 so the texture list's
// stretch to powers of two leaves them as drawn; a chapter picture fills the top 512 x 384,
// the part the game shows.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "Generators.h"
#include "paint/Canvas.h"
#include "paint/KitRandom.h"
#include "paint/Palette.h"
#include "platform/Texture.h"

namespace datakit {
namespace {

constexpr int kSize = 512;
constexpr int kPictureHeight = 384;
constexpr int kChapters = 7;
constexpr float kPi = std::numbers::pi_v<float>;

bool Fail(const std::string& why) {
    std::fprintf(stderr, "book textures: %s\n", why.c_str());
    return false;
}

Rgba C(uint32_t argb) { return FromArgb(argb); }

// The covers' texture: the tooled leather of the cover faces above, and in a strip at the
// bottom the stacked page edges that the right cover's page block shows round its sides.
constexpr int kCoverArtHeight = 471;          // v 0 .. 0.92 of the texture
constexpr int kPageEdgeTop = 478, kPageEdgeBottom = 510;

void PaintCover(Canvas& art) {
    art.Clear(0xFF000000);
    const Shape leather = Rect(0, 0, kSize, kSize);
    art.Fill(leather, Brush::Linear(0, 0, C(0xFF6B2E1Cu), kSize, kCoverArtHeight, C(0xFF3A160Cu)));
    art.Noise(leather, 0xB00C, 6.0f, 0.10f);
    // Gold tooling round the edge and a medallion in the middle.
    const float h = kCoverArtHeight, cy = h / 2;
    art.Stroke(RoundRect(28, 26, kSize - 56, h - 52, 18), 6, Brush::Solid(C(palette::kGold)));
    art.Stroke(RoundRect(44, 42, kSize - 88, h - 84, 12), 2, Brush::Solid(C(palette::kGoldDark)));
    art.Glow(Circle(256, cy, 70), 24, WithAlpha(C(palette::kGoldLight), 0.35f));
    art.Fill(Circle(256, cy, 70), Brush::Radial(236, cy - 20, 90, C(palette::kGoldLight), C(palette::kGoldDark)));
    art.Fill(Star(256, cy, 52, 22, 8, 0), Brush::Solid(C(0xFF5A2A10u)));
    // Page edges: cream with fine darker lines, one per few pages, running along the edge.
    const Shape edges = Rect(0, kPageEdgeTop, kSize, kPageEdgeBottom - kPageEdgeTop);
    art.Fill(edges, Brush::Solid(C(palette::kParchment)));
    for (int y = kPageEdgeTop + 2; y < kPageEdgeBottom; y += 3)
        art.Fill(Rect(0, static_cast<float>(y), kSize, 1), Brush::Solid(WithAlpha(C(palette::kParchmentDark), 0.9f)));
    art.Noise(edges, 0xED6E, 3.0f, 0.05f);
}

void PaintPage(Canvas& art, bool left) {
    art.Clear(0xFF000000);
    const Shape all = Rect(0, 0, kSize, kSize);
    art.Fill(all, Brush::Solid(C(palette::kParchment)));
    art.Noise(all, left ? 0x1EF7u : 0x5167u, 14.0f, 0.06f);
    // Darker towards the spine, where the page curves away from the light.
    const float spine = left ? kSize : 0;
    art.Fill(all, Brush::Linear(spine, 0, kSize - spine, 0, {ColorStop{0, Rgba{0.35f, 0.22f, 0.08f, 0.35f}},
                                                           ColorStop{0.25f, Rgba{0, 0, 0, 0}}}));
    for (int line = 0; line < 14; ++line) {
        const float y = 90.0f + 26.0f * line;
        art.Fill(Rect(70, y, kSize - 140, 1.5f), Brush::Solid(WithAlpha(C(palette::kParchmentDark), 0.8f)));
    }
}

// A landscape under the chapter's sky: far hills, a near ridge, a moon or sun and stars.
void PaintChapter(Canvas& art, int chapter) {
    static constexpr uint32_t kSkyTop[kChapters] = {0xFF1B2A5Eu, 0xFF2E1B4Eu, 0xFF0F3A4Au, 0xFF4A2A1Au,
                                                     0xFF1A3A2Au, 0xFF3A1A3Au, 0xFF101830u};
    static constexpr uint32_t kSkyLow[kChapters] = {0xFFE8A65Au, 0xFFD87A8Au, 0xFF7AD0C0u, 0xFFF0C070u,
                                                     0xFFA0D080u, 0xFFE090D0u, 0xFF8090E0u};
    KitRandom rng(0xC4A0u + static_cast<uint32_t>(chapter));
    art.Clear(0xFF000000);
    const Rgba top = C(kSkyTop[chapter]), low = C(kSkyLow[chapter]);
    art.Fill(Rect(0, 0, kSize, kPictureHeight), Brush::Linear(0, 0, top, 0, kPictureHeight, low));
    for (int i = 0; i < 60; ++i)
        art.Fill(Circle(rng.Uniform(0, kSize), rng.Uniform(0, 180), rng.Uniform(0.6f, 1.6f)),
                 Brush::Solid(Rgba{1, 1, 0.95f, rng.Uniform(0.3f, 0.9f)}));
    const float orbX = 120.0f + 45.0f * chapter, orbY = 110.0f;
    art.Glow(Circle(orbX, orbY, 30), 40, WithAlpha(Lighter(low, 0.5f), 0.5f));
    art.Fill(Circle(orbX, orbY, 30), Brush::Solid(Lighter(low, 0.7f)));
    for (int layer = 0; layer < 3; ++layer) {
        std::vector<Point2> ridge;
        const float base = 250.0f + 45.0f * layer;
        const float phase = rng.Uniform(0, 2 * kPi);
        for (int x = 0; x <= kSize; x += 16)
            ridge.push_back({static_cast<float>(x), base - 30.0f * std::sin(phase + x / (90.0f - 20.0f * layer))});
        ridge.push_back({static_cast<float>(kSize), static_cast<float>(kPictureHeight)});
        ridge.push_back({0.0f, static_cast<float>(kPictureHeight)});
        art.Fill(Polygon(ridge), Brush::Solid(Mix(Darker(top, 0.2f), Darker(top, 0.75f), layer / 2.0f)));
    }
}

bool SavePng(const Canvas& art, const fs::path& file) {
    return art.SavePng(file.string()) || Fail("cannot write " + file.string());
}

bool SaveJpeg(const Canvas& art, const fs::path& file) {
    return plat::WriteJPEG(file.string().c_str(), art.Pixels().data(), static_cast<uint32_t>(art.Width()),
                           static_cast<uint32_t>(art.Height()), 90) ||
           Fail("cannot write " + file.string());
}

} // namespace

bool WriteBookTextures(const fs::path& programFolder) {
    const fs::path folder = programFolder / "Data" / "3d";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Fail("cannot make " + folder.string());
    Canvas art(kSize, kSize);
    PaintCover(art);
    if (!SavePng(art, folder / "T_book_D.png")) return false;
    PaintPage(art, true);
    if (!SavePng(art, folder / "LeftPage.png")) return false;
    PaintPage(art, false);
    if (!SavePng(art, folder / "RightPage.png")) return false;
    for (int chapter = 0; chapter < kChapters; ++chapter) {
        PaintChapter(art, chapter);
        if (!SaveJpeg(art, folder / ("back" + std::to_string(chapter + 1) + "_il.jpg"))) return false;
    }
    return true;
}

} // namespace datakit
