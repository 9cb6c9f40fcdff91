// How flat the flattest 40 x 40 patch of a picture is: the smallest spread of brightness (the
// brightest pixel less the darkest, 0 to 255) over every such patch, stepped by 20 pixels. A
// painted scene has texture everywhere; an untextured fill of that size shows as a spread
// near 0.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace flatpatch {

struct Result { int spread = 255; int x = 0, y = 0; };

inline Result Flattest(const std::vector<uint32_t>& argb, int stride, int width, int height) {
    Result best;
    for (int by = 0; by + 40 <= height; by += 20)
        for (int bx = 0; bx + 40 <= width; bx += 20) {
            int lo = 255, hi = 0;
            for (int y = by; y < by + 40; ++y)
                for (int x = bx; x < bx + 40; ++x) {
                    const uint32_t p = argb[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
                    const int l = (3 * static_cast<int>((p >> 16) & 0xFF) + 6 * static_cast<int>((p >> 8) & 0xFF) +
                                   static_cast<int>(p & 0xFF)) / 10;
                    lo = std::min(lo, l);
                    hi = std::max(hi, l);
                }
            if (hi - lo < best.spread) best = Result{hi - lo, bx, by};
        }
    return best;
}

} // namespace flatpatch
