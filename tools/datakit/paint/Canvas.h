// The painter's canvas: ARGB pixels (straight alpha, row 0 on top, as the game's images are
// stored) and the operations all of the kit's art is drawn with.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "paint/Brush.h"
#include "paint/Color.h"
#include "paint/Shapes.h"

namespace datakit {

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);                      // transparent black

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }
    uint32_t Get(int x, int y) const;                   // 0 outside
    void Set(int x, int y, uint32_t argb);              // ignored outside
    void Clear(uint32_t argb = 0);

    // Source-over of one colour with a coverage factor (0..1) on one pixel.
    void Blend(int x, int y, const Rgba& c, float coverage = 1.0f);

    void Fill(const Shape& shape, const Brush& brush);
    // An outline of the given width centred on the shape's edge.
    void Stroke(const Shape& shape, float width, const Brush& brush);
    // A halo that fades out over `radius` pixels outside the shape (drawn under it by calling first).
    void Glow(const Shape& shape, float radius, const Rgba& color);
    // A soft shadow of the shape, moved by (dx, dy), with an edge `softness` pixels wide.
    void Shadow(const Shape& shape, float dx, float dy, float softness, const Rgba& color);
    // Varies the brightness of the pixels inside the shape by up to +-amount with value noise
    // of the given feature size: grain, stone, wood, parchment.
    void Noise(const Shape& shape, uint32_t seed, float featureSize, float amount);

    // Source-over of a whole canvas at (dx, dy), its alpha scaled by opacity.
    void Draw(const Canvas& src, int dx, int dy, float opacity = 1.0f);
    // Soft shadow or halo of whatever is painted: the alpha, grown by `spread`, blurred by
    // `blur`, tinted and placed under the art, moved by (dx, dy).
    void DropShadow(int dx, int dy, int spread, int blur, const Rgba& color);
    void BoxBlur(int radius);                           // three passes: close to a gaussian
    Canvas Crop(int x, int y, int width, int height) const;
    // The smallest rectangle holding every pixel with alpha; false when the canvas is empty.
    bool OpaqueBounds(int& x, int& y, int& width, int& height) const;

    bool SavePng(const std::string& utf8Path) const;

private:
    template <typename CoverageFn>
    void Paint(const Bounds& area, const Brush& brush, CoverageFn&& coverage);

    int m_width = 0, m_height = 0;
    std::vector<uint32_t> m_pixels;
};

} // namespace datakit
