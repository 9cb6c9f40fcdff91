// The picture targets' load: a texture made from the file unscaled (sprites, splashes) and
// stretched to its power-of-two size (the texture list).
#pragma once
#include <memory>
#include <string>

#include "platform/Texture.h"

namespace fuzz {

inline void LoadPicture(const std::u16string& path) {
    for (const plat::TextureFilter filter : {plat::TextureFilter::None, plat::TextureFilter::Default}) {
        std::unique_ptr<plat::Texture> texture;
        plat::ImageInfo info;
        if (FAILED(plat::CreateTextureFromFile(nullptr, path.c_str(), filter, &info, texture))) return;
    }
}

} // namespace fuzz
