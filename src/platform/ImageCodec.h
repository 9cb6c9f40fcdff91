// PNG and JPEG coding between file bytes and ARGB pixels (row 0 on top, straight alpha). Only
// the texture code and its tests reach in here; the game goes through Texture.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>
#include "platform/Result.h"
#include "platform/Texture.h"

namespace plat::detail {

// Larger pictures are refused before any pixel memory is taken: no picture of the game comes
// near this, and a damaged header must not be able to ask for gigabytes.
constexpr uint32_t kMaxImageSide = 16384;
// And no more pixels than the largest picture the game draws could need (64 MB decoded): a
// header claiming more is refused before its pixels are allocated.
constexpr uint64_t kMaxImagePixels = uint64_t(4096) * 4096;
// No chunk of a PNG file may ask for more memory than the raw pixels of that largest picture
// (the image data itself is bounded by the picture's size instead); a text or profile chunk
// claiming gigabytes is refused before anything is allocated for it.
constexpr size_t kMaxPngChunkBytes = size_t(kMaxImagePixels) * 4;

struct DecodedImage {
    uint32_t width = 0, height = 0;
    bool hasAlpha = false;
    ImageFileFormat format = ImageFileFormat::Unknown;
    std::vector<uint32_t> argb;
};

// E_INVALIDDATA for anything that is not a complete, undamaged PNG or JPEG picture within the
// pixel budget. JPEG in grey, colour, CMYK and YCCK.
HRESULT DecodeImageBytes(const uint8_t* data, size_t size, DecodedImage& out);

// The largest single block the PNG decoder asked for during this thread's last PNG decode
// (the pixels, which the game allocates itself, not counted): what a damaged file cost.
size_t LargestPngRequest();

bool EncodePNG(FILE* file, const uint32_t* argb, uint32_t width, uint32_t height);
bool EncodeJPEG(FILE* file, const uint32_t* argb, uint32_t width, uint32_t height, int quality);

} // namespace plat::detail
