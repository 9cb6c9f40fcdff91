// Reading of the packed sound library. The directory is read as it comes; a short read or a
// size the file cannot hold ends the operation with a report instead of reading past the end.
#include "media/FileLibrary.h"
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>
#include "platform/Files.h"
#include "base/ErrorLog.h"
#include "base/Paths.h"
#include "base/WideFormat.h"

namespace {
bool ReadU8(FILE* f, uint8_t* value) { return std::fread(value, 1, 1, f) == 1; }

bool ReadU32(FILE* f, uint32_t* value) {
    uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    *value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
             (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

// Bytes from the current position to the end of the file, or -1.
long RemainingBytes(FILE* f) {
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(f);
    if (end < 0 || std::fseek(f, here, SEEK_SET) != 0) return -1;
    return end - here;
}
} // namespace

CFileLibrary::~CFileLibrary() { Close(); }

void CFileLibrary::Close() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

bool CFileLibrary::Open(const char16_t* library) {
    Close();
    if (library == nullptr) return false;
    char16_t path[MAX_PATH_CHARS];
    FormatPath(path, MAX_PATH_CHARS, u"%sData\\%s", g_exeFolder, library);
    m_file = plat::OpenFile(path, "rb");
    return m_file != nullptr;
}

void CFileLibrary::ReportDamaged(const char16_t* library) {
    ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Sound library is truncated or damaged: %s\n",
                library != nullptr ? library : u"");
}

int CFileLibrary::FindEntry(const char16_t* library, const char* name) {
    if (!Open(library)) return -1;
    uint8_t kind = 0;
    if (!ReadU8(m_file, &kind) || kind != 1) {
        Close();
        return -1;
    }
    uint32_t countBits = 0;
    if (!ReadU32(m_file, &countBits)) {
        ReportDamaged(library);
        Close();
        return -1;
    }
    // The count is signed here: a value with the top bit set means an empty library.
    const int32_t count = static_cast<int32_t>(countBits);
    const size_t wantedLength = name != nullptr ? std::strlen(name) : 0;
    std::array<char, 256> stored;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t length = 0;
        uint32_t size = 0;
        if (!ReadU8(m_file, &length) || std::fread(stored.data(), 1, length, m_file) != length ||
            !ReadU32(m_file, &size)) {
            ReportDamaged(library);
            Close();
            return -1;
        }
        // A stored name longer than the wanted one cannot be its prefix.
        if (length <= wantedLength && (length == 0 || std::memcmp(stored.data(), name, length) == 0)) {
            Close();
            return i;
        }
    }
    Close();
    return -1;
}

int CFileLibrary::Seek(const char16_t* library, unsigned i) {
    if (!Open(library)) return -1;
    uint8_t kind = 0;
    uint32_t count = 0;
    if (!ReadU8(m_file, &kind) || !ReadU32(m_file, &count)) {
        ReportDamaged(library);
        Close();
        return -1;
    }
    if (i > count) {
        Close();
        return -1;
    }
    uint64_t before = 0;
    uint32_t size = 0;
    std::array<char, 256> skipped;
    for (uint32_t k = 0; k < count; ++k) {
        uint8_t length = 0;
        uint32_t entrySize = 0;
        if (!ReadU8(m_file, &length) || std::fread(skipped.data(), 1, length, m_file) != length ||
            !ReadU32(m_file, &entrySize)) {
            ReportDamaged(library);
            Close();
            return -1;
        }
        if (k < i) before += entrySize;
        else if (k == i) size = entrySize;
    }
    if (i == count) return -1;   // as documented: no such entry, the file stays open
    // Sizes the file cannot hold would send the position (or a later read) past its end.
    const long remaining = RemainingBytes(m_file);
    if (size > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) || remaining < 0 ||
        before + size > static_cast<uint64_t>(remaining) ||
        std::fseek(m_file, static_cast<long>(before), SEEK_CUR) != 0) {
        ReportDamaged(library);
        Close();
        return -1;
    }
    return static_cast<int>(size);
}

HRESULT CFileLibrary::ExtractToTemp(const char16_t* library, unsigned i) {
    const int size = Seek(library, i);
    if (size <= 0) return E_FAIL;
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return E_FAIL;
    }
    if (std::fread(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) return E_FAIL;
    Close();

    FILE* out = plat::OpenFile(g_tempFilePath, "wb");
    if (out == nullptr) return E_WRITEFAULT;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    return written && closed ? S_OK : E_WRITEFAULT;
}
