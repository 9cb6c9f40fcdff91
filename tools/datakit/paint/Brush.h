// What a shape is filled with: one colour or a linear or radial gradient through colour stops.
#pragma once
#include <vector>
#include "paint/Color.h"

namespace datakit {

struct ColorStop {
    float at = 0;       // 0..1 along the gradient
    Rgba color;
};

class Brush {
public:
    static Brush Solid(const Rgba& c);
    static Brush Linear(float x0, float y0, float x1, float y1, std::vector<ColorStop> stops);
    static Brush Radial(float cx, float cy, float radius, std::vector<ColorStop> stops);
    // Two-colour shorthands.
    static Brush Linear(float x0, float y0, const Rgba& c0, float x1, float y1, const Rgba& c1);
    static Brush Radial(float cx, float cy, float radius, const Rgba& inner, const Rgba& outer);

    Rgba At(float x, float y) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Kind m_kind = Kind::Solid;
    float m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0, m_radius = 1;
    std::vector<ColorStop> m_stops;
};

} // namespace datakit
