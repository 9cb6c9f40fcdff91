// Textures: ARGB pixels uploaded to GL on first use. A device reset loses nothing: the pixels
// stay in memory, or (for pictures from files, which nothing edits) live on in the GL texture
// alone and come back from it when the context ends or someone asks for them. Until its first
// use such a picture is only its file's bytes, decoded when it is drawn or read. Image files
// decode through libpng and libjpeg.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>
#include "platform/GfxDevice.h"
#include "platform/GlContext.h"
#include "platform/Result.h"

namespace plat {

class Device;

enum class ImageFileFormat : uint32_t { Unknown = 0, Png = 1, Jpeg = 2 };
enum : uint32_t { FORMAT_A8R8G8B8 = 21, FORMAT_X8R8G8B8 = 22 };

// What the image loader reports about the file itself (not the padded texture).
struct ImageInfo {
    uint32_t width = 0, height = 0, depth = 1, mipLevels = 1;
    uint32_t format = FORMAT_A8R8G8B8;
    uint32_t resourceType = 3;            // "texture"
    ImageFileFormat fileFormat = ImageFileFormat::Unknown;
};

// How a file's image is fitted into its power-of-two texture.
enum class TextureFilter {
    None,      // unscaled in the top-left, transparent padding
    Default,   // stretched to the power-of-two size
};

class Texture : private detail::GlContextUser {
public:
    Texture(uint32_t width, uint32_t height);   // cleared to 0x00000000
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    uint32_t Width() const { return m_width; }     // texture size (power of two for image files)
    uint32_t Height() const { return m_height; }
    // ARGB, row 0 on top; call MarkDirty after writing. Pixels that were let go come back from
    // GL first, and from then on stay in memory.
    uint32_t* Pixels();
    const uint32_t* Pixels() const;
    void MarkDirty() {
        BeforeChange();
        m_dirty = true;
        ++m_version;
    }
    // This texture among all made in the process, and how often its pixels changed: a frame
    // drawn with the same serial and version of a texture drew the same texels.
    uint64_t Serial() const { return m_serial; }
    uint64_t Version() const { return m_version; }
    // The pixels changed in GL alone (a capture drawn into it); about to change: see NoteChanging.
    void MarkChangedInGl() { ++m_version; }
    void NoteChanging() const { detail::BeforeGlResourceChange(this); }
    // The pixels go once they are uploaded: for a picture nothing draws into, GL's copy is the
    // only one needed.
    void ReleasePixelsAfterUpload() { m_releaseAfterUpload = true; }
    // Every texel becomes argb; the memory for them is made only when they are first read or
    // drawn (a capture texture waits a long time for its first capture).
    void Fill(uint32_t argb);
    // False while GL, the picture's file bytes or a pending fill hold the only copy of the pixels.
    bool PixelsInMemory() const { return !m_pixelsOnlyInGl && m_file.empty() && !m_fillPending; }
    // Textures alive now, of every owner: what a long run watches for growth.
    static size_t LiveCount() { return s_live; }

    // Whether every texel of the rectangle (texels, right and bottom exclusive, inside the
    // texture) is opaque, as uploaded last; false while pixels changed since or never went up.
    bool RegionOpaque(int left, int top, int right, int bottom) const;
    // Rectangles (texels, inside the region) whose every texel is opaque, as uploaded last: few
    // and large, found from the blocks of texels that are opaque, worked out once per region
    // and upload. Empty while the opacity is not known.
    const std::vector<RectI>& OpaqueRects(const RectI& region) const;

    // Called before any texture is changed or destroyed, so that drawing held back with it
    // goes out first (one hook for the process; textures live on the main thread).
    static void SetBeforeChange(void (*hook)()) { s_beforeChange = hook; }

    // Device side (used by the platform only).
    uint32_t GLName();                              // uploads if needed; 0 without a GL context
    bool m_dirty = true;
private:
    friend HRESULT CreateTextureFromFile(Device*, const char16_t*, TextureFilter, ImageInfo*, std::unique_ptr<Texture>&);
    // A picture held as its checked file bytes until first used.
    Texture(uint32_t width, uint32_t height, std::vector<uint8_t> file, TextureFilter filter);
    void SaveBeforeContextEnds() override;
    void TakePixelsBack() const;
    void DecodeFile() const;
    void MakePixels() const;

    uint32_t m_width, m_height;
    const uint64_t m_serial = detail::NextResourceSerial();
    uint64_t m_version = 0;
    mutable std::vector<uint32_t> m_pixels;
    mutable bool m_pixelsOnlyInGl = false;
    mutable std::vector<uint8_t> m_file;            // the picture's file while nothing used it
    mutable bool m_fillPending = false;             // the pixels are all m_fill, not yet made
    uint32_t m_fill = 0;
    TextureFilter m_filter = TextureFilter::None;
    bool m_releaseAfterUpload = false;
    void NoteOpacity();
    void BeforeChange() const {
        if (s_beforeChange) s_beforeChange();
    }
    static inline void (*s_beforeChange)() = nullptr;
    mutable std::unordered_map<uint64_t, std::vector<RectI>> m_opaqueRects;
    uint32_t m_glName = 0;
    uint32_t m_glContext = 0;                       // the GL context m_glName belongs to
    // Which blocks of texels were all opaque at the last upload: a grid of at most 1024 x 1024
    // blocks (single texels in all but the largest textures), one bit each, row by row,
    // worked out while the pixels are still in memory so that drawing can leave out blending
    // and what opaque quads cover.
    std::vector<uint64_t> m_opaqueBlocks;
    uint32_t m_blockWidth = 1, m_blockHeight = 1, m_blockWords = 0;
    static inline size_t s_live = 0;                // made and destroyed on the main thread only
};

uint32_t NextPowerOfTwo(uint32_t v);

// Decodes a PNG or JPEG file (path in the game's form, backslashes allowed) into ARGB pixels.
HRESULT DecodeImageFile(const char16_t* path, std::vector<uint32_t>& argb, ImageInfo& info);

// Creates a texture from an image file with power-of-two sizes (see TextureFilter). The device
// may be null in tests. info, when not null, receives the file's own size.
HRESULT CreateTextureFromFile(Device* device, const char16_t* path, TextureFilter filter,
                              ImageInfo* info, std::unique_ptr<Texture>& out);
// A blank texture of exactly the given size, transparent black.
HRESULT CreateTexture(Device* device, uint32_t width, uint32_t height, std::unique_ptr<Texture>& out);

// Writes ARGB pixels (row 0 on top) as an RGBA PNG; used by tests and the content kit.
bool WritePNG(const char* utf8Path, const uint32_t* argb, uint32_t width, uint32_t height);
// The same as a JPEG (alpha dropped); quality 1..100.
bool WriteJPEG(const char* utf8Path, const uint32_t* argb, uint32_t width, uint32_t height, int quality = 90);

} // namespace plat
