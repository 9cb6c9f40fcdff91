// The localized strings and their alphabet.
// Placeholder until the strings file is read.
#pragma once
#include "platform/Result.h"

class CStringsManager {
public:
    HRESULT LoadStringsXML(const char16_t* path) { (void)path; return E_FAIL; }
    void Release() {}
};

extern CStringsManager g_stringsManager;
