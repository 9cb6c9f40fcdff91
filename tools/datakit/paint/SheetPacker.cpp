// Shelf packing: tallest first, left to right, a new shelf when a row is full. Simple, stable
// (ties keep their order, so the same art gives the same sheet) and tight enough for UI art.
#include "paint/SheetPacker.h"
#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace datakit {
namespace {

int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Packs into a sheet `width` wide; returns the height used, or -1 when a rectangle is too wide.
int PackShelves(std::vector<PackRect>& rects, const std::vector<size_t>& order, int gutter, int width) {
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        PackRect& r = rects[i];
        if (r.w > width) return -1;
        if (x > 0 && x + r.w > width) {
            y += shelf + gutter;
            x = 0;
            shelf = 0;
        }
        r.x = x;
        r.y = y;
        x += r.w + gutter;
        shelf = std::max(shelf, r.h);
    }
    return y + shelf;
}

} // namespace

bool PackSheet(std::vector<PackRect>& rects, int gutter, int fixedWidth, int fixedHeight,
               int& sheetWidth, int& sheetHeight) {
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rects[a].h > rects[b].h; });

    if (fixedWidth > 0 && fixedHeight > 0) {
        const int used = PackShelves(rects, order, gutter, fixedWidth);
        sheetWidth = fixedWidth;
        sheetHeight = fixedHeight;
        return used >= 0 && used <= fixedHeight;
    }
    int widest = 1;
    for (const PackRect& r : rects) widest = std::max(widest, r.w);
    long bestArea = -1;
    int bestW = 0, bestH = 0;
    for (int w = NextPow2(widest); w <= kMaxSheetSize; w <<= 1) {
        const int used = PackShelves(rects, order, gutter, w);
        if (used < 0) continue;
        const int h = NextPow2(std::max(used, 1));
        if (h > kMaxSheetSize) continue;
        const long area = static_cast<long>(w) * h;
        // On a tie the squarer sheet wins: it stays further from the largest texture size.
        if (bestArea < 0 || area < bestArea || (area == bestArea && std::abs(w - h) < std::abs(bestW - bestH))) {
            bestArea = area;
            bestW = w;
            bestH = h;
        }
    }
    if (bestArea < 0) return false;
    sheetHeight = NextPow2(std::max(PackShelves(rects, order, gutter, bestW), 1));
    sheetWidth = bestW;
    return true;
}

} // namespace datakit
