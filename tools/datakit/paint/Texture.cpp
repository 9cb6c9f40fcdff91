// Each surface is a brightness pattern from -1 to 1 computed per pixel from seeded hashes and
// value noise; cells (stones, cobbles, leaves) come from a jittered grid.
#include "paint/Texture.h"

#include <algorithm>
#include <cmath>

#include "paint/KitRandom.h"

namespace datakit {
namespace {

float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }

// Callers treat the result as 0..1 and subtract 0.5 where they need a value centred on zero. The
// same seed and integers must give the same value, or a stone's tone would change from pixel to
// pixel.
float Hash(uint32_t seed, int32_t a, int32_t b) { return LatticeValue(seed, a, b); }

// Nearest and second-nearest jittered cell points; `id` names the nearest cell, (ox, oy) is the
// pixel's offset from its point in cell units.
struct Cell { float f1, f2, ox, oy; int32_t ix, iy; };
// Takes x and y in cell units, so callers divide by the cell size first. Each grid cell owns one
// point, kept 0.15 to 0.85 of the way across it. Searching the 3 by 3 block is enough in practice,
// since points beyond it are more than 1.15 cells away.
Cell Cells(uint32_t seed, float x, float y) {
    const int32_t cx = static_cast<int32_t>(std::floor(x)), cy = static_cast<int32_t>(std::floor(y));
    // The starting distance 9 exceeds any distance within the block, so the first point tried
    // always replaces it.
    Cell best{9, 9, 0, 0, 0, 0};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int32_t gx = cx + i, gy = cy + j;
            const float px = gx + 0.15f + 0.7f * Hash(seed, gx, gy), py = gy + 0.15f + 0.7f * Hash(seed + 7, gx, gy);
            const float dx = x - px, dy = y - py, d = std::sqrt(dx * dx + dy * dy);
            if (d < best.f1) {
                // The old nearest becomes the second nearest, so it has to be saved before f1 is
                // overwritten.
                best.f2 = best.f1;
                best.f1 = d;
                best.ox = dx;
                best.oy = dy;
                best.ix = gx;
                best.iy = gy;
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    return best;
}

// Noise is stretched about nine times further down than across, which makes the grooves run
// vertically. A groove follows the line where n crosses 0.5 and fades out about 0.11 to either
// side: n = 0.55 gives 1 - 0.45 = 0.55, which darkens by about 0.5.
float Bark(uint32_t seed, float x, float y, float s) {
    const float n = FractalNoise(seed, x / (s * 0.45f), y / (s * 4.0f), 3);
    const float fine = FractalNoise(seed + 3, x / (s * 0.15f), y / (s * 1.2f), 2);
    const float groove = Clamp(1 - std::fabs(n - 0.5f) * 9, 0, 1);
    return (fine - 0.5f) * 0.8f - groove * 0.9f + (n - 0.5f) * 0.6f;
}

// Courses are s high; each row hashes its own stone width and sideways shift, so joints do not
// line up between rows. With s = 20, y = 45 falls in row 2 at v = 5, and the mortar is 1.8 pixels.
float Stone(uint32_t seed, float x, float y, float s) {
    const float row = std::floor(y / s);
    const int32_t r = static_cast<int32_t>(row);
    const float w = s * (1.5f + 0.8f * Hash(seed, r, 99));
    const float xo = x + Hash(seed, r, 7) * w;
    const int32_t col = static_cast<int32_t>(std::floor(xo / w));
    const float u = xo - col * w, v = y - row * s;
    const float mortar = std::max(1.0f, s * 0.09f);
    const float tone = (Hash(seed, r, col) - 0.5f) * 0.9f;
    const float grain = (FractalNoise(seed + 11, x / (s * 0.3f), y / (s * 0.3f), 2) - 0.5f) * 0.6f;
    // Only the left and top of a stone carry mortar, because the next stone and the next row
    // supply the other two sides. Returning here leaves the bevel the strip from 1 to 2.5 mortar
    // widths.
    if (u < mortar || v < mortar) return -0.9f;
    // A bevel: the stone's upper left edge catches the light, its lower right falls into shade.
    const float bevel = (u < mortar * 2.5f || v < mortar * 2.5f) ? 0.35f : 0.0f;
    const float under = (w - u < mortar * 2.5f || s - v < mortar * 2.5f) ? -0.4f : 0.0f;
    return tone + grain + bevel + under;
}

// Layers repeat every s pixels down, bent by the warp noise. Cracks are the thin contours where
// their noise lies within 0.02 of 0.5.
float Rock(uint32_t seed, float x, float y, float s) {
    const float warp = FractalNoise(seed, x / (s * 6), y / (s * 3), 3) * s * 2;
    const float strata = std::sin((y + warp) * 6.2831f / s);
    const float grain = FractalNoise(seed + 1, x / (s * 0.4f), y / (s * 0.25f), 3);
    const float crack = FractalNoise(seed + 2, x / (s * 1.5f), y / (s * 3), 2);
    return strata * 0.35f + (grain - 0.5f) * 0.9f - (std::fabs(crack - 0.5f) < 0.02f ? 0.8f : 0.0f);
}

float Cobble(uint32_t seed, float x, float y, float s) {
    const Cell c = Cells(seed, x / s, y / s);
    // The difference is zero midway between two points and grows towards a cobble's middle, so
    // below 0.08 is joint and 0.08 to 0.16 a darkened rim.
    const float edge = c.f2 - c.f1;
    if (edge < 0.08f) return -0.95f;
    const float tone = (Hash(seed + 5, c.ix, c.iy) - 0.5f) * 0.8f;
    const float dome = Clamp(-(c.ox + c.oy) * 0.9f, -0.6f, 0.6f);   // lit from the upper left
    const float grain = (FractalNoise(seed + 2, x / (s * 0.2f), y / (s * 0.2f), 2) - 0.5f) * 0.5f;
    return tone + dome + grain - (edge < 0.16f ? 0.35f : 0.0f);
}

float Foliage(uint32_t seed, float x, float y, float s) {
    const Cell c = Cells(seed, x / s, y / (s * 0.8f));
    const float a = Hash(seed + 9, c.ix, c.iy) * 3.14159f;
    const float ca = std::cos(a), sa = std::sin(a);
    // Turns the offset into the leaf's own axes. Half a turn of angles covers every direction
    // because the ellipse looks the same from both ends.
    const float u = c.ox * ca + c.oy * sa, v = -c.ox * sa + c.oy * ca;
    const float leaf = (u * u) / 0.22f + (v * v) / 0.06f;
    if (leaf > 1) return -0.45f + (c.f2 - c.f1) * 0.3f;   // the dark between leaves
    const float tone = (Hash(seed + 4, c.ix, c.iy) - 0.5f) * 0.6f;
    return tone + Clamp(-(c.ox + c.oy) * 1.4f, -0.7f, 0.8f);
}

float Water(uint32_t seed, float x, float y, float s) {
    const float wobble = FractalNoise(seed, x / (s * 10), y / (s * 2), 2) * s * 2.5f;
    const float ripple = std::sin((y + wobble) * 6.2831f / s);
    const float streak = FractalNoise(seed + 1, x / (s * 7), y / (s * 0.6f), 3);
    float v = ripple * 0.35f + (streak - 0.5f) * 0.9f;
    // A glint starts from at least 0.39, so adding 0.9 takes it past 1 and Texture clamps it to
    // full brightness.
    if (streak > 0.7f && ripple > 0.6f) v += 0.9f;   // glints on the crests
    return v;
}

float Cloth(uint32_t seed, float x, float y, float s) {
    // The weave ignores s: its threads repeat about every 3 pixels at any scale, while the folds
    // widen with s.
    const float weave = std::sin(x * 2.1f) * std::sin(y * 2.1f) * 0.18f;
    const float folds = std::sin(FractalNoise(seed, x / (s * 1.3f), y / (s * 7), 3) * 14);
    return weave + folds * 0.75f;
}

float Grass(uint32_t seed, float x, float y, float s) {
    const float n = FractalNoise(seed, x / (s * 0.3f), y / (s * 0.8f), 3);
    const float clump = FractalNoise(seed + 1, x / (s * 4), y / (s * 2.5f), 3);
    return (n - 0.5f) * 0.9f + (clump - 0.5f) * 1.4f;
}

float Wood(uint32_t seed, float x, float y, float s) {
    const float plank = std::floor(y / (s * 2.5f));
    const float v = y - plank * s * 2.5f;
    if (v < 1.2f) return -1.0f;
    // Seeding by plank breaks the grain at each joint. The cast needs a plank number that is not
    // negative, which holds because Texture starts at pixel 0.
    const float grain = FractalNoise(seed + static_cast<uint32_t>(plank) * 31u, x / (s * 9), y / (s * 0.35f), 3);
    const float rings = std::sin(grain * 30) * 0.25f;
    return (grain - 0.5f) * 1.2f + rings + (Hash(seed, static_cast<int32_t>(plank), 3) - 0.5f) * 0.5f + (v < 3 ? 0.3f : 0.0f);
}

float Parchment(uint32_t seed, float x, float y, float s) {
    const float blotch = FractalNoise(seed, x / s, y / s, 4);
    const float fibre = FractalNoise(seed + 1, x / (s * 0.12f), y / (s * 0.5f), 2);
    return (blotch - 0.5f) * 1.2f + (fibre - 0.5f) * 0.4f;
}

// Patterns divide by s, so it must be above zero. Results may pass -1 or 1; the caller clamps
// them.
float Pattern(Surface surface, uint32_t seed, float x, float y, float s) {
    switch (surface) {
    case Surface::Bark: return Bark(seed, x, y, s);
    case Surface::Stone: return Stone(seed, x, y, s);
    case Surface::Rock: return Rock(seed, x, y, s);
    case Surface::Cobble: return Cobble(seed, x, y, s);
    case Surface::Foliage: return Foliage(seed, x, y, s);
    case Surface::Water: return Water(seed, x, y, s);
    case Surface::Cloth: return Cloth(seed, x, y, s);
    case Surface::Grass: return Grass(seed, x, y, s);
    case Surface::Wood: return Wood(seed, x, y, s);
    case Surface::Parchment: return Parchment(seed, x, y, s);
    }
    return 0;
}

} // namespace

// Shades pixels already on the canvas, so the area must be painted first.
void Texture(Canvas& art, const Shape& area, Surface surface, uint32_t seed, float scale, float amount) {
    const float s = std::max(scale, 1.0f);
    const Bounds& b = area.bounds;
    // One extra pixel on each side keeps the soft edge, which reaches half a pixel outside the
    // outline.
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)) - 1);
    const int x1 = std::min(art.Width(), static_cast<int>(std::ceil(b.x1)) + 1);
    const int y1 = std::min(art.Height(), static_cast<int>(std::ceil(b.y1)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint32_t px = art.Get(x, y);
            if (px == 0) continue;
            // Coverage is 1 from half a pixel inside, 0.5 on the outline and 0 from half a pixel
            // outside.
            const float cov = std::clamp(0.5f - area.At(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            if (cov <= 0) continue;
            // A pattern value of -0.9 with amount 0.3 and coverage 0.5 gives -0.135, so the pixel
            // is darkened by 0.135.
            const float v = Clamp(Pattern(surface, seed, x + 0.5f, y + 0.5f, s), -1, 1) * amount * cov;
            Rgba c = FromArgb(px);
            c = v >= 0 ? Lighter(c, v) : Darker(c, -v);
            art.Set(x, y, ToArgb(c));
        }
    }
}

} // namespace datakit
