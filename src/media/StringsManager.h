// The localized strings of "strings.xml" and their alphabet. Every entry holds its text both as
// UTF-16 and as glyph codes (positions in the alphabet), so fonts never look characters up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "platform/Result.h"

constexpr uint16_t GLYPH_NEWLINE = 0xFFFE;   // character 10
constexpr uint16_t GLYPH_SPACE = 0xFFFF;     // character 32 and every character the alphabet lacks

constexpr int STRING_MAX_CHARS = 5000;       // texts and the alphabet keep at most 4999
constexpr int STRING_ID_CHARS = 260;         // IDs are hashed over at most 259
constexpr int STRING_MISSING_CHARS = 260;    // the load report lists at most 259 missing characters
constexpr int STRING_LANG_CHARS = 10;

// One string. A new entry is all zero: no text, no glyphs. Copies are deep, so a particle can
// keep its own copy of an entry.
struct StringEntry {
    int32_t hash = 0;                         // HashId of the ID; 0 for empty IDs and formatted entries
    std::unique_ptr<uint16_t[]> glyphs;       // exactly length codes (null when length is 0)
    std::unique_ptr<char16_t[]> text;         // NUL-terminated; null when the string is empty
    int32_t length = 0;

    StringEntry() = default;
    StringEntry(const StringEntry& other);
    StringEntry& operator=(const StringEntry& other);
    StringEntry(StringEntry&&) noexcept = default;
    StringEntry& operator=(StringEntry&&) noexcept = default;

    void Clear();
    // The text as a view (empty when there is none).
    std::u16string_view View() const { return text ? std::u16string_view(text.get(), length) : std::u16string_view(); }
};

class CStringsManager {
public:
    CStringsManager() = default;
    ~CStringsManager();
    CStringsManager(const CStringsManager&) = delete;
    CStringsManager& operator=(const CStringsManager&) = delete;

    // 0 on success; E_FAIL when the file cannot be read or its alphabet is too long.
    HRESULT LoadStringsXML(const char16_t* path);
    // First entry whose ID hash matches; the fallback index (with a warning) when none does.
    int getStrIdx(const char16_t* id);
    // Replaces entry i's text with formatted text (FormatW rules) and rebuilds its glyphs; the hash
    // stays. Returns the count of characters the alphabet lacks, or -1 (nothing changed) for a bad
    // index or an empty result.
    int SetString(int i, const char16_t* format, ...);
    // Empties a caller-owned entry, then fills it with formatted text (hash 0).
    void FormatEntry(StringEntry* entry, const char16_t* format, ...);
    // Rebuilds the glyphs from the text; returns how many characters the alphabet lacks. When
    // missing is given, those characters are listed there in text order (as many as fit in
    // missingCapacity - 1) and terminated.
    int ConvertToGlyphs(StringEntry* entry, char16_t* missing, size_t missingCapacity = STRING_MISSING_CHARS);
    // GLYPH_NEWLINE, GLYPH_SPACE, the alphabet position, or -1 when the alphabet lacks c.
    int GetCharIdx(char16_t c) const;
    void Release();

    uint8_t m_loaded = 0;
    int32_t m_fallbackIdx = 0;
    std::u16string m_alphabet;
    int32_t m_alphabetLength = 0;
    char16_t m_language[STRING_LANG_CHARS] = {};
    std::vector<std::unique_ptr<StringEntry>> m_entries;

private:
    void SetFormatted(StringEntry* entry, const char16_t* text, size_t length);
};

extern CStringsManager g_stringsManager;
