// Colours of the content kit's painter: straight (not premultiplied) RGBA in floats 0..1, and
// their 32-bit ARGB form as the game's images store them.
#pragma once
#include <cstdint>

namespace datakit {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba FromArgb(uint32_t argb);
uint32_t ToArgb(const Rgba& c);                 // rounded, clamped to 0..255
Rgba Mix(const Rgba& from, const Rgba& to, float t);
Rgba WithAlpha(const Rgba& c, float alpha);
Rgba Lighter(const Rgba& c, float amount);      // towards white, alpha kept
Rgba Darker(const Rgba& c, float amount);       // towards black, alpha kept
// Source-over compositing of src onto dst, both straight alpha.
Rgba Over(const Rgba& src, const Rgba& dst);

} // namespace datakit
