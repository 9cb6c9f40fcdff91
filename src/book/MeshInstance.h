// A drawable mesh: one registered mesh record drawn with whatever transforms, material, light
// and texture the caller has set on the shared mesh device.
#pragma once
#include "platform/GfxDevice.h"

struct SMeshRecord;

enum : int { MESH_KIND_NONE = -1, MESH_KIND_STATIC = 0 };

class CMeshInstance {
public:
    static void SetDevice(plat::Device* device);
    void SetMesh(SMeshRecord* mesh);
    void Render() const;

    SMeshRecord* m_mesh = nullptr;   // not owned: the mesh manager keeps every record for the run
    int m_kind = MESH_KIND_NONE;
};

extern plat::Device* g_pMeshDevice;
