// The texture list: whole pictures (the book's pages and chapter pictures) loaded by path and
// shared by index. Indices never change once given, so callers keep them for the whole run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/GfxDevice.h"
#include "platform/Result.h"
#include "platform/Texture.h"

constexpr int TEXTURE_PATH_CHARS = 260;

struct TextureEntry {
    char16_t path[TEXTURE_PATH_CHARS] = {};     // the key of the entry
    std::unique_ptr<plat::Texture> texture;     // null until loaded, after release or a failed load
    uint32_t format = plat::FORMAT_A8R8G8B8;
    plat::ImageInfo info;
};

class CTextureManager {
public:
    CTextureManager() = default;
    ~CTextureManager();
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    HRESULT AddTexture(const char16_t* path, uint32_t format, int* index);
    HRESULT ReplaceTexture(int i, const char16_t* path, uint32_t format);
    HRESULT LoadTexture(int i);

    HRESULT OnCreateDevice(plat::Device* device);
    HRESULT OnResetDevice(plat::Device* device);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    void RemoveAll();
    // Entries whose picture is loaded now.
    size_t LoadedCount() const;

    plat::Device* m_device = nullptr;           // not owned
    std::vector<std::unique_ptr<TextureEntry>> m_textures;

private:
    HRESULT RetryIfMissing(int i);
};

extern CTextureManager g_textureManager;
