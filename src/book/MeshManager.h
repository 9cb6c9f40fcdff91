// The book's meshes: the records read from mesh files into vertex and index buffers, kept
// across device changes, and the manager that registers and reloads them.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>
#include "book/MeshFile.h"
#include "book/MeshInstance.h"
#include "platform/GfxDevice.h"
#include "platform/Result.h"

struct SMeshRecord {
    char m_name[MESH_NAME_CHARS] = {};
    int32_t m_nameHash = 0;
    char16_t m_path[MESH_NAME_CHARS] = {};
    std::unique_ptr<plat::VertexBuffer> m_vertexBuffer;
    int m_vertexCount = 0;
    std::unique_ptr<plat::IndexBuffer> m_indexBuffer;
    int m_indexCount = 0;
    int m_faceCount = 0;
    bool m_loaded = false;

    // Drops both buffers; the record stays registered and can be read again.
    void ReleaseBuffers();
};

class CMeshManager {
public:
    CMeshManager() = default;
    ~CMeshManager();
    CMeshManager(const CMeshManager&) = delete;
    CMeshManager& operator=(const CMeshManager&) = delete;

    // Registers a mesh file (the same path in any letter case gives the same index) and, with a
    // device, reads it at once.
    HRESULT AddMesh(const char16_t* path, int* index);
    HRESULT LoadMesh(int index);

    HRESULT OnCreateDevice(plat::Device* device);
    HRESULT OnResetDevice(plat::Device* device);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    void RemoveAll();

    plat::Device* m_pDevice = nullptr;                 // not owned
    std::vector<std::unique_ptr<SMeshRecord>> m_meshes;
};

extern std::array<CMeshInstance, 5> g_meshInstances;
extern CMeshManager g_meshManager;
