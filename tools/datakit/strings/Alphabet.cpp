// Builds the kit's alphabet: letters and digits (what a player may type in a name) and what the
// game formats at run time come first, then every other character the texts use, in order of
// first appearance. Space and line break are never listed: the game maps them itself.
#include "strings/Alphabet.h"

#include "strings/StringTexts.h"

namespace datakit {

namespace {

void AddCharacters(std::u16string& alphabet, std::u16string_view text) {
    for (char16_t c : text) {
        if (c == u' ' || c == u'\n' || c == u'\r' || c == u'\t') continue;
        if (alphabet.find(c) == std::u16string::npos) alphabet.push_back(c);
    }
}

std::u16string BuildAlphabet() {
    std::u16string alphabet;
    AddCharacters(alphabet, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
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
