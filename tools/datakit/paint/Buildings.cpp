// Built things: cylinders and faces shaded by their own geometry, then coursed with stone.
#include "paint/Buildings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "paint/KitRandom.h"
#include "paint/Nature.h"
#include "paint/Texture.h"

namespace datakit {
namespace {

// Paints windows, walls, towers, houses, arches and a whole castle straight onto a canvas, back to
// front, so later shapes cover earlier ones and the order of calls matters. A typical part is
// first filled with light on its surface, then textured, then given dark details that the texture
// must not cover. The castle is put together from the wall, tower, arch and window painters, which
// share a StoneLook for colours and course height and a Light. Seeds passed down steer texture and
// random choices. Since y grows downwards, a part's top is a smaller number than its foot.
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A vertical cylinder's face between x0 and x1, rows y0 to y1: lit across its roundness.
void Cylinder(Canvas& art, float x0, float x1, float y0, float y1, const Rgba& base, const Light& light) {
    const float cx = (x0 + x1) * 0.5f, half = (x1 - x0) * 0.5f;
    // Cutting the range to the canvas lets a building hang over the edge; floor and ceil take in
    // the partly covered border pixels.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0))), ix1 = std::min(art.Width(), static_cast<int>(std::ceil(x1)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0))), iy1 = std::min(art.Height(), static_cast<int>(std::ceil(y1)));
    for (int x = ix0; x < ix1; ++x) {
        const float px = x + 0.5f;
        // Runs from -1 at the left edge to 1 at the right. From 10 to 20, pixel 10 has its centre
        // at 10.5 and gets -0.9. The clamp matters for border pixels with their centre outside,
        // where 1 - u * u would go negative and the square root fail.
        const float u = std::clamp((px - cx) / half, -1.0f, 1.0f);
        // Softens the edge by the share of the pixel covered: with x0 at 10.3, pixel 10 gets 10.5
        // - 10.3 + 0.5 = 0.7.
        const float cov = Clamp01(std::min(px - x0, x1 - px) + 0.5f);
        // The surface direction turns only sideways, so one colour serves the whole column and is
        // worked out outside the row loop.
        const Rgba c = Lit(base, light, u, 0, std::sqrt(1 - u * u));
        for (int y = iy0; y < iy1; ++y) {
            // The same edge softening for top and bottom; here cy is a coverage, not the partner
            // of cx.
            const float cy = Clamp01(std::min(y + 0.5f - y0, y1 - y - 0.5f) + 0.5f);
            art.Blend(x, y, c, cov * cy);
        }
    }
}

// A cone roof from the eave (y = eave, half width `half`) up to a point `h` above.
void Cone(Canvas& art, float cx, float eave, float half, float h, const Rgba& roof, const Light& light, uint32_t seed) {
    // The outline goes up the left side, down the right and back along the eave, so the points
    // must stay in this order to form one closed shape.
    std::vector<Point2> pts;
    for (int i = 0; i <= 10; ++i) {
        const float t = i / 10.0f;   // bowed sides, as a roof of tiles sags
        // The factor pulls the sides in most at mid height: at t = 0.5 the half width is 0.5 *
        // 0.88 = 0.44 of the eave's instead of 0.5. At eave and tip it changes nothing.
        pts.push_back({cx - half * (1 - t) * (1 - 0.12f * t * (1 - t) * 4), eave - h * t});
    }
    for (int i = 10; i >= 0; --i) {
        const float t = i / 10.0f;
        pts.push_back({cx + half * (1 - t) * (1 - 0.12f * t * (1 - t) * 4), eave - h * t});
    }
    // A lip below the eave, 3 pixels deep and 8 percent wider on each side.
    pts.push_back({cx + half * 1.08f, eave + 3});
    pts.push_back({cx - half * 1.08f, eave + 3});
    const Shape cone = Polygon(std::move(pts));
    const Bounds& b = cone.bounds;
    for (int y = std::max(0, static_cast<int>(b.y0) - 1); y < std::min(art.Height(), static_cast<int>(b.y1) + 2); ++y)
        for (int x = std::max(0, static_cast<int>(b.x0) - 1); x < std::min(art.Width(), static_cast<int>(b.x1) + 2); ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // The shape's distance is negative inside, so a centre right on the outline gets half
            // coverage and one half a pixel inside gets all of it.
            const float cov = Clamp01(0.5f - cone.At(px, py));
            if (cov <= 0) continue;
            // Half width of a straight cone at this row: with half 40 and h 80, 20 pixels below
            // the tip gives 10. The minimum of 1 keeps the division below from dividing by zero at
            // the tip.
            const float w = std::max(1.0f, half * Clamp01((py - (eave - h)) / h));
            const float u = std::clamp((px - cx) / w, -1.0f, 1.0f);
            // The -0.35 tips the surface towards the sky. 0.72 and 0.12 are about 0.85 and 0.35
            // squared, which keeps the direction close to length 1.
            art.Blend(x, y, Lit(roof, light, u * 0.85f, -0.35f, std::sqrt(std::max(0.0f, 1 - u * u * 0.72f - 0.12f))), cov);
        }
    Texture(art, cone, Surface::Stone, seed, std::max(3.0f, half * 0.18f), 0.22f);
}

void Merlons(Canvas& art, float x, float y, float w, float size, const StoneLook& look, const Light& light) {
    // About one merlon per 1.8 sizes, but at least two. A width of 100 with size 10 gives 5
    // merlons, each in a step of 20.
    const int n = std::max(2, static_cast<int>(w / (size * 1.8f)));
    const float step = w / n;
    for (int i = 0; i < n; ++i) {
        // The merlon takes the middle 64 percent of its step, with 18 percent free on both sides:
        // a step of 20 holds 12.8 of stone. The extra pixel of height sinks into the wall so that
        // no seam shows.
        const Shape m = RoundRect(x + i * step + step * 0.18f, y - size, step * 0.64f, size + 1, 1.5f);
        LitFill(art, m, look.stone, light, 2.5f, 0.4f);
    }
}

} // namespace

void PaintWindow(Canvas& art, float x, float y, float w, float h, bool lit, const StoneLook& look) {
    // A round top on a straight opening: with w 8 and h 15 the circle's centre lies 4 below y and
    // the rectangle covers the remaining 11. h should be more than half of w.
    const Shape opening = Union(Rect(x, y + w * 0.5f, w, h - w * 0.5f), Circle(x + w * 0.5f, y + w * 0.5f, w * 0.5f));
    // The surround is simply a larger dark opening; the pane painted over it leaves only the rim
    // visible.
    art.Fill(Inflate(opening, std::max(1.0f, w * 0.18f)), Brush::Solid(Darker(look.stone, 0.35f)));
    if (lit) {
        // The glow comes before the pane, so it spreads over the surround and wall without washing
        // out the glass.
        art.Glow(opening, w * 1.6f, WithAlpha(look.window, 0.3f));
        art.Fill(opening, Brush::Linear(0, y, Lighter(look.window, 0.45f), 0, y + h, Darker(look.window, 0.15f)));
        // Mullions.
        art.Fill(Intersect(Rect(x + w * 0.45f, y, w * 0.1f, h), opening), Brush::Solid(WithAlpha(Darker(look.stone, 0.6f), 0.8f)));
        // Small windows get no crossbar. Intersecting with the opening keeps both bars inside the
        // round top.
        if (h > 8) art.Fill(Intersect(Rect(x, y + h * 0.55f, w, std::max(0.8f, w * 0.1f)), opening),
                            Brush::Solid(WithAlpha(Darker(look.stone, 0.6f), 0.8f)));
    } else {
        art.Fill(opening, Brush::Linear(0, y, Rgba{0.08f, 0.08f, 0.14f, 1}, 0, y + h, Rgba{0.18f, 0.16f, 0.22f, 1}));
    }
}

void PaintWall(Canvas& art, float x, float y, float w, float foot, bool battlements, const StoneLook& look,
               const Light& light, uint32_t seed) {
    const Shape face = Rect(x, y, w, foot - y);
    LitFill(art, face, look.stone, light, 3, 0.3f);
    if (battlements) Merlons(art, x, y + 1, w, look.course * 1.3f, look, light);
    // Reaches 1.4 courses above the wall so that the texture also covers the merlons, which are
    // 1.3 courses high. Changing one height means changing the other.
    const Shape all = Rect(x, y - look.course * 1.4f, w, foot - y + look.course * 1.4f);
    Texture(art, all, Surface::Stone, seed, look.course, 0.22f);
    // Darker at the foot, where the wall meets the ground.
    art.Fill(Rect(x, foot - (foot - y) * 0.35f, w, (foot - y) * 0.35f),
             Brush::Linear(0, foot - (foot - y) * 0.35f, Rgba{0, 0, 0, 0}, 0, foot, Rgba{0.05f, 0.05f, 0.1f, 0.35f}));
}

void PaintTower(Canvas& art, float cx, float top, float w, float foot, float roofH, int windows, const StoneLook& look,
                const Light& light, uint32_t seed) {
    const float x0 = cx - w * 0.5f, x1 = cx + w * 0.5f;
    Cylinder(art, x0, x1, top, foot, look.stone, light);
    Texture(art, Rect(x0, top, w, foot - top), Surface::Stone, seed, look.course, 0.22f);
    // Each window takes its height, sideways shift and light from this generator in turn, so
    // adding or reordering a draw changes all the windows after it.
    KitRandom rng(seed);
    for (int i = 0; i < windows; ++i) {
        const float ww = std::max(3.0f, w * 0.16f), wh = ww * 1.9f;
        // Spreads the windows down the shaft: three of them start at 15, 35 and 55 percent of its
        // height, each up to 6 pixels lower. The max only guards the division.
        const float wy = top + (foot - top) * (0.15f + 0.6f * i / std::max(1, windows)) + rng.Uniform(0, 6);
        const float wx = cx - ww * 0.5f + rng.Uniform(-w * 0.15f, w * 0.15f);
        PaintWindow(art, wx, wy, ww, wh, rng.Uniform(0, 1) < 0.75f, look);
    }
    // A corbelled parapet under the roof.
    const Shape parapet = RoundRect(x0 - w * 0.08f, top - look.course * 0.8f, w * 1.16f, look.course * 1.4f, 1.5f);
    LitFill(art, parapet, Lighter(look.stone, 0.05f), light, 3, 0.45f);
    // A shadow that starts exactly at the parapet's lower edge, as -0.8 + 1.4 courses is 0.6 below
    // top.
    art.Fill(Rect(x0, top + look.course * 0.6f, w, look.course * 0.5f),
             Brush::Solid(WithAlpha(Darker(look.stone, 0.6f), 0.5f)));
    // A height of 0 or less means a flat tower: the parapet then carries merlons instead of a roof
    // and flag.
    if (roofH > 0) {
        Cone(art, cx, top - look.course * 0.6f, w * 0.66f, roofH, look.roof, light, seed + 1);
        // Must repeat the eave and height given to Cone, or the flagpole would float above the
        // roof or start inside it.
        const float tip = top - look.course * 0.6f - roofH;
        art.Fill(Capsule(cx, tip, cx, tip - roofH * 0.25f, std::max(0.8f, w * 0.025f)), Brush::Solid(Rgba{0.2f, 0.16f, 0.14f, 1}));
        const float fy = tip - roofH * 0.25f;
        const float fl = std::max(6.0f, w * 0.4f);
        art.Fill(Polygon({{cx, fy}, {cx + fl, fy + fl * 0.15f + 2}, {cx + fl * 0.85f, fy + fl * 0.3f}, {cx, fy + fl * 0.35f}}),
                 Brush::Linear(cx, fy, Lighter(look.roof, 0.2f), cx + fl, fy, Darker(look.roof, 0.2f)));
    } else {
        Merlons(art, x0 - w * 0.08f, top - look.course * 0.8f, w * 1.16f, look.course * 1.2f, look, light);
    }
}

void PaintHouse(Canvas& art, float cx, float foot, float w, float h, const Rgba& plaster, const StoneLook& look,
                const Light& light, uint32_t seed) {
    KitRandom rng(seed);
    // Painted first so that the house stands on its shadow.
    CastShadow(art, cx, foot, w, light, 0.35f);
    const float x0 = cx - w * 0.5f, top = foot - h;
    const Shape face = Rect(x0, top, w, h);
    LitFill(art, face, plaster, light, 2, 0.3f);
    Texture(art, face, Surface::Parchment, seed, 12, 0.12f);
    // Timbers.
    const Rgba timber = Rgba{0.32f, 0.2f, 0.12f, 1};
    // Using w - 3 keeps the last post inside the wall: at width 60 the posts start at 0, 28.5 and
    // 57.
    for (const float u : {0.0f, 0.5f, 1.0f})
        art.Fill(Rect(x0 + u * (w - 3), top, 3, h), Brush::Solid(timber));
    art.Fill(Rect(x0, top + h * 0.45f, w, 2.5f), Brush::Solid(timber));
    const float ww = w * 0.18f;
    PaintWindow(art, x0 + w * 0.16f, top + h * 0.12f, ww, ww * 1.3f, rng.Uniform(0, 1) < 0.7f, look);
    // The door reaches 42 percent up the wall and so stays below the cross timber, which lies 55
    // percent up.
    art.Fill(RoundRect(x0 + w * 0.6f, foot - h * 0.42f, w * 0.22f, h * 0.42f, w * 0.08f), Brush::Solid(Darker(timber, 0.2f)));
    // The eaves stick out 12 percent on both sides and drop 2 pixels over the wall to hide the
    // joint. The ridge adds 0.7 of h, so the house stands about 1.7 h tall.
    const Shape roof = Polygon({{x0 - w * 0.12f, top + 2}, {cx, top - h * 0.7f}, {x0 + w * 1.12f, top + 2}});
    LitFill(art, roof, look.roof, light, w * 0.2f, 0.35f);
    Texture(art, roof, Surface::Stone, seed + 2, std::max(2.5f, h * 0.1f), 0.22f);
    // Painted after the roof, in front of its right slope. Its foot lies on the tiles and its top,
    // 0.55 h up, clears the slope, which is about 0.45 h high at its left side.
    const float chimney = x0 + w * 0.72f;
    LitFill(art, Rect(chimney, top - h * 0.55f, w * 0.1f, h * 0.4f), look.stone, light, 2, 0.3f);
}

void PaintArch(Canvas& art, float cx, float foot, float w, float h, const Rgba& inside, const StoneLook& look,
               const Light& light, uint32_t seed) {
    const float x0 = cx - w * 0.5f;
    const Shape opening = Union(Rect(x0, foot - h + w * 0.5f, w, h - w * 0.5f), Circle(cx, foot - h + w * 0.5f, w * 0.5f));
    // A ring around the opening; the last rectangle cuts off the part that would hang below the
    // ground line.
    const Shape frame = Subtract(Subtract(Inflate(opening, std::max(4.0f, w * 0.16f)), opening), Rect(x0 - w, foot, w * 3, h));
    LitFill(art, frame, look.stone, light, 4, 0.4f);
    Texture(art, frame, Surface::Stone, seed, look.course, 0.25f);
    art.Fill(opening, Brush::Linear(0, foot - h, Darker(inside, 0.4f), 0, foot, inside));
    // The voussoirs: the wedges of the arch.
    for (int i = 0; i <= 8; ++i) {
        // Goes from pi to two pi, where the sine is negative and so points up the canvas: i = 0 is
        // the left spring, 4 the crown and 8 the right spring.
        const float a = 3.14159f * (1 + i / 8.0f);
        // The outer radius repeats the frame's thickness from above, so the joints end at its
        // edge.
        const float r0 = w * 0.5f, r1 = w * 0.5f + std::max(4.0f, w * 0.16f);
        const float ax = cx + std::cos(a) * r0, ay = foot - h + w * 0.5f + std::sin(a) * r0;
        const float bx = cx + std::cos(a) * r1, by = foot - h + w * 0.5f + std::sin(a) * r1;
        art.Fill(Capsule(ax, ay, bx, by, 0.6f), Brush::Solid(WithAlpha(Darker(look.stone, 0.55f), 0.8f)));
    }
}

void PaintCastle(Canvas& art, float cx, float foot, float s, const StoneLook& look, const Light& light, uint32_t seed) {
    // Hands the parts their seeds in paint order; a new part in the middle gives every later one
    // another seed and so another look.
    KitRandom rng(seed);
    const Rgba sky = light.shade;
    StoneLook back = look;
    // Distance is shown by haze towards a lightened shade colour: 35 percent for the far towers'
    // stone, 15 for the keep's and none for the front.
    back.stone = Haze(look.stone, Lighter(sky, 0.3f), 0.35f);
    back.roof = Haze(look.roof, Lighter(sky, 0.3f), 0.3f);
    StoneLook mid = look;
    mid.stone = Haze(look.stone, Lighter(sky, 0.3f), 0.15f);
    // Far towers and the keep behind the curtain wall.
    PaintTower(art, cx - 70 * s, foot - 215 * s, 30 * s, foot - 60 * s, 60 * s, 2, back, light, rng.Next());
    PaintTower(art, cx + 82 * s, foot - 190 * s, 26 * s, foot - 60 * s, 52 * s, 2, back, light, rng.Next());
    // The keep ends 50 * s above the foot and the far towers 60 * s, both below the curtain wall's
    // top at 70 * s, so the wall painted later hides their lower ends.
    const Shape keep = Rect(cx - 42 * s, foot - 170 * s, 84 * s, 120 * s);
    LitFill(art, keep, mid.stone, light, 3, 0.35f);
    Texture(art, keep, Surface::Stone, rng.Next(), look.course, 0.22f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            PaintWindow(art, cx - 30 * s + i * 24 * s, foot - 150 * s + j * 40 * s, 8 * s, 15 * s, (i + j) % 3 != 1, mid);
    const Shape keepRoof = Polygon({{cx - 50 * s, foot - 168 * s}, {cx - 20 * s, foot - 220 * s}, {cx + 20 * s, foot - 220 * s},
                                    {cx + 50 * s, foot - 168 * s}});
    LitFill(art, keepRoof, mid.roof, light, 20 * s, 0.4f);
    Texture(art, keepRoof, Surface::Stone, rng.Next(), 4 * s, 0.22f);
    // Its foot lies 6 * s below the keep roof's flat top, so it must come after that roof to look
    // as if it stands on it.
    PaintTower(art, cx, foot - 250 * s, 22 * s, foot - 214 * s, 55 * s, 0, mid, light, rng.Next());
    // Curtain wall with its gate.
    PaintWall(art, cx - 120 * s, foot - 70 * s, 240 * s, foot, true, look, light, rng.Next());
    PaintArch(art, cx, foot, 34 * s, 50 * s, Rgba{0.16f, 0.1f, 0.08f, 1}, look, light, rng.Next());
    // A portcullis half raised.
    for (int i = 0; i < 4; ++i)
        art.Fill(Rect(cx - 14 * s + i * 9 * s, foot - 46 * s, 1.6f * s, 18 * s), Brush::Solid(Rgba{0.1f, 0.08f, 0.08f, 0.9f}));
    // Ties the bars together just above their lower ends, which stop 28 * s above the foot and
    // leave the gateway open beneath.
    art.Fill(Rect(cx - 16 * s, foot - 30 * s, 32 * s, 1.6f * s), Brush::Solid(Rgba{0.1f, 0.08f, 0.08f, 0.9f}));
    // Front towers at the wall's ends, of different heights.
    PaintTower(art, cx - 128 * s, foot - 125 * s, 40 * s, foot + 4 * s, 70 * s, 3, look, light, rng.Next());
    // These towers come after the wall to cover its ends, and their feet lie 4 * s lower, which
    // makes them look nearer.
    PaintTower(art, cx + 130 * s, foot - 105 * s, 36 * s, foot + 4 * s, 62 * s, 2, look, light, rng.Next());
    // Gate lanterns.
    for (const float side : {-1.0f, 1.0f}) {
        // 24 * s to either side sets the lanterns on the wall beside the arch, whose opening
        // reaches 17 * s from the middle.
        const float lx = cx + side * 24 * s, ly = foot - 40 * s;
        art.Glow(Circle(lx, ly, 2.5f * s), 12 * s, WithAlpha(look.window, 0.5f));
        art.Fill(Circle(lx, ly, 2.2f * s), Brush::Solid(Lighter(look.window, 0.5f)));
    }
}

} // namespace datakit
