// The bounded UTF-16 formatter. Our own parser of the format, because the C library's wide printf
// reads %s as a narrow string and gives no defined contents on truncation; single numbers are
// rendered by the narrow snprintf, which is exact and locale-free for the conversions we pass.
#include "base/WideFormat.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "base/WideText.h"

namespace {

// Nobody pads a field wider than this; a larger width from '*' would only exhaust memory.
constexpr int kMaxFieldWidth = 1 << 16;

// Receives the formatted units: either a fixed buffer (keeping room for the terminator) or a
// growing string.
class Sink {
public:
    // The two constructors choose the mode: with m_out set the sink grows the string and cannot
    // truncate, otherwise it fills the buffer up to its capacity.
    Sink(char16_t* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity) {}
    explicit Sink(std::u16string* out) : m_out(out) {}

    // True once a unit had to be dropped: the result is cut short.
    bool Truncated() const { return m_truncated; }
    void Put(char16_t c) {
        if (m_out) {
            // One place is held back for the terminator: with capacity 4, three units are stored
            // and a fourth sets m_truncated. m_written therefore stays at or below capacity - 1,
            // which is what lets Finish write the terminator at that index.
            m_out->push_back(c);
        } else if (m_written + 1 < m_capacity) {
            m_buffer[m_written++] = c;
        } else {
            m_truncated = true;
        }
    }
    void Put(std::u16string_view s) {
        for (char16_t c : s) {
            if (m_truncated) return;
            Put(c);
        }
    }
    void PutAscii(std::string_view s) {
        for (char c : s) {
            if (m_truncated) return;
            Put(static_cast<char16_t>(static_cast<unsigned char>(c)));
        }
    }
    void Repeat(char16_t c, int n) {
        // Stopping at the first dropped unit keeps a huge field width from looping on after a
        // small buffer is full.
        for (int i = 0; i < n && !m_truncated; ++i) Put(c);
    }
    FormatResult Finish() {
        if (m_out) return {m_out->size(), false};
        if (m_capacity > 0) m_buffer[m_written] = 0;
        return {m_written, m_truncated};
    }

private:
    char16_t* m_buffer = nullptr;
    size_t m_capacity = 0;
    size_t m_written = 0;
    bool m_truncated = false;
    std::u16string* m_out = nullptr;
};

struct Spec {
    bool left = false, zero = false, plus = false, space = false, alt = false;
    // -1 means not given. For the precision this differs from 0: "%.0f" asks for no decimals,
    // while "%f" leaves the default of six.
    int width = -1;
    int precision = -1;
    enum class Len { None, Short, Long, LongLong, Size } len = Len::None;
};

void PutPadded(Sink& sink, const Spec& spec, std::u16string_view text) {
    // The length is clamped before the cast so that a very long text cannot turn negative as an
    // int. Width 5 with "abc" gives 2 blanks; a width of -1, or one shorter than the text, gives
    // none. The text itself is not cut here.
    const int pad = std::max(0, spec.width - static_cast<int>(std::min<size_t>(text.size(), kMaxFieldWidth)));
    if (!spec.left) sink.Repeat(u' ', pad);
    sink.Put(text);
    if (spec.left) sink.Repeat(u' ', pad);
}

// Rebuilds the narrow conversion ("%-08.3lld") and lets snprintf render the one value.
std::string NarrowSpec(const Spec& spec, const char* length, char conversion) {
    // The parts must come in the order printf expects: flags, width, precision, length,
    // conversion. A '*' has already been replaced by its number, so snprintf needs no argument
    // besides the value.
    std::string f = "%";
    if (spec.left) f += '-';
    if (spec.zero) f += '0';
    if (spec.plus) f += '+';
    if (spec.space) f += ' ';
    if (spec.alt) f += '#';
    if (spec.width >= 0) f += std::to_string(spec.width);
    if (spec.precision >= 0) f += '.' + std::to_string(spec.precision);
    f += length;
    f += conversion;
    return f;
}

// T must be the type that length and conversion name, because snprintf takes the value as a
// variadic argument and cannot check it.
template <class T>
void PutNumber(Sink& sink, const Spec& spec, const char* length, char conversion, T value) {
    const std::string f = NarrowSpec(spec, length, conversion);
    char small[64];
    const int n = std::snprintf(small, sizeof small, f.c_str(), value);
    if (n < 0) return;
    // n leaves out the terminator, so 63 characters still fit in small. A longer result, such as
    // "%f" of 1e300, is rendered again into a string of exactly n + 1 characters.
    if (static_cast<size_t>(n) < sizeof small) {
        sink.PutAscii(std::string_view(small, static_cast<size_t>(n)));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), f.c_str(), value);
    sink.PutAscii(std::string_view(big.data(), static_cast<size_t>(n)));
}

// The argument list is passed by reference so that the fetch made here moves Format on to its next
// argument. The type fetched must match the one the caller passed, or later arguments are misread
// too.
void PutSigned(Sink& sink, const Spec& spec, char conversion, va_list& args) {
    switch (spec.len) {
    case Spec::Len::Long: PutNumber(sink, spec, "l", conversion, va_arg(args, long)); break;
    case Spec::Len::LongLong: PutNumber(sink, spec, "ll", conversion, va_arg(args, long long)); break;
    // The value is fetched at its own size and then widened to long long, so the "ll" handed to
    // snprintf is right whatever the width of ptrdiff_t.
    case Spec::Len::Size: PutNumber(sink, spec, "ll", conversion, static_cast<long long>(va_arg(args, ptrdiff_t))); break;
    // A short arrives promoted to int; the inner cast cuts it back to 16 bits, so 70000 prints as
    // 4464.
    case Spec::Len::Short: PutNumber(sink, spec, "", conversion, static_cast<int>(static_cast<short>(va_arg(args, int)))); break;
    case Spec::Len::None: PutNumber(sink, spec, "", conversion, va_arg(args, int)); break;
    }
}

void PutUnsigned(Sink& sink, const Spec& spec, char conversion, va_list& args) {
    switch (spec.len) {
    case Spec::Len::Long: PutNumber(sink, spec, "l", conversion, va_arg(args, unsigned long)); break;
    case Spec::Len::LongLong: PutNumber(sink, spec, "ll", conversion, va_arg(args, unsigned long long)); break;
    case Spec::Len::Size: PutNumber(sink, spec, "ll", conversion, static_cast<unsigned long long>(va_arg(args, size_t))); break;
    case Spec::Len::Short:
        PutNumber(sink, spec, "", conversion, static_cast<unsigned>(static_cast<unsigned short>(va_arg(args, unsigned))));
        break;
    case Spec::Len::None: PutNumber(sink, spec, "", conversion, va_arg(args, unsigned)); break;
    }
}

void PutWideString(Sink& sink, const Spec& spec, const char16_t* s) {
    if (!s) s = u"(null)";
    // With a precision the scan stops at that many units, so an array without a terminator can be
    // printed if it holds at least that many. "%.3s" of "abcdef" gives "abc".
    const size_t n = spec.precision >= 0 ? WStrNLen(s, static_cast<size_t>(spec.precision)) : WStrLen(s);
    PutPadded(sink, spec, std::u16string_view(s, n));
}

void PutNarrowString(Sink& sink, const Spec& spec, const char* s) {
    std::u16string text = FromUtf8(s ? std::string_view(s) : std::string_view("(null)"));
    // The precision is applied after the conversion, so it counts UTF-16 units and not UTF-8
    // bytes.
    if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision)) text.resize(spec.precision);
    PutPadded(sink, spec, text);
}

// Advances the caller's pointer past the digits and holds the result at 65536, so a long run of
// digits cannot overflow. With no digits it returns 0, which makes "%.f" mean precision 0.
int ReadNumber(const char16_t*& p) {
    long long n = 0;
    while (*p >= u'0' && *p <= u'9') {
        n = std::min<long long>(n * 10 + (*p - u'0'), kMaxFieldWidth);
        ++p;
    }
    return static_cast<int>(n);
}

// Copies plain text and takes apart one conversion at a time: flags, width, precision, length,
// then the letter that picks the Put function. Arguments are fetched in that same order, so
// "%*.*f" takes the width, the precision and then the double. It stops at the first dropped unit,
// leaving later arguments unfetched.
FormatResult Format(Sink& sink, const char16_t* format, va_list& args) {
    if (!format) return sink.Finish();
    const char16_t* p = format;
    while (*p && !sink.Truncated()) {
        if (*p != u'%') {
            sink.Put(*p++);
            continue;
        }
        // start keeps the position of the '%' so that an unknown conversion can be echoed whole.
        const char16_t* start = p++;
        Spec spec;
        // Flags may come in any order or repeat. A leading 0 is taken here, so in "%08d" the zero
        // sets the flag and 8 is left as the width.
        for (;; ++p) {
            if (*p == u'-') spec.left = true;
            else if (*p == u'0') spec.zero = true;
            else if (*p == u'+') spec.plus = true;
            else if (*p == u' ') spec.space = true;
            else if (*p == u'#') spec.alt = true;
            else break;
        }
        if (*p == u'*') {
            ++p;
            int w = va_arg(args, int);
            // A negative width argument means left alignment: -8 gives width 8 with blanks on the
            // right. INT_MIN is handled apart because negating it would overflow an int.
            if (w < 0) {
                spec.left = true;
                w = w == INT_MIN ? kMaxFieldWidth : -w;
            }
            spec.width = std::min(w, kMaxFieldWidth);
        } else if (*p >= u'0' && *p <= u'9') {
            spec.width = ReadNumber(p);
        }
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                ++p;
                const int prec = va_arg(args, int);
                // A negative precision argument counts as none given, as in the C library.
                spec.precision = prec < 0 ? -1 : std::min(prec, kMaxFieldWidth);
            } else {
                spec.precision = ReadNumber(p);
            }
        }
        if (*p == u'h') {
            spec.len = Spec::Len::Short;
            ++p;
            // The second h of "hh" is stepped over so that it is not mistaken for the conversion
            // letter.
            if (*p == u'h') ++p;
        } else if (*p == u'l') {
            spec.len = Spec::Len::Long;
            ++p;
            if (*p == u'l') {
                spec.len = Spec::Len::LongLong;
                ++p;
            }
        } else if (*p == u'z') {
            spec.len = Spec::Len::Size;
            ++p;
        }
        const char16_t conversion = *p;
        // When the format ends inside a conversion, p stays on the terminator so that the outer
        // loop ends there instead of reading past it. The default case then shows the unfinished
        // part.
        if (conversion) ++p;
        switch (conversion) {
        case u'%': sink.Put(u'%'); break;
        case u'd':
        case u'i': PutSigned(sink, spec, 'd', args); break;
        case u'u': PutUnsigned(sink, spec, 'u', args); break;
        case u'x': PutUnsigned(sink, spec, 'x', args); break;
        case u'X': PutUnsigned(sink, spec, 'X', args); break;
        case u'o': PutUnsigned(sink, spec, 'o', args); break;
        case u'f':
        case u'F':
        case u'g':
        case u'G':
        case u'e':
        // A float argument arrives as a double, so the length is left out and "%lf" prints the
        // same as "%f".
        case u'E': PutNumber(sink, spec, "", static_cast<char>(conversion), va_arg(args, double)); break;
        case u'c': {
            const char16_t c = static_cast<char16_t>(va_arg(args, int));
            PutPadded(sink, spec, std::u16string_view(&c, 1));
            break;
        }
        case u's':
            // "%hs" is the narrow form, as the game's formats were written for.
            if (spec.len == Spec::Len::Short) PutNarrowString(sink, spec, va_arg(args, const char*));
            else PutWideString(sink, spec, va_arg(args, const char16_t*));
            break;
        case u'S': PutNarrowString(sink, spec, va_arg(args, const char*)); break;
        case u'p': PutNumber(sink, spec, "", 'p', va_arg(args, void*)); break;
        // No value is fetched for an unknown letter, so the next conversion takes the argument
        // that stood in its place.
        default:
            // An unknown conversion is shown as written, so a broken format is visible.
            sink.Put(std::u16string_view(start, static_cast<size_t>(p - start)));
            break;
        }
    }
    return sink.Finish();
}

} // namespace

FormatResult VFormatW(char16_t* buffer, size_t capacity, const char16_t* format, va_list args) {
    // Without room even for the terminator nothing fits, unless there is nothing to write.
    if (!buffer || capacity == 0) return {0, format && *format};
    Sink sink(buffer, capacity);
    va_list copy;
    // Format needs a real va_list object to refer to, and where the type is an array a parameter
    // is just a pointer. The copy provides that object and leaves the caller's list where it was.
    va_copy(copy, args);
    const FormatResult r = Format(sink, format, copy);
    va_end(copy);
    return r;
}

FormatResult FormatW(char16_t* buffer, size_t capacity, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const FormatResult r = VFormatW(buffer, capacity, format, args);
    va_end(args);
    return r;
}

std::u16string FormatWString(const char16_t* format, ...) {
    std::u16string out;
    Sink sink(&out);
    va_list args;
    va_start(args, format);
    // The returned counts can be ignored, since the sink has written straight into out and a
    // growing string is not cut.
    Format(sink, format, args);
    va_end(args);
    return out;
}
