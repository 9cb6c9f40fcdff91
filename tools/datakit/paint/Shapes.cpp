// Distance functions of the painter's shapes and their combinations.
#include "paint/Shapes.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace datakit {
namespace {
// Builds each shape as a closure that returns a signed distance, paired with a box that encloses
// it. Primitives capture their numbers by value, and the combining functions copy the distance
// functions of their operands, so a result does not depend on the shapes it was made from.
// RegularPolygon and Star only generate corners and leave the distance to Polygon; Rect is a
// RoundRect with radius 0.
float Length(float x, float y) { return std::sqrt(x * x + y * y); }
}

Shape Circle(float cx, float cy, float r) {
    return Shape{[=](float x, float y) { return Length(x - cx, y - cy) - r; }, Bounds{cx - r, cy - r, cx + r, cy + r}};
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    // Scaled circle distance: exact on the axes, close enough elsewhere for a 1-pixel edge ramp.
    const float k = std::min(rx, ry);
    // Multiplying by the shorter radius turns the unit-circle value back into pixels: with rx 20
    // and ry 10, a point 12 below the centre gives (1.2 - 1) * 10 = 2. Both radii must be
    // non-zero.
    return Shape{[=](float x, float y) { return (Length((x - cx) / rx, (y - cy) / ry) - 1.0f) * k; },
                 Bounds{cx - rx, cy - ry, cx + rx, cy + ry}};
}

Shape RoundRect(float x, float y, float w, float h, float radius) {
    const float hw = w * 0.5f, hh = h * 0.5f, cx = x + hw, cy = y + hh;
    // A radius above half the shorter side would turn the box inside out, so it is limited to that
    // half.
    const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
    return Shape{[=](float px, float py) {
                     // fabs folds the four corners into one. For a 20 by 10 box with radius 2, a
                     // point 13 right of the centre has qx = 5 and qy = -3, giving 5 - 2 = 3
                     // pixels outside; the centre gives -3 - 2 = -5.
                     const float qx = std::fabs(px - cx) - hw + r;
                     const float qy = std::fabs(py - cy) - hh + r;
                     return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
                 },
                 Bounds{x, y, x + w, y + h}};
}

Shape Rect(float x, float y, float w, float h) { return RoundRect(x, y, w, h, 0.0f); }

Shape Polygon(std::vector<Point2> pts) {
    Bounds b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Point2& p : pts) {
        b.x0 = std::min(b.x0, p.x); b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x); b.y1 = std::max(b.y1, p.y);
    }
    // Fewer than three corners enclose nothing, so the shape is far away from every point and has
    // an empty box.
    if (pts.size() < 3) return Shape{[](float, float) { return 1e9f; }, Bounds{}};
    return Shape{[pts = std::move(pts)](float x, float y) {
                     // Distance to the nearest edge, signed by the even-odd crossing rule.
                     float best = std::numeric_limits<float>::max();
                     bool inside = false;
                     // j trails i by one and starts at the last corner, which brings in the
                     // closing edge.
                     for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                         const Point2 a = pts[j], e = pts[i];
                         const float ex = e.x - a.x, ey = e.y - a.y;
                         const float wx = x - a.x, wy = y - a.y;
                         const float len2 = ex * ex + ey * ey;
                         // Projects the point onto the edge and clamps to its ends. A repeated
                         // corner makes a zero-length edge, which is measured as a point.
                         const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
                         best = std::min(best, Length(wx - ex * t, wy - ey * t));
                         // Comparing both ends with the same strict test counts a shared corner
                         // once and skips horizontal edges, so ey is never 0 in the division.
                         if ((a.y > y) != (e.y > y) && x < a.x + (y - a.y) * ex / ey) inside = !inside;
                     }
                     return inside ? -best : best;
                 },
                 b};
}

Shape RegularPolygon(float cx, float cy, float r, int sides, float rotation) {
    std::vector<Point2> pts;
    for (int i = 0; i < sides; ++i) {
        const float a = rotation + 2.0f * std::numbers::pi_v<float> * i / sides;
        // Angle 0 points up and angles grow clockwise on screen, so four sides without rotation
        // make a diamond.
        pts.push_back(Point2{cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return Polygon(std::move(pts));
}

Shape Star(float cx, float cy, float outer, float inner, int points, float rotation) {
    std::vector<Point2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Even corners are tips and odd ones notches: five points give ten corners, 36 degrees
        // apart.
        const float r = (i % 2 == 0) ? outer : inner;
        const float a = rotation + std::numbers::pi_v<float> * i / points;
        pts.push_back(Point2{cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return Polygon(std::move(pts));
}

Shape Capsule(float x0, float y0, float x1, float y1, float halfWidth) {
    return Shape{[=](float x, float y) {
                     const float ex = x1 - x0, ey = y1 - y0, wx = x - x0, wy = y - y0;
                     const float len2 = ex * ex + ey * ey;
                     // When both ends coincide, t is 0 and the capsule becomes a circle.
                     const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
                     return Length(wx - ex * t, wy - ey * t) - halfWidth;
                 },
                 Bounds{std::min(x0, x1) - halfWidth, std::min(y0, y1) - halfWidth,
                        std::max(x0, x1) + halfWidth, std::max(y0, y1) + halfWidth}};
}

Shape Ring(float cx, float cy, float r, float thickness) {
    const float half = thickness * 0.5f;
    // r is the middle of the band: r 10 with thickness 4 covers 8 to 12.
    return Shape{[=](float x, float y) { return std::fabs(Length(x - cx, y - cy) - r) - half; },
                 Bounds{cx - r - half, cy - r - half, cx + r + half, cy + r + half}};
}

Shape Union(const Shape& a, const Shape& b) {
    return Shape{[da = a.distance, db = b.distance](float x, float y) { return std::min(da(x, y), db(x, y)); },
                 Bounds{std::min(a.bounds.x0, b.bounds.x0), std::min(a.bounds.y0, b.bounds.y0),
                        std::max(a.bounds.x1, b.bounds.x1), std::max(a.bounds.y1, b.bounds.y1)}};
}

Shape Intersect(const Shape& a, const Shape& b) {
    // The larger distance has the right sign but can be too short beyond a corner: 3 pixels past
    // one side and 4 past another at right angles gives 4, not 5. Shapes that lie apart yield a
    // box whose low side exceeds its high side, meaning empty.
    return Shape{[da = a.distance, db = b.distance](float x, float y) { return std::max(da(x, y), db(x, y)); },
                 Bounds{std::max(a.bounds.x0, b.bounds.x0), std::max(a.bounds.y0, b.bounds.y0),
                        std::min(a.bounds.x1, b.bounds.x1), std::min(a.bounds.y1, b.bounds.y1)}};
}

Shape Subtract(const Shape& a, const Shape& b) {
    return Shape{[da = a.distance, db = b.distance](float x, float y) { return std::max(da(x, y), -db(x, y)); },
                 a.bounds};
}

Shape Inflate(const Shape& s, float by) {
    // Shrinking leaves the box as it was, which still encloses the smaller shape.
    return Shape{[d = s.distance, by](float x, float y) { return d(x, y) - by; }, s.bounds.Grown(std::max(by, 0.0f))};
}

Shape Translate(const Shape& s, float dx, float dy) {
    // Sampling at x - dx is what moves the shape by +dx.
    return Shape{[d = s.distance, dx, dy](float x, float y) { return d(x - dx, y - dy); },
                 Bounds{s.bounds.x0 + dx, s.bounds.y0 + dy, s.bounds.x1 + dx, s.bounds.y1 + dy}};
}

} // namespace datakit
