// A real GL device with the kit's book content loaded as the game loads it (book textures,
// meshes, the book's sprite collection), and one book frame drawn as the frame loop draws it.
// Shared by the drawing tests and the benchmark; it restores the globals it sets.
#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/DrawingServices.h"
#include "base/LoadedAssets.h"
#include "base/WideText.h"
#include "base/WindowState.h"
#include "book/Interlevel.h"
#include "book/MeshManager.h"
#include "media/TextureManager.h"
#include "platform/Files.h"
#include "platform/HeadlessContext.h"

namespace booktest {

// The game's form of a path: UTF-16 with backslashes.
inline std::u16string GamePath(const std::filesystem::path& p) {
    return plat::GamePath(p.string());
}

class BookWorld {
public:
    explicit BookWorld(const std::filesystem::path& programFolder) {
        m_context = std::make_unique<plat::HeadlessContext>();
        if (!m_context->Ok()) return;
        plat::Device* device = &m_context->GetDevice();
        m_device = device;
        InitDrawingObjects();
        SetAmbientAndLight(device);
        CreateSpriteBatch(device);
        BuildOrthoMatrix();
        Set2DRenderStates(device);
        g_renderCaps |= RENDERCAPS_ALPHA_GEQUAL;
        for (CMeshInstance& instance : g_meshInstances) instance.SetDevice(device);
        g_textureManager.OnCreateDevice(device);
        g_meshManager.OnCreateDevice(device);

        const std::filesystem::path data = programFolder / "Data";
        static constexpr const char* kTextures[] = {"T_book_D.png", "T_book_D.png", "LeftPage.png", "RightPage.png",
                                                    "back1_il.jpg"};
        for (size_t i = 0; i < g_bookTextures.size(); ++i)
            g_textureManager.AddTexture(GamePath(data / "3d" / kTextures[i]).c_str(), plat::FORMAT_A8R8G8B8,
                                        &g_bookTextures[i]);
        static constexpr const char* kMeshes[] = {"coverL.mesh", "coverR.mesh", "pageLeft.mesh", "pageRight.mesh",
                                                  "pageScreen.mesh"};
        for (size_t i = 0; i < g_meshInstances.size(); ++i) {
            int index = -1;
            g_meshManager.AddMesh(GamePath(data / "3d" / kMeshes[i]).c_str(), &index);
            if (index >= 0) g_meshInstances[i].SetMesh(g_meshManager.m_meshes[static_cast<size_t>(index)].get());
        }
        book.OnCreateDevice(device);
        m_loaded = SUCCEEDED(book.Load(GamePath(data / "interlevel" / "interlevel.bsx").c_str()));
    }
    ~BookWorld() {
        book.Clear();
        book.OnDestroyDevice();
        for (CMeshInstance& instance : g_meshInstances) instance = CMeshInstance{};
        CMeshInstance::SetDevice(nullptr);
        g_meshManager.OnDestroyDevice();
        g_meshManager.RemoveAll();
        g_textureManager.RemoveAll();
        g_bookTextures.fill(-1);
        ReleaseSpriteBatch();
    }
    BookWorld(const BookWorld&) = delete;
    BookWorld& operator=(const BookWorld&) = delete;

    bool Ok() const { return m_device != nullptr && m_loaded; }
    plat::Device& Device() { return *m_device; }

    // Puts the book in a mode and step, then draws one frame of it.
    void Draw(int mode, int step, float T) {
        book.m_mode = mode;
        book.m_step = step;
        book.m_stepTimer = T;
        m_device->Clear(0x00000000, 1.0f);
        m_device->BeginScene();
        BeginFrameStates(m_device);
        book.Render();
        EndFrameStates(m_device);
        m_device->EndScene();
    }
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> argb;
        m_device->ReadFramePixels(argb);
        return argb;
    }

    CInterlevel book;

private:
    std::unique_ptr<plat::HeadlessContext> m_context;
    plat::Device* m_device = nullptr;
    bool m_loaded = false;
};

} // namespace booktest
