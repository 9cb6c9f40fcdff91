// Data/interfaces/interface.bsx: the frames every control draws from (nine-slice boxes,
// three-part buttons, slider, check box, name box, list box, the story dialog) and the
// animations other code reaches by fixed index. Gold frames on deep blue; every body is opaque,
// so nothing behind a dialog shows through it, and only the shadows fade out.
#include <string>
#include <vector>

#include "paint/BsxWriter.h"
#include "paint/Canvas.h"
#include "paint/Palette.h"
#include "sprites/InterfaceArt.h"
#include "sprites/SpriteSets.h"

namespace datakit {
namespace {

Rgba C(uint32_t argb) { return FromArgb(argb); }

const Rgba kPanel = C(0xFF14285Au);      // deep blue
const Rgba kPanelDeep = C(0xFF0C1A40u);
const Rgba kWell = C(0xFF081230u);

Brush GoldRim(float y0, float y1) {
    return Brush::Linear(0, y0, 0, y1, {ColorStop{0, C(palette::kGoldLight)}, ColorStop{0.5f, C(palette::kGold)},
                                        ColorStop{1, C(palette::kGoldDark)}});
}

Brush GoldVertical(float y0, float y1) {
    return Brush::Linear(0, y0, 0, y1, {ColorStop{0, C(palette::kGoldLight)}, ColorStop{0.45f, C(palette::kGold)},
                                        ColorStop{1, C(palette::kGoldDark)}});
}

// One piece of art cut into frames: a module per piece, each placed at its offset from the
// frame's anchor, the box being the piece's own rectangle.
struct Cutter {
    BsxWriter& bsx;
    int sheet;
    int Piece(const Canvas& art, int sx, int sy, int w, int h, int ox, int oy) {
        return PieceWithBox(art, sx, sy, w, h, ox, oy, BsxWriter::Box{ox, oy, w, h});
    }
    // The same with a box of its own, where the code lays out by the box rather than the art.
    int PieceWithBox(const Canvas& art, int sx, int sy, int w, int h, int ox, int oy, const BsxWriter::Box& box) {
        const int module = bsx.AddModule(sheet, art.Crop(sx, sy, w, h));
        const int fm = bsx.AddFrameModule(module, ox, oy);
        return bsx.AddFrame({fm}, box);
    }
    // A box painted with a border of c around a centre of t x t, cut into its nine pieces in
    // the order TL, T, TR, L, C, R, BL, B, BR; the border lies outside the box it frames.
    std::vector<int> NineSlice(const Canvas& art, int c, int t) {
        return {Piece(art, 0, 0, c, c, -c, -c),        Piece(art, c, 0, t, c, 0, -c),     Piece(art, c + t, 0, c, c, 0, -c),
                Piece(art, 0, c, c, t, -c, 0),         Piece(art, c, c, t, t, 0, 0),      Piece(art, c + t, c, c, t, 0, 0),
                Piece(art, 0, c + t, c, c, -c, 0),     Piece(art, c, c + t, t, c, 0, 0),  Piece(art, c + t, c + t, c, c, 0, 0)};
    }
    int Picture(const Canvas& art, int ax, int ay) { return bsx.AddPicture(sheet, art, ax, ay); }
};

// A rounded box with a gold rim, for a border of c and a centre of t: the rim sits `out`
// pixels outside the framed box. The corners' curve must stay inside the corner pieces
// (radius <= out), or the tiled edges would show a notch at every repeat.
Canvas FramedBox(int c, int t, float out, float radius, const Rgba& fill, float rim, bool ornaments) {
    const int size = 2 * c + t;
    Canvas art(size, size);
    const float x0 = c - out;
    const float w = t + 2 * out;
    const Shape box = RoundRect(x0, x0, w, w, radius);
    art.Shadow(box, 0, 4, 6, C(palette::kShadow));
    art.Fill(box, Brush::Solid(fill));
    // Flat colours only: the edges are tiled, so nothing may change along them.
    art.Stroke(Inflate(box, -rim / 2), rim, Brush::Solid(C(palette::kGold)));
    art.Stroke(Inflate(box, -0.5f), 1.0f, Brush::Solid(C(palette::kGoldDark)));
    art.Stroke(Inflate(box, -rim + 0.5f), 1.0f, Brush::Solid(C(palette::kGoldLight)));
    art.Stroke(Inflate(box, -rim - 2.5f), 1.0f, Brush::Solid(WithAlpha(C(palette::kGoldLight), 0.45f)));
    if (ornaments) {
        for (float cx : {x0, x0 + w})
            for (float cy : {x0, x0 + w}) {
                const Shape gem = RegularPolygon(cx, cy, 6.5f, 4, 0);
                art.Fill(gem, Brush::Radial(cx - 2, cy - 2, 8, C(palette::kGoldLight), C(palette::kGold)));
                art.Stroke(gem, 1.2f, Brush::Solid(C(palette::kGoldDark)));
            }
    }
    return art;
}

// A horizontal bar of height h cut into left end, tiled middle and right end.
struct Bar3 {
    int left, middle, right;
};

Bar3 CutBar(Cutter& cut, const Canvas& art, int endW, int midW, int oy = 0) {
    const int h = art.Height();
    return Bar3{cut.Piece(art, 0, 0, endW, h, 0, oy), cut.Piece(art, endW, 0, midW, h, 0, oy),
                cut.Piece(art, endW + midW, 0, endW, h, 0, oy)};
}

constexpr int kButtonEnd = 22, kButtonMid = 16, kButtonH = 44;

// 0 normal, 1 the glow drawn over it, 2 pressed.
Canvas ButtonArt(int state) {
    const int w = 2 * kButtonEnd + kButtonMid;
    Canvas art(w, kButtonH);
    const float down = state == 2 ? 2.0f : 0.0f;
    const Shape rim = RoundRect(2, 2 + down, w - 4.0f, kButtonH - 6.0f, 17);
    const Shape face = Inflate(rim, -3.5f);
    if (state == 1) {
        art.Glow(rim, 3, WithAlpha(C(palette::kGoldLight), 0.5f));
        art.Fill(face, Brush::Linear(0, 6, WithAlpha(C(palette::kGoldLight), 0.2f), 0, kButtonH - 6.0f,
                                     WithAlpha(C(palette::kGold), 0.04f)));
        art.Stroke(rim, 1.5f, Brush::Solid(WithAlpha(C(palette::kWhite), 0.6f)));
        return art;
    }
    if (state == 0) art.Shadow(rim, 0, 3, 3, C(palette::kShadow));
    art.Fill(rim, GoldVertical(2, kButtonH - 4.0f));
    const Rgba top = state == 2 ? C(0xFF0E1E48u) : C(0xFF2A4C92u);
    const Rgba bottom = state == 2 ? C(0xFF1A3470u) : C(0xFF0E1E4Cu);
    art.Fill(face, Brush::Linear(0, 6 + down, top, 0, kButtonH - 8 + down, bottom));
    if (state == 0) {
        const Shape shine = Intersect(RoundRect(6, 6, w - 12.0f, 13, 6), face);
        art.Fill(shine, Brush::Linear(0, 6, WithAlpha(C(palette::kWhite), 0.28f), 0, 19, WithAlpha(C(palette::kWhite), 0.0f)));
    }
    art.Stroke(rim, 1.2f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

constexpr int kSliderEnd = 14, kSliderMid = 16, kSliderH = 30;

Canvas SliderArt(bool filled) {
    const int w = 2 * kSliderEnd + kSliderMid;
    Canvas art(w, kSliderH);
    const Shape groove = RoundRect(3, 10, w - 6.0f, 10, 5);
    if (!filled) {
        art.Fill(groove, Brush::Solid(kWell));
        art.Stroke(groove, 1.5f, Brush::Solid(C(palette::kGoldDark)));
    } else {
        art.Fill(Inflate(groove, -1.5f), Brush::Linear(0, 11, C(palette::kGoldLight), 0, 19, C(0xFFE0962Au)));
    }
    return art;
}

Canvas SliderThumb(bool glow) {
    Canvas art(40, 46);
    const Shape knob = RoundRect(8, 6, 24, 34, 9);
    if (glow) {
        art.Glow(knob, 7, WithAlpha(C(palette::kGoldLight), 0.75f));
        return art;
    }
    art.Shadow(knob, 0, 3, 3, C(palette::kShadow));
    art.Fill(knob, GoldVertical(6, 40));
    art.Fill(Inflate(knob, -4), Brush::Linear(0, 10, C(0xFF2A4C92u), 0, 36, C(0xFF0E1E4Cu)));
    art.Fill(Capsule(20, 15, 20, 31, 1.5f), Brush::Solid(C(palette::kGoldLight)));
    art.Stroke(knob, 1.2f, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

Canvas CheckArt(bool checked) {
    Canvas art(30, 30);
    const Shape box = RoundRect(2, 2, 26, 26, 6);
    art.Fill(box, Brush::Solid(kWell));
    art.Stroke(Inflate(box, -1.2f), 2.4f, GoldRim(2, 28));
    if (checked) {
        const Shape tick = Union(Capsule(8, 15, 13, 21, 2.6f), Capsule(13, 21, 23, 8, 2.6f));
        art.Glow(tick, 3, WithAlpha(C(palette::kGoldLight), 0.6f));
        art.Fill(tick, Brush::Linear(0, 8, C(palette::kGoldLight), 0, 22, C(palette::kGold)));
    }
    return art;
}

constexpr int kInputEnd = 14, kInputMid = 16, kInputH = 40;

Canvas InputArt() {
    const int w = 2 * kInputEnd + kInputMid;
    Canvas art(w, kInputH);
    const Shape well = RoundRect(2, 2, w - 4.0f, kInputH - 4.0f, 10);
    art.Fill(well, Brush::Linear(0, 2, C(0xFF060E26u), 0, kInputH - 2.0f, C(0xFF142A5Au)));
    art.Stroke(Inflate(well, -1), 2, GoldRim(2, kInputH - 2.0f));
    return art;
}

Canvas Caret() {
    Canvas art(4, 24);
    art.Fill(Rect(1, 0, 2, 24), Brush::Solid(C(palette::kGoldLight)));
    return art;
}

Canvas ListArrow(bool up) {
    Canvas art(24, 24);
    const Shape disc = Circle(12, 12, 10.5f);
    art.Fill(disc, GoldVertical(1, 23));
    art.Fill(Inflate(disc, -2.5f), Brush::Solid(C(0xFF1A3470u)));
    const Shape tri = up ? Polygon({{12, 6}, {18, 15}, {6, 15}}) : Polygon({{12, 18}, {18, 9}, {6, 9}});
    art.Fill(tri, Brush::Solid(C(palette::kGoldLight)));
    return art;
}

Canvas ListTrack() {
    Canvas art(24, 16);
    art.Fill(Rect(8, 0, 8, 16), Brush::Solid(kWell));
    art.Fill(Rect(8, 0, 1, 16), Brush::Solid(C(palette::kGoldDark)));
    art.Fill(Rect(15, 0, 1, 16), Brush::Solid(C(palette::kGoldDark)));
    return art;
}

Canvas ListThumb() {
    Canvas art(24, 32);
    const Shape knob = RoundRect(5, 2, 14, 28, 7);
    art.Fill(knob, GoldVertical(2, 30));
    art.Stroke(knob, 1, Brush::Solid(C(palette::kGoldDark)));
    return art;
}

Canvas SelectionMark(int lineHeight) {
    Canvas art(520, lineHeight);
    const Shape bar = RoundRect(2, 1, 516, lineHeight - 2.0f, 6);
    art.Fill(bar, Brush::Linear(0, 0, WithAlpha(C(palette::kGold), 0.55f), 0, static_cast<float>(lineHeight),
                                WithAlpha(C(palette::kGoldDark), 0.45f)));
    art.Stroke(bar, 1, Brush::Solid(WithAlpha(C(palette::kGoldLight), 0.7f)));
    return art;
}

constexpr int kWindowW = 430;

// The window's header: a gold line along the top edge and a title plaque in its middle.
Canvas WindowTop() {
    Canvas art(kWindowW + 12, 60);
    // Taller than the art, so the sides run straight on into the side strips.
    const Shape edge = RoundRect(2, 28, kWindowW + 8.0f, 60, 14);
    art.Fill(edge, Brush::Solid(kPanelDeep));
    art.Stroke(Inflate(edge, -2), 4, GoldRim(28, 60));
    const float pw = 290, px = (kWindowW + 12 - pw) / 2;
    const Shape plaque = RoundRect(px, 4, pw, 48, 22);
    art.Shadow(plaque, 0, 3, 4, C(palette::kShadow));
    art.Fill(plaque, GoldVertical(4, 52));
    art.Fill(Inflate(plaque, -4), Brush::Linear(0, 8, C(0xFF2A4C92u), 0, 48, C(0xFF0C1A44u)));
    art.Stroke(Inflate(plaque, -7), 1, Brush::Solid(WithAlpha(C(palette::kGoldLight), 0.5f)));
    for (float cx : {px + 2, px + pw - 2}) {
        const Shape gem = RegularPolygon(cx, 28, 8, 4, 0);
        art.Fill(gem, Brush::Radial(cx - 2, 25, 9, C(palette::kGoldLight), C(palette::kGold)));
        art.Stroke(gem, 1.2f, Brush::Solid(C(palette::kGoldDark)));
    }
    return art;
}

Canvas WindowSide() {
    Canvas art(12, 16);
    art.Fill(Rect(4, 0, 4, 16), Brush::Linear(4, 0, C(palette::kGoldLight), 8, 0, C(palette::kGoldDark)));
    return art;
}

Canvas WindowBottom() {
    Canvas art(kWindowW + 12, 34);
    const Shape edge = RoundRect(2, -30, kWindowW + 8.0f, 52, 14);
    art.Fill(edge, Brush::Solid(kPanel));
    art.Stroke(Inflate(edge, -2), 4, GoldRim(0, 22));
    art.Fill(RegularPolygon((kWindowW + 12) / 2.0f, 22, 8, 4, 0), Brush::Radial(219, 19, 9, C(palette::kGoldLight), C(palette::kGold)));
    art.DropShadow(0, 3, 0, 4, C(palette::kShadow));
    return art;
}

Canvas Solid(int w, int h, const Rgba& colour) {
    Canvas art(w, h);
    art.Fill(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), Brush::Solid(colour));
    return art;
}

// Scaled ten times over the whole screen under a dialog: dark bands at the top and bottom and
// a soft vignette, clear in the middle where the pages are.
Canvas DialogOverlay() {
    Canvas art(110, 80);
    art.Fill(Rect(0, 0, 110, 80), Brush::Radial(51, 38, 70, {ColorStop{0, WithAlpha(C(0xFF000818u), 0.0f)},
                                                              ColorStop{0.6f, WithAlpha(C(0xFF000818u), 0.0f)},
                                                              ColorStop{1, WithAlpha(C(0xFF000818u), 0.45f)}}));
    art.Fill(Rect(0, 0, 110, 3), Brush::Solid(WithAlpha(C(0xFF000818u), 0.75f)));
    art.Fill(Rect(0, 74, 110, 6), Brush::Solid(WithAlpha(C(0xFF000818u), 0.75f)));
    return art;
}

// The tail of a speech page, pointing towards its speaker.
Canvas SpeechTail(bool right) {
    Canvas art(34, 40);
    const Shape tail = right ? Polygon({{0, 8}, {32, 20}, {0, 32}}) : Polygon({{34, 8}, {2, 20}, {34, 32}});
    art.Fill(tail, Brush::Solid(C(palette::kParchment)));
    art.Stroke(tail, 2.5f, Brush::Solid(C(palette::kGoldDark)));
    // The side that joins the page is covered by the page's own rim.
    return art;
}

} // namespace

bool WriteInterfaceSprites(const std::filesystem::path& dataFolder, std::string& error) {
    BsxWriter bsx;
    bsx.ExpectAnimations(kUiAnimNames);
    Cutter cut{bsx, bsx.AddSheet("interface.png")};

    // 0: the window (also the board's results window): top, side strip, (unused), bottom, fill.
    const int top = cut.PieceWithBox(WindowTop(), 0, 0, kWindowW + 12, 60, -6, -28, {0, 0, kWindowW, 30});
    const int side = cut.Piece(WindowSide(), 0, 0, 12, 16, -6, 0);
    const int bottom = cut.PieceWithBox(WindowBottom(), 0, 0, kWindowW + 12, 34, -6, -24, {0, -16, kWindowW, 16});
    const int fill = cut.Piece(Solid(32, 32, kPanel), 0, 0, 32, 32, 0, 0);
    // The header's box: its top is the title's line and its width the panel's; the bottom's
    // box is the band above y + h where the side strips end.
    std::vector<int> window{top, side, side, bottom, fill};
    bsx.AddFrameAnimation("A_WINDOW", window, 0, 0);

    bsx.AddFrameAnimation("A_CURSOR", {cut.Picture(uiart::Cursor(), 1, 1)}, 0, 0);

    std::vector<int> button;
    for (int state : {0, 1, 2}) {
        const Bar3 bar = CutBar(cut, ButtonArt(state), kButtonEnd, kButtonMid);
        button.insert(button.end(), {bar.left, bar.middle, bar.right});
    }
    bsx.AddFrameAnimation("A_BUTTON", button, 0, 0);

    const Bar3 track = CutBar(cut, SliderArt(false), kSliderEnd, kSliderMid);
    const Bar3 filled = CutBar(cut, SliderArt(true), kSliderEnd, kSliderMid);
    const int thumb = cut.Piece(SliderThumb(false), 0, 0, 40, 46, -20, -8);
    const int thumbGlow = cut.Piece(SliderThumb(true), 0, 0, 40, 46, -20, -8);
    bsx.AddFrameAnimation("A_SLIDER", {track.left, track.middle, track.right, thumb, filled.left, filled.middle, thumb, thumbGlow}, 0, 0);

    bsx.AddFrameAnimation("A_CHECK", {cut.Picture(CheckArt(false), 0, 0), cut.Picture(CheckArt(true), 0, 0)}, 0, 0);

    const Bar3 input = CutBar(cut, InputArt(), kInputEnd, kInputMid);
    const int caret = cut.Piece(Caret(), 0, 0, 4, 24, 1, 8);
    bsx.AddFrameAnimation("A_INPUT", {input.left, input.middle, input.right, caret}, 0, 0);

    std::vector<int> list = cut.NineSlice(FramedBox(14, 32, 8, 8, kWell, 2, false), 14, 32);
    list.push_back(cut.Picture(ListArrow(true), 0, 0));
    list.push_back(cut.Piece(ListTrack(), 0, 0, 24, 16, 0, 0));
    list.push_back(cut.Picture(ListArrow(false), 0, 0));
    list.push_back(cut.Picture(ListThumb(), 0, 0));
    list.push_back(cut.Picture(SelectionMark(23), 0, 0));
    bsx.AddFrameAnimation("A_LISTBOX", list, 0, 0);

    const std::vector<int> tooltip = cut.NineSlice(FramedBox(18, 16, 12, 10, C(0xFF102250u), 2, false), 18, 16);
    bsx.AddFrameAnimation("A_TOOLTIP", tooltip, 0, 0);

    bsx.AddFrameAnimation("A_FRAME", cut.NineSlice(FramedBox(26, 32, 14, 14, kPanel, 4, true), 26, 32), 0, 0);

    bsx.AddFrameAnimation("A_OVERLAY", {cut.Picture(Solid(110, 80, C(0x9E000818u)), 0, 0), cut.Picture(DialogOverlay(), 0, 0)}, 0, 0);

    // 10: the story dialog: page box, the two tails, the three portraits.
    const std::vector<int> page = cut.NineSlice(FramedBox(18, 32, 12, 12, C(0xFFF1E2BCu), 3, false), 18, 32);
    std::vector<int> dialog = page;
    dialog.push_back(cut.Piece(SpeechTail(true), 0, 0, 34, 40, -3, -20));
    dialog.push_back(cut.Piece(SpeechTail(false), 0, 0, 34, 40, -31, -20));
    dialog.push_back(cut.Piece(uiart::Portrait(0), 0, 0, 200, 270, 310, -250));
    dialog.push_back(cut.Piece(uiart::Portrait(1), 0, 0, 190, 270, -492, -250));
    dialog.push_back(cut.Piece(uiart::Portrait(2), 0, 0, 170, 190, -380, 60));
    bsx.AddFrameAnimation("A_DIALOG", dialog, 0, 0);

    bsx.AddFrameAnimation("A_STARS", {cut.Picture(uiart::StarIcon(false), 28, 28), cut.Picture(uiart::StarIcon(true), 28, 28)}, 0, 0);

    bsx.AddFrameAnimation("A_HINTMARKS",
                          {cut.Picture(uiart::HintHand(false), 6, 4), cut.Picture(uiart::HintHand(true), 6, 4),
                           cut.Picture(uiart::HintTarget(), 36, 36), cut.Picture(uiart::HintSwapArrow(), 48, 20),
                           cut.Picture(uiart::HintChainArrow(), 45, 35)},
                          0, 0);

    // 13: the hint box's own marks after a copy of the tooltip frame.
    std::vector<int> marks = tooltip;
    marks.push_back(cut.Picture(uiart::HintArrow(), 1, 22));
    marks.push_back(cut.Picture(uiart::SideMarker(false), 14, 14));
    marks.push_back(cut.Picture(uiart::SideMarker(true), 14, 14));
    bsx.AddFrameAnimation("A_HINTARROW", marks, 0, 0);

    bsx.AddFrameAnimation("A_SPEECH", page, 0, 0);

    return bsx.Write(dataFolder / "interfaces" / "interface.bsx", error);
}

} // namespace datakit
