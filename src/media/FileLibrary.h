// The packed sound library (.vpk): a kind byte, a directory of names and sizes, then the data
// of every entry back to back. Reads one entry at a time into the scratch file.
#pragma once
#include <cstdio>
#include "platform/Result.h"

class CFileLibrary {
public:
    CFileLibrary() = default;
    ~CFileLibrary();
    CFileLibrary(const CFileLibrary&) = delete;
    CFileLibrary& operator=(const CFileLibrary&) = delete;

    // Index of the first entry whose stored name starts `name` (a stored name that is a prefix
    // of `name` matches it), or -1. `library` is relative to the data folder.
    int FindEntry(const char16_t* library, const char* name);
    // Leaves the library open at the start of entry i's data and returns its size; -1 when the
    // library cannot be read or i is not below the entry count.
    int Seek(const char16_t* library, unsigned i);
    // Copies entry i into the scratch file g_tempFilePath, replacing it. 0; E_WRITEFAULT when the
    // scratch file cannot be written; E_FAIL when the entry cannot be read.
    HRESULT ExtractToTemp(const char16_t* library, unsigned i);

    bool IsOpen() const { return m_file != nullptr; }

private:
    void Close();
    bool Open(const char16_t* library);
    void ReportDamaged(const char16_t* library);

    FILE* m_file = nullptr;
};

extern CFileLibrary g_fileLibrary;
