// UTF-8 <-> UTF-16 for the whole game (typed text, window titles, native paths, XML text), kept
// here so the platform layer depends on nothing above it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

std::string Utf16ToUtf8(std::u16string_view text);    // unpaired surrogates become U+FFFD
std::u16string Utf8ToUtf16(std::string_view text);    // malformed bytes become U+FFFD, one per byte
size_t Utf16Length(const char16_t* text);             // null counts as 0

} // namespace plat
