// A book mesh: the file registered and read on a device into its buffers, drawn, dropped with
// the device and read again by the next one, as a device change does in the game.
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "book/MeshInstance.h"
#include "book/MeshManager.h"

int fuzz::Fuzz_meshes(const uint8_t* data, size_t size) {
    const std::u16string path = WriteInput("Data/3d/book.mesh", data, size);
    plat::Device device;   // no GL: draws are counted, not made
    plat::Device* const savedDevice = g_pMeshDevice;
    CMeshInstance::SetDevice(&device);
    {
        CMeshManager meshes;
        meshes.OnCreateDevice(&device);
        int index = -1;
        // A file that fails on a new device is a fatal error in the game; only a mesh that
        // loaded is taken through a device change.
        if (SUCCEEDED(meshes.AddMesh(path.c_str(), &index))) {
            CMeshInstance instance;
            instance.SetMesh(meshes.m_meshes[static_cast<size_t>(index)].get());
            instance.Render();
            meshes.OnLostDevice();
            meshes.OnResetDevice(&device);
            instance.Render();
            meshes.OnDestroyDevice();
            instance.Render();
            meshes.OnCreateDevice(&device);
            instance.Render();
        }
        meshes.RemoveAll();
    }
    CMeshInstance::SetDevice(savedDevice);
    return 0;
}
