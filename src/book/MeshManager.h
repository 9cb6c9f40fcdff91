// The book's meshes and the instances that draw them.
// Placeholder: only what the shell calls exists so far, and none of it does anything yet.
#pragma once
#include <array>
#include <vector>
#include "platform/GfxDevice.h"
#include "platform/Result.h"

struct SMeshRecord {};

class CMeshInstance {
public:
    static void SetDevice(plat::Device* device) { (void)device; }
    void SetMesh(SMeshRecord* mesh) { m_mesh = mesh; m_kind = mesh ? 0 : -1; }

    SMeshRecord* m_mesh = nullptr;
    int m_kind = -1;
};

class CMeshManager {
public:
    HRESULT OnCreateDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnResetDevice(plat::Device* device) { (void)device; return S_OK; }
    HRESULT OnLostDevice() { return S_OK; }
    HRESULT OnDestroyDevice() { return S_OK; }
    void RemoveAll() {}
    // Registers the mesh file and gives its index in m_meshes; nothing is read yet.
    HRESULT AddMesh(const char16_t* path, int* index) {
        (void)path;
        if (index) *index = -1;
        return S_OK;
    }

    std::vector<SMeshRecord*> m_meshes;
};

extern std::array<CMeshInstance, 5> g_meshInstances;
extern CMeshManager g_meshManager;
