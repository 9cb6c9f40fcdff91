// The window icon: the picture decoded as for a texture and handed to SDL as an ARGB surface.
#include "platform/WindowIcon.h"

#include <SDL.h>

#include "platform/Files.h"
#include "platform/FrameworkState.h"
#include "platform/ImageCodec.h"

namespace plat {

HRESULT SetWindowIcon(const char16_t* picturePath) {
    SDL_Window* window = detail::State().window;
    if (!window) return E_FAIL;
    // An icon is small; a larger file is not one of the game's icons.
    constexpr size_t kMaxIconFileBytes = 4u << 20;
    std::vector<uint8_t> bytes;
    if (const HRESULT read = ReadWholeFile(picturePath, bytes, kMaxIconFileBytes); FAILED(read)) return read;
    detail::DecodedImage image;
    if (const HRESULT decoded = detail::DecodeImageBytes(bytes.data(), bytes.size(), image); FAILED(decoded))
        return decoded;
    constexpr uint32_t kMaxIconSide = 1024;
    if (image.width == 0 || image.height == 0 || image.width > kMaxIconSide || image.height > kMaxIconSide)
        return E_INVALIDDATA;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        image.argb.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
        static_cast<int>(image.width * 4), SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return E_FAIL;
    SDL_SetWindowIcon(window, surface);   // SDL keeps its own copy
    SDL_FreeSurface(surface);
    return S_OK;
}

} // namespace plat
