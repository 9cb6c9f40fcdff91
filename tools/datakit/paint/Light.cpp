// The scene light: shading from a shape's distance field, cast shadows, haze and mist.
#include "paint/Light.h"

#include <algorithm>
#include <cmath>

#include "paint/KitRandom.h"

namespace datakit {
namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

struct Dir3 { float x, y, z; };
// Scales the light to unit length so that Lit can use plain dot products. A light of all zeros
// shines straight from the viewer instead of dividing by zero.
Dir3 LightDir(const Light& light) {
    const float len = std::sqrt(light.dx * light.dx + light.dy * light.dy + light.height * light.height);
    return len > 0 ? Dir3{light.dx / len, light.dy / len, light.height / len} : Dir3{0, 0, 1};
}
} // namespace

Light Light::FromSide(bool fromRight, const Rgba& colour, const Rgba& shade) {
    Light l;
    l.dx = fromRight ? 0.6f : -0.6f;
    l.colour = colour;
    l.shade = shade;
    return l;
}

Rgba Lit(const Rgba& base, const Light& light, float nx, float ny, float nz) {
    const Dir3 l = LightDir(light);
    const float lambert = Clamp01(nx * l.x + ny * l.y + nz * l.z);
    // Shade keeps some of the base and leans to the bounce colour; light warms and brightens.
    const Rgba dark = Mix(Darker(base, 0.52f), WithAlpha(light.shade, base.a), 0.22f);
    const Rgba bright = Mix(Lighter(base, 0.18f), WithAlpha(light.colour, base.a), 0.22f);
    // Two ramps meet at the base colour: 0 gives dark, 0.5 the untouched base, 1 bright. At 0.25
    // the result is halfway between dark and base.
    Rgba c = lambert < 0.5f ? Mix(dark, base, lambert / 0.5f) : Mix(base, bright, (lambert - 0.5f) / 0.5f);
    // A small highlight where the surface looks at the light.
    const float spec = std::pow(lambert, 10.0f);
    // The tenth power keeps the highlight tight: a lambert of 0.9 gives 0.35 and so a mix of 0.12,
    // while 0.5 gives about 0.001.
    c = Mix(c, WithAlpha(light.colour, base.a), spec * 0.35f);
    c.a = base.a;
    return c;
}

void LitFill(Canvas& art, const Shape& shape, const Rgba& base, const Light& light, float relief, float rim) {
    const Bounds& b = shape.bounds;
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)) - 1);
    const int x1 = std::min(art.Width(), static_cast<int>(std::ceil(b.x1)) + 1);
    const int y1 = std::min(art.Height(), static_cast<int>(std::ceil(b.y1)) + 1);
    // The floor of 0.5 keeps the divisions by r below valid when relief is 0.
    const float r = std::max(relief, 0.5f);
    const Dir3 l = LightDir(light);
    const float lxy = std::sqrt(l.x * l.x + l.y * l.y);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float d = shape.At(px, py);
            // Distances are negative inside the shape, so coverage is 1 from half a pixel inside,
            // 0.5 on the edge and 0 from half a pixel outside: a one-pixel smooth edge.
            const float cov = Clamp01(0.5f - d);
            if (cov <= 0) continue;
            // The outward direction of the edge nearest to this pixel.
            float gx = shape.At(px + 1, py) - shape.At(px - 1, py);
            float gy = shape.At(px, py + 1) - shape.At(px, py - 1);
            const float glen = std::sqrt(gx * gx + gy * gy);
            // Where the distance field is level, as at the centre of a disc, there is no edge
            // direction; zero avoids dividing by nearly nothing.
            if (glen > 1e-5f) { gx /= glen; gy /= glen; } else { gx = 0; gy = 0; }
            // Flat in the middle, turning away towards the edge.
            const float t = Clamp01(-d / r);
            // A quarter-circle profile: at the edge t is 0 and the surface faces sideways, halfway
            // in nz is already 0.87, and from r pixels inwards it is 1, facing the viewer.
            const float nz = std::sqrt(t * (2 - t));
            const float side = std::sqrt(std::max(0.0f, 1 - nz * nz));
            Rgba c = Lit(base, light, gx * side, gy * side, nz);
            if (rim > 0 && lxy > 0) {
                const float facing = Clamp01((gx * l.x + gy * l.y) / lxy);
                // The rim fades out over 3 pixels, or over the relief when that is smaller, so it
                // stays a thin line on large shapes.
                const float edge = Clamp01(1 - (-d) / std::min(3.0f, r));
                c = Mix(c, WithAlpha(Lighter(light.colour, 0.2f), base.a), rim * facing * facing * edge);
            }
            art.Blend(x, y, c, cov);
        }
    }
}

void CastShadow(Canvas& art, float footX, float footY, float width, const Light& light, float strength) {
    // Away from the light, flattened on the ground.
    const float ax = -light.dx;
    // With the default dx of -0.6 and a width of 100, len is 106 and the centre moves about 22
    // pixels to the right, away from the light.
    const float len = width * (0.7f + 0.6f * std::fabs(ax));
    const float cx = footX + ax * len * 0.35f;
    const Shape s = Ellipse(cx, footY, len * 0.6f, std::max(2.0f, width * 0.14f));
    art.Shadow(s, 0, 0, std::max(3.0f, width * 0.18f), Rgba{0.05f, 0.04f, 0.1f, strength});
}

Rgba Haze(const Rgba& colour, const Rgba& sky, float depth) {
    // The mix stops at 0.8, so even at the horizon a fifth of the thing's own colour remains and
    // it doesn't melt into the sky.
    const float k = Clamp01(depth);
    return WithAlpha(Mix(colour, sky, k * 0.8f), colour.a);
}

void Mist(Canvas& art, float y0, float y1, float y2, const Rgba& colour, uint32_t seed) {
    const int ya = std::max(0, static_cast<int>(y0)), yb = std::min(art.Height(), static_cast<int>(y2) + 1);
    for (int y = ya; y < yb; ++y) {
        const float fy = static_cast<float>(y);
        const float profile = fy < y1 ? (fy - y0) / std::max(1.0f, y1 - y0) : 1 - (fy - y1) / std::max(1.0f, y2 - y1);
        if (profile <= 0) continue;
        const float p = profile * profile * (3 - 2 * profile);
        for (int x = 0; x < art.Width(); ++x) {
            // The noise is stretched far more across than down (180 against 40 pixels), which
            // makes the drifts lie flat.
            const float n = FractalNoise(seed, x / 180.0f, fy / 40.0f, 3);
            const float a = colour.a * p * Clamp01(0.25f + 1.3f * (n - 0.35f));
            // Blend applies the colour's own alpha as well, so it is divided out of a here;
            // otherwise it would count twice.
            if (a > 0.003f) art.Blend(x, y, colour, a / std::max(colour.a, 1e-3f));
        }
    }
}

} // namespace datakit
