// UTF-16 text helpers of the game: bounded lengths and copies, the ASCII-only case fold that
// name comparisons use, and the UTF-8 conversions at the edges (XML, file names, the log).
#include "base/WideText.h"

#include <cstdint>
#include "platform/InputText.h"

size_t WStrLen(const char16_t* s) {
    if (!s) return 0;
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

size_t WStrNLen(const char16_t* s, size_t maxCount) {
    if (!s) return 0;
    size_t n = 0;
    while (n < maxCount && s[n]) ++n;
    return n;
}

void WStrCopy(char16_t* dst, size_t capacity, const char16_t* src) {
    if (!dst || capacity == 0) return;
    const size_t n = WStrNLen(src, capacity - 1);
    for (size_t i = 0; i < n; ++i) dst[i] = src[i];
    dst[n] = 0;
}

void WStrAppend(char16_t* dst, size_t capacity, const char16_t* src) {
    if (!dst || capacity == 0) return;
    const size_t used = WStrNLen(dst, capacity);
    if (used >= capacity) {
        // Not terminated within its own bound: terminate it rather than write past it.
        dst[capacity - 1] = 0;
        return;
    }
    WStrCopy(dst + used, capacity - used, src);
}

int WStrNICmpAscii(const char16_t* a, const char16_t* b, size_t n) {
    if (!a) a = u"";
    if (!b) b = u"";
    for (size_t i = 0; i < n; ++i) {
        int ca = a[i], cb = b[i];
        if (ca >= u'A' && ca <= u'Z') ca += 32;
        if (cb >= u'A' && cb <= u'Z') cb += 32;
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
    return 0;
}

// One UTF-8 codec serves the whole game: the platform's, which paths and typed text go through.
std::string ToUtf8(std::u16string_view text) { return plat::Utf16ToUtf8(text); }

std::u16string FromUtf8(std::string_view text) { return plat::Utf8ToUtf16(text); }
