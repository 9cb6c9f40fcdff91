// The game's one bounded formatter for UTF-16 text. Formats are the game's own ("%s\\strings.xml",
// "%s %d%%", "v%s"): %s and %ls take a const char16_t*, %S a const char* (UTF-8), %c a UTF-16
// unit (passed as int), %d %i an int, %u %x %X an unsigned int (with l / ll: long / long long),
// %f %g a double, %% a per-cent sign; flags '-', '0', '+', ' ', width and precision (also '*').
// The result is cut at capacity - 1 units and always terminated; a cut is reported, so that a
// path or a record is never used cut short.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <string>

struct FormatResult {
    size_t length = 0;       // units written, without the terminator
    bool truncated = false;  // the whole result did not fit and was cut
    // Most text only needs the length; a path must look at truncated.
    constexpr operator size_t() const { return length; }
};

FormatResult FormatW(char16_t* buffer, size_t capacity, const char16_t* format, ...);
FormatResult VFormatW(char16_t* buffer, size_t capacity, const char16_t* format, va_list args);
// Unbounded convenience for code that builds text without a fixed buffer.
std::u16string FormatWString(const char16_t* format, ...);
