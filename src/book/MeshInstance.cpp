// Drawing of one mesh instance as a single indexed triangle list.
#include "book/MeshInstance.h"

#include "book/MeshManager.h"

plat::Device* g_pMeshDevice = nullptr;

void CMeshInstance::SetDevice(plat::Device* device) { g_pMeshDevice = device; }

void CMeshInstance::SetMesh(SMeshRecord* mesh) {
    m_mesh = mesh;
    m_kind = MESH_KIND_STATIC;
}

void CMeshInstance::Render() const {
    if (m_kind != MESH_KIND_STATIC || !m_mesh || !g_pMeshDevice) return;
    // A record whose file failed to load (or whose device went away) has no buffers: drawing it
    // would hand GL nothing to read from, so it is skipped.
    const SMeshRecord& mesh = *m_mesh;
    if (!mesh.m_loaded || !mesh.m_vertexBuffer || !mesh.m_indexBuffer || mesh.m_faceCount <= 0) return;
    g_pMeshDevice->SetStreamSource(0, mesh.m_vertexBuffer.get(), 0, sizeof(MeshVertex));
    g_pMeshDevice->SetIndices(mesh.m_indexBuffer.get());
    g_pMeshDevice->SetFVF(plat::FVF_XYZ | plat::FVF_NORMAL | plat::FVF_TEX1);
    g_pMeshDevice->DrawIndexedPrimitive(plat::PrimitiveType::TriangleList, 0, 0,
                                        static_cast<uint32_t>(mesh.m_vertexCount), 0,
                                        static_cast<uint32_t>(mesh.m_faceCount));
}
