// Bitmap-font sheets for the content kit: one glyph per alphabet character rendered with
// FreeType, dressed with outline, gradient and shadow, and packed into a power-of-two picture.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit {

// How one of the game's fonts looks. Colours are ARGB; a zero outline or shadow alpha turns
// that layer off.
struct FontStyle {
    const char* id;               // the font's identifier in its file
    const char* fileStem;         // "fontsmall" -> fontsmall.bsx + fontsmall.png
    const char* faceFile;         // file of the DejaVu family
    int pixelSize;                // em size in pixels
    uint32_t fillTop;             // vertical gradient of the letters, top of the ascent ...
    uint32_t fillBottom;          // ... to the bottom of the descent
    int outline;                  // outline thickness in pixels
    uint32_t outlineColour;
    int shadowDX, shadowDY;       // shadow offset in pixels (not negative)
    int shadowBlur;               // box-blur radius of the shadow in pixels
    uint32_t shadowColour;        // its alpha is the shadow's strength
    int leading;                  // extra pixels between wrapped rows
    int extraSpacing;             // pixels added to the natural advance of every glyph
};

struct GlyphCell { int x = 0, y = 0, w = 0, h = 0; };

// A rendered font: its sheet and what the font file says about it.
struct BuiltFont {
    int sheetWidth = 0, sheetHeight = 0;
    std::vector<uint32_t> pixels;       // ARGB, row 0 on top
    std::vector<GlyphCell> glyphs;      // glyph i = alphabet character i
    int glyphOffsetY = 0;               // OY of every glyph: the cell's top above the row line
    int letterSpacing = 0, rowSpacing = 0, rowHeight = 0, spaceSize = 0;
};

constexpr int kGlyphGutter = 2;         // transparent pixels between cells on the sheet

// Renders every character of the alphabet. False (with the reason in error) when the face
// cannot be opened or the sheet would exceed 2048 x 2048.
bool BuildFont(const FontStyle& style, const std::u16string& alphabet, const std::string& fontDir,
               BuiltFont& out, std::string& error);

// Writes <folder>/<stem>.bsx and <folder>/<stem>.png.
bool WriteFontFiles(const FontStyle& style, const BuiltFont& font, const std::filesystem::path& folder,
                    std::string& error);

} // namespace datakit
