// UTF-16LE text files with a byte-order mark and CR LF line ends, and a scanner over their words.
#include "base/Utf16TextFile.h"
#include "base/UserFileSave.h"

#include <climits>
#include <cstdio>
#include <memory>

#include "platform/Files.h"

std::u16string DecodeUtf16Text(const uint8_t* bytes, size_t size) {
    size_t start = 0;
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) start = 2;
    std::u16string text;
    text.reserve((size - start) / 2);
    // Testing i + 1 drops an odd last byte instead of reading past the end.
    for (size_t i = start; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return text;
}

std::vector<uint8_t> EncodeUtf16Text(std::u16string_view text) {
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    bytes.reserve(2 + text.size() * 2 + 16);
    auto put = [&bytes](char16_t c) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    };
    for (char16_t c : text) {
        // Callers pass bare LF: text that already holds CR LF would come out as CR CR LF.
        // DecodeUtf16Text keeps the CR, so decoded text can't be handed back unchanged.
        if (c == u'\n') put(u'\r');
        put(c);
    }
    return bytes;
}

// text is assigned only when the result is Read; on Missing or TooLarge it keeps its old content
// and hadBom is false.
TextFileRead ReadUtf16TextFile(const char16_t* path, size_t maxBytes, std::u16string& text,
                               bool& hadBom) {
    hadBom = false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(plat::OpenFile(path, "rb"), &std::fclose);
    if (!file) return TextFileRead::Missing;
    // One byte more than allowed tells an oversized file from one of exactly the limit.
    std::vector<uint8_t> bytes(maxBytes + 1);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (got > maxBytes) return TextFileRead::TooLarge;
    hadBom = got >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    text = DecodeUtf16Text(bytes.data(), got);
    return TextFileRead::Read;
}

bool WriteUtf16TextFile(const char16_t* path, std::u16string_view text) {
    const std::vector<uint8_t> bytes = EncodeUtf16Text(text);
    return SaveUserFile(path, bytes.data(), bytes.size());
}

namespace {
bool IsScanSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}
} // namespace

void CUtf16Scanner::SkipSpace() {
    while (m_pos < m_text.size() && IsScanSpace(m_text[m_pos])) ++m_pos;
}

bool CUtf16Scanner::AtEnd() {
    SkipSpace();
    return m_pos >= m_text.size();
}

bool CUtf16Scanner::ReadInt(int& value) {
    SkipSpace();
    // Works on a copy of the position, so a lone sign or a word without digits stays unread and
    // ReadWord can still take it.
    size_t pos = m_pos;
    bool negative = false;
    if (pos < m_text.size() && (m_text[pos] == u'-' || m_text[pos] == u'+')) {
        negative = m_text[pos] == u'-';
        ++pos;
    }
    const size_t digitsStart = pos;
    long long magnitude = 0;
    bool overflow = false;
    while (pos < m_text.size() && m_text[pos] >= u'0' && m_text[pos] <= u'9') {
        if (!overflow) {
            magnitude = magnitude * 10 + (m_text[pos] - u'0');
            // The bound is one above INT_MAX because -2147483648 has that magnitude. Once it is
            // passed, further digits are skipped but no longer added, so a long run of digits
            // can't overflow magnitude.
            if (magnitude > static_cast<long long>(INT_MAX) + 1) overflow = true;
        }
        ++pos;
    }
    if (pos == digitsStart) return false;
    // Moves on before the range check: a number out of range returns false but is consumed, while
    // value stays unchanged. Reading stops at the first non-digit, so "12ab" gives 12 and leaves
    // "ab".
    m_pos = pos;
    const long long signedValue = negative ? -magnitude : magnitude;
    // Catches what the loop lets through: 2147483648 without a minus sign doesn't set overflow,
    // yet is above INT_MAX.
    if (overflow || signedValue > INT_MAX || signedValue < INT_MIN) return false;
    value = static_cast<int>(signedValue);
    return true;
}

bool CUtf16Scanner::ReadWord(std::u16string& word) {
    SkipSpace();
    if (m_pos >= m_text.size()) return false;
    const size_t start = m_pos;
    while (m_pos < m_text.size() && !IsScanSpace(m_text[m_pos])) ++m_pos;
    word.assign(m_text.substr(start, m_pos - start));
    return true;
}
