// Packs module rectangles into one sheet with a transparent gutter between them: sprites are
// drawn at float positions with linear filtering, so neighbours must not touch.
#pragma once
#include <vector>

namespace datakit {

constexpr int kSheetGutter = 2;
constexpr int kMaxSheetSize = 4096;

struct PackRect {
    int w = 0, h = 0;       // in
    int x = 0, y = 0;       // out
};

// Places every rectangle (order kept in the vector). With fixedWidth/fixedHeight > 0 the sheet
// has that size; otherwise the smallest power-of-two sheet that holds them all is chosen.
// False when they do not fit.
bool PackSheet(std::vector<PackRect>& rects, int gutter, int fixedWidth, int fixedHeight,
               int& sheetWidth, int& sheetHeight);

} // namespace datakit
