// The pictures of the interface collection: portraits of the three speakers of the story
// dialogs, the hint marks, the result stars, the mouse cursor and the hint arrow.
#include <cmath>
#include <numbers>

#include "paint/Palette.h"
#include "sprites/InterfaceArt.h"

namespace datakit::uiart {
namespace {

Rgba C(uint32_t argb) { return FromArgb(argb); }

const Rgba kNavyDark = C(0xFF0A1634u);
const Rgba kSkin = C(0xFFF2C9A0u);

// Gold outline and a soft shadow around whatever the canvas holds.
void Finish(Canvas& art) { art.DropShadow(0, 4, 1, 5, C(palette::kShadow)); }

// An oval medallion frame behind each portrait, so the figures read as framed pictures.
void Medallion(Canvas& art, float cx, float cy, float rx, float ry, const Rgba& inner) {
    const Shape back = Ellipse(cx, cy, rx, ry);
    // The light sits above the centre: for ry = 124 it is 37.2 pixels up and fades over 148.8, so
    // the foot of the oval is darkest.
    art.Fill(back, Brush::Radial(cx, cy - ry * 0.3f, ry * 1.2f, Lighter(inner, 0.25f), Darker(inner, 0.35f)));
    art.Stroke(back, 5, Brush::Linear(0, cy - ry, C(palette::kGoldLight), 0, cy + ry, C(palette::kGoldDark)));
    art.Stroke(Inflate(back, -5), 1.2f, Brush::Solid(WithAlpha(C(palette::kGoldLight), 0.6f)));
}

// Painted from back to front, so the order of the fills decides what covers what.
// WriteInterfaceSprites crops this portrait at 200 x 270, so the canvas size has to change in both
// places.
Canvas Librarian() {
    Canvas art(200, 270);
    Medallion(art, 100, 130, 92, 124, C(0xFF3A5A9Au));
    // The second ellipse is 2 pixels smaller each way than the medallion, so the robe, which would
    // run down to y = 375, ends inside the frame at 252.
    const Shape robe = Intersect(Ellipse(100, 265, 82, 110), Ellipse(100, 130, 90, 122));
    art.Fill(robe, Brush::Linear(0, 160, C(0xFF6A2A8Au), 0, 260, C(0xFF3A1450u)));
    art.Stroke(Capsule(100, 170, 100, 250, 1), 3, Brush::Solid(C(palette::kGold)));
    const Shape beard = Union(Ellipse(100, 150, 34, 44), Circle(100, 120, 30));
    const Shape face = Ellipse(100, 112, 28, 32);
    art.Fill(face, Brush::Radial(92, 104, 40, Lighter(kSkin, 0.1f), Darker(kSkin, 0.15f)));
    // The rectangle removes everything from y = 80 to 122, which leaves the eyes and upper face
    // bare. The beard shows only below that, down to 194.
    art.Fill(Subtract(beard, Rect(60, 80, 80, 42)), Brush::Linear(0, 120, C(0xFFF4F4F0u), 0, 190, C(0xFFC8C8D0u)));
    art.Fill(Circle(89, 108, 3.2f), Brush::Solid(kNavyDark));
    art.Fill(Circle(111, 108, 3.2f), Brush::Solid(kNavyDark));
    // A ring of almost no thickness leaves the stroke alone to draw the wire of the spectacles.
    // With radius 8 around x = 89 and 111, 6 pixels remain between them.
    art.Stroke(Ring(89, 108, 8, 0.1f), 1.6f, Brush::Solid(C(palette::kGoldDark)));
    art.Stroke(Ring(111, 108, 8, 0.1f), 1.6f, Brush::Solid(C(palette::kGoldDark)));
    const Shape hat = Polygon({{100, 16}, {140, 88}, {60, 88}});
    art.Fill(hat, Brush::Linear(80, 20, C(0xFF7A3AA0u), 130, 90, C(0xFF3A1450u)));
    // The brim spans y = 79 to 97 and is painted after the hat, so it hides the straight base of
    // the triangle at 88.
    art.Fill(Ellipse(100, 88, 50, 9), Brush::Solid(C(0xFF4A1C66u)));
    art.Fill(Star(100, 56, 9, 4, 5, 0), Brush::Solid(C(palette::kGoldLight)));
    art.Fill(RoundRect(126, 200, 44, 34, 4), Brush::Linear(0, 200, C(0xFFB03A2Au), 0, 234, C(0xFF6A1A12u)));
    art.Stroke(RoundRect(126, 200, 44, 34, 4), 2, Brush::Solid(C(palette::kGold)));
    // Comes last because it works on whatever has been painted; anything added later would have no
    // outline or shadow.
    Finish(art);
    return art;
}

// Built in the same order as the librarian, on a canvas that must match the 190 x 270 crop in
// WriteInterfaceSprites.
Canvas Traveller() {
    Canvas art(190, 270);
    Medallion(art, 95, 130, 88, 124, C(0xFF2E7A5Au));
    const Shape cloak = Intersect(Ellipse(95, 268, 80, 108), Ellipse(95, 130, 86, 122));
    art.Fill(cloak, Brush::Linear(0, 170, C(0xFF2E6A3Au), 0, 260, C(0xFF143A1Eu)));
    art.Fill(Circle(95, 182, 8), Brush::Solid(C(palette::kGold)));
    const Shape face = Ellipse(95, 122, 30, 36);
    art.Fill(face, Brush::Radial(86, 112, 44, Lighter(kSkin, 0.12f), Darker(kSkin, 0.12f)));
    // Cutting out the lower ellipse leaves a cap with sides. On the middle line the hair runs from
    // y = 70 to 98, over the top of the face, which begins at 86.
    const Shape hair = Subtract(Ellipse(95, 104, 36, 34), Ellipse(95, 128, 30, 30));
    art.Fill(hair, Brush::Linear(0, 70, C(0xFFC07A2Eu), 0, 120, C(0xFF7A4214u)));
    art.Fill(Circle(84, 122, 3.4f), Brush::Solid(kNavyDark));
    art.Fill(Circle(106, 122, 3.4f), Brush::Solid(kNavyDark));
    art.Stroke(Capsule(87, 140, 103, 140, 0.5f), 2.2f, Brush::Solid(C(0xFF9A4A3Au)));
    art.Fill(Circle(78, 133, 5), Brush::Solid(WithAlpha(C(0xFFE27A6Au), 0.35f)));
    art.Fill(Circle(112, 133, 5), Brush::Solid(WithAlpha(C(0xFFE27A6Au), 0.35f)));
    // The hood goes over the hair. On the middle line it covers y = 62 to 84, so the hair stays
    // visible from there to 98 as a fringe.
    const Shape hood = Subtract(Ellipse(95, 118, 50, 56), Ellipse(95, 128, 34, 44));
    // The rectangle ends at y = 170, which trims the foot of the hood where it would otherwise
    // close under the chin, down to 174.
    art.Fill(Intersect(hood, Rect(0, 60, 190, 110)), Brush::Linear(0, 64, C(0xFF3A8A4Au), 0, 170, C(0xFF1E4A2Au)));
    Finish(art);
    return art;
}

// Smaller than the other two portraits; its 170 x 190 size is repeated in the crop in
// WriteInterfaceSprites.
Canvas Owl() {
    Canvas art(170, 190);
    Medallion(art, 85, 95, 80, 88, C(0xFF3A4A7Au));
    const Shape body = Ellipse(85, 112, 50, 62);
    art.Fill(body, Brush::Radial(76, 92, 80, C(0xFFC89A5Au), C(0xFF6A4A22u)));
    art.Fill(Ellipse(85, 128, 30, 38), Brush::Solid(C(0xFFEAD2A0u)));
    // Four short slanted feather marks, 8 pixels apart and alternately 10 lower: they start at
    // (72, 120), (80, 130), (88, 120) and (96, 130).
    for (int i = 0; i < 4; ++i)
        art.Stroke(Capsule(72 + 8.0f * i, 120.0f + (i % 2) * 10, 76 + 8.0f * i, 124.0f + (i % 2) * 10, 0.5f), 1.5f,
                   Brush::Solid(C(0xFF9A7A4Au)));
    art.Fill(Polygon({{48, 62}, {62, 40}, {68, 66}}), Brush::Solid(C(0xFF7A5226u)));
    art.Fill(Polygon({{122, 62}, {108, 40}, {102, 66}}), Brush::Solid(C(0xFF7A5226u)));
    // The eyes lie 17 pixels either side of the middle line at x = 85, so their discs just meet
    // there. The glint is 3 pixels to the left in both, not mirrored, so the light seems to come
    // from one side.
    for (float ex : {68.0f, 102.0f}) {
        art.Fill(Circle(ex, 84, 17), Brush::Solid(C(0xFFFFF4D8u)));
        art.Stroke(Circle(ex, 84, 17), 2.5f, Brush::Solid(C(palette::kGoldDark)));
        art.Fill(Circle(ex, 86, 9), Brush::Radial(ex - 2, 83, 10, C(0xFFFFC830u), C(0xFFB06A10u)));
        art.Fill(Circle(ex, 86, 4.5f), Brush::Solid(kNavyDark));
        art.Fill(Circle(ex - 3, 82, 2), Brush::Solid(C(palette::kWhite)));
    }
    art.Fill(Polygon({{85, 96}, {77, 104}, {85, 116}, {93, 104}}), Brush::Solid(C(0xFFE8A030u)));
    Finish(art);
    return art;
}

} // namespace

Canvas Portrait(int speaker) {
    switch (speaker) {
    case 0: return Librarian();
    case 1: return Traveller();
    // Speaker 2 and any number outside the range give the owl, so the caller never gets an empty
    // picture.
    default: return Owl();
    }
}

Canvas HintHand(bool moving) {
    Canvas art(60, 70);
    // The moving hand is the same drawing shifted 3 pixels right and down on an equal canvas. Both
    // frames are stored with the anchor (6, 4), so switching between them makes the hand nudge.
    const float o = moving ? 3.0f : 0.0f;
    const Shape finger = Capsule(8 + o, 8 + o, 22 + o, 32 + o, 6.5f);
    const Shape palm = RoundRect(14 + o, 26 + o, 34, 32, 12);
    const Shape thumb = Capsule(16 + o, 44 + o, 8 + o, 34 + o, 6);
    // Joined before stroking, so the outline runs around the whole hand and not across the places
    // where finger and thumb meet the palm.
    const Shape hand = Union(Union(finger, palm), thumb);
    art.Shadow(hand, 3, 4, 4, C(palette::kShadow));
    art.Fill(hand, Brush::Linear(0, 0, C(palette::kWhite), 40, 60, C(0xFFD8D0E8u)));
    art.Stroke(hand, 2.2f, Brush::Solid(kNavyDark));
    // The cuff covers y = 54 to 64 and is painted after the outline, to hide the lower edge of the
    // palm at 58.
    art.Fill(RoundRect(18 + o, 54 + o, 28, 10, 4), Brush::Solid(C(palette::kGold)));
    art.Stroke(RoundRect(18 + o, 54 + o, 28, 10, 4), 1.5f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

Canvas HintTarget() {
    // The rings are centred on (36, 36), the anchor the picture is stored with; a new size must
    // move both.
    Canvas art(72, 72);
    art.Glow(Ring(36, 36, 26, 4), 6, WithAlpha(C(palette::kGoldLight), 0.6f));
    art.Fill(Ring(36, 36, 26, 4), Brush::Solid(C(palette::kGold)));
    art.Fill(Ring(36, 36, 16, 2), Brush::Solid(WithAlpha(C(palette::kGoldLight), 0.8f)));
    return art;
}

Canvas HintSwapArrow() {
    Canvas art(96, 40);
    // The shaft reaches 4 pixels into each head (x = 22 against 26, and 74 against 70), so the
    // union has no gap at the joints.
    const Shape shaft = Rect(22, 16, 52, 8);
    const Shape heads = Union(Polygon({{4, 20}, {26, 4}, {26, 36}}), Polygon({{92, 20}, {70, 4}, {70, 36}}));
    const Shape arrow = Union(shaft, heads);
    art.Glow(arrow, 5, WithAlpha(C(palette::kGoldLight), 0.5f));
    art.Fill(arrow, Brush::Linear(0, 4, C(palette::kGoldLight), 0, 36, C(palette::kGold)));
    art.Stroke(arrow, 1.5f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

Canvas HintChainArrow() {
    Canvas art(90, 70);
    // The rectangle keeps only the upper half of the ring. Its right end, near (70, 50), lies
    // inside the arrowhead, so the two join without a gap.
    const Shape arc = Intersect(Ring(40, 50, 30, 7), Rect(0, 0, 90, 50));
    const Shape head = Polygon({{64, 58}, {84, 42}, {58, 36}});
    const Shape arrow = Union(arc, head);
    art.Glow(arrow, 5, WithAlpha(C(palette::kGoldLight), 0.5f));
    art.Fill(arrow, Brush::Linear(0, 10, C(palette::kGoldLight), 0, 60, C(palette::kGold)));
    art.Stroke(arrow, 1.5f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

Canvas StarIcon(bool filled) {
    Canvas art(56, 56);
    // Both states share this shape, so replacing an empty star with a filled one doesn't move its
    // edge.
    const Shape star = Inflate(Star(28, 29, 23, 10, 5, 0), 1.5f);
    if (filled) {
        art.Glow(star, 6, WithAlpha(C(palette::kGoldLight), 0.55f));
        art.Fill(star, Brush::Radial(22, 18, 30, C(palette::kGoldLight), C(palette::kGold)));
        // The gloss is limited to the star above y = 24, and the outline is drawn afterwards so
        // that it keeps its full colour.
        art.Fill(Intersect(star, Rect(0, 0, 56, 24)), Brush::Solid(WithAlpha(C(palette::kWhite), 0.25f)));
    } else {
        art.Fill(star, Brush::Solid(WithAlpha(kNavyDark, 0.85f)));
    }
    art.Stroke(star, 2, Brush::Solid(C(filled ? palette::kGoldDark : palette::kGold)));
    return art;
}

Canvas Cursor() {
    Canvas art(32, 36);
    // The first point is the tip and matches the anchor (1, 1) given in WriteInterfaceSprites.
    // Moving one without the other shifts where the cursor points.
    const Shape arrow = Polygon({{1, 1}, {1, 27}, {8, 21}, {13, 32}, {18, 30}, {13, 19}, {22, 19}});
    art.Shadow(arrow, 2, 3, 3, C(palette::kShadow));
    art.Fill(arrow, Brush::Linear(0, 0, C(palette::kGoldLight), 18, 30, C(palette::kGold)));
    art.Stroke(arrow, 1.6f, Brush::Solid(kNavyDark));
    return art;
}

Canvas HintArrow() {
    Canvas art(72, 44);
    const Shape head = Polygon({{2, 22}, {30, 2}, {30, 42}});
    // The tail starts at x = 26, behind the base of the head at 30, so the two overlap before they
    // are joined.
    const Shape tail = RoundRect(26, 13, 44, 18, 7);
    const Shape arrow = Union(head, tail);
    art.Shadow(arrow, 2, 3, 3, C(palette::kShadow));
    art.Fill(arrow, Brush::Linear(0, 2, C(palette::kGoldLight), 0, 42, C(0xFFE09A2Au)));
    art.Stroke(arrow, 2, Brush::Solid(C(palette::kGoldDark)));
    // Painted after the outline, unlike the gloss of the star, so it lightens the upper part of
    // the rim as well.
    art.Fill(Intersect(arrow, Rect(0, 0, 72, 18)), Brush::Solid(WithAlpha(C(palette::kWhite), 0.25f)));
    return art;
}

Canvas SideMarker(bool bright) {
    Canvas art(28, 28);
    // The gem has radius 9 in the middle of 28 pixels, which leaves 5 around it for the glow. The
    // plain marker keeps the same canvas, so both can share the anchor (14, 14).
    const Shape gem = RegularPolygon(14, 14, 9, 4, 0);
    if (bright) art.Glow(gem, 6, WithAlpha(C(palette::kGoldLight), 0.9f));
    art.Fill(gem, Brush::Radial(11, 10, 12, C(bright ? palette::kWhite : palette::kGoldLight), C(palette::kGold)));
    art.Stroke(gem, 1.5f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

} // namespace datakit::uiart
