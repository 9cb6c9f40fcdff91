// A font: the .bsx with its FontData (its picture is read only on a device), then a text over
// every glyph measured.
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "media/StringsManager.h"
#include "media/TexturedFont.h"

int fuzz::Fuzz_fonts(const uint8_t* data, size_t size) {
    const std::u16string path = WriteInput("font.bsx", data, size);
    TexturedFont font;
    if (SUCCEEDED(font.loadFontXML(path.c_str()))) {
        // Every code the font could name, a space and a line break, past its last glyph too.
        StringEntry text;
        const int count = font.m_glyphCount + 3;
        text.length = count;
        text.glyphs = std::make_unique<uint16_t[]>(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) text.glyphs[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
        text.glyphs[0] = GLYPH_SPACE;
        text.glyphs[static_cast<size_t>(count) / 2] = GLYPH_NEWLINE;
        font.MeasureString(&text);
    }
    font.Release();
    return 0;
}
