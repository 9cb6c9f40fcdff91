// Shapes of the painter as signed distance functions (negative inside, in pixels), so every
// fill, outline, glow and shadow is anti-aliased the same way and shapes combine freely.
#pragma once
#include <functional>
#include <vector>

namespace datakit {

struct Point2 { float x = 0, y = 0; };

struct Bounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;       // every point with distance <= 0 lies inside
    Bounds Grown(float by) const { return Bounds{x0 - by, y0 - by, x1 + by, y1 + by}; }
};

struct Shape {
    std::function<float(float, float)> distance;
    Bounds bounds;
    float At(float x, float y) const { return distance(x, y); }
};

Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundRect(float x, float y, float w, float h, float radius);
Shape Rect(float x, float y, float w, float h);
Shape Polygon(std::vector<Point2> points);                    // any winding, simple or not
Shape RegularPolygon(float cx, float cy, float r, int sides, float rotation);
Shape Star(float cx, float cy, float outer, float inner, int points, float rotation);
Shape Capsule(float x0, float y0, float x1, float y1, float halfWidth);   // a thick line with round ends
Shape Ring(float cx, float cy, float r, float thickness);

Shape Union(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);               // a without b
Shape Inflate(const Shape& s, float by);                      // grows (or shrinks, by < 0) the outline
Shape Translate(const Shape& s, float dx, float dy);

} // namespace datakit
