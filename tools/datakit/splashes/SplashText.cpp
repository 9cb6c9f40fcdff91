// Display lettering for the start-up pictures through FreeType: one line, kerned, its coverage
// filled with a brush and dressed with the painter's outline, shadow and halo.
#include "splashes/SplashText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/WideText.h"

namespace datakit {
namespace {

// Owns the library and its face for as long as the lettering is drawn. It must not be copied,
// since both copies would release the same handles.
class FaceHandle {
public:
    ~FaceHandle() {
        // The face goes first, because closing the library also frees any face still open in it.
        if (m_face) FT_Done_Face(m_face);
        if (m_library) FT_Done_FreeType(m_library);
    }
    bool Open(const std::string& file, int pixelSize) {
        // The chain stops at the first call that fails, and the destructor releases whatever was
        // opened by then. A width of 0 tells FreeType to use the height for both.
        return FT_Init_FreeType(&m_library) == 0 && FT_New_Face(m_library, file.c_str(), 0, &m_face) == 0 &&
               FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixelSize)) == 0;
    }
    FT_Face Get() const { return m_face; }
private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

struct PlacedGlyph {
    int x = 0, y = 0, w = 0, h = 0;   // relative to the pen origin on the baseline
    std::vector<uint8_t> alpha;
};

} // namespace

bool RenderLettering(const std::string& utf8, const Lettering& style, Canvas& out) {
    FaceHandle face;
    const std::string file = std::string(DATAKIT_FONT_DIR) + "/" + style.faceFile;
    if (!face.Open(file, style.pixelSize)) {
        std::fprintf(stderr, "datakit: cannot open the face %s\n", file.c_str());
        return false;
    }
    FT_Face f = face.Get();
    const bool kerning = FT_HAS_KERNING(f);

    std::vector<PlacedGlyph> glyphs;
    // Both extents start at the pen origin, so the measured line includes it even when the first
    // glyph starts further right.
    int pen = 0, minX = 0, maxX = 0;
    FT_UInt previous = 0;
    for (char16_t ch : FromUtf8(utf8)) {
        const FT_UInt index = FT_Get_Char_Index(f, ch);
        // Index 0 is the missing glyph, so neither it nor the first letter is kerned. Kerning
        // comes in 64ths of a pixel, hence the shift by 6.
        if (kerning && previous && index) {
            FT_Vector delta;
            if (FT_Get_Kerning(f, previous, index, FT_KERNING_DEFAULT, &delta) == 0) pen += static_cast<int>(delta.x >> 6);
        }
        if (FT_Load_Glyph(f, index, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = f->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        PlacedGlyph g;
        g.x = pen + slot->bitmap_left;
        // FreeType measures bitmap_top upwards from the baseline, while canvas rows grow
        // downwards.
        g.y = -slot->bitmap_top;
        g.w = static_cast<int>(bm.width);
        g.h = static_cast<int>(bm.rows);
        g.alpha.assign(static_cast<size_t>(g.w) * g.h, 0);
        // A bitmap in another pixel mode keeps its zero coverage: it takes up its width but draws
        // nothing.
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x) g.alpha[static_cast<size_t>(y) * g.w + x] = bm.buffer[y * bm.pitch + x];
        minX = std::min(minX, g.x);
        maxX = std::max(maxX, g.x + g.w);
        glyphs.push_back(std::move(g));
        // Adding 32 rounds to the nearest pixel: an advance of 700 becomes 732 >> 6 = 11.
        pen += static_cast<int>((slot->advance.x + 32) >> 6) + style.tracking;
        previous = index;
    }

    // Both heights round up. The descender is negative below the baseline, so it is negated first:
    // -725 gives 788 >> 6 = 12.
    const int ascent = static_cast<int>((f->size->metrics.ascender + 63) >> 6);
    const int descent = static_cast<int>((-f->size->metrics.descender + 63) >> 6);
    const int pad = style.outline + 2 * style.glow + 2 * style.shadowBlur +
                    std::max(std::abs(style.shadowDX), std::abs(style.shadowDY)) + 2;
    // At least one pixel wide, so an empty text still yields a canvas.
    const int textW = std::max(maxX - minX, 1), textH = ascent + descent;
    out = Canvas(textW + 2 * pad, textH + 2 * pad);
    for (const PlacedGlyph& g : glyphs)
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                const float cov = g.alpha[static_cast<size_t>(y) * g.w + x] / 255.0f;
                if (cov <= 0) continue;
                // The brush is sampled before the padding is added, so changing an effect doesn't
                // shift the gradient.
                const int tx = g.x - minX + x, ty = ascent + g.y + y;
                out.Blend(tx + pad, ty + pad, style.fill.At(static_cast<float>(tx), static_cast<float>(ty)), cov);
            }
    if (style.outline > 0) out.DropShadow(0, 0, style.outline, 0, style.outlineColour);
    if (style.shadowColour.a > 0)
        out.DropShadow(style.shadowDX, style.shadowDY, 0, style.shadowBlur, style.shadowColour);
    if (style.glow > 0 && style.glowColour.a > 0) out.DropShadow(0, 0, style.glow / 2, style.glow, style.glowColour);
    return true;
}

bool DrawLetteringCentred(Canvas& target, const std::string& utf8, const Lettering& style, int cx, int y) {
    Canvas text;
    if (!RenderLettering(utf8, style, text)) return false;
    // Must stay the same sum as in RenderLettering, or the text lands off its mark. Outline 2,
    // blur 3 and a shadow at (0, 4) give 2 + 6 + 4 + 2 = 14.
    const int pad = style.outline + 2 * style.glow + 2 * style.shadowBlur +
                    std::max(std::abs(style.shadowDX), std::abs(style.shadowDY)) + 2;
    target.Draw(text, cx - text.Width() / 2, y - pad);
    return true;
}

} // namespace datakit
