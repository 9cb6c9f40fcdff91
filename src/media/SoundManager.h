// The sound manager: decoded sounds on shared buffers, groups, fades.
// Placeholder: only what start-up and shut-down call exists so far.
#pragma once
#include "platform/Result.h"

class CSoundManager {
public:
    HRESULT Init(int channels, int frequency, int bits) { (void)channels; (void)frequency; (void)bits; return E_FAIL; }
    void Release() {}
};

extern CSoundManager g_pSoundManager;   // an object, despite the prefix
