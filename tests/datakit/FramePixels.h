// Reading a written collection's frames back as pixels: the colour a frame puts at a point
// relative to its anchor, from the images the game decodes.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "media/SpriteCollection.h"
#include "platform/Texture.h"

namespace framepixels {

class FramePixels {
public:
    explicit FramePixels(const SpriteCollection& coll) : m_coll(coll) {}

    // The ARGB colour of the topmost module of (anim, frame) at (x, y); 0 where none covers it.
    uint32_t At(int anim, int frame, int x, int y) {
        const AnimationFrame* step = m_coll.FindStep(anim, frame);
        if (!step) return 0;
        for (auto it = step->modules.rbegin(); it != step->modules.rend(); ++it) {
            const FrameModule& fm = *m_coll.m_frameModules[static_cast<size_t>(*it)];
            const int mx = x - step->DX - fm.OX, my = y - step->DY - fm.OY;
            if (mx < 0 || my < 0 || mx >= fm.W || my >= fm.H) continue;
            const Image& image = Decoded(fm.imageIdx);
            if (image.pixels.empty()) return 0;
            return image.pixels[static_cast<size_t>(fm.Y + my) * image.width + static_cast<size_t>(fm.X + mx)];
        }
        return 0;
    }
    uint32_t AlphaAt(int anim, int frame, int x, int y) { return At(anim, frame, x, y) >> 24; }

private:
    struct Image {
        std::vector<uint32_t> pixels;
        uint32_t width = 0;
    };
    const Image& Decoded(int index) {
        auto found = m_images.find(index);
        if (found != m_images.end()) return found->second;
        Image& image = m_images[index];
        plat::ImageInfo info;
        if (plat::DecodeImageFile(m_coll.m_images[static_cast<size_t>(index)]->path, image.pixels, info) == S_OK)
            image.width = info.width;
        else
            image.pixels.clear();
        return image;
    }
    const SpriteCollection& m_coll;
    std::map<int, Image> m_images;
};

} // namespace framepixels
