// The kit's one alphabet: every character the game's texts can show, in glyph order.
// strings.xml lists it and every font sheet renders glyph i for character i of it.
#pragma once
#include <string>

namespace datakit {

// Same string on every call and every run; no space, no line break, BMP only. It holds the
// ASCII letters and digits and every letter of U+00C0..U+017F.
const std::u16string& KitAlphabet();

}
