// Reading "strings.xml" into the table of localized strings, converting texts to glyph codes,
// and the run-time rewriting of entries with formatted text.
#include "base/XmlFile.h"
#include "media/StringsManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include <pugixml.hpp>

#include "platform/Files.h"
#include "base/ErrorLog.h"
#include "base/HashId.h"
#include "base/WideFormat.h"
#include "base/WideText.h"

namespace {

constexpr char16_t kNotFoundText[] = u"![StringNotFound]!";

// The length excludes the terminator, so a text of 5 takes 6 units. The source need not be
// terminated, because the end is written here.
std::unique_ptr<char16_t[]> CopyText(const char16_t* text, size_t length) {
    auto copy = std::make_unique<char16_t[]>(length + 1);
    std::copy(text, text + length, copy.get());
    copy[length] = 0;
    return copy;
}

} // namespace

// The two buffers are sized differently: text has length + 1 units with its terminator, glyphs
// exactly length codes. An entry without text or glyphs copies as null pointers, so the copy is
// empty in the same way.
StringEntry::StringEntry(const StringEntry& other) : hash(other.hash), length(other.length) {
    if (other.text) text = CopyText(other.text.get(), static_cast<size_t>(other.length));
    if (other.glyphs && other.length > 0) {
        glyphs = std::make_unique<uint16_t[]>(static_cast<size_t>(other.length));
        std::copy(other.glyphs.get(), other.glyphs.get() + other.length, glyphs.get());
    }
}

StringEntry& StringEntry::operator=(const StringEntry& other) {
    if (this != &other) {
        // The copy is made in full before this entry changes, so a failed allocation leaves the
        // old contents intact. The next line uses the move assignment and does not come back here.
        StringEntry copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void StringEntry::Clear() {
    glyphs.reset();
    text.reset();
    hash = 0;
    length = 0;
}

CStringsManager::~CStringsManager() { Release(); }

HRESULT CStringsManager::LoadStringsXML(const char16_t* path) {
    // A second load replaces the table instead of appending to it.
    Release();
    if (!path) path = u"";

    pugi::xml_document doc;
    if (!LoadXmlFile(path, doc, XML_MAX_STRINGS_BYTES)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Unable to load XML:%s\n", path);
        return E_FAIL;
    }

    const pugi::xml_node root = doc.child("BrenvikTexts");
    // A missing attribute reads as 0 and lands here too. The mismatch is only reported and loading
    // goes on.
    if (root.attribute("Version").as_float() != 1.0f) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Strings XML wrong version:%s\n", path);
    }

    const std::u16string alphabet = FromUtf8(root.child("Alphabet").child_value());
    // The limit also keeps every alphabet position at 4998 or below, clear of GLYPH_NEWLINE and
    // GLYPH_SPACE. Nothing has been stored yet, so a refusal leaves the table as empty as Release
    // left it.
    if (alphabet.size() >= static_cast<size_t>(STRING_MAX_CHARS)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Failed getting Alphabet length.\n");
        return E_FAIL;
    }
    // Must be set before the loop below, since ConvertToGlyphs looks each character up in it.
    m_alphabet = alphabet;
    m_alphabetLength = static_cast<int32_t>(alphabet.size());

    const pugi::xml_node texts = root.child("Texts");
    WStrCopy(m_language, STRING_LANG_CHARS, FromUtf8(texts.attribute("Lang").value()).c_str());

    // Only element children count: stray text or comments between the strings must not shift
    // the positions the code addresses them by.
    for (pugi::xml_node node = texts.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        auto entry = std::make_unique<StringEntry>();

        const std::u16string id = FromUtf8(node.attribute("ID").value());
        char16_t idCopy[STRING_ID_CHARS];
        WStrCopy(idCopy, STRING_ID_CHARS, id.c_str());
        // An entry with an empty ID is still added, with hash 0, so the strings after it keep
        // their positions.
        if (id.empty()) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Strings XML - 0 length string %s\n", idCopy);
        } else {
            entry->hash = HashId(idCopy, static_cast<int>(WStrLen(idCopy)));
        }

        const std::u16string text = FromUtf8(node.child_value());
        if (text.size() >= static_cast<size_t>(STRING_MAX_CHARS)) {
            // Kept empty at its position, as the table has always had it, but no longer silently.
            ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Strings XML - text of string %s is too long, left empty\n",
                        idCopy);
        } else if (!text.empty()) {
            entry->text = CopyText(text.c_str(), text.size());
            entry->length = static_cast<int32_t>(text.size());
        }

        char16_t missing[STRING_MISSING_CHARS];
        if (ConvertToGlyphs(entry.get(), missing, STRING_MISSING_CHARS) != 0) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__, u"(%s) chars not found in string %s\n", missing, idCopy);
        }
        m_entries.push_back(std::move(entry));
    }

    // The fallback goes in last so that it shifts no string of the file: after 3 strings it gets
    // index 3. Its glyphs come from the loaded alphabet like any other entry's.
    auto notFound = std::make_unique<StringEntry>();
    notFound->text = CopyText(kNotFoundText, WStrLen(kNotFoundText));
    notFound->length = static_cast<int32_t>(WStrLen(kNotFoundText));
    ConvertToGlyphs(notFound.get(), nullptr);
    m_entries.push_back(std::move(notFound));

    m_fallbackIdx = static_cast<int32_t>(m_entries.size()) - 1;
    // Release does nothing until this is set. Without it a second load would append to the old
    // entries.
    m_loaded = 1;
    return S_OK;
}

// Searches linearly by hash alone, as the ID texts are not kept. When two entries share a hash,
// the earlier one is returned.
int CStringsManager::getStrIdx(const char16_t* id) {
    const int32_t hash = HashId(id, static_cast<int>(WStrLen(id)));
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->hash == hash) return static_cast<int>(i);
    }
    ReportError(REPORT_WARNING, __FILE__, __LINE__, u"getStrIdx->String not found! %s", id ? id : u"");
    return m_fallbackIdx;
}

// Leaves the glyphs as they were, for the old text and length. The caller must run ConvertToGlyphs
// before anything reads them.
void CStringsManager::SetFormatted(StringEntry* entry, const char16_t* text, size_t length) {
    entry->text = CopyText(text, length);
    entry->length = static_cast<int32_t>(length);
}

int CStringsManager::SetString(int i, const char16_t* format, ...) {
    if (i < 0 || static_cast<size_t>(i) >= m_entries.size()) return -1;
    // Formatted into a buffer first: the arguments may be this entry's own text.
    char16_t buffer[STRING_MAX_CHARS];
    va_list args;
    va_start(args, format);
    const size_t length = VFormatW(buffer, STRING_MAX_CHARS, format, args);
    va_end(args);
    if (length == 0) return -1;
    StringEntry* entry = m_entries[static_cast<size_t>(i)].get();
    SetFormatted(entry, buffer, length);
    return ConvertToGlyphs(entry, nullptr);
}

void CStringsManager::FormatEntry(StringEntry* entry, const char16_t* format, ...) {
    if (!entry) return;
    char16_t buffer[STRING_MAX_CHARS];
    va_list args;
    va_start(args, format);
    const size_t length = VFormatW(buffer, STRING_MAX_CHARS, format, args);
    va_end(args);
    // Cleared only after formatting, because the arguments may point into this entry's own text.
    // Unlike SetString, an empty result still empties the entry.
    entry->Clear();
    if (length == 0) return;
    SetFormatted(entry, buffer, length);
    ConvertToGlyphs(entry, nullptr);
}

// With the alphabet "ABC", the text "CA B?" becomes 2, 0, GLYPH_SPACE, 1, GLYPH_SPACE; the call
// returns 1 and lists "?".
int CStringsManager::ConvertToGlyphs(StringEntry* entry, char16_t* missing, size_t missingCapacity) {
    if (missing && missingCapacity > 0) missing[0] = 0;
    if (!entry) return 0;
    // Dropped before the empty check, so an entry that lost its text does not keep old codes.
    entry->glyphs.reset();
    if (!entry->text || entry->length <= 0) return 0;

    const size_t length = static_cast<size_t>(entry->length);
    entry->glyphs = std::make_unique<uint16_t[]>(length);
    int missingCount = 0;
    size_t listed = 0;
    for (size_t k = 0; k < length && entry->text[k]; ++k) {
        const char16_t c = entry->text[k];
        const int idx = GetCharIdx(c);
        if (idx >= 0) {
            entry->glyphs[k] = static_cast<uint16_t>(idx);
            continue;
        }
        entry->glyphs[k] = GLYPH_SPACE;
        ++missingCount;
        // One place stays free for the terminator. The count goes on when the list is full: 300
        // missing characters with room for 260 list 259 and return 300. Repeats are counted and
        // listed each time.
        if (missing && listed + 1 < missingCapacity) missing[listed++] = c;
    }
    if (missing && missingCapacity > 0) missing[listed] = 0;
    return missingCount;
}

// Line feed and space are tested first, so they get their special codes even if the alphabet
// contains them. The lookup is per UTF-16 unit, and a character listed twice gives its first
// position.
int CStringsManager::GetCharIdx(char16_t c) const {
    if (c == 10) return GLYPH_NEWLINE;
    if (c == 32) return GLYPH_SPACE;
    const size_t pos = m_alphabet.find(c);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

void CStringsManager::Release() {
    if (!m_loaded) return;
    m_alphabet.clear();
    m_alphabetLength = 0;
    // Destroys the entries, so pointers to them or to their text and glyphs must not be used after
    // a release or a new load.
    m_entries.clear();
    m_fallbackIdx = 0;
    m_loaded = 0;
}
