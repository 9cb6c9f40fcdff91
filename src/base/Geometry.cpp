// Rectangles, points and the inclusive hit tests of controls and sprites.
#include "base/Geometry.h"

#include "base/InputState.h"

CRectXYWH& CRectXYWH::Clear() {
    x = y = w = h = 0;
    return *this;
}

CRectXYWH& CRectXYWH::Set(int32_t nx, int32_t ny, int32_t nw, int32_t nh) {
    x = nx;
    y = ny;
    w = nw;
    h = nh;
    return *this;
}

CRectXYWH& CRectXYWH::Copy(const CRectXYWH& other) {
    x = other.x;
    y = other.y;
    w = other.w;
    h = other.h;
    return *this;
}

void CPointXY::Set(int32_t nx, int32_t ny) {
    x = nx;
    y = ny;
}

CRectXYWH& SetQuad(CRectXYWH& rect, int32_t x, int32_t y, int32_t w, int32_t h) { return rect.Set(x, y, w, h); }

bool PointInRect(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h) {
    // 64-bit edges: a rectangle near the integer limits from a data file must not overflow.
    const int64_t right = static_cast<int64_t>(x) + w;
    const int64_t bottom = static_cast<int64_t>(y) + h;
    return x <= px && px <= right && y <= py && py <= bottom;
}

bool PointInRectXYWH(const CPointXY& point, const CRectXYWH& rect) {
    return PointInRect(point.x, point.y, rect.x, rect.y, rect.w, rect.h);
}

int MouseInRect(int32_t x, int32_t y, int32_t w, int32_t h) { return PointInRect(g_mouseX, g_mouseY, x, y, w, h) ? 1 : 0; }

int MouseInRectXYWH(const CRectXYWH& rect) { return MouseInRect(rect.x, rect.y, rect.w, rect.h); }
