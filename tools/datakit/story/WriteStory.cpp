// Data/story/intro1..5.bsx and ending1..3.bsx: the pages of the story. Animation 0 of a page
// is its pictures in the order a press reveals them: first the whole page, then framed plates
// placed clear of the speech boxes the game puts each page's texts in. Every picture shows the
// moment its text tells, with the librarian, the traveller and the owl where they take part.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Generators.h"
#include "backgrounds/Landscape.h"
#include "paint/Buildings.h"
#include "paint/BsxWriter.h"
#include "paint/KitRandom.h"
#include "paint/Nature.h"
#include "paint/Palette.h"
#include "paint/Scenery.h"
#include "story/Characters.h"

namespace datakit {
namespace {

constexpr int kW = 1024, kH = 768;
constexpr int kPanelW = 300, kPanelH = 220;

Rgba C(uint32_t argb) { return FromArgb(argb); }

using Painter = std::function<void(Canvas&)>;
struct PanelSpot { int x, y; Painter paint; };
struct Page {
    const char* name;
    Painter paint;                   // the whole page
    std::vector<PanelSpot> panels;   // the later steps
};

const Light kCandle = [] {
    Light l = Light::FromSide(false, C(0xFFFFD090u), C(0xFF2A2040u));
    l.dy = -0.4f;
    return l;
}();

// The round room at the top of the librarian's tower: stone walls, shelves of books, a window
// onto `sky` (0 night, 1 storm, 2 dawn), a desk with a candle. The window sits at windowX.
void TowerRoom(Canvas& art, int sky, float windowX, uint32_t seed) {
    const float k = art.Width() / 1024.0f;
    KitRandom rng(seed);
    const Shape wall = Rect(0, 0, static_cast<float>(art.Width()), static_cast<float>(art.Height()));
    art.Fill(wall, Brush::Radial(windowX, 300 * k, 900 * k, C(0xFF6A5A5Au), C(0xFF2A2230u)));
    Texture(art, wall, Surface::Stone, seed, 26 * k, 0.2f);
    StoneLook stone;
    stone.stone = C(0xFF8A7A76u);
    stone.course = 26 * k;
    // The window and what is outside it.
    const float ww = 230 * k, wt = 90 * k, wb = 470 * k;
    const Shape win = Union(Rect(windowX - ww / 2, wt + ww / 2, ww, wb - wt - ww / 2), Circle(windowX, wt + ww / 2, ww / 2));
    PaintArch(art, windowX, wb, ww, wb - wt, C(0xFF101830u), stone, kCandle, seed + 1);
    Canvas view(static_cast<int>(ww) + 2, static_cast<int>(wb - wt) + 2);
    const uint32_t top = sky == 0 ? 0xFF0E1434u : (sky == 1 ? 0xFF1A1E2Au : 0xFF3A5A9Au);
    const uint32_t low = sky == 0 ? 0xFF3A4A8Au : (sky == 1 ? 0xFF4A5060u : 0xFFF8C890u);
    PaintSky(view, C(top), C(low), view.Height() * 0.8f, seed + 2);
    KitRandom vr(seed + 3);
    if (sky != 1) Stars(view, vr, sky == 0 ? 60 : 12, static_cast<float>(view.Width()), view.Height() * 0.7f);
    if (sky == 0) PaintOrb(view, view.Width() * 0.65f, view.Height() * 0.3f, 22 * k, C(0xFFF4F0E0u), true, seed + 4);
    if (sky == 2) PaintOrb(view, view.Width() * 0.4f, view.Height() * 0.72f, 26 * k, C(0xFFFFF0C0u), false, seed + 4);
    RidgeLine hills;
    hills.base = view.Height() * 0.85f;
    hills.amplitude = 12 * k;
    hills.feature = 120 * k;
    hills.seed = seed + 5;
    PaintRidge(view, hills, sky == 2 ? C(0xFF5A8A5Au) : C(0xFF1E2A40u), sky == 2 ? C(0xFF3A6A3Au) : C(0xFF101828u), kCandle, Surface::Grass, 0);
    if (sky == 1) {
        // Rain and a flash of lightning.
        for (int i = 0; i < 120; ++i) {
            const float x = vr.Uniform(0, static_cast<float>(view.Width())), y = vr.Uniform(0, static_cast<float>(view.Height()));
            view.Fill(Capsule(x, y, x - 6 * k, y + 18 * k, 0.6f), Brush::Solid(Rgba{0.8f, 0.85f, 1, 0.35f}));
        }
        std::vector<Point2> bolt = {{view.Width() * 0.6f, 0}, {view.Width() * 0.5f, view.Height() * 0.3f}, {view.Width() * 0.58f, view.Height() * 0.32f},
                                    {view.Width() * 0.45f, view.Height() * 0.62f}};
        for (size_t i = 1; i < bolt.size(); ++i) {
            view.Glow(Capsule(bolt[i - 1].x, bolt[i - 1].y, bolt[i].x, bolt[i].y, 1.5f * k), 10 * k, Rgba{0.8f, 0.85f, 1, 0.4f});
            view.Fill(Capsule(bolt[i - 1].x, bolt[i - 1].y, bolt[i].x, bolt[i].y, 1.5f * k), Brush::Solid(Rgba{1, 1, 1, 1}));
        }
    }
    Canvas clipped(art.Width(), art.Height());
    clipped.Draw(view, static_cast<int>(windowX - ww / 2) - 1, static_cast<int>(wt) - 1);
    for (int y = 0; y < art.Height(); ++y)
        for (int x = 0; x < art.Width(); ++x) {
            const float cov = std::clamp(0.5f - win.At(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            if (cov > 0 && clipped.Get(x, y)) art.Blend(x, y, FromArgb(clipped.Get(x, y)), cov);
        }
    // Lead bars of the window.
    art.Fill(Intersect(Rect(windowX - 2 * k, wt, 4 * k, wb - wt), win), Brush::Solid(C(0xFF2A2020u)));
    art.Fill(Intersect(Rect(windowX - ww / 2, wt + ww * 0.7f, ww, 4 * k), win), Brush::Solid(C(0xFF2A2020u)));
    // Shelves along the wall on the side away from the window.
    const float sx = windowX > art.Width() / 2.0f ? 40 * k : art.Width() - 300 * k;
    const Shape shelfCase = Rect(sx, 60 * k, 260 * k, 560 * k);
    LitFill(art, shelfCase, C(0xFF4A2E1Au), kCandle, 6 * k, 0.3f);
    Texture(art, shelfCase, Surface::Wood, seed + 6, 5 * k, 0.2f);
    for (int row = 0; row < 5; ++row) {
        const float by = (160 + row * 110) * k;
        float bx = sx + 12 * k;
        while (bx < sx + 246 * k) {
            const float bw = rng.Uniform(10, 22) * k, bh = rng.Uniform(60, 90) * k;
            const Rgba c = Mix(C(0xFF8A2A22u), C(0xFF2A4A7Au), rng.Uniform(0, 1));
            LitFill(art, Rect(bx, by - bh, bw, bh), c, kCandle, bw * 0.5f, 0.2f);
            art.Fill(Rect(bx, by - bh * 0.85f, bw, 2.5f * k), Brush::Solid(WithAlpha(C(0xFFE8C870u), 0.8f)));
            bx += bw + 1.5f * k;
        }
        LitFill(art, Rect(sx, by, 260 * k, 10 * k), C(0xFF5A3A22u), kCandle, 4 * k, 0.4f);
    }
    // The floor of boards.
    const Shape floor = Rect(0, 620 * k, static_cast<float>(art.Width()), static_cast<float>(art.Height()) - 620 * k);
    art.Fill(floor, Brush::Linear(0, 620 * k, C(0xFF6A4A30u), 0, static_cast<float>(art.Height()), C(0xFF2A1A10u)));
    Texture(art, floor, Surface::Wood, seed + 7, 8 * k, 0.25f);
}

// The candle on its holder, its light pooled round it.
void Candle(Canvas& art, float x, float y, float k) {
    SoftLight(art, x, y - 30 * k, 220 * k, 170 * k, WithAlpha(C(0xFFFFC870u), 0.22f), std::max(2, static_cast<int>(20 * k)));
    LitFill(art, Ellipse(x, y, 18 * k, 5 * k), C(palette::kGoldDark), kCandle, 3 * k, 0.5f);
    LitFill(art, RoundRect(x - 6 * k, y - 44 * k, 12 * k, 44 * k, 3 * k), C(0xFFF4E8D0u), kCandle, 5 * k, 0.3f);
    art.Glow(Ellipse(x, y - 56 * k, 4 * k, 9 * k), 26 * k, WithAlpha(C(0xFFFFC860u), 0.5f));
    art.Fill(Ellipse(x, y - 56 * k, 4 * k, 10 * k), Brush::Radial(x, y - 52 * k, 10 * k, C(0xFFFFFFF0u), C(0xFFFFA030u)));
}

// A desk of dark wood at the given height.
void Desk(Canvas& art, float x0, float x1, float top, float k) {
    const Shape board = RoundRect(x0, top, x1 - x0, 22 * k, 4 * k);
    LitFill(art, board, C(0xFF5A3620u), kCandle, 6 * k, 0.5f);
    Texture(art, board, Surface::Wood, 3, 6 * k, 0.2f);
    for (const float x : {x0 + 20 * k, x1 - 40 * k}) LitFill(art, Rect(x, top + 22 * k, 20 * k, 160 * k), C(0xFF4A2A18u), kCandle, 6 * k, 0.3f);
}

// The great book itself, open and glowing, with a glow of gold above it.
void GreatBook(Canvas& art, float cx, float cy, float w, const Light& light, float glow) {
    SoftLight(art, cx, cy - w * 0.2f, w * 0.9f, w * 0.55f, WithAlpha(C(0xFFFFE0A0u), 0.35f * glow), std::max(2, static_cast<int>(w * 0.06f)));
    const Shape cover = Polygon({{cx - w * 0.55f, cy + w * 0.05f}, {cx - w * 0.5f, cy - w * 0.28f}, {cx, cy - w * 0.22f},
                                 {cx + w * 0.5f, cy - w * 0.28f}, {cx + w * 0.55f, cy + w * 0.05f}, {cx, cy + w * 0.1f}});
    art.Shadow(cover, 0, w * 0.03f, w * 0.04f, C(0x90000000u));
    LitFill(art, cover, C(0xFF8A2A1Eu), light, w * 0.03f, 0.4f);
    art.Stroke(cover, std::max(1.0f, w * 0.006f), Brush::Solid(C(palette::kGold)));
    for (const float side : {-1.0f, 1.0f}) {
        const Shape page = Polygon({{cx, cy + w * 0.06f}, {cx + side * w * 0.5f, cy + w * 0.01f}, {cx + side * w * 0.47f, cy - w * 0.26f},
                                    {cx, cy - w * 0.2f}});
        LitFill(art, page, C(0xFFFBF0D4u), light, w * 0.08f, 0.2f);
        Texture(art, page, Surface::Parchment, 5, w * 0.05f, 0.12f);
        for (int i = 0; i < 6; ++i) {
            const float t = 0.2f + i * 0.12f;
            art.Fill(Capsule(cx + side * w * 0.07f, cy - w * 0.2f + t * w * 0.26f, cx + side * w * 0.42f, cy - w * 0.24f + t * w * 0.26f,
                             std::max(0.5f, w * 0.002f)),
                     Brush::Solid(WithAlpha(C(0xFF6A5A4Au), 0.45f)));
        }
    }
    if (glow > 0) art.Glow(Rect(cx - w * 0.4f, cy - w * 0.2f, w * 0.8f, w * 0.2f), w * 0.2f, WithAlpha(C(0xFFFFE8A0u), 0.3f * glow));
}

// A loose page drifting, turned by `angle`, faded towards grey by `fade`.
void LoosePage(Canvas& art, float x, float y, float s, float angle, float fade, const Light& light) {
    const float c = std::cos(angle), sn = std::sin(angle);
    auto P = [&](float u, float v) { return Point2{x + u * c - v * sn, y + u * sn + v * c}; };
    const Shape page = Polygon({P(-s, -s * 0.7f), P(s * 0.9f, -s * 0.8f), P(s, s * 0.7f), P(-s * 0.85f, s * 0.75f)});
    LitFill(art, page, Mix(C(0xFFFBEFD0u), C(0xFF9A9AA0u), fade), light, s * 0.4f, 0.3f);
    for (int i = 0; i < 3; ++i) {
        const Point2 a = P(-s * 0.6f, -s * 0.3f + i * s * 0.3f), b = P(s * 0.6f, -s * 0.35f + i * s * 0.3f);
        art.Fill(Capsule(a.x, a.y, b.x, b.y, std::max(0.5f, s * 0.03f)), Brush::Solid(WithAlpha(Mix(C(0xFF3A8A4Au), C(0xFF7A7A80u), fade), 0.6f)));
    }
}

Rgba Grey(const Rgba& c, float amount) {
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return Mix(c, Rgba{l * 0.9f + 0.05f, l * 0.9f + 0.05f, l * 0.95f + 0.06f, c.a}, amount);
}

// Takes the colour out of the art from x0 rightwards, more the further right.
void Fade(Canvas& art, float x0, float amount) {
    for (int y = 0; y < art.Height(); ++y)
        for (int x = static_cast<int>(std::max(0.0f, x0)); x < art.Width(); ++x) {
            const float t = std::clamp((x - x0) / std::max(1.0f, art.Width() - x0), 0.0f, 1.0f);
            art.Set(x, y, ToArgb(Grey(FromArgb(art.Get(x, y)), amount * t * t * (3 - 2 * t))));
        }
}

Figure At(float x, float foot, float h, bool right, Mood mood, Pose pose) {
    Figure f;
    f.x = x;
    f.foot = foot;
    f.height = h;
    f.facingRight = right;
    f.mood = mood;
    f.pose = pose;
    return f;
}

// Seven floating lands in an arc over the book, each a small round world of its chapter.
void SevenLands(Canvas& art, float cx, float cy, float radius, float size, float fade) {
    for (int i = 0; i < 7; ++i) {
        const float a = 3.14159f * (1.05f + 0.9f * i / 6.0f);
        const float x = cx + std::cos(a) * radius, y = cy + std::sin(a) * radius * 0.7f;
        Canvas land(static_cast<int>(size * 2), static_cast<int>(size * 1.5f));
        PaintPlace(land, i, 0x7A0u + static_cast<uint32_t>(i));
        Canvas disc(land.Width(), land.Height());
        const Shape round = Ellipse(size, size * 0.75f, size * 0.95f, size * 0.7f);
        for (int yy = 0; yy < land.Height(); ++yy)
            for (int xx = 0; xx < land.Width(); ++xx) {
                const float cov = std::clamp(0.5f - round.At(xx + 0.5f, yy + 0.5f), 0.0f, 1.0f);
                if (cov > 0) disc.Blend(xx, yy, Grey(FromArgb(land.Get(xx, yy)), fade), cov);
            }
        art.Glow(Translate(round, x - size, y - size * 0.75f), size * 0.3f, WithAlpha(C(0xFFFFE8B0u), 0.5f));
        art.Draw(disc, static_cast<int>(x - size), static_cast<int>(y - size * 0.75f));
        art.Stroke(Translate(round, x - size, y - size * 0.75f), std::max(1.5f, size * 0.05f), GoldRim(y - size, y + size));
    }
}

void NightSky(Canvas& art, uint32_t seed) {
    PaintSky(art, C(0xFF0E1236u), C(0xFF5A4A8Au), art.Height() * 0.75f, seed);
    KitRandom rng(seed);
    Stars(art, rng, 260, static_cast<float>(art.Width()), art.Height() * 0.7f);
}

// A dark hill under the night sky with pines along its crest, and the stone lectern on its top.
void NightHill(Canvas& art, float lecternX, float base, uint32_t seed, const Light& light) {
    RidgeLine hill;
    hill.base = base; hill.amplitude = 30; hill.feature = 400; hill.seed = seed;
    PaintRidge(art, hill, C(0xFF2E4A52u), C(0xFF0C161Cu), light, Surface::Grass, 6);
    KitRandom rng(seed);
    for (int i = 0; i < 18; ++i) {
        const float x = rng.Uniform(0, kW);
        if (std::fabs(x - lecternX) < 170) continue;
        PaintTree(art, x, hill.Top(x) + 6, rng.Uniform(50, 110), TreeLook{TreeLook::Pine, C(0xFF1A1410u), C(0xFF1E3A3Au), {}}, light, rng.Next());
    }
    const Shape plinth = Union(Blob(lecternX, base + 6, 90, 24, seed + 1, 0.1f),
                               Polygon({{lecternX - 34, base}, {lecternX - 24, base - 80}, {lecternX + 24, base - 80}, {lecternX + 34, base}}));
    LitFill(art, plinth, C(0xFF7A7088u), light, 16, 0.4f);
    Texture(art, plinth, Surface::Rock, seed + 2, 10, 0.25f);
}

// --- The intro ---------------------------------------------------------------------------

void Intro1(Canvas& art) {   // the seven lands written into one book
    NightSky(art, 0x5701u);
    const Light light = Light::FromSide(false, C(0xFFFFE8B0u), C(0xFF2A2A5Au));
    NightHill(art, 660, 640, 3, light);
    GreatBook(art, 660, 540, 300, light, 1.0f);
    SevenLands(art, 660, 400, 280, 62, 0.0f);
    for (int i = 0; i < 30; ++i) Sparkle(art, 420 + i * 16.0f, 470 - 120 * std::sin(i * 0.21f), 4 + (i % 3) * 2.0f, Rgba{1, 0.95f, 0.75f, 0.8f});
}

void Intro1Panel(Canvas& art) {   // every page held a land: meadows, rivers, people, songs
    PaintPlace(art, 0, 0x5702u);
    const Light light = PlaceLight(0);
    const Shape river = Polygon({{0, 190}, {80, 170}, {160, 160}, {240, 150}, {300, 148}, {300, 158}, {240, 162}, {160, 176}, {80, 194}, {0, 220}});
    PaintWater(art, river, C(0xFF8AC8E8u), C(0xFF3A7AB0u), 200, C(0xFFFFFFFFu), 7);
    PaintTraveller(art, At(90, 205, 60, true, Mood::Smile, Pose::Point), light);
    PaintLibrarian(art, At(150, 205, 58, false, Mood::Smile, Pose::Read), light);
    for (int i = 0; i < 4; ++i) art.Fill(Star(120 + i * 10.0f, 120 - (i % 2) * 8.0f, 3, 1.2f, 5, 0), Brush::Solid(C(0xFFFFF0A0u)));
}

void Intro2(Canvas& art) {   // the librarian reads from the book every night
    TowerRoom(art, 0, 740, 0x5703u);
    Desk(art, 180, 620, 560, 1);
    GreatBook(art, 390, 555, 230, kCandle, 0.8f);
    Candle(art, 560, 560, 1);
    PaintLibrarian(art, At(330, 740, 380, true, Mood::Calm, Pose::Read), kCandle);
    Figure owl = At(590, 300, 90, false, Mood::Calm, Pose::Stand);
    LitFill(art, Capsule(520, 300, 660, 300, 5), C(0xFF4A2A18u), kCandle, 4, 0.4f);
    PaintOwl(art, owl, false, kCandle);
    Vignette(art, kW, kH, 0.45f);
}

void Intro2Panel(Canvas& art) {   // a gust tears through the window
    TowerRoom(art, 1, 150, 0x5704u);
    const Light flash = Light::FromSide(false, C(0xFFE0E8FFu), C(0xFF1A1A30u));
    KitRandom rng(0x5705u);
    for (int i = 0; i < 14; ++i)
        LoosePage(art, rng.Uniform(120, 290), rng.Uniform(30, 170), rng.Uniform(8, 14), rng.Uniform(-1, 1), 0, flash);
    for (int i = 0; i < 8; ++i) {
        const float y = rng.Uniform(40, 160);
        art.Fill(Capsule(100, y, 300, y + rng.Uniform(-20, 20), 1), Brush::Solid(Rgba{0.85f, 0.9f, 1, 0.35f}));
    }
    PaintOwl(art, At(250, 210, 50, false, Mood::Surprised, Pose::Stand), true, flash);
}

void Intro3(Canvas& art) {   // the pages scatter across the land, their colours fading
    PaintPlace(art, 0, 0x5706u);
    // Storm clouds roll over, and the colour drains from the right.
    const Light light = PlaceLight(0);
    KitRandom rng(0x5707u);
    Canvas storm(kW, kH);
    for (int i = 0; i < 9; ++i)
        PaintCloud(storm, rng.Uniform(0, kW), rng.Uniform(60, 280), rng.Uniform(260, 420), rng.Uniform(60, 100), C(0xFF5A5A70u), light, rng.Next(), 0.9f);
    art.Draw(storm, 0, 0, 0.85f);
    Fade(art, 200, 0.9f);
    // The tower on its hill at the left, where the pages come from.
    StoneLook stone;
    stone.stone = C(0xFF9A8E88u);
    stone.roof = C(0xFF4A3A6Au);
    stone.course = 6;
    PaintTower(art, 600, 300, 60, 478, 80, 3, stone, light, 0x5708u);
    for (int i = 0; i < 40; ++i) {
        const float t = i / 40.0f;
        const float x = 640 + t * 380 + 40 * std::sin(t * 7) + rng.Uniform(-40, 40), y = 230 + 380 * t * t + rng.Uniform(-50, 50);
        LoosePage(art, x, y, 16 - 6 * t, rng.Uniform(-1.5f, 1.5f), t * 0.9f, light);
    }
}

void Intro3Panel(Canvas& art) {   // the land forgets itself
    PaintPlace(art, 1, 0x5709u);
    Fade(art, -1e5f, 0.9f);
    Cloud(art, 150, 150, 300, 80, WithAlpha(C(0xFFD8D8E0u), 0.5f), 3);
    PaintTraveller(art, At(230, 205, 56, false, Mood::Worried, Pose::Stand), PlaceLight(1));
}

void Intro4(Canvas& art) {   // the librarian grows tired and looks for someone
    TowerRoom(art, 2, 780, 0x570Au);
    Desk(art, 40, 400, 600, 1);
    GreatBook(art, 200, 595, 200, kCandle, 0.4f);
    Candle(art, 350, 600, 1);
    PaintOwl(art, At(90, 600, 80, true, Mood::Worried, Pose::Stand), false, kCandle);
    PaintLibrarian(art, At(480, 760, 400, false, Mood::Tired, Pose::Stand), kCandle);
    Vignette(art, kW, kH, 0.45f);
}

void Intro4PanelYou(Canvas& art) {   // that someone is you
    PaintPlace(art, 0, 0x570Bu);
    const Light light = PlaceLight(0);
    StoneLook stone;
    stone.stone = C(0xFFA89C90u);
    stone.course = 6;
    PaintTower(art, 60, 20, 70, 200, 0, 2, stone, light, 3);
    PaintArch(art, 60, 200, 30, 50, C(0xFF3A2A1Au), stone, light, 4);
    art.Glow(Circle(170, 130, 40), 30, WithAlpha(C(0xFFFFF0C0u), 0.25f));
    PaintTraveller(art, At(170, 212, 150, false, Mood::Smile, Pose::Reach), light);
    PaintOwl(art, At(250, 80, 40, false, Mood::Smile, Pose::Stand), true, light);
}

void Intro4PanelMatch(Canvas& art) {   // match the pieces of each land to bring its page back
    const Shape page = Rect(0, 0, kPanelW, kPanelH);
    art.Fill(page, Brush::Linear(0, 0, C(0xFFFBF0D4u), 0, kPanelH, C(palette::kParchmentDark)));
    Texture(art, page, Surface::Parchment, 9, 30, 0.15f);
    // The land on the page: grey on the left, alive again where the gems were matched.
    Canvas land(260, 130);
    PaintPlace(land, 0, 0x570Cu);
    for (int y = 0; y < land.Height(); ++y)
        for (int x = 0; x < land.Width() / 2; ++x) land.Set(x, y, ToArgb(Grey(FromArgb(land.Get(x, y)), 0.9f)));
    art.Draw(land, 20, 16);
    art.Stroke(Rect(20, 16, 260, 130), 2, Brush::Solid(C(palette::kGoldDark)));
    for (int i = 0; i < 5; ++i) Gem(art, i, 50 + i * 50.0f, 182, 17);
    for (int i = 0; i < 3; ++i) Sparkle(art, 100 + i * 50.0f, 160, 8, Rgba{1, 0.95f, 0.8f, 0.9f});
}

void Intro5(Canvas& art) {   // chapter by chapter, the book grows whole again
    NightSky(art, 0x570Du);
    const Light light = Light::FromSide(true, C(0xFFFFE8B0u), C(0xFF2A2A5Au));
    NightHill(art, 620, 650, 5, light);
    GreatBook(art, 620, 550, 300, light, 1.2f);
    SevenLands(art, 620, 420, 300, 58, 0.0f);
    KitRandom rng(0x570Eu);
    for (int i = 0; i < 12; ++i) {
        const float t = i / 12.0f;
        LoosePage(art, 620 + std::cos(t * 6.28f) * 200 * (1 - t), 380 + std::sin(t * 6.28f) * 120 * (1 - t), 12, rng.Uniform(-1, 1), 0, light);
    }
}

void Intro5Panel(Canvas& art) {   // open the book, and let the story begin
    TowerRoom(art, 2, 240, 0x570Fu);
    Desk(art, 20, 200, 160, 0.3f);
    GreatBook(art, 110, 158, 110, kCandle, 1.5f);
    PaintTraveller(art, At(160, 220, 150, false, Mood::Surprised, Pose::Reach), kCandle);
    PaintOwl(art, At(40, 110, 40, true, Mood::Smile, Pose::Stand), false, kCandle);
}

// --- The ending --------------------------------------------------------------------------

void Ending1(Canvas& art) {   // the last page settles into the book with a golden glow
    TowerRoom(art, 2, 790, 0x5710u);
    Desk(art, 150, 660, 560, 1);
    GreatBook(art, 400, 555, 300, kCandle, 1.6f);
    LoosePage(art, 420, 420, 36, 0.3f, 0, kCandle);
    for (int i = 0; i < 26; ++i) Sparkle(art, 250 + (i * 53) % 320, 380 + (i * 37) % 160, 5 + (i % 3) * 2.0f, Rgba{1, 0.92f, 0.6f, 0.9f});
    PaintOwl(art, At(610, 540, 90, false, Mood::Smile, Pose::Stand), false, kCandle);
    Vignette(art, kW, kH, 0.4f);
}

void Ending1PanelBright(Canvas& art) {   // all seven lands are bright again
    NightSky(art, 0x5711u);
    SevenLands(art, 150, 190, 120, 26, 0.0f);
    PaintOrb(art, 150, 80, 14, C(0xFFFFF0C0u), false, 3);
}

void Ending1PanelLake(Canvas& art) {   // the meadows bloom, the lake sings, the beacon burns
    PaintPlace(art, 1, 0x5712u);
    const Light light = PlaceLight(1);
    for (int i = 0; i < 6; ++i) art.Fill(Star(140 + i * 16.0f, 120 - (i % 2) * 10.0f, 4, 1.5f, 5, 0), Brush::Solid(C(0xFFFFF0A0u)));
    art.Glow(Circle(270, 60, 6), 26, WithAlpha(C(0xFFFFA040u), 0.7f));
    art.Fill(Circle(270, 60, 5), Brush::Solid(C(0xFFFFE080u)));
    PaintFlowers(art, 0, 300, 195, 218, 40, C(0xFFF8A0C0u), 4);
    (void)light;
}

void Ending2(Canvas& art) {   // the librarian closes the book and smiles
    TowerRoom(art, 2, 760, 0x5713u);
    Desk(art, 640, 1000, 600, 1);
    Candle(art, 940, 600, 1);
    PaintOwl(art, At(720, 600, 80, false, Mood::Smile, Pose::Stand), false, kCandle);
    PaintLibrarian(art, At(560, 760, 310, true, Mood::Smile, Pose::Offer), kCandle);
    Vignette(art, kW, kH, 0.4f);
}

void Ending2PanelSpeak(Canvas& art) {   // "You have done what I no longer could."
    TowerRoom(art, 2, 240, 0x5714u);
    PaintLibrarian(art, At(90, 214, 160, true, Mood::Smile, Pose::Point), kCandle);
    PaintTraveller(art, At(220, 216, 140, false, Mood::Smile, Pose::Stand), kCandle);
}

void Ending2PanelKeep(Canvas& art) {   // "From now on, the book of Tolvaren is yours to keep."
    TowerRoom(art, 2, 60, 0x5715u);
    PaintLibrarian(art, At(100, 214, 160, true, Mood::Smile, Pose::Offer), kCandle);
    PaintTraveller(art, At(215, 216, 140, false, Mood::Surprised, Pose::Reach), kCandle);
}

void Ending3(Canvas& art) {   // every night a new story is read from its pages
    TowerRoom(art, 0, 260, 0x5716u);
    Desk(art, 420, 900, 580, 1);
    GreatBook(art, 640, 575, 240, kCandle, 1.0f);
    Candle(art, 860, 580, 1);
    PaintTraveller(art, At(520, 760, 380, true, Mood::Smile, Pose::Read), kCandle);
    LitFill(art, Capsule(700, 330, 860, 330, 5), C(0xFF4A2A18u), kCandle, 4, 0.4f);
    PaintOwl(art, At(780, 330, 90, false, Mood::Smile, Pose::Stand), false, kCandle);
    Vignette(art, kW, kH, 0.45f);
}

void Ending3Panel(Canvas& art) {   // the end: the tower under the stars, its window lit
    NightSky(art, 0x5717u);
    const Light light = Light::FromSide(false, C(0xFFE8F0FFu), C(0xFF1A2050u));
    PaintOrb(art, 60, 50, 20, C(0xFFF4F0E0u), true, 3);
    RidgeLine hill;
    hill.base = 190; hill.amplitude = 14; hill.feature = 120; hill.seed = 7;
    PaintRidge(art, hill, C(0xFF2A3A5Au), C(0xFF101830u), light, Surface::Grass, 3);
    StoneLook stone;
    stone.stone = C(0xFF8A8298u);
    stone.roof = C(0xFF4A3A6Au);
    stone.course = 5;
    PaintTower(art, 190, 60, 50, 190, 60, 3, stone, light, 5);
    PaintOwl(art, At(110, 120, 34, true, Mood::Calm, Pose::Stand), true, light);
}

// The gold frame round a plate, with room for its shadow.
Canvas Panel(const Painter& paint) {
    Canvas art(kPanelW + 28, kPanelH + 28);
    Canvas picture(kPanelW, kPanelH);
    paint(picture);
    Vignette(picture, kPanelW, kPanelH, 0.3f);
    const Shape frame = RoundRect(2, 2, kPanelW + 12.0f, kPanelH + 12.0f, 10);
    art.Shadow(frame, 3, 5, 6, C(palette::kShadow));
    art.Fill(frame, GoldRim(2, kPanelH + 14.0f));
    art.Draw(picture, 8, 8);
    art.Stroke(RoundRect(8, 8, kPanelW, kPanelH, 3), 1.5f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

// The intro has 11 pictures in all and the ending 8: one text each.
std::vector<Page> Pages() {
    return {
        {"intro1", Intro1, {{40, 80, Intro1Panel}}},
        {"intro2", Intro2, {{80, 120, Intro2Panel}}},
        {"intro3", Intro3, {{60, 300, Intro3Panel}}},
        {"intro4", Intro4, {{640, 290, Intro4PanelYou}, {40, 150, Intro4PanelMatch}}},
        {"intro5", Intro5, {{380, 40, Intro5Panel}}},
        {"ending1", Ending1, {{100, 80, Ending1PanelBright}, {520, 170, Ending1PanelLake}}},
        {"ending2", Ending2, {{80, 100, Ending2PanelSpeak}, {690, 300, Ending2PanelKeep}}},
        {"ending3", Ending3, {{100, 200, Ending3Panel}}},
    };
}

struct Painted { Canvas page; std::vector<Canvas> panels; };

} // namespace

bool WriteStory(const fs::path& programFolder) {
    const fs::path folder = programFolder / "Data" / "story";
    const std::vector<Page> pages = Pages();
    // Each page is painted on its own thread; every picture has its own seeds, so the bytes are
    // the same whichever finishes first.
    std::vector<Painted> painted(pages.size());
    {
        std::vector<std::thread> painters;
        for (size_t i = 0; i < pages.size(); ++i)
            painters.emplace_back([&pages, &painted, i] {
                painted[i].page = Canvas(kW, kH);
                pages[i].paint(painted[i].page);
                for (const PanelSpot& spot : pages[i].panels) painted[i].panels.push_back(Panel(spot.paint));
            });
        for (std::thread& t : painters) t.join();
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        const Page& page = pages[i];
        BsxWriter bsx;
        bsx.ExpectAnimations(kStoryAnimNames);
        const int pictureSheet = bsx.AddSheet(std::string(page.name) + ".png", kW, kH);
        const int panels = bsx.AddSheet(std::string(page.name) + "_panels.png");
        std::vector<int> frames;
        const int m = bsx.AddModuleAt(pictureSheet, 0, 0, painted[i].page);
        frames.push_back(bsx.AddFrame({bsx.AddFrameModule(m, 0, 0)}, BsxWriter::Box{0, 0, kW, kH}));
        for (size_t p = 0; p < page.panels.size(); ++p)
            frames.push_back(bsx.AddPicture(panels, painted[i].panels[p], -page.panels[p].x, -page.panels[p].y));
        bsx.AddFrameAnimation("STORY_PAGE", frames, 10, 0);
        std::string error;
        const fs::path file = folder / (std::string(page.name) + ".bsx");
        if (!bsx.Write(file, error)) {
            std::fprintf(stderr, "datakit: %s: %s\n", file.string().c_str(), error.c_str());
            return false;
        }
    }
    return true;
}

} // namespace datakit
