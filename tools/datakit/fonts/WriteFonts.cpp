// The game's four bitmap fonts: small UI text, medium headings, the orange display face and
// the storybook face, written as Data/fonts/<name>.bsx with their glyph sheets.
#include "Generators.h"

#include <cstdio>
#include <string>

#include "fonts/FontSheet.h"
#include "fonts/GameFonts.h"
#include "strings/Alphabet.h"

namespace datakit {

const std::array<FontStyle, 4>& GameFontStyles() {
    // White faces take the colour that callers pass (hint boxes, scores, book pages in brown);
    // the orange face carries its own colours and is drawn mostly in white. Texts stand over
    // pictures in places the game fixes (the prompt over the story's book, the level's title
    // over the pieces), so the small face has a dark rim and the others a dense dark halo that
    // keeps the letters apart from whatever lies under them. A halo is shadow only, so it
    // leaves every advance and so every layout as it was.
    static const std::array<FontStyle, 4> styles = {{
        {"FONTID_SMALL", "fontsmall", "DejaVuSansCondensed-Bold.ttf", 14,
         0xFFFFFFFF, 0xFFF1F4F8, 1, 0xD0101828, 1, 1, 1, 0xC0000000, 3, 0},
        {"FONTID_MED", "fontmed", "DejaVuSans-Bold.ttf", 19,
         0xFFFFFFFF, 0xFFE4ECF4, 1, 0xE0182030, 1, 2, 2, 0xD0000000, 4, -1},
        {"FONTID_ORANGE", "fontorange", "DejaVuSans-Bold.ttf", 26,
         0xFFFFE27A, 0xFFF0700E, 2, 0xFF2E1002, 2, 2, 3, 0xE0000000, 4, -1},
        {"FONTID_COMIC", "fontcomic", "DejaVuSansCondensed-BoldOblique.ttf", 18,
         0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0, 5, 0},
    }};
    return styles;
}

bool WriteGameFonts(const fs::path& fontsFolder, const std::u16string& alphabet) {
    bool ok = true;
    for (const FontStyle& style : GameFontStyles()) {
        BuiltFont font;
        std::string error;
        if (!BuildFont(style, alphabet, DATAKIT_FONT_DIR, font, error) ||
            !WriteFontFiles(style, font, fontsFolder, error)) {
            std::fprintf(stderr, "datakit: font %s: %s\n", style.id, error.c_str());
            ok = false;
        }
    }
    return ok;
}

bool WriteFonts(const fs::path& programFolder) {
    return WriteGameFonts(programFolder / "Data" / "fonts", KitAlphabet());
}

} // namespace datakit
