// Builds the kit's alphabet: letters and digits (what a player may type in a name) and what the
// game formats at run time come first, then every other character the texts use, in order of
// first appearance. Space and line break are never listed: the game maps them itself.
// Names are written in the player's own letters, so the letters of Latin-1 and Latin
// Extended-A (Renée, Søren, Łukasz) are there too; the multiplication and division signs
// inside the Latin-1 letters are not letters and stay out.
#include "strings/Alphabet.h"

#include "strings/StringTexts.h"

namespace datakit {

namespace {

constexpr char16_t kFirstLatin1Letter = 0x00C0;    // A with grave
constexpr char16_t kLastLatinExtendedA = 0x017F;   // long s
constexpr char16_t kMultiplicationSign = 0x00D7;
constexpr char16_t kDivisionSign = 0x00F7;

void AddCharacters(std::u16string& alphabet, std::u16string_view text) {
    for (char16_t c : text) {
        if (c == u' ' || c == u'\n' || c == u'\r' || c == u'\t') continue;
        if (alphabet.find(c) == std::u16string::npos) alphabet.push_back(c);
    }
}

std::u16string BuildAlphabet() {
    std::u16string alphabet;
    AddCharacters(alphabet, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    for (char16_t c = kFirstLatin1Letter; c <= kLastLatinExtendedA; ++c)
        if (c != kMultiplicationSign && c != kDivisionSign) alphabet.push_back(c);
    // Scores, percentages, combos, the version text and the game's own not-found marker.
    AddCharacters(alphabet, u".+%xX!:-/v");
    AddCharacters(alphabet, u"![StringNotFound]!");
    for (const char16_t* text : KitStringTexts()) AddCharacters(alphabet, text);
    return alphabet;
}

} // namespace

const std::u16string& KitAlphabet() {
    static const std::u16string alphabet = BuildAlphabet();
    return alphabet;
}

}
