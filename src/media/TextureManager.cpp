// Adding, replacing and (re)loading the entries of the texture list, and its device hooks.
#include "media/TextureManager.h"
#include <new>
#include <string_view>
#include "base/ErrorLog.h"
#include "base/WideFormat.h"
#include "base/WideText.h"

namespace {
// Keeps a list of pictures keyed by path and loads them through the current device. Adding a path
// finds its entry or appends one, and entries are not removed singly, so an index holds until
// RemoveAll. Without a device an entry only records its path and format, and OnCreateDevice loads
// the list later. Losing the device drops just the pointer, while destroying it also frees the
// textures.
constexpr size_t kLogChars = 512;
bool IsEmpty(const char16_t* path) { return !path || !path[0]; }
}

CTextureManager::~CTextureManager() { RemoveAll(); }

// A path that is already in the list normally means "nothing to do"; but when its earlier load
// failed, answering success would hide the missing picture for good, so it is tried again.
HRESULT CTextureManager::RetryIfMissing(int i) {
    if (m_device && !m_textures[i]->texture) return LoadTexture(i);
    return S_OK;
}

HRESULT CTextureManager::AddTexture(const char16_t* path, uint32_t format, int* index) {
    // No picture is a valid request: it succeeds with index -1 and adds nothing.
    if (IsEmpty(path)) {
        if (index) *index = -1;
        return S_OK;
    }
    for (size_t i = 0; i < m_textures.size(); ++i) {
        // The comparison is exact, so paths that differ only in case make two entries. On a match
        // the entry keeps its first format and the argument is ignored.
        if (std::u16string_view(m_textures[i]->path) == std::u16string_view(path)) {
            if (index) *index = static_cast<int>(i);
            return RetryIfMissing(static_cast<int>(i));
        }
    }
    std::unique_ptr<TextureEntry> entry(new (std::nothrow) TextureEntry);
    if (!entry) return E_OUTOFMEMORY;
    WStrCopy(entry->path, TEXTURE_PATH_CHARS, path);
    entry->format = format;
    m_textures.push_back(std::move(entry));
    const int added = static_cast<int>(m_textures.size()) - 1;
    // Written before the load, so the caller has a valid index even if loading fails. The entry
    // stays, and adding the same path again retries it.
    if (index) *index = added;
    return m_device ? LoadTexture(added) : S_OK;
}

HRESULT CTextureManager::ReplaceTexture(int i, const char16_t* path, uint32_t format) {
    if (i < 0 || i >= static_cast<int>(m_textures.size()) || IsEmpty(path)) return E_FAIL;
    TextureEntry& entry = *m_textures[i];
    if (std::u16string_view(entry.path) == std::u16string_view(path)) return RetryIfMissing(i);
    // The old picture goes before the new one is tried, so after a failure the index shows nothing
    // rather than a picture that does not belong to its path.
    entry.texture.reset();
    WStrCopy(entry.path, TEXTURE_PATH_CHARS, path);
    entry.format = format;
    return m_device ? LoadTexture(i) : S_OK;
}

HRESULT CTextureManager::LoadTexture(int i) {
    if (i < 0 || i >= static_cast<int>(m_textures.size())) return E_INVALIDARG;
    TextureEntry& entry = *m_textures[i];
    if (!entry.path[0]) return S_OK;
    entry.texture.reset();
    std::unique_ptr<plat::Texture> texture;
    HRESULT hr = plat::CreateTextureFromFile(m_device, entry.path, plat::TextureFilter::Default, &entry.info, texture);
    // Success without a texture counts as failure, so S_OK for an entry with a path means its
    // texture is there.
    if (SUCCEEDED(hr) && !texture) hr = E_FAIL;
    if (FAILED(hr)) {
        char16_t line[kLogChars];
        FormatW(line, kLogChars, u"[CTextureManager::LoadTexture] D3DXCreateTextureFromFileEx\n -Could not load texture %s!\n",
                entry.path);
        LogMessageW(u"%s", line);
        return hr;
    }
    entry.texture = std::move(texture);
    return S_OK;
}

HRESULT CTextureManager::OnCreateDevice(plat::Device* device) {
    m_device = device;
    for (size_t i = 0; i < m_textures.size(); ++i) {
        const HRESULT hr = LoadTexture(static_cast<int>(i));
        // The first failure ends the pass and leaves later entries unvisited, but m_device is
        // already set, so AddTexture can still load them by path.
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// Textures are not reloaded here; only the pointer cleared by OnLostDevice comes back.
HRESULT CTextureManager::OnResetDevice(plat::Device* device) {
    m_device = device;
    return S_OK;
}

HRESULT CTextureManager::OnLostDevice() {
    m_device = nullptr;
    return S_OK;
}

HRESULT CTextureManager::OnDestroyDevice() {
    m_device = nullptr;
    // Only the textures go. Paths stay in the list, so the next OnCreateDevice can fill the same
    // indices again.
    for (auto& entry : m_textures) entry->texture.reset();
    return S_OK;
}

// Ends the life of the indices given out so far; the next added path gets 0 again.
void CTextureManager::RemoveAll() { m_textures.clear(); }

size_t CTextureManager::LoadedCount() const {
    size_t n = 0;
    for (const auto& entry : m_textures) n += entry && entry->texture ? 1 : 0;
    return n;
}
