// The game's four fonts as the kit writes them, shared with the kit's tests.
#pragma once
#include <array>
#include <filesystem>
#include <string>

#include "fonts/FontSheet.h"

namespace datakit {

// In the order the game adds them, so index i is font i: SMALL, MED, ORANGE, COMIC.
const std::array<FontStyle, 4>& GameFontStyles();

// Writes the four fonts into the folder (normally <program>/Data/fonts).
bool WriteGameFonts(const std::filesystem::path& fontsFolder, const std::u16string& alphabet);

} // namespace datakit
