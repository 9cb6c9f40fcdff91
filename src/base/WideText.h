// UTF-16 text helpers: lengths, bounded copies, ASCII-only case folding and UTF-8 conversion.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

size_t WStrLen(const char16_t* s);                        // null counts as 0
size_t WStrNLen(const char16_t* s, size_t maxCount);
// Copies at most capacity - 1 units and terminates (capacity 0: nothing).
void WStrCopy(char16_t* dst, size_t capacity, const char16_t* src);
// Appends within the same bound.
void WStrAppend(char16_t* dst, size_t capacity, const char16_t* src);
// Compares at most n units, folding only ASCII A-Z (as the C locale does).
int WStrNICmpAscii(const char16_t* a, const char16_t* b, size_t n);

std::string ToUtf8(std::u16string_view text);             // unpaired surrogates become U+FFFD
std::u16string FromUtf8(std::string_view text);           // invalid bytes become U+FFFD
