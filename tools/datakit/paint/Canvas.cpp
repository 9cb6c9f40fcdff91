// Painting on the kit's canvas. Shapes are sampled at pixel centres; the coverage of a pixel is
// 0.5 minus the signed distance, clamped, which gives a one-pixel anti-aliased edge.
#include "paint/Canvas.h"
#include <algorithm>
#include <cmath>
#include "paint/KitRandom.h"
#include "platform/Texture.h"

namespace datakit {
namespace {
// Paints shapes and reworks pixels on an ARGB buffer. Fill, Stroke, Glow and Shadow each hand
// Paint an area and a function from a point to coverage; Paint clips the area, samples the pixels
// and lets Blend composite the brush colour over what is there. Calls therefore stack in order,
// later ones on top. Noise, the blur and the drop shadow work on the stored pixels instead, so
// they affect only what has been painted before them.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }
// Eases from 0 to 1 with no slope at either end. The two edges must differ, as their distance is
// the divisor; Shadow ensures this by keeping its softness at 0.5 or more.
float SmoothStep(float e0, float e1, float v) {
    const float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
}

// Negative sizes become 0, giving an empty canvas. The pixel count uses the clamped members, which
// works because they are declared, and so initialised, before m_pixels.
Canvas::Canvas(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0u) {}

uint32_t Canvas::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

void Canvas::Set(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<size_t>(y) * m_width + x] = argb;
}

void Canvas::Clear(uint32_t argb) { std::fill(m_pixels.begin(), m_pixels.end(), argb); }

// Coverage scales the colour's alpha and is capped at 1. With nothing to add, the pixel is left
// alone and skips the conversion to Rgba and back.
void Canvas::Blend(int x, int y, const Rgba& c, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0 || c.a <= 0) return;
    uint32_t& px = m_pixels[static_cast<size_t>(y) * m_width + x];
    px = ToArgb(Over(WithAlpha(c, c.a * std::min(coverage, 1.0f)), FromArgb(px)));
}

template <typename CoverageFn>
void Canvas::Paint(const Bounds& area, const Brush& brush, CoverageFn&& coverage) {
    // One extra pixel on each side leaves room for the soft edge. Bounds from 10.2 to 20.6 give
    // columns 9 to 21, as x1 = 22 is exclusive. Clipping to the canvas can leave an empty range,
    // which paints nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(area.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y0)) - 1);
    const int x1 = std::min(m_width, static_cast<int>(std::ceil(area.x1)) + 1);
    const int y1 = std::min(m_height, static_cast<int>(std::ceil(area.y1)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float cov = coverage(px, py);
            if (cov > 0) Blend(x, y, brush.At(px, py), cov);
        }
    }
}

void Canvas::Fill(const Shape& shape, const Brush& brush) {
    Paint(shape.bounds, brush, [&](float x, float y) { return Coverage(shape.At(x, y)); });
}

void Canvas::Stroke(const Shape& shape, float width, const Brush& brush) {
    const float half = width * 0.5f;
    // Taking half the width from the absolute distance turns the edge into a band. At width 4, a
    // point 1.5 from the edge gets -0.5 and full coverage, and one exactly 2 away gets one half.
    // The bounds grow by the same half, or the outer part would be cut off.
    Paint(shape.bounds.Grown(half), brush, [&](float x, float y) { return Coverage(std::fabs(shape.At(x, y)) - half); });
}

void Canvas::Glow(const Shape& shape, float radius, const Rgba& color) {
    if (radius <= 0) return;
    Paint(shape.bounds.Grown(radius), Brush::Solid(color), [&](float x, float y) {
        const float d = shape.At(x, y);
        // The inside is painted at full strength too, so the shape itself has to be drawn
        // afterwards. Outside, the fade is squared: with radius 8, a point 4 away gets 0.5 * 0.5 =
        // 0.25.
        if (d <= 0) return 1.0f;
        const float t = 1.0f - std::min(d / radius, 1.0f);
        return t * t;
    });
}

void Canvas::Shadow(const Shape& shape, float dx, float dy, float softness, const Rgba& color) {
    const float soft = std::max(softness, 0.5f);
    const Shape moved = Translate(shape, dx, dy);
    // The bounds come from the moved shape. The fade starts half a softness inside the edge and
    // ends one softness outside: with 4 it runs from -2 to 4 and is at one half at distance 1.
    Paint(moved.bounds.Grown(soft), Brush::Solid(color),
          [&](float x, float y) { return 1.0f - SmoothStep(-soft * 0.5f, soft, moved.At(x, y)); });
}

void Canvas::Noise(const Shape& shape, uint32_t seed, float featureSize, float amount) {
    const float scale = featureSize > 0 ? 1.0f / featureSize : 1.0f;
    const Bounds& b = shape.bounds;
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)) - 1);
    const int x1 = std::min(m_width, static_cast<int>(std::ceil(b.x1)) + 1);
    const int y1 = std::min(m_height, static_cast<int>(std::ceil(b.y1)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float cov = Coverage(shape.At(x + 0.5f, y + 0.5f));
            // Indexed without a bounds check, which is valid because the loop limits are already
            // clipped to the canvas.
            uint32_t& px = m_pixels[static_cast<size_t>(y) * m_width + x];
            if (cov <= 0 || px == 0) continue;
            // Shifts the noise so that 0.5 means no change. A value of 0.75 with amount 0.2 and
            // full coverage gives 0.25 * 2 * 0.2 = 0.1, so the pixel is lightened by 0.1.
            const float n = (FractalNoise(seed, x * scale, y * scale, 3) - 0.5f) * 2.0f * amount * cov;
            Rgba c = FromArgb(px);
            c = n >= 0 ? Lighter(c, n) : Darker(c, -n);
            px = ToArgb(c);
        }
    }
}

void Canvas::Draw(const Canvas& src, int dx, int dy, float opacity) {
    for (int y = 0; y < src.m_height; ++y) {
        for (int x = 0; x < src.m_width; ++x) {
            const uint32_t s = src.m_pixels[static_cast<size_t>(y) * src.m_width + x];
            if (s != 0) Blend(x + dx, y + dy, FromArgb(s), opacity);
        }
    }
}

void Canvas::BoxBlur(int radius) {
    if (radius <= 0 || m_pixels.empty()) return;
    // Blurred premultiplied, so transparent neighbours do not darken the edges.
    std::vector<float> buf(m_pixels.size() * 4), tmp(buf.size());
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        const Rgba c = FromArgb(m_pixels[i]);
        buf[i * 4 + 0] = c.r * c.a; buf[i * 4 + 1] = c.g * c.a; buf[i * 4 + 2] = c.b * c.a; buf[i * 4 + 3] = c.a;
    }
    // Always divides by the full window, so positions beyond the canvas count as transparent. With
    // radius 2, the first pixel of an opaque row sums 3 of 5 samples and drops to alpha 0.6 in one
    // pass.
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    auto pass = [&](bool horizontal) {
        const int lines = horizontal ? m_height : m_width;
        const int len = horizontal ? m_width : m_height;
        for (int l = 0; l < lines; ++l) {
            for (int i = 0; i < len; ++i) {
                float acc[4] = {0, 0, 0, 0};
                for (int k = -radius; k <= radius; ++k) {
                    const int j = i + k;
                    if (j < 0 || j >= len) continue;
                    const size_t idx = horizontal ? static_cast<size_t>(l) * m_width + j : static_cast<size_t>(j) * m_width + l;
                    for (int c = 0; c < 4; ++c) acc[c] += buf[idx * 4 + c];
                }
                const size_t out = horizontal ? static_cast<size_t>(l) * m_width + i : static_cast<size_t>(i) * m_width + l;
                for (int c = 0; c < 4; ++c) tmp[out * 4 + c] = acc[c] * norm;
            }
        }
        // Each pass reads buf and writes tmp; the swap makes the result the input of the next pass
        // and leaves the final one in buf.
        buf.swap(tmp);
    };
    for (int n = 0; n < 3; ++n) {
        pass(true);
        pass(false);
    }
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        const float a = buf[i * 4 + 3];
        // Divides the colour by alpha to return to straight alpha; pixels with no alpha become 0,
        // which avoids dividing by zero.
        m_pixels[i] = a > 0 ? ToArgb(Rgba{buf[i * 4] / a, buf[i * 4 + 1] / a, buf[i * 4 + 2] / a, a}) : 0u;
    }
}

void Canvas::DropShadow(int dx, int dy, int spread, int blur, const Rgba& color) {
    Canvas shadow(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            float a = 0;
            for (int ky = -spread; ky <= spread; ++ky)
                for (int kx = -spread; kx <= spread; ++kx) {
                    if (kx * kx + ky * ky > spread * spread) continue;
                    // Looks back by the offset: with dx 3, column 10 takes its shadow from column
                    // 7. The strongest alpha within the disc of radius spread wins, which grows
                    // the outline. Get returns 0 outside, so the edges need no special case.
                    a = std::max(a, FromArgb(Get(x - dx + kx, y - dy + ky)).a);
                }
            if (a > 0) shadow.Set(x, y, ToArgb(WithAlpha(color, color.a * a)));
        }
    }
    // The blur has to come before the art is drawn on top, or the art would be blurred as well.
    shadow.BoxBlur(blur);
    shadow.Draw(*this, 0, 0);
    m_pixels.swap(shadow.m_pixels);
}

// The rectangle may reach past the canvas, and those parts come out transparent. Cropping at (-2,
// -2) with 4 added to both sizes puts a 2-pixel border around the art.
Canvas Canvas::Crop(int x, int y, int width, int height) const {
    Canvas out(width, height);
    for (int j = 0; j < out.m_height; ++j)
        for (int i = 0; i < out.m_width; ++i) out.Set(i, j, Get(x + i, y + j));
    return out;
}

bool Canvas::OpaqueBounds(int& x, int& y, int& width, int& height) const {
    int x0 = m_width, y0 = m_height, x1 = -1, y1 = -1;
    for (int j = 0; j < m_height; ++j)
        for (int i = 0; i < m_width; ++i)
            if (m_pixels[static_cast<size_t>(j) * m_width + i] >> 24) {
                x0 = std::min(x0, i); y0 = std::min(y0, j); x1 = std::max(x1, i); y1 = std::max(y1, j);
            }
    // x1 is still -1 when no pixel had alpha; the output arguments are then left untouched.
    if (x1 < 0) return false;
    // Both ends are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
    x = x0; y = y0; width = x1 - x0 + 1; height = y1 - y0 + 1;
    return true;
}

bool Canvas::SavePng(const std::string& utf8Path) const {
    // An empty canvas is refused, which BsxWriter::Write reports as a sheet it could not write.
    if (m_width <= 0 || m_height <= 0) return false;
    return plat::WritePNG(utf8Path.c_str(), m_pixels.data(), static_cast<uint32_t>(m_width), static_cast<uint32_t>(m_height));
}

} // namespace datakit
