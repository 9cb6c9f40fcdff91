// The texture list: textures loaded by path and shared by index.
// Placeholder: only the device hooks and the release call of the shell exist so far.
#pragma once
#include "platform/GfxDevice.h"
#include "platform/Result.h"

class CTextureManager {
public:
    HRESULT OnCreateDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnResetDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnLostDevice() { return S_OK; }
    HRESULT OnDestroyDevice() { return S_OK; }
    void RemoveAll() {}
};

extern CTextureManager g_textureManager;
