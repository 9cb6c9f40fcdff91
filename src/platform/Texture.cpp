// Textures: ARGB pixels in memory with a GL copy made on demand, and the rules that fit an
// image file into its power-of-two texture.
#include "platform/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <epoxy/gl.h>
#include "platform/Files.h"
#include "platform/GlContext.h"
#include "platform/ImageCodec.h"
#include "platform/InputText.h"

namespace plat {

namespace {

// Picture files of the game are well under this; a bigger one is not read into memory at all.
constexpr size_t kMaxImageFileBytes = 256L * 1024 * 1024;

uint8_t Channel(uint32_t c, int shift) { return static_cast<uint8_t>(c >> shift); }

// Bilinear resampling with pixel centres mapped onto each other and the edges clamped.
void Stretch(const std::vector<uint32_t>& src, uint32_t sw, uint32_t sh, uint32_t* dst, uint32_t dw, uint32_t dh) {
    const float sx = static_cast<float>(sw) / static_cast<float>(dw);
    const float sy = static_cast<float>(sh) / static_cast<float>(dh);
    for (uint32_t y = 0; y < dh; ++y) {
        const float fy = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(sh - 1));
        const uint32_t y0 = static_cast<uint32_t>(fy);
        const uint32_t y1 = std::min(y0 + 1, sh - 1);
        const float ty = fy - static_cast<float>(y0);
        for (uint32_t x = 0; x < dw; ++x) {
            const float fx = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(sw - 1));
            const uint32_t x0 = static_cast<uint32_t>(fx);
            const uint32_t x1 = std::min(x0 + 1, sw - 1);
            const float tx = fx - static_cast<float>(x0);
            const uint32_t c00 = src[size_t(y0) * sw + x0], c10 = src[size_t(y0) * sw + x1];
            const uint32_t c01 = src[size_t(y1) * sw + x0], c11 = src[size_t(y1) * sw + x1];
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const float top = Channel(c00, shift) + (Channel(c10, shift) - Channel(c00, shift)) * tx;
                const float bottom = Channel(c01, shift) + (Channel(c11, shift) - Channel(c01, shift)) * tx;
                const float v = top + (bottom - top) * ty;
                out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 255.0f))) << shift;
            }
            dst[size_t(y) * dw + x] = out;
        }
    }
}

} // namespace

Texture::Texture(uint32_t width, uint32_t height)
    : m_width(width), m_height(height), m_pixels(size_t(width) * height, 0) {
    ++s_live;
}

Texture::Texture(uint32_t width, uint32_t height, std::vector<uint8_t> file, TextureFilter filter)
    : m_width(width), m_height(height), m_file(std::move(file)), m_filter(filter), m_releaseAfterUpload(true) {
    ++s_live;
}

Texture::~Texture() {
    BeforeChange();
    NoteChanging();
    --s_live;
    if (m_pixelsOnlyInGl) detail::RemoveGlContextUser(this);
    if (m_glName != 0 && m_glContext == detail::CurrentGlContext()) glDeleteTextures(1, &m_glName);
}

uint32_t* Texture::Pixels() {
    BeforeChange();
    // Whoever asks for the pixels to write may change them.
    NoteChanging();
    ++m_version;
    TakePixelsBack();
    return m_pixels.data();
}

const uint32_t* Texture::Pixels() const {
    TakePixelsBack();
    return m_pixels.data();
}

namespace {
// Fits a decoded picture into the texture's pixels (see TextureFilter).
void FitPicture(const std::vector<uint32_t>& argb, uint32_t w, uint32_t h, TextureFilter filter, uint32_t* dst,
                uint32_t tw, uint32_t th) {
    if (filter == TextureFilter::None || (tw == w && th == h)) {
        for (uint32_t y = 0; y < h; ++y) std::copy_n(argb.data() + size_t(y) * w, w, dst + size_t(y) * tw);
    } else {
        Stretch(argb, w, h, dst, tw, th);
    }
}
} // namespace

void Texture::DecodeFile() const {
    if (m_file.empty()) return;
    std::vector<uint8_t> file = std::move(m_file);
    m_file = std::vector<uint8_t>();
    m_pixels.assign(size_t(m_width) * m_height, 0);
    // The bytes decoded when the texture was made, so this only fails when memory runs out.
    detail::DecodedImage image;
    if (FAILED(detail::DecodeImageBytes(file.data(), file.size(), image)) || NextPowerOfTwo(image.width) != m_width ||
        NextPowerOfTwo(image.height) != m_height) {
        std::fprintf(stderr, "A %u x %u picture could not be decoded again\n", m_width, m_height);
        return;
    }
    FitPicture(image.argb, image.width, image.height, m_filter, m_pixels.data(), m_width, m_height);
}

void Texture::Fill(uint32_t argb) {
    BeforeChange();
    NoteChanging();
    ++m_version;
    if (m_pixelsOnlyInGl) detail::RemoveGlContextUser(this);
    m_pixelsOnlyInGl = false;
    m_file = std::vector<uint8_t>();
    m_pixels = std::vector<uint32_t>();
    m_fill = argb;
    m_fillPending = true;
    m_dirty = true;
}

// The pixels from whatever stands for them: the file's bytes or a fill.
void Texture::MakePixels() const {
    DecodeFile();
    if (!m_fillPending) return;
    m_fillPending = false;
    m_pixels.assign(size_t(m_width) * m_height, m_fill);
}

void Texture::TakePixelsBack() const {
    MakePixels();
    if (!m_pixelsOnlyInGl) return;
    m_pixelsOnlyInGl = false;
    detail::RemoveGlContextUser(const_cast<Texture*>(this));
    m_pixels.assign(size_t(m_width) * m_height, 0);
    if (m_glName == 0 || m_glContext != detail::CurrentGlContext()) {
        // The context went without telling (its owner broke the order): the picture is gone.
        std::fprintf(stderr, "A %u x %u texture lost its pixels with its GL context\n", m_width, m_height);
        return;
    }
    // The binding is put back, so whoever tracks what is bound is not misled.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, m_glName);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, m_pixels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void Texture::SaveBeforeContextEnds() {
    TakePixelsBack();
    // The next context needs its own copy, made from these pixels (and let go again).
    m_dirty = true;
}

uint32_t Texture::GLName() {
    const uint32_t context = detail::CurrentGlContext();
    if (context == 0 || m_width == 0 || m_height == 0) return 0;
    if (m_glContext != context) {
        // Pixels held only by another context that is still alive cannot be had from here.
        if (m_pixelsOnlyInGl) TakePixelsBack();
        m_glName = 0;
        m_glContext = context;
    }
    MakePixels();
    if (m_glName == 0) {
        glGenTextures(1, &m_glName);
        glBindTexture(GL_TEXTURE_2D, m_glName);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // Memory row 0 goes first, so v = 0 is the picture's top, as the game's coordinates expect.
        NoteOpacity();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), 0,
                     GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, m_pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        m_dirty = false;
        if (m_releaseAfterUpload) {
            m_pixels = std::vector<uint32_t>();
            m_pixelsOnlyInGl = true;
            detail::AddGlContextUser(this);
        }
    } else if (m_dirty) {
        NoteOpacity();
        glBindTexture(GL_TEXTURE_2D, m_glName);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height),
                        GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, m_pixels.data());
        m_dirty = false;
    }
    return m_glName;
}

namespace {
// Blocks per side at most: a texture up to this size has its opacity texel by texel.
constexpr uint32_t kOpacityGrid = 1024;
}

void Texture::NoteOpacity() {
    m_opaqueRects.clear();
    m_opaqueBlocks.clear();
    if (m_pixels.size() != size_t(m_width) * m_height || m_width == 0 || m_height == 0) return;
    m_blockWidth = (m_width + kOpacityGrid - 1) / kOpacityGrid;
    m_blockHeight = (m_height + kOpacityGrid - 1) / kOpacityGrid;
    const uint32_t columns = (m_width + m_blockWidth - 1) / m_blockWidth;
    const uint32_t rows = (m_height + m_blockHeight - 1) / m_blockHeight;
    m_blockWords = (columns + 63) / 64;
    m_opaqueBlocks.assign(size_t(rows) * m_blockWords, 0);
    // A bit starts set and goes at the first texel of its block that is not opaque.
    for (uint32_t by = 0; by < rows; ++by) {
        uint64_t* row = &m_opaqueBlocks[size_t(by) * m_blockWords];
        for (uint32_t bx = 0; bx < columns; ++bx) row[bx / 64] |= uint64_t(1) << (bx % 64);
        for (uint32_t y = by * m_blockHeight; y < std::min(m_height, (by + 1) * m_blockHeight); ++y) {
            const uint32_t* line = m_pixels.data() + size_t(y) * m_width;
            for (uint32_t x = 0; x < m_width; ++x)
                if ((line[x] >> 24) != 0xFF) row[(x / m_blockWidth) / 64] &= ~(uint64_t(1) << ((x / m_blockWidth) % 64));
        }
    }
}

bool Texture::RegionOpaque(int left, int top, int right, int bottom) const {
    if (m_dirty || m_opaqueBlocks.empty() || left < 0 || top < 0 || left >= right || top >= bottom ||
        right > static_cast<int>(m_width) || bottom > static_cast<int>(m_height))
        return false;
    const uint32_t bx0 = uint32_t(left) / m_blockWidth, bx1 = uint32_t(right - 1) / m_blockWidth;
    const uint32_t by0 = uint32_t(top) / m_blockHeight, by1 = uint32_t(bottom - 1) / m_blockHeight;
    for (uint32_t by = by0; by <= by1; ++by) {
        const uint64_t* row = &m_opaqueBlocks[size_t(by) * m_blockWords];
        for (uint32_t w = bx0 / 64; w <= bx1 / 64; ++w) {
            const uint32_t from = w == bx0 / 64 ? bx0 % 64 : 0, to = w == bx1 / 64 ? bx1 % 64 : 63;
            const uint64_t span = (to == 63 ? ~uint64_t(0) : (uint64_t(1) << (to + 1)) - 1) & ~((uint64_t(1) << from) - 1);
            if ((row[w] & span) != span) return false;
        }
    }
    return true;
}

const std::vector<RectI>& Texture::OpaqueRects(const RectI& region) const {
    static const std::vector<RectI> kNone;
    if (m_dirty || m_opaqueBlocks.empty() || region.left < 0 || region.top < 0 || region.left >= region.right ||
        region.top >= region.bottom || region.right > static_cast<int>(m_width) || region.bottom > static_cast<int>(m_height))
        return kNone;
    const uint64_t key = uint64_t(uint16_t(region.left)) | uint64_t(uint16_t(region.top)) << 16 |
                         uint64_t(uint16_t(region.right)) << 32 | uint64_t(uint16_t(region.bottom)) << 48;
    const auto [at, added] = m_opaqueRects.try_emplace(key);
    std::vector<RectI>& rects = at->second;
    if (!added) return rects;
    // Row of blocks by row of blocks, the runs of opaque blocks the region crosses; a run just
    // like one in the row above makes that rectangle taller.
    const uint32_t bw = m_blockWidth, bh = m_blockHeight;
    const uint32_t bx0 = uint32_t(region.left) / bw, bx1 = uint32_t(region.right - 1) / bw;
    const uint32_t by0 = uint32_t(region.top) / bh, by1 = uint32_t(region.bottom - 1) / bh;
    const auto opaque = [&](uint32_t bx, uint32_t by) {
        return (m_opaqueBlocks[size_t(by) * m_blockWords + bx / 64] >> (bx % 64)) & 1;
    };
    for (uint32_t by = by0; by <= by1; ++by) {
        const int32_t top = std::max<int32_t>(region.top, int32_t(by * bh));
        const int32_t bottom = std::min<int32_t>(region.bottom, int32_t((by + 1) * bh));
        for (uint32_t bx = bx0; bx <= bx1; ++bx) {
            if (!opaque(bx, by)) continue;
            uint32_t end = bx;
            while (end + 1 <= bx1 && opaque(end + 1, by)) ++end;
            const int32_t left = std::max<int32_t>(region.left, int32_t(bx * bw));
            const int32_t right = std::min<int32_t>(region.right, int32_t((end + 1) * bw));
            bool grown = false;
            for (RectI& r : rects)
                if (!grown && r.left == left && r.right == right && r.bottom == top) {
                    r.bottom = bottom;
                    grown = true;
                }
            if (!grown) rects.push_back({left, top, right, bottom});
            bx = end;
        }
    }
    return rects;
}

uint32_t NextPowerOfTwo(uint32_t v) {
    if (v <= 1) return 1;
    if (v > 0x80000000u) return 0x80000000u;
    --v;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

namespace {
// Reads and decodes the file; `bytes` keeps what was read.
HRESULT ReadImageFile(const char16_t* path, std::vector<uint8_t>& bytes, std::vector<uint32_t>& argb, ImageInfo& info) {
    argb.clear();
    info = ImageInfo{};
    if (!path || !*path) return E_NOTFOUND;
    HRESULT hr = ReadWholeFile(path, bytes, kMaxImageFileBytes);
    if (FAILED(hr)) return hr;
    detail::DecodedImage image;
    hr = detail::DecodeImageBytes(bytes.data(), bytes.size(), image);
    if (FAILED(hr)) return hr;
    info.width = image.width;
    info.height = image.height;
    info.format = image.hasAlpha ? FORMAT_A8R8G8B8 : FORMAT_X8R8G8B8;
    info.fileFormat = image.format;
    argb = std::move(image.argb);
    return S_OK;
}
} // namespace

HRESULT DecodeImageFile(const char16_t* path, std::vector<uint32_t>& argb, ImageInfo& info) {
    std::vector<uint8_t> bytes;
    return ReadImageFile(path, bytes, argb, info);
}

// The picture is decoded here, so that a bad file fails now, and then kept as its file bytes
// (a tenth of its pixels, or less) until it is first drawn or read: many pictures wait a long
// time for that, the book's until a level is over.
HRESULT CreateTextureFromFile(Device*, const char16_t* path, TextureFilter filter, ImageInfo* info,
                              std::unique_ptr<Texture>& out) {
    out.reset();
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> argb;
    ImageInfo fileInfo;
    const HRESULT hr = ReadImageFile(path, bytes, argb, fileInfo);
    if (FAILED(hr)) return hr;
    argb = std::vector<uint32_t>();
    bytes.shrink_to_fit();
    const uint32_t w = fileInfo.width, h = fileInfo.height;
    out.reset(new Texture(NextPowerOfTwo(w), NextPowerOfTwo(h), std::move(bytes), filter));
    if (info) *info = fileInfo;
    return S_OK;
}

HRESULT CreateTexture(Device*, uint32_t width, uint32_t height, std::unique_ptr<Texture>& out) {
    out.reset();
    if (width == 0 || height == 0 || width > detail::kMaxImageSide || height > detail::kMaxImageSide)
        return E_INVALIDARG;
    out = std::make_unique<Texture>(width, height);
    return S_OK;
}

namespace {

template <typename Encoder>
bool WriteImage(const char* utf8Path, Encoder encode) {
    if (!utf8Path || !*utf8Path) return false;
    const std::u16string path = Utf8ToUtf16(utf8Path);
    FILE* f = OpenFile(path.c_str(), "wb");
    if (!f) return false;
    bool ok = encode(f);
    if (std::fclose(f) != 0) ok = false;
    // A half-written picture would only fail later and further away; leave nothing behind.
    if (!ok) RemoveFile(path.c_str());
    return ok;
}

} // namespace

bool WritePNG(const char* utf8Path, const uint32_t* argb, uint32_t width, uint32_t height) {
    return WriteImage(utf8Path, [&](FILE* f) { return detail::EncodePNG(f, argb, width, height); });
}

bool WriteJPEG(const char* utf8Path, const uint32_t* argb, uint32_t width, uint32_t height, int quality) {
    return WriteImage(utf8Path, [&](FILE* f) { return detail::EncodeJPEG(f, argb, width, height, quality); });
}

} // namespace plat
