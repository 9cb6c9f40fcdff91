// The ten colour pieces: a gem shape per kind (round, hexagon, diamond, star, triangle, drop,
// square, heart, pentagon, octagon) in a colour per kind, cut and lit the same way.
#include <array>
#include <numbers>

#include "boardart/BoardArt.h"
#include "paint/Palette.h"

namespace datakit {
namespace {

// Draws a colour piece from a kind number, a centre and a radius. The kind selects an outline and
// a base colour, and the painter layers shadow, body, inner facet, rims and highlights on that one
// outline, with the shades mixed from the base. The single-cell version only supplies a fresh
// canvas and a fixed size to the same painter.
constexpr float kPi = std::numbers::pi_v<float>;

constexpr std::array<uint32_t, kPieceKinds> kColours = {
    palette::kPieces[0], palette::kPieces[1], palette::kPieces[2], palette::kPieces[3], palette::kPieces[4],
    0xFFF07A2Au,   // orange: drop
    0xFF2ACFCFu,   // cyan: square
    0xFFF05AA8u,   // pink: heart
    0xFFE6E6EEu,   // pearl white: pentagon
    0xFF9A6A3Au,   // amber brown: octagon
};

Rgba C(uint32_t argb) { return FromArgb(argb); }

} // namespace

// Kinds past the last wrap round, so with ten kinds 12 gives colour 2. Pass zero or more: % keeps
// the sign of a negative kind.
uint32_t PieceColour(int kind) { return kColours[static_cast<size_t>(kind % kPieceKinds)]; }

Shape PieceOutline(int kind, float cx, float cy, float r) {
    switch (kind % kPieceKinds) {
    case 0: return Circle(cx, cy, r);
    // The polygon is made 3 smaller and then inflated by 3, so the piece still reaches about r.
    case 1: return Inflate(RegularPolygon(cx, cy, r - 3, 6, kPi / 6), 3);
    case 2: return Inflate(RegularPolygon(cx, cy + 1, r - 2, 4, 0), 2);
    case 3: return Inflate(Star(cx, cy + 1, r - 1, r * 0.55f, 5, 0), 2.5f);
    case 4: return Inflate(RegularPolygon(cx, cy + 4, r - 3, 3, 0), 4);
    // At r = 25 the circle ends 24.25 below the centre and the triangle's tip is 25 above it, so
    // the drop stands as tall as the round piece.
    case 5: return Union(Circle(cx, cy + r * 0.25f, r * 0.72f),
                         Polygon({{cx - r * 0.62f, cy + r * 0.05f}, {cx, cy - r}, {cx + r * 0.62f, cy + r * 0.05f}}));
    case 6: return RoundRect(cx - r * 0.8f, cy - r * 0.8f, r * 1.6f, r * 1.6f, r * 0.3f);
    case 7: return Union(Union(Circle(cx - r * 0.42f, cy - r * 0.22f, r * 0.52f), Circle(cx + r * 0.42f, cy - r * 0.22f, r * 0.52f)),
                         Polygon({{cx - r * 0.9f, cy - r * 0.05f}, {cx + r * 0.9f, cy - r * 0.05f}, {cx, cy + r * 0.92f}}));
    case 8: return Inflate(RegularPolygon(cx, cy + 2, r - 3, 5, 0), 3);
    default: return Inflate(RegularPolygon(cx, cy, r - 2, 8, kPi / 8), 2);
    }
}

void PaintPieceAt(Canvas& art, int kind, float cx, float cy, float r) {
    // The board's 64 px piece has radius 25; every offset, width and feature scales with it.
    const float s = r / 25.0f;
    const Rgba base = C(PieceColour(kind));
    const Shape body = PieceOutline(kind, cx, cy, r);
    art.Shadow(body, 2 * s, 3 * s, 4 * s, C(palette::kShadow));
    art.Fill(body, Brush::Radial(cx - 9 * s, cy - 11 * s, 40 * s,
                                 {ColorStop{0, Lighter(base, 0.45f)}, ColorStop{0.45f, base}, ColorStop{1, Darker(base, 0.45f)}}));
    art.Noise(body, 11u + static_cast<uint32_t>(kind), 6 * s, 0.05f);
    const Shape facet = Inflate(body, -8 * s);
    art.Fill(facet, Brush::Linear(cx - 11 * s, cy - 11 * s, WithAlpha(Lighter(base, 0.6f), 0.55f), cx + 13 * s,
                                  cy + 15 * s, WithAlpha(Darker(base, 0.2f), 0.25f)));
    art.Stroke(facet, 1.2f * s, Brush::Solid(WithAlpha(Lighter(base, 0.7f), 0.45f)));
    art.Stroke(body, 2.0f * s, Brush::Solid(Darker(base, 0.55f)));
    // The ellipse is clipped to the body shrunk by 3 units, which keeps the gloss off the dark rim
    // on narrow outlines such as the star.
    const Shape gloss = Intersect(Ellipse(cx - 6 * s, cy - 12 * s, 13 * s, 7 * s), Inflate(body, -3 * s));
    art.Fill(gloss, Brush::Linear(cx + s, cy - 19 * s, WithAlpha(C(palette::kWhite), 0.85f), cx + s, cy - 5 * s,
                                  WithAlpha(C(palette::kWhite), 0.05f)));
    art.Fill(Circle(cx + 10 * s, cy + 9 * s, 2.2f * s), Brush::Solid(WithAlpha(C(palette::kWhite), 0.7f)));
}

Canvas PaintPiece(int kind) {
    Canvas art(kCell, kCell);
    const float c = kCell / 2.0f;
    // At (31, 31) a radius of 25 spans 6 to 56, leaving more room on the right and below, where
    // the shadow falls.
    PaintPieceAt(art, kind, c - 1, c - 1, 25);
    return art;
}

} // namespace datakit
