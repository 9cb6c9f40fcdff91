// UTF-16 text helpers of the game: bounded lengths and copies, the ASCII-only case fold that
// name comparisons use, and the UTF-8 conversions at the edges (XML, file names, the log).
#include "shell/WideText.h"

#include <cstdint>

// Measures, copies, appends and compares UTF-16 strings, and converts them to and from UTF-8.
// Lengths and capacities count 16-bit units, and a capacity includes the terminator. Appending
// finds the end of the text and leaves the rest to the copy, which cuts what does not fit and
// still terminates. The conversions don't fail on malformed input; they put U+FFFD in its place
// and go on.
size_t WStrLen(const char16_t* s) {
    if (!s) return 0;
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// Never reads s[maxCount], so a buffer without a terminator is fine; the result is then maxCount.
size_t WStrNLen(const char16_t* s, size_t maxCount) {
    if (!s) return 0;
    size_t n = 0;
    while (n < maxCount && s[n]) ++n;
    return n;
}

void WStrCopy(char16_t* dst, size_t capacity, const char16_t* src) {
    if (!dst || capacity == 0) return;
    // Capacity is at least 1 here, so the subtraction can't wrap. A null source has length 0 and
    // yields an empty string.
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
    // With capacity 8 and "abc" present, 5 units remain: up to 4 new ones and the terminator.
    WStrCopy(dst + used, capacity - used, src);
}

// Negative, zero or positive like strncmp, with null treated as empty. Units outside A to Z
// compare by plain value.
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

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half carries 10 bits: D83D DE00 gives 10000 + F400 + 200 = 1F600 (hex).
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t c = 0, minimum = 0;
        // Continuation bytes, C0, C1 and anything above F4 match no branch, leaving extra at 0 and
        // so failing.
        if (b0 >= 0xC2 && b0 <= 0xDF) { extra = 1; c = b0 & 0x1F; minimum = 0x80; }
        else if (b0 >= 0xE0 && b0 <= 0xEF) { extra = 2; c = b0 & 0x0F; minimum = 0x800; }
        else if (b0 >= 0xF0 && b0 <= 0xF4) { extra = 3; c = b0 & 0x07; minimum = 0x10000; }
        bool ok = extra > 0;
        if (ok) {
            for (int k = 1; k <= extra; ++k) {
                if (i + k >= text.size()) { ok = false; break; }
                const auto b = static_cast<unsigned char>(text[i + k]);
                if ((b & 0xC0) != 0x80) { ok = false; break; }
                c = (c << 6) | (b & 0x3F);
            }
        }
        // Rejects overlong forms, such as E0 80 80 for 0, and encoded surrogates, such as ED A0
        // 80.
        if (ok && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            // One replacement per bad byte, so the rest of the text still decodes.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            // The reverse of the pairing in ToUtf8: 1F600 less 10000 is F600, which splits into
            // D83D and DE00.
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}
