// The book's meshes and the instances that draw them.
// Placeholder: only the device hooks and the release call of the shell exist so far.
#pragma once
#include <array>
#include "platform/GfxDevice.h"
#include "platform/Result.h"

class CMeshInstance {
public:
    static void SetDevice(plat::Device* device) { (void)device; }
};

class CMeshManager {
public:
    HRESULT OnCreateDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnResetDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnLostDevice() { return S_OK; }
    HRESULT OnDestroyDevice() { return S_OK; }
    void RemoveAll() {}
};

extern std::array<CMeshInstance, 5> g_meshInstances;
extern CMeshManager g_meshManager;
