// The game's one bounded formatter for UTF-16 text. Formats are the game's own ("%s\\strings.xml",
// "%s %d%%", "v%s"): %s and %ls take a const char16_t*, %S a const char* (UTF-8), %c a UTF-16
// unit (passed as int), %d %i an int, %u %x %X an unsigned int (with l / ll: long / long long),
// %f %g a double, %% a per-cent sign; flags '-', '0', '+', ' ', width and precision (also '*').
// The result is cut at capacity - 1 units and always terminated.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <string>

// Returns the number of units written, without the terminator.
size_t FormatW(char16_t* buffer, size_t capacity, const char16_t* format, ...);
size_t VFormatW(char16_t* buffer, size_t capacity, const char16_t* format, va_list args);
// Unbounded convenience for code that builds text without a fixed buffer.
std::u16string FormatWString(const char16_t* format, ...);
