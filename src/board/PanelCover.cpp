// The panel's frame is looked at once its pictures are uploaded (their opacity is noted then):
// each band of rows is cut into cells, a cell counts where every texel in it is opaque, and runs
// of such cells become the rectangles, so they are few and lie wholly under opaque pixels.
#include "board/PanelCover.h"

#include <algorithm>

#include "media/SpriteCollection.h"
#include "platform/Texture.h"

namespace {

constexpr int kPanelAnim = 0;
constexpr int kBandRows = 16;
constexpr int kCellColumns = 8;

void AddModule(const FrameModule& fm, const plat::Texture& texture, std::vector<plat::RectI>& out) {
    const int tw = static_cast<int>(texture.Width()), th = static_cast<int>(texture.Height());
    const int left = std::max(0, fm.source.left), right = std::min(tw, fm.source.right);
    const int top = std::max(0, fm.source.top), bottom = std::min(th, fm.source.bottom);
    for (int y0 = top; y0 < bottom; y0 += kBandRows) {
        const int y1 = std::min(bottom, y0 + kBandRows);
        int start = -1;
        for (int x = left; x <= right; x += kCellColumns) {
            const int x1 = std::min(right, x + kCellColumns);
            const bool opaque = x < right && texture.RegionOpaque(x, y0, x1, y1);
            if (opaque && start < 0) start = x;
            if (!opaque && start >= 0) {
                out.push_back({fm.OX + start - fm.source.left, fm.OY + y0 - fm.source.top, fm.OX + x - fm.source.left,
                               fm.OY + y1 - fm.source.top});
                start = -1;
            }
        }
    }
}

const plat::Texture* ModuleTexture(const SpriteCollection& igm, int32_t module) {
    if (module < 0 || static_cast<size_t>(module) >= igm.m_frameModules.size()) return nullptr;
    const int32_t image = igm.m_frameModules[static_cast<size_t>(module)]->imageIdx;
    if (image < 0 || static_cast<size_t>(image) >= igm.m_images.size()) return nullptr;
    return igm.m_images[static_cast<size_t>(image)]->texture.get();
}

} // namespace

const std::vector<plat::RectI>& PanelCoverRects(const SpriteCollection& igm) {
    struct Cache {
        const SpriteCollection* collection = nullptr;
        const plat::Texture* texture = nullptr;
        size_t modules = 0;
    };
    static Cache cache;
    static std::vector<plat::RectI> rects;
    const AnimationFrame* step = igm.m_loaded ? igm.FindStep(kPanelAnim, 0) : nullptr;
    const plat::Texture* first = step && !step->modules.empty() ? ModuleTexture(igm, step->modules.front()) : nullptr;
    if (cache.collection == &igm && cache.texture == first && cache.modules == igm.m_frameModules.size()) return rects;
    rects.clear();
    if (!step) return rects;
    for (int32_t module : step->modules) {
        if (const plat::Texture* texture = ModuleTexture(igm, module))
            AddModule(*igm.m_frameModules[static_cast<size_t>(module)], *texture, rects);
    }
    // Until the pictures have gone up their opacity is not known: nothing is kept, and the next
    // frame looks again.
    if (!rects.empty()) cache = {&igm, first, igm.m_frameModules.size()};
    return rects;
}
