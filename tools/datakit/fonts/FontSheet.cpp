// Renders the kit's bitmap fonts: FreeType coverage per glyph, then outline, shadow and a
// gradient fill composed in straight alpha, packed on shelves into a power-of-two sheet.
#include "fonts/FontSheet.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <pugixml.hpp>

#include "platform/Texture.h"

namespace datakit {
namespace {

// Owns the FreeType library and one face.
class Face {
public:
    // Runs after a failed Open as well, so each handle is tested before release. The face goes
    // first because FT_Done_FreeType also discards the faces that belong to the library, and
    // m_face would then dangle.
    ~Face() {
        if (m_face) FT_Done_Face(m_face);
        if (m_library) FT_Done_FreeType(m_library);
    }
    // Meant to be called once per object, since it overwrites both handles. On failure it leaves
    // whatever it had already opened for the destructor to release, and error holds the reason.
    bool Open(const std::string& file, int pixelSize, std::string& error) {
        if (FT_Init_FreeType(&m_library) != 0) { error = "FreeType does not start"; return false; }
        if (FT_New_Face(m_library, file.c_str(), 0, &m_face) != 0) { error = "cannot open " + file; return false; }
        // A width of 0 tells FreeType to use the same size as the height, so letters keep their
        // natural proportions.
        if (FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            error = "cannot size " + file;
            return false;
        }
        return true;
    }
    FT_Face Get() const { return m_face; }
private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// One glyph as FreeType gives it: coverage 0..255 with its placement against the pen.
struct Coverage {
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<uint8_t> alpha;
};

// Loads and rasterises one character and copies the result out. The copy is needed because
// FreeType reuses the face's single glyph slot on the next load. False means the face lacks the
// character or could not render it, and out is then left as it was.
bool RenderCoverage(FT_Face face, char32_t ch, Coverage& out) {
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    // Index 0 is the face's missing-glyph box. Refusing it lets BuildFont leave a blank cell
    // instead of printing that box.
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    // The advance comes in 1/64 pixel units, and adding 32 before the shift rounds to the nearest
    // pixel: 500 (7.8 pixels) gives 532 >> 6 = 8.
    out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    out.alpha.assign(static_cast<size_t>(out.width) * out.rows, 0);
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return true;   // nothing drawable: an empty cell
    // Source rows are pitch bytes apart, which can be more than the width, while the copy is
    // packed tightly with width bytes to a row.
    for (int y = 0; y < out.rows; ++y)
        for (int x = 0; x < out.width; ++x)
            out.alpha[static_cast<size_t>(y) * out.width + x] = bm.buffer[y * bm.pitch + x];
    return true;
}

// A float plane of one cell, used for the effect layers.
struct Plane {
    int w = 0, h = 0;
    std::vector<float> v;
    Plane(int width, int height) : w(width), h(height), v(static_cast<size_t>(width) * height, 0.0f) {}
    // Anything outside the plane reads as empty, so Dilate, Blur and the shifted shadow lookup
    // need no edge handling of their own. Ref has no such check and must be given a position
    // inside the plane.
    float At(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : v[static_cast<size_t>(y) * w + x]; }
    float& Ref(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
};

// Grows the letters by radius pixels with an anti-aliased rim.
Plane Dilate(const Plane& in, int radius) {
    // Writes to a second plane, because reading pixels that were already grown would make the rim
    // spread further with every step.
    Plane out(in.w, in.h);
    const float r = static_cast<float>(radius);
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x) {
            float best = 0.0f;
            for (int dy = -radius - 1; dy <= radius + 1; ++dy)
                for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
                    const float c = in.At(x + dx, y + dy);
                    if (c <= 0.0f) continue;
                    const float dist = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // Full weight up to half a pixel inside the radius, fading to nothing half a
                    // pixel beyond it. With radius 1 a pixel straight beside solid ink gets 0.5,
                    // and one diagonal to it (distance 1.41) gets about 0.09.
                    const float edge = std::clamp(r + 0.5f - dist, 0.0f, 1.0f);
                    // Takes the strongest neighbour rather than a sum, so coverage stays within
                    // 0..1 however much ink lies nearby.
                    best = std::max(best, c * edge);
                }
            out.Ref(x, y) = best;
        }
    return out;
}

// Two passes of a box blur approximate a soft shadow.
Plane Blur(const Plane& in, int radius) {
    if (radius <= 0) return in;
    // Each pass reads the result of the one before. With radius 1, a single lit pixel becomes
    // three thirds along its row after the first pass and 1, 2, 3, 2, 1 ninths after the second.
    Plane cur = in;
    for (int pass = 0; pass < 2; ++pass) {
        Plane horiz(cur.w, cur.h);
        for (int y = 0; y < cur.h; ++y)
            for (int x = 0; x < cur.w; ++x) {
                float sum = 0.0f;
                for (int d = -radius; d <= radius; ++d) sum += cur.At(x + d, y);
                // The divisor stays the full window size even at the plane's edge, where the
                // missing samples count as empty, so the shadow fades there instead of
                // brightening.
                horiz.Ref(x, y) = sum / static_cast<float>(2 * radius + 1);
            }
        Plane vert(cur.w, cur.h);
        for (int y = 0; y < cur.h; ++y)
            for (int x = 0; x < cur.w; ++x) {
                float sum = 0.0f;
                for (int d = -radius; d <= radius; ++d) sum += horiz.At(x, y + d);
                vert.Ref(x, y) = sum / static_cast<float>(2 * radius + 1);
            }
        cur = std::move(vert);
    }
    return cur;
}

struct ColourF { float a = 0, r = 0, g = 0, b = 0; };

// Splits 0xAARRGGBB into channels of 0..1; 0xC0000000, for instance, is black with an alpha of
// about 0.75.
ColourF Unpack(uint32_t argb) {
    return {static_cast<float>(argb >> 24) / 255.0f, static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f};
}

ColourF Lerp(const ColourF& a, const ColourF& b, float t) {
    return {a.a + (b.a - a.a) * t, a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Straight-alpha "source over destination".
ColourF Over(const ColourF& src, float srcAlpha, const ColourF& dst) {
    // srcAlpha already includes the layer's colour alpha multiplied by its coverage. The alpha
    // stored in src itself is not used.
    const float sa = std::clamp(srcAlpha, 0.0f, 1.0f);
    const float outA = sa + dst.a * (1.0f - sa);
    // With nothing in either layer the division in mix would be by zero, so the result is plain
    // transparent black.
    if (outA <= 0.0f) return {};
    // Dividing by outA keeps the colour unmultiplied. White at alpha 0.5 over an empty pixel stays
    // pure white with alpha 0.5, and over opaque black it becomes mid grey with alpha 1.
    auto mix = [&](float s, float d) { return (s * sa + d * dst.a * (1.0f - sa)) / outA; };
    return {outA, mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b)};
}

uint32_t Pack(const ColourF& c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const uint32_t a = byte(c.a);
    if (a == 0) return 0;   // fully transparent texels stay transparent black
    return (a << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

// Smallest power of two not below v: 64 stays 64, 65 gives 128, and anything up to 1 gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

} // namespace

// Works in three stages: measure every glyph, compose each into its own cell, then pack the cells.
// Measuring must come first because all cells share one height taken from the tallest and deepest
// ink. Use out only after true; a failed packing leaves trial positions in it.
bool BuildFont(const FontStyle& style, const std::u16string& alphabet, const std::string& fontDir,
               BuiltFont& out, std::string& error) {
    Face face;
    if (!face.Open(fontDir + "/" + style.faceFile, style.pixelSize, error)) return false;

    // Accents over capitals and tails under letters reach beyond the plain letters: the cells
    // make room for them, while the rows keep the spacing of the plain (ASCII) characters so a
    // name with an accent does not push every line of the game apart.
    std::vector<Coverage> cover(alphabet.size());
    int ascent = 0, descent = 0, rowAscent = 0, rowDescent = 0;
    // Each UTF-16 unit is looked up as one character of its own, and its position is the glyph's
    // index from here through to the written file.
    for (size_t i = 0; i < alphabet.size(); ++i) {
        if (!RenderCoverage(face.Get(), alphabet[i], cover[i])) {
            std::fprintf(stderr, "datakit: %s has no glyph for U+%04X, left blank\n", style.faceFile,
                         static_cast<unsigned>(alphabet[i]));
            // The empty entry is kept so that later glyphs do not shift to a lower index. It still
            // becomes a cell one pixel wide plus its margins.
            cover[i] = Coverage{};
            continue;
        }
        if (cover[i].rows > 0) {
            ascent = std::max(ascent, cover[i].top);
            // top counts the rows above the baseline, so the rest of the bitmap lies below it: 13
            // rows with a top of 10 reach 3 below.
            descent = std::max(descent, cover[i].rows - cover[i].top);
            if (alphabet[i] < 0x80) {
                rowAscent = std::max(rowAscent, cover[i].top);
                rowDescent = std::max(rowDescent, cover[i].rows - cover[i].top);
            }
        }
    }
    Coverage space;
    // The space is measured apart from the alphabet. A face without one gets a third of the em
    // size, such as 4 pixels at size 14.
    const int spaceAdvance = RenderCoverage(face.Get(), U' ', space) ? space.advance : style.pixelSize / 3;

    // Every cell keeps at least one clear pixel round its ink so scaled text does not pick up
    // its neighbours; outline, blur and shadow offset widen that margin.
    const int rim = style.outline + style.shadowBlur;
    const int marginL = std::max(1, rim), marginT = std::max(1, rim);
    // Only the right and bottom margins take the shadow offset, since the shadow falls that way.
    // An outline of 1, a blur of 1 and an offset of 1 give 2 pixels on the left and 3 on the
    // right.
    const int marginR = std::max(1, rim + style.shadowDX), marginB = std::max(1, rim + style.shadowDY);
    const int cellH = marginT + ascent + descent + marginB;
    const ColourF top = Unpack(style.fillTop), bottom = Unpack(style.fillBottom);
    const ColourF outlineC = Unpack(style.outlineColour), shadowC = Unpack(style.shadowColour);

    struct Cell { int w = 0; std::vector<uint32_t> argb; };
    std::vector<Cell> cells(alphabet.size());
    for (size_t i = 0; i < alphabet.size(); ++i) {
        const Coverage& c = cover[i];
        const int inkX = std::max(0, c.left);                 // ink never starts left of the pen
        // Ink that reaches past its advance, as slanted letters can, widens the cell: advance 7
        // with ink 8 wide starting at 1 gives a body of 9. A zero advance still leaves one pixel.
        const int body = std::max(std::max(c.advance, 1), inkX + c.width);
        const int cellW = marginL + body + marginR;
        Plane fill(cellW, cellH);
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Puts every glyph's baseline at marginT + ascent in its cell, so one vertical
                // offset serves the whole font. With a margin of 2 and an ascent of 12, a glyph
                // whose top is 9 starts at row 5.
                const int cx = marginL + inkX + x, cy = marginT + ascent - c.top + y;
                if (cx >= 0 && cy >= 0 && cx < cellW && cy < cellH)
                    fill.Ref(cx, cy) = static_cast<float>(c.alpha[static_cast<size_t>(y) * c.width + x]) / 255.0f;
            }
        // The shadow is cast by the outlined shape. A thickness above 0 with a transparent outline
        // colour therefore still fattens the shadow, although no outline is drawn.
        const Plane rimPlane = style.outline > 0 ? Dilate(fill, style.outline) : fill;
        const Plane shadow = Blur(rimPlane, style.shadowBlur);
        const bool hasShadow = (style.shadowColour >> 24) != 0;
        const bool hasOutline = style.outline > 0 && (style.outlineColour >> 24) != 0;

        Cell& cell = cells[i];
        cell.w = cellW;
        cell.argb.assign(static_cast<size_t>(cellW) * cellH, 0);
        for (int y = 0; y < cellH; ++y) {
            // The gradient spans the font's ink height, not each letter's, so neighbouring letters
            // match in colour at the same row. With ascent 12 and descent 3 the rows run 0..14 and
            // row 7 is halfway. The lower limit of 1 avoids dividing by zero when no glyph has
            // ink.
            const float t = std::clamp(static_cast<float>(y - marginT) / static_cast<float>(std::max(1, ascent + descent - 1)),
                                       0.0f, 1.0f);
            const ColourF fillC = Lerp(top, bottom, t);
            for (int x = 0; x < cellW; ++x) {
                ColourF px{};
                // Layers go from back to front: shadow, outline, fill. Reading the shadow plane at
                // a position shifted back by the offset moves the shadow right and down.
                if (hasShadow) px = Over(shadowC, shadowC.a * shadow.At(x - style.shadowDX, y - style.shadowDY), px);
                if (hasOutline) px = Over(outlineC, outlineC.a * rimPlane.At(x, y), px);
                px = Over(fillC, fillC.a * fill.At(x, y), px);
                cell.argb[static_cast<size_t>(y) * cellW + x] = Pack(px);
            }
        }
    }

    // Shelf packing in alphabet order; the narrowest square-ish power-of-two sheet wins.
    out.glyphs.assign(alphabet.size(), GlyphCell{});
    int sheetW = 64, sheetH = 0;
    // Each round packs everything again from the start and overwrites the trial positions. The
    // width doubles until every cell fits across and the rounded height is no greater than the
    // width.
    for (;; sheetW *= 2) {
        if (sheetW > 2048) { error = std::string("glyphs of ") + style.id + " do not fit in 2048 x 2048"; return false; }
        int x = 0, y = 0;
        bool fits = true;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].w > sheetW) { fits = false; break; }
            // A cell that fits the sheet exactly still goes on a shelf, because the gutter after
            // it is not counted. An empty shelf cannot arise, as wider cells were turned away just
            // above.
            if (x + cells[i].w > sheetW) { x = 0; y += cellH + kGlyphGutter; }
            out.glyphs[i] = {x, y, cells[i].w, cellH};
            x += cells[i].w + kGlyphGutter;
        }
        if (!fits) continue;
        sheetH = NextPow2(y + cellH);
        if (sheetH <= sheetW) break;
    }
    out.sheetWidth = sheetW;
    out.sheetHeight = sheetH;
    out.pixels.assign(static_cast<size_t>(sheetW) * sheetH, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        const GlyphCell& g = out.glyphs[i];
        for (int y = 0; y < g.h; ++y)
            std::copy_n(cells[i].argb.begin() + static_cast<ptrdiff_t>(y) * g.w, g.w,
                        out.pixels.begin() + static_cast<ptrdiff_t>(g.y + y) * sheetW + g.x);
    }

    // The row line is the baseline: RowHeight is the plain letters' ink ascent, so the first
    // wrapped row has its tallest plain letters at the box top; the cell's own margins are taken
    // back from the advance.
    if (rowAscent == 0) { rowAscent = ascent; rowDescent = descent; }
    out.glyphOffsetY = -(marginT + ascent);
    out.rowHeight = rowAscent;
    // Together with rowHeight this makes the distance between rows: ascent 11, descent 3 and
    // leading 3 give 11 + 6 = 17.
    out.rowSpacing = rowDescent + style.leading;
    out.spaceSize = spaceAdvance + style.extraSpacing;
    // Negative in most cases, since the cells include their margins. Margins of 2 and 3 with
    // outline 1 and no extra spacing give -4, so a cell 13 wide with a body of 8 advances by 9:
    // the body plus the outline.
    out.letterSpacing = style.extraSpacing + style.outline - (marginL + marginR);
    return true;
}

// Writes the picture before the description, so a failed picture leaves no new .bsx that refers to
// it.
bool WriteFontFiles(const FontStyle& style, const BuiltFont& font, const std::filesystem::path& folder,
                    std::string& error) {
    std::error_code ec;
    // The result is not tested here; a folder that could not be made shows up as a failed write
    // just below.
    std::filesystem::create_directories(folder, ec);
    const std::string picture = std::string(style.fileStem) + ".png";
    if (!plat::WritePNG((folder / picture).string().c_str(), font.pixels.data(),
                        static_cast<uint32_t>(font.sheetWidth), static_cast<uint32_t>(font.sheetHeight))) {
        error = "cannot write " + (folder / picture).string();
        return false;
    }

    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("SpriteCollection");
    root.append_attribute("Version") = 2;
    pugi::xml_node data = root.append_child("FontData");
    data.append_attribute("ID") = style.id;
    data.append_attribute("LetterSpacing") = font.letterSpacing;
    data.append_attribute("RowSpacing") = font.rowSpacing;
    data.append_attribute("RowHeight") = font.rowHeight;
    data.append_attribute("SpaceSize") = font.spaceSize;
    pugi::xml_node modules = root.append_child("Modules");
    pugi::xml_node frameModules = root.append_child("FrameModules");
    // Module i and FrameModule i both describe alphabet character i, so the order of font.glyphs
    // must be kept. All of them refer to image 0, the single sheet named at the end.
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const GlyphCell& g = font.glyphs[i];
        pugi::xml_node m = modules.append_child("Module");
        m.append_attribute("ImageIdx") = 0;
        m.append_attribute("X") = g.x;
        m.append_attribute("Y") = g.y;
        m.append_attribute("W") = g.w;
        m.append_attribute("H") = g.h;
        pugi::xml_node f = frameModules.append_child("FrameModule");
        f.append_attribute("ModuleIdx") = static_cast<int>(i);
        f.append_attribute("OX") = 0;
        f.append_attribute("OY") = font.glyphOffsetY;
        f.append_attribute("Flags") = 0;
    }
    // Holds the bare file name without the folder, as both files are written side by side.
    root.append_child("Image").text() = picture.c_str();
    const std::filesystem::path file = folder / (std::string(style.fileStem) + ".bsx");
    if (!doc.save_file(file.string().c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace datakit
