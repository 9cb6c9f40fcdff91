// Colour of a brush at a point: the gradient parameter is clamped, then the stops interpolated.
#include "paint/Brush.h"
#include <algorithm>
#include <cmath>

namespace datakit {

// Builds brushes as colour stops sorted by position and evaluates them at a point. The two-colour
// forms go through the stop-list forms, which do the sorting. At reduces a point to one parameter
// t and looks for the pair of stops around it, relying on that order.
Brush Brush::Solid(const Rgba& c) {
    Brush b;
    b.m_stops = {ColorStop{0, c}};
    return b;
}

Brush Brush::Linear(float x0, float y0, float x1, float y1, std::vector<ColorStop> stops) {
    Brush b;
    b.m_kind = Kind::Linear;
    b.m_x0 = x0; b.m_y0 = y0; b.m_x1 = x1; b.m_y1 = y1;
    b.m_stops = std::move(stops);
    // Stable, so two stops at the same position keep the order they were given in and form a hard
    // colour change there.
    std::stable_sort(b.m_stops.begin(), b.m_stops.end(), [](const ColorStop& a, const ColorStop& c) { return a.at < c.at; });
    return b;
}

Brush Brush::Radial(float cx, float cy, float radius, std::vector<ColorStop> stops) {
    Brush b;
    b.m_kind = Kind::Radial;
    // A radius of zero or less becomes 1, since At divides by it.
    b.m_x0 = cx; b.m_y0 = cy; b.m_radius = radius > 0 ? radius : 1;
    b.m_stops = std::move(stops);
    std::stable_sort(b.m_stops.begin(), b.m_stops.end(), [](const ColorStop& a, const ColorStop& c) { return a.at < c.at; });
    return b;
}

Brush Brush::Linear(float x0, float y0, const Rgba& c0, float x1, float y1, const Rgba& c1) {
    return Linear(x0, y0, x1, y1, {ColorStop{0, c0}, ColorStop{1, c1}});
}

Brush Brush::Radial(float cx, float cy, float radius, const Rgba& inner, const Rgba& outer) {
    return Radial(cx, cy, radius, {ColorStop{0, inner}, ColorStop{1, outer}});
}

Rgba Brush::At(float x, float y) const {
    if (m_stops.empty()) return Rgba{};
    float t = 0;
    if (m_kind == Kind::Linear) {
        const float dx = m_x1 - m_x0, dy = m_y1 - m_y0;
        const float len2 = dx * dx + dy * dy;
        // Projects the point onto the gradient line: from (0, 0) to (10, 0), the point (2.5, 7)
        // gives 25 / 100 = 0.25. Coinciding end points give 0 instead of a division by zero.
        t = len2 > 0 ? ((x - m_x0) * dx + (y - m_y0) * dy) / len2 : 0;
    } else if (m_kind == Kind::Radial) {
        t = std::sqrt((x - m_x0) * (x - m_x0) + (y - m_y0) * (y - m_y0)) / m_radius;
    }
    if (m_kind == Kind::Solid || t <= m_stops.front().at) return m_stops.front().color;
    if (t >= m_stops.back().at) return m_stops.back().color;
    for (size_t i = 1; i < m_stops.size(); ++i) {
        const ColorStop& a = m_stops[i - 1];
        const ColorStop& b = m_stops[i];
        if (t <= b.at) return Mix(a.color, b.color, b.at > a.at ? (t - a.at) / (b.at - a.at) : 1.0f);
    }
    return m_stops.back().color;
}

} // namespace datakit
