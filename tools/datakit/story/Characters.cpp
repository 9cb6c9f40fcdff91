// The story's figures, measured in fractions of their height so that a figure reads the same
// small in a panel and large on a whole page.
#include "story/Characters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "paint/Nature.h"
#include "paint/Texture.h"

namespace datakit {
namespace {

Rgba C(uint32_t argb) { return FromArgb(argb); }

const Rgba kSkin = C(0xFFF0C49Cu);
const Rgba kInkDark = C(0xFF1E1424u);
// Shared by the librarian's trim, the spectacles, the closed book and the traveller's clasp, so a
// change here shows in all of them.
const Rgba kGoldTrim = C(0xFFE8B64Au);

// Converts height fractions to canvas pixels, with y growing downwards. X mirrors with the facing,
// while L is a plain length and never mirrors. For x = 100, foot = 300, h = 200 and s = -1, X(0.1)
// is 80, Y(0.5) is 200 and L(0.1) is 20. A shape placed with f.x plus or minus L therefore looks
// the same in both facings, and one placed with X turns with the figure.
struct Frame {
    float x, foot, h, s;   // s: +1 facing right, -1 facing left
    float X(float u) const { return x + s * u * h; }
    float Y(float v) const { return foot - v * h; }   // v: fraction of the height above the foot
    float L(float u) const { return u * h; }
};

// The facing flag becomes a sign here, and the helpers below multiply sideways offsets by it
// instead of branching.
Frame Of(const Figure& f) { return Frame{f.x, f.foot, f.height, f.facingRight ? 1.0f : -1.0f}; }

// A hand: palm and thumb, at (x, y), of size r, lit.
void Hand(Canvas& art, float x, float y, float r, float s, const Light& light) {
    // The thumb runs forwards and upwards from the palm, so s decides which way the hand points.
    // Joining both into one shape lets the light treat them as a single form with no seam.
    const Shape hand = Union(Blob(x, y, r, r * 0.85f, 71, 0.08f), Capsule(x - s * r * 0.2f, y - r * 0.2f, x + s * r * 0.9f, y - r * 0.7f, r * 0.32f));
    LitFill(art, hand, kSkin, light, r * 0.7f, 0.3f);
    // Three finger lines at -0.1, 0.2 and 0.5 of r from the hand's centre. Their thickness is
    // fixed in pixels and does not grow with the hand.
    for (int i = 0; i < 3; ++i)
        art.Fill(Capsule(x + s * r * 0.1f, y + r * (-0.1f + 0.3f * i), x + s * r * 0.75f, y + r * (-0.05f + 0.3f * i), 0.35f),
                 Brush::Solid(WithAlpha(Darker(kSkin, 0.4f), 0.5f)));
}

// A sleeve from the shoulder to the wrist, widening to its cuff, lit and folded.
void Sleeve(Canvas& art, float sx, float sy, float wx, float wy, float width, const Rgba& cloth, const Rgba& trim,
            const Light& light, uint32_t seed) {
    // The circle at the wrist is wider than the arm (0.62 against 0.5 of the width), which makes
    // the flared cuff.
    const Shape arm = Union(Capsule(sx, sy, wx, wy, width * 0.5f), Circle(wx, wy, width * 0.62f));
    LitFill(art, arm, cloth, light, width * 0.5f, 0.3f);
    Texture(art, arm, Surface::Cloth, seed, width * 0.4f, 0.18f);
    // The trim's radius of 0.55 is a little under the cuff's 0.62, so the ring lies on the cloth.
    // The minimum of one pixel keeps it visible on small figures.
    art.Stroke(Circle(wx, wy, width * 0.55f), std::max(1.0f, width * 0.12f), Brush::Solid(trim));
}

// A robe or cloak from the shoulders (v = top) to the hem, bowed and folded.
Shape Robe(const Frame& f, float top, float shoulder, float hem) {
    // The points trace the outline in order: down the left side, along the hem, up the right side.
    // Keep that order, or the polygon would cross itself. Only L is used sideways, so the robe is
    // symmetric and ignores the facing.
    std::vector<Point2> pts;
    pts.push_back({f.x - f.L(shoulder), f.Y(top)});
    pts.push_back({f.x - f.L(shoulder * 1.15f), f.Y(top - 0.08f)});
    pts.push_back({f.x - f.L(hem * 0.8f), f.Y(top * 0.45f)});
    pts.push_back({f.x - f.L(hem), f.Y(0.0f)});
    // Only the seven inner points of the hem are made here, since the two corners are pushed
    // separately at foot level. With hem = 0.2 they run from u = -0.15 to 0.15. Odd points dip
    // 0.012 of the height below the foot line and even ones rise 0.006 above it.
    for (int i = 1; i < 8; ++i) {   // a hem that waves with its folds
        const float u = -hem + 2 * hem * i / 8.0f;
        pts.push_back({f.x + f.L(u), f.Y(i % 2 ? -0.012f : 0.006f)});
    }
    pts.push_back({f.x + f.L(hem), f.Y(0.0f)});
    pts.push_back({f.x + f.L(hem * 0.8f), f.Y(top * 0.45f)});
    pts.push_back({f.x + f.L(shoulder * 1.15f), f.Y(top - 0.08f)});
    pts.push_back({f.x + f.L(shoulder), f.Y(top)});
    return Polygon(std::move(pts));
}

// Draws each fold as a dark line with a lighter one just to its right. Nothing is clipped to the
// robe: the lines stay inside because u never reaches 0.8 of the hem, so pass the same top and hem
// as were given to Robe.
void Folds(Canvas& art, const Frame& f, float top, float hem, const Rgba& cloth, int count) {
    for (int i = 0; i < count; ++i) {
        // Spreads the folds evenly about the middle. With count = 5 the factors are -0.64, -0.32,
        // 0, 0.32 and 0.64 of the hem.
        const float u = (-0.8f + 1.6f * (i + 0.5f) / count) * hem;
        // The upper end uses 0.45 of u and the lower end 0.95, so the folds fan out towards the
        // hem.
        const float x0 = f.x + f.L(u * 0.45f), x1 = f.x + f.L(u * 0.95f);
        art.Fill(Capsule(x0, f.Y(top * 0.6f), x1, f.Y(0.02f), f.L(0.004f) + 0.5f), Brush::Solid(WithAlpha(Darker(cloth, 0.5f), 0.45f)));
        art.Fill(Capsule(x0 + f.L(0.012f), f.Y(top * 0.55f), x1 + f.L(0.016f), f.Y(0.03f), f.L(0.003f) + 0.4f),
                 Brush::Solid(WithAlpha(Lighter(cloth, 0.3f), 0.3f)));
    }
}

// Centre and radius are in pixels, and s is the facing sign from Frame. The beard flag also turns
// the brows white in Eyes, so it stands for an old face as a whole.
struct FaceSpec { float cx, cy, r, s; Mood mood; bool beard; bool spectacles; };

// Paints each eye from the back forwards: white, iris, pupil, highlight, lid, outline, brow and
// spectacle rim. The lid has to come after the pupil to cover it, and the rim last to lie over
// everything.
void Eyes(Canvas& art, const FaceSpec& f) {
    const float ey = f.cy - f.r * 0.05f;
    for (const float side : {-1.0f, 1.0f}) {
        // Both eyes shift 0.18 of r towards the facing side, which turns the head slightly. With r
        // = 100 and s = 1 they sit at -18 and +54 from the centre. Here side means left or right
        // on the canvas, not near or far.
        const float ex = f.cx + f.s * f.r * 0.18f + side * f.r * 0.36f;
        const float ew = f.r * (f.mood == Mood::Surprised ? 0.2f : 0.16f), eh = f.r * (f.mood == Mood::Surprised ? 0.24f : 0.17f);
        art.Fill(Ellipse(ex, ey, ew, eh), Brush::Solid(C(0xFFFBF6EEu)));
        art.Fill(Circle(ex + f.s * ew * 0.3f, ey + eh * 0.1f, eh * 0.7f), Brush::Solid(C(0xFF3A2A1Eu)));
        art.Fill(Circle(ex + f.s * ew * 0.3f, ey + eh * 0.1f, eh * 0.38f), Brush::Solid(kInkDark));
        art.Fill(Circle(ex + f.s * ew * 0.1f, ey - eh * 0.25f, std::max(0.6f, eh * 0.22f)), Brush::Solid(C(0xFFFFFFFFu)));
        if (f.mood == Mood::Tired || f.mood == Mood::Smile) {
            // Heavy or smiling lids cover the eye's upper half.
            const float cut = f.mood == Mood::Tired ? 0.15f : 0.45f;
            // The lid is an ellipse slightly larger than the eye, cut off at 2 * cut * eh above
            // the eye's centre, so a larger cut leaves the eye more open. Tired closes it down to
            // 0.3 eh above the centre, while Smile stops at 0.9 eh and only touches the top.
            art.Fill(Intersect(Ellipse(ex, ey, ew * 1.25f, eh * 1.3f), Rect(ex - ew * 2, ey - eh * 2, ew * 4, eh * (2 - cut * 2) + eh * 0.0f)),
                     Brush::Solid(Darker(kSkin, 0.08f)));
        }
        art.Stroke(Ellipse(ex, ey, ew, eh), std::max(0.7f, f.r * 0.04f), Brush::Solid(WithAlpha(Darker(kSkin, 0.6f), 0.8f)));
        // The brow shows the mood.
        float tilt = 0;
        // A positive tilt raises the brow's inner end and lowers the outer one. With r = 100,
        // Worried moves each end by 10.5 pixels, the inner up and the outer down. Inner and outer
        // follow side, so the two brows mirror each other.
        switch (f.mood) {
        case Mood::Worried: tilt = 0.35f; break;
        case Mood::Tired: tilt = 0.25f; break;
        case Mood::Surprised: tilt = -0.05f; break;
        case Mood::Smile: tilt = -0.12f; break;
        case Mood::Calm: tilt = 0.0f; break;
        }
        const float by = ey - f.r * (f.mood == Mood::Surprised ? 0.42f : 0.32f);
        const float inner = ex - side * f.r * 0.14f, outer = ex + side * f.r * 0.2f;
        art.Fill(Capsule(inner, by - tilt * f.r * 0.3f, outer, by + tilt * f.r * 0.3f, std::max(0.8f, f.r * 0.06f)),
                 Brush::Solid(f.beard ? C(0xFFE8E4E0u) : C(0xFF6A3418u)));
        if (f.spectacles) {
            art.Stroke(Circle(ex, ey, f.r * 0.24f), std::max(0.8f, f.r * 0.045f), Brush::Solid(kGoldTrim));
        }
    }
    // The bridge is centred between the shifted eyes. They are 0.72 of r apart and each rim has a
    // radius of 0.24, which leaves a gap of 0.24, just the bridge's length. Change these numbers
    // together.
    if (f.spectacles)
        art.Fill(Capsule(f.cx + f.s * f.r * 0.18f - f.r * 0.12f, ey - f.r * 0.04f, f.cx + f.s * f.r * 0.18f + f.r * 0.12f, ey - f.r * 0.04f,
                         std::max(0.5f, f.r * 0.025f)),
                 Brush::Solid(kGoldTrim));
}

// The mouth shifts towards the facing side like the eyes, by nearly the same amount, so the
// features stay in line.
void Mouth(Canvas& art, const FaceSpec& f) {
    const float mx = f.cx + f.s * f.r * 0.16f, my = f.cy + f.r * 0.45f;
    const Rgba lip = C(0xFF8A3A32u);
    const float w = std::max(0.7f, f.r * 0.05f);
    switch (f.mood) {
    // The smile is the lower arc of a ring: the rectangle starts below the ring's centre and cuts
    // away the rest. The two faint circles beside it are the blush of the cheeks.
    case Mood::Smile:
        art.Fill(Intersect(Ring(mx, my - f.r * 0.2f, f.r * 0.24f, w * 2), Rect(mx - f.r, my - f.r * 0.12f, f.r * 2, f.r)),
                 Brush::Solid(lip));
        for (const float side : {-1.0f, 1.0f})
            art.Fill(Circle(mx + side * f.r * 0.5f, my - f.r * 0.12f, f.r * 0.16f), Brush::Solid(WithAlpha(C(0xFFE27A6Au), 0.35f)));
        break;
    case Mood::Surprised: art.Fill(Ellipse(mx, my, f.r * 0.1f, f.r * 0.14f), Brush::Solid(C(0xFF4A1A1Au))); break;
    case Mood::Tired:
    case Mood::Worried:
        art.Fill(Intersect(Ring(mx, my + f.r * 0.2f, f.r * 0.2f, w * 2), Rect(mx - f.r, my - f.r, f.r * 2, f.r * 0.92f)),
                 Brush::Solid(lip));
        break;
    case Mood::Calm: art.Fill(Capsule(mx - f.r * 0.14f, my, mx + f.r * 0.14f, my - f.r * 0.02f, w), Brush::Solid(lip)); break;
    }
}

// The order matters: the head first, then the features on it, then the beard and moustache, and
// the mouth last because the moustache overlaps its place.
void Face(Canvas& art, const FaceSpec& f, const Light& light) {
    const Shape head = Blob(f.cx, f.cy, f.r * 0.92f, f.r, 5, 0.03f);
    LitFill(art, head, kSkin, light, f.r * 0.8f, 0.3f);
    // An ear on the far side of the face.
    LitFill(art, Ellipse(f.cx - f.s * f.r * 0.85f, f.cy + f.r * 0.05f, f.r * 0.16f, f.r * 0.24f), Darker(kSkin, 0.05f), light, 3, 0.2f);
    Eyes(art, f);
    // The nose, lit on the light's side.
    LitFill(art, Ellipse(f.cx + f.s * f.r * 0.3f, f.cy + f.r * 0.2f, f.r * 0.13f, f.r * 0.16f), Darker(kSkin, 0.05f), light,
            f.r * 0.12f, 0.4f);
    if (f.beard) {
        // The ellipse taken away keeps the face clear. Its lowest point is at cy + 0.45 r, the
        // height at which Mouth draws, so the beard begins at the lips.
        const Shape beard = Subtract(Blob(f.cx + f.s * f.r * 0.1f, f.cy + f.r * 0.95f, f.r * 0.85f, f.r * 0.95f, 17, 0.1f),
                                     Ellipse(f.cx + f.s * f.r * 0.1f, f.cy - f.r * 0.1f, f.r * 0.95f, f.r * 0.55f));
        LitFill(art, beard, C(0xFFEDEAE6u), light, f.r * 0.5f, 0.3f);
        Texture(art, beard, Surface::Bark, 19, f.r * 0.1f, 0.18f);   // strands
        // The moustache over the mouth.
        for (const float side : {-1.0f, 1.0f})
            LitFill(art, Ellipse(f.cx + f.s * f.r * 0.16f + side * f.r * 0.2f, f.cy + f.r * 0.38f, f.r * 0.26f, f.r * 0.1f),
                    C(0xFFF4F2EEu), light, f.r * 0.08f, 0.3f);
    }
    Mouth(art, f);
}

// The anchor differs between the two forms: cy is near the top edge of an open book but near the
// middle of a closed one. An open book is about 1.04 w wide and a closed one 0.6 w.
void Book(Canvas& art, float cx, float cy, float w, bool open, const Light& light) {
    if (open) {
        for (const float side : {-1.0f, 1.0f}) {
            const Shape page = Polygon({{cx, cy + w * 0.05f}, {cx + side * w * 0.5f, cy - w * 0.05f}, {cx + side * w * 0.52f, cy + w * 0.32f},
                                        {cx, cy + w * 0.38f}});
            // The cover is the page grown by 1.5 pixels, so it shows as a thin rim. The second
            // side's cover also laps over the first page at the middle, which leaves a dark line
            // as the spine.
            LitFill(art, Inflate(page, 1.5f), C(0xFF7A2A1Eu), light, 2, 0.2f);
            LitFill(art, page, C(0xFFF6EAD0u), light, w * 0.1f, 0.2f);
            for (int i = 0; i < 4; ++i)
                art.Fill(Capsule(cx + side * w * 0.08f, cy + w * (0.08f + 0.06f * i), cx + side * w * 0.42f, cy + w * (0.04f + 0.06f * i),
                                 0.5f),
                         Brush::Solid(WithAlpha(C(0xFF5A4A3Au), 0.5f)));
        }
        // Painted after both pages so that the warm light falls on them.
        art.Glow(Rect(cx - w * 0.4f, cy, w * 0.8f, w * 0.3f), w * 0.3f, Rgba{1, 0.9f, 0.6f, 0.25f});
    } else {
        const Shape cover = RoundRect(cx - w * 0.3f, cy - w * 0.2f, w * 0.6f, w * 0.42f, w * 0.04f);
        LitFill(art, cover, C(0xFF8A2A1Eu), light, w * 0.06f, 0.35f);
        Texture(art, cover, Surface::Cloth, 77, w * 0.1f, 0.1f);
        art.Stroke(Inflate(cover, -w * 0.04f), std::max(1.0f, w * 0.02f), Brush::Solid(kGoldTrim));
        art.Fill(Star(cx, cy, w * 0.09f, w * 0.04f, 5, 0), Brush::Solid(C(0xFFFFE9A8u)));
    }
}

// Where the two hands go, and what is held, for a pose.
struct Hands { float lx, ly, rx, ry; };
// The first pair is the far hand and the second the near one, which is not the same as left and
// right on the canvas, since X mirrors them. For a figure 200 high at x = 100, foot = 300, facing
// left, Point puts the near hand at (40, 136).
Hands HandsFor(const Frame& f, Pose pose) {
    switch (pose) {
    case Pose::Read: return {f.X(-0.1f), f.Y(0.56f), f.X(0.16f), f.Y(0.56f)};
    case Pose::Point: return {f.X(0.02f), f.Y(0.5f), f.X(0.3f), f.Y(0.82f)};
    case Pose::Offer:
    case Pose::Reach: return {f.X(0.14f), f.Y(0.57f), f.X(0.26f), f.Y(0.58f)};
    // Stand leaves the switch and takes the resting position below it.
    case Pose::Stand: break;
    }
    return {f.X(0.0f), f.Y(0.5f), f.X(0.07f), f.Y(0.5f)};
}

// Paints from far to near: far sleeve and hand, then the book, then the near sleeve and hand, so
// the book is held between the hands. Offer and Reach share their hand positions, and only Offer
// adds a book.
void Arms(Canvas& art, const Frame& f, float shoulderV, float shoulderU, Pose pose, const Rgba& cloth, const Rgba& trim,
          const Light& light) {
    const Hands h = HandsFor(f, pose);
    const float sw = f.L(0.075f);
    // The far arm first, darker: it is in the figure's own shade.
    Sleeve(art, f.X(-shoulderU * 0.6f), f.Y(shoulderV), h.lx, h.ly, sw, Darker(cloth, 0.12f), trim, light, 3);
    // The hand is moved forward past the wrist, so it shows beyond the cuff instead of covering
    // it.
    Hand(art, h.lx + f.s * sw * 0.45f, h.ly, f.L(0.03f), f.s, light);
    if (pose == Pose::Read) Book(art, (h.lx + h.rx) * 0.5f, h.ly - f.L(0.04f), f.L(0.3f), true, light);
    if (pose == Pose::Offer) Book(art, (h.lx + h.rx) * 0.5f + f.s * f.L(0.05f), h.ly - f.L(0.03f), f.L(0.26f), false, light);
    Sleeve(art, f.X(shoulderU * 0.6f), f.Y(shoulderV), h.rx, h.ry, sw, cloth, trim, light, 4);
    Hand(art, h.rx + f.s * sw * 0.45f, h.ry, f.L(0.03f), f.s, light);
}

} // namespace

// Layers run from the ground shadow up through robe, arms and head to the hat. The figure's height
// ends at the top of the head, and the hat rises about 0.18 of the height above that, some 73
// pixels for a figure of 400, so leave room for it.
void PaintLibrarian(Canvas& art, const Figure& fig, const Light& light) {
    const Frame f = Of(fig);
    const Rgba robe = C(0xFF5E2A86u), trim = kGoldTrim;
    CastShadow(art, f.x, f.foot, f.L(0.4f), light, 0.4f);
    const Shape body = Robe(f, 0.8f, 0.11f, 0.22f);
    LitFill(art, body, robe, light, f.L(0.12f), 0.35f);
    Texture(art, body, Surface::Cloth, 11, f.L(0.03f), 0.2f);
    Folds(art, f, 0.8f, 0.22f, robe, 5);
    // The gold-edged front of the robe and its hem.
    art.Fill(Capsule(f.X(0.03f), f.Y(0.78f), f.X(0.05f), f.Y(0.0f), f.L(0.008f) + 0.6f), Brush::Solid(trim));
    // The band is wider than the robe on purpose, and the intersection trims it to the outline. It
    // reaches 0.015 of the height below the foot line, enough to take in the hem's lowest waves at
    // 0.012.
    art.Fill(Intersect(Inflate(body, 0), Rect(f.x - f.h, f.Y(0.025f), f.h * 2, f.L(0.04f))), Brush::Solid(WithAlpha(trim, 0.85f)));
    // A belt with its pouch.
    art.Fill(Intersect(body, Rect(f.x - f.h, f.Y(0.5f), f.h * 2, f.L(0.025f))), Brush::Solid(C(0xFF3A1A0Eu)));
    // X gives the pouch's centre and half the width is taken off afterwards, so the pouch stays
    // centred on its place on the belt in both facings.
    LitFill(art, RoundRect(f.X(-0.12f) - f.L(0.03f), f.Y(0.49f), f.L(0.06f), f.L(0.07f), f.L(0.01f)), C(0xFF7A4A24u), light, 3, 0.3f);
    Arms(art, f, 0.76f, 0.11f, fig.pose, robe, trim, light);
    const float hr = f.L(0.085f);
    // Setting the centre one radius below Y(1) puts the crown exactly at the figure's full height.
    const float hx = f.X(0.01f), hy = f.Y(1.0f) + hr * 1.0f;
    // Long white hair at the back of the head.
    LitFill(art, Blob(hx - f.s * hr * 0.2f, hy + hr * 0.5f, hr * 1.05f, hr * 1.1f, 23, 0.12f), C(0xFFE4E0DCu), light, hr * 0.5f, 0.3f);
    Face(art, FaceSpec{hx, hy, hr, f.s, fig.mood, true, true}, light);
    // The pointed hat, its tip bending back.
    const float brimY = hy - hr * 0.55f;
    const Shape hat = Polygon({{hx - hr * 1.0f, brimY}, {hx - f.s * hr * 0.3f, brimY - hr * 1.6f}, {hx - f.s * hr * 1.1f, brimY - hr * 2.6f},
                               {hx - f.s * hr * 0.1f, brimY - hr * 1.7f}, {hx + hr * 1.0f, brimY}});
    LitFill(art, hat, Lighter(robe, 0.05f), light, hr * 0.5f, 0.35f);
    Texture(art, hat, Surface::Cloth, 29, hr * 0.3f, 0.15f);
    LitFill(art, Ellipse(hx, brimY, hr * 1.5f, hr * 0.28f), Darker(robe, 0.1f), light, hr * 0.2f, 0.35f);
    art.Fill(Star(hx - f.s * hr * 0.2f, brimY - hr * 0.8f, hr * 0.32f, hr * 0.14f, 5, 0.2f), Brush::Solid(C(0xFFFFE9A8u)));
}

// Built like the librarian, but the robe shape is split into a cloak and the tunic seen through
// its opening. The head comes after the arms and the hair last, so that it falls over the brow.
void PaintTraveller(Canvas& art, const Figure& fig, const Light& light) {
    const Frame f = Of(fig);
    const Rgba cloak = C(0xFF2E7A44u), tunic = C(0xFFB8865Au), trim = C(0xFFE8C880u);
    CastShadow(art, f.x, f.foot, f.L(0.35f), light, 0.4f);
    // Boots under the cloak.
    for (const float u : {-0.06f, 0.06f})
        LitFill(art, Ellipse(f.X(u + 0.02f), f.Y(0.015f), f.L(0.05f), f.L(0.03f)), C(0xFF4A2A16u), light, 3, 0.3f);
    LitFill(art, Rect(f.X(-0.07f) - 1, f.Y(0.3f), f.L(0.14f) + 2, f.L(0.28f)), C(0xFF5A4030u), light, 3, 0.2f);
    const Shape body = Robe(f, 0.8f, 0.1f, 0.19f);
    // The same four-sided opening is cut out of the cloak here and kept for the tunic below. The
    // two polygons must stay identical, or a gap or an overlap would appear between the garments.
    const Shape cloakShape = Subtract(body, Polygon({{f.X(-0.02f), f.Y(0.78f)}, {f.X(0.09f), f.Y(0.78f)}, {f.X(0.15f), f.Y(0.28f)},
                                                     {f.X(-0.06f), f.Y(0.28f)}}));
    const Shape tunicShape = Intersect(body, Polygon({{f.X(-0.02f), f.Y(0.78f)}, {f.X(0.09f), f.Y(0.78f)}, {f.X(0.15f), f.Y(0.28f)},
                                                      {f.X(-0.06f), f.Y(0.28f)}}));
    LitFill(art, tunicShape, tunic, light, f.L(0.05f), 0.3f);
    Texture(art, tunicShape, Surface::Cloth, 41, f.L(0.02f), 0.15f);
    art.Fill(Intersect(tunicShape, Rect(f.x - f.h, f.Y(0.5f), f.h * 2, f.L(0.03f))), Brush::Solid(C(0xFF4A2A16u)));
    LitFill(art, cloakShape, cloak, light, f.L(0.1f), 0.35f);
    Texture(art, cloakShape, Surface::Cloth, 43, f.L(0.03f), 0.2f);
    Folds(art, f, 0.8f, 0.19f, cloak, 4);
    art.Fill(Circle(f.X(0.0f), f.Y(0.77f), f.L(0.018f)), Brush::Solid(kGoldTrim));
    Arms(art, f, 0.76f, 0.1f, fig.pose, cloak, trim, light);
    const float hr = f.L(0.09f);
    const float hx = f.X(0.01f), hy = f.Y(1.0f) + hr;
    // The hood lies back on the shoulders behind the head.
    LitFill(art, Blob(hx - f.s * hr * 0.4f, hy + hr * 0.6f, hr * 1.35f, hr * 1.1f, 31, 0.08f), Darker(cloak, 0.1f), light, hr * 0.6f, 0.3f);
    Face(art, FaceSpec{hx, hy, hr, f.s, fig.mood, false, false}, light);
    // Red-brown hair falling over the brow, in strands.
    const Shape hair = Subtract(Blob(hx - f.s * hr * 0.1f, hy - hr * 0.35f, hr * 1.02f, hr * 0.8f, 37, 0.12f),
                                Ellipse(hx + f.s * hr * 0.35f, hy + hr * 0.35f, hr * 0.85f, hr * 0.75f));
    // The ellipse cut from the hair lies towards the facing side, so the hair stays full at the
    // back and ends just above the brow in front.
    LitFill(art, hair, C(0xFFA8561Eu), light, hr * 0.4f, 0.4f);
    Texture(art, hair, Surface::Bark, 47, hr * 0.12f, 0.25f);
}

// The owl looks straight out: the facing only moves its pupils. The pose is not used, and no
// ground shadow is cast here.
void PaintOwl(Canvas& art, const Figure& fig, bool flying, const Light& light) {
    const Frame f = Of(fig);
    const Rgba feather = C(0xFF8A6238u), breast = C(0xFFE4CC9Au);
    const float h = f.h;
    // Perched, the body's lower edge ends about 0.03 of the height above the foot line, and the
    // feet fill that gap. In flight the body sits a little higher and has no feet.
    const float cy = flying ? f.foot - h * 0.5f : f.foot - h * 0.45f;
    const float cx = f.x;
    if (flying) {
        for (const float side : {-1.0f, 1.0f}) {
            // Each wing: a covert and a fan of long primaries.
            for (int k = 0; k < 8; ++k) {
                // Eight feathers fan from -0.45 to 0.46 radians, upwards first, while their length
                // falls from 0.95 to 0.46 of the height. The first reaches about 1.1 heights from
                // the centre, so a flying owl needs well over twice its height in width.
                const float a = -0.45f + 0.13f * k;
                const float len = h * (0.95f - 0.07f * k);
                const float bx = cx + side * h * 0.25f, by = cy - h * 0.05f;
                const float tx = bx + side * std::cos(a) * len, ty = by + std::sin(a) * len * 0.6f - h * 0.1f;
                const Shape quill = Capsule(bx, by, tx, ty, h * 0.085f);
                LitFill(art, quill, Mix(Darker(feather, 0.3f), Lighter(feather, 0.1f), k / 8.0f), light, h * 0.05f, 0.3f);
                art.Fill(Capsule(bx, by, tx, ty, 0.5f), Brush::Solid(WithAlpha(Darker(feather, 0.5f), 0.6f)));
            }
            // Covers the inner parts of the feathers. The body, painted later, hides the place
            // where the wing joins.
            const Shape covert = Blob(cx + side * h * 0.45f, cy - h * 0.12f, h * 0.38f, h * 0.16f, side > 0 ? 51 : 53, 0.1f);
            LitFill(art, covert, feather, light, h * 0.12f, 0.35f);
            Texture(art, covert, Surface::Foliage, 55, h * 0.05f, 0.22f);
        }
    }
    const Shape body = Blob(cx, cy, h * 0.3f, h * 0.42f, 57, 0.04f);
    LitFill(art, body, feather, light, h * 0.25f, 0.35f);
    Texture(art, body, Surface::Foliage, 59, h * 0.045f, 0.25f);
    const Shape chest = Intersect(body, Ellipse(cx, cy + h * 0.12f, h * 0.19f, h * 0.26f));
    LitFill(art, chest, breast, light, h * 0.15f, 0.2f);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 3; ++k) {
            // Odd rows move by half a column (0.045 against a spacing of 0.09), so the marks
            // interlock like scales.
            const float x = cx + (k - 1) * h * 0.09f + (r % 2) * h * 0.045f, y = cy + h * (0.0f + 0.08f * r);
            // Keeps the lower half of each ring, which gives a small curved feather edge.
            art.Fill(Intersect(Ring(x, y - h * 0.02f, h * 0.03f, h * 0.012f), Rect(x - h, y - h * 0.02f, h * 2, h)),
                     Brush::Solid(WithAlpha(Darker(feather, 0.2f), 0.7f)));
        }
    // Ear tufts, the face disc, the eyes and the beak.
    for (const float side : {-1.0f, 1.0f})
        LitFill(art, Polygon({{cx + side * h * 0.12f, cy - h * 0.3f}, {cx + side * h * 0.27f, cy - h * 0.5f}, {cx + side * h * 0.25f, cy - h * 0.27f}}),
                Darker(feather, 0.1f), light, h * 0.03f, 0.3f);
    const float fy = cy - h * 0.2f;
    // The circles overlap at the middle (radius 0.14, centres 0.11 to each side), so they join
    // into one face disc. The beak is painted over the join later.
    LitFill(art, Union(Circle(cx - h * 0.11f, fy, h * 0.14f), Circle(cx + h * 0.11f, fy, h * 0.14f)), Lighter(breast, 0.1f), light, h * 0.08f,
            0.2f);
    for (const float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * h * 0.11f;
        art.Fill(Circle(ex, fy, h * 0.09f), Brush::Radial(ex - h * 0.02f, fy - h * 0.02f, h * 0.1f, C(0xFFFFD040u), C(0xFFC07A10u)));
        art.Fill(Circle(ex + f.s * h * 0.01f, fy, h * 0.045f), Brush::Solid(kInkDark));
        art.Fill(Circle(ex - h * 0.015f, fy - h * 0.025f, h * 0.015f), Brush::Solid(C(0xFFFFFFFFu)));
        // Both moods share one lid, which ends 0.04 of the height above the eye's centre, about at
        // the pupil's top edge.
        if (fig.mood == Mood::Tired || fig.mood == Mood::Smile)
            art.Fill(Intersect(Circle(ex, fy, h * 0.1f), Rect(ex - h * 0.1f, fy - h * 0.1f, h * 0.2f, h * 0.06f)), Brush::Solid(feather));
        // The outer end of the brow is already 0.03 of the height above the inner one, and Worried
        // steepens that to 0.054.
        const float tilt = fig.mood == Mood::Worried ? 0.4f : 0.0f;
        art.Fill(Capsule(ex - side * h * 0.08f, fy - h * 0.1f + tilt * h * 0.03f, ex + side * h * 0.08f, fy - h * 0.13f - tilt * h * 0.03f,
                         h * 0.015f),
                 Brush::Solid(Darker(feather, 0.35f)));
    }
    LitFill(art, Polygon({{cx - h * 0.035f, fy + h * 0.05f}, {cx + h * 0.035f, fy + h * 0.05f}, {cx, fy + h * 0.13f}}), C(0xFFE8A030u), light,
            h * 0.02f, 0.4f);
    // Three toes on each foot spread from one point inside the body's lower edge down to the foot
    // line.
    if (!flying) {
        for (const float side : {-1.0f, 1.0f})
            for (int k = 0; k < 3; ++k)
                art.Fill(Capsule(cx + side * h * 0.09f, f.foot - h * 0.05f, cx + side * h * 0.09f + (k - 1) * h * 0.035f, f.foot, h * 0.014f),
                         Brush::Solid(C(0xFFB07A30u)));
    }
}

} // namespace datakit
