// The match-three board.
// Placeholder: only the device hooks and the release call of the shell exist so far.
#pragma once
#include "platform/GfxDevice.h"
#include "platform/Result.h"

class CPlayground {
public:
    HRESULT OnCreateDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnResetDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnLostDevice() { return S_OK; }
    HRESULT OnDestroyDevice() { return S_OK; }
    void UnloadLevel() {}
};

extern CPlayground g_playground;
