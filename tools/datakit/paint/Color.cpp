// Colour conversions and the compositing rule every painter operation uses.
#include "paint/Color.h"
#include <algorithm>
#include <cmath>

namespace datakit {
namespace {
// Converts between packed 32-bit ARGB and straight-alpha floats, and blends colours in float form.
// A palette value enters through FromArgb, is mixed, shaded or composited without rounding to
// bytes, and leaves through ToArgb, where red, green and blue are first clamped.
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
uint32_t ToByte(float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); }
}

Rgba FromArgb(uint32_t argb) {
    return Rgba{((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                ((argb >> 24) & 0xFF) / 255.0f};
}

uint32_t ToArgb(const Rgba& c) {
    const uint32_t a = ToByte(c.a);
    // Fully transparent pixels are stored as 0 so that padding and gutters are exactly empty.
    if (a == 0) return 0;
    return (a << 24) | (ToByte(c.r) << 16) | (ToByte(c.g) << 8) | ToByte(c.b);
}

// Interpolates alpha along with the colour. t is not clamped, so values outside 0..1 extrapolate
// past the two ends.
Rgba Mix(const Rgba& from, const Rgba& to, float t) {
    return Rgba{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
}

Rgba WithAlpha(const Rgba& c, float alpha) { return Rgba{c.r, c.g, c.b, alpha}; }

Rgba Lighter(const Rgba& c, float amount) {
    return Rgba{c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

Rgba Darker(const Rgba& c, float amount) {
    return Rgba{c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a};
}

Rgba Over(const Rgba& src, const Rgba& dst) {
    const float sa = Clamp01(src.a);
    const float da = Clamp01(dst.a);
    const float a = sa + da * (1 - sa);
    if (a <= 0) return Rgba{};
    const float k = da * (1 - sa);
    // Dividing by the joint alpha returns to straight colour: red at 0.5 over blue at 0.5 gives a
    // = 0.75 and k = 0.25, so red 0.67 and blue 0.33.
    return Rgba{(src.r * sa + dst.r * k) / a, (src.g * sa + dst.g * k) / a, (src.b * sa + dst.b * k) / a, a};
}

} // namespace datakit
