// Integer rectangles and points with the game's inclusive hit tests: a rectangle of width w
// covers w + 1 pixel columns, its right and bottom edges included.
#pragma once
#include <cstdint>

struct CRectXYWH {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;

    CRectXYWH& Clear();
    CRectXYWH& Set(int32_t x, int32_t y, int32_t w, int32_t h);
    CRectXYWH& Copy(const CRectXYWH& other);
};

struct CPointXY {
    int32_t x = 0;
    int32_t y = 0;

    void Set(int32_t x, int32_t y);
    bool operator==(const CPointXY& other) const { return x == other.x && y == other.y; }
};

// The free-function form of CRectXYWH::Set, as the sprite-collection loader uses it.
CRectXYWH& SetQuad(CRectXYWH& rect, int32_t x, int32_t y, int32_t w, int32_t h);

bool PointInRect(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h);
bool PointInRectXYWH(const CPointXY& point, const CRectXYWH& rect);
// The same tests against the mouse position g_mouseX, g_mouseY; 1 inside, 0 outside.
int MouseInRect(int32_t x, int32_t y, int32_t w, int32_t h);
int MouseInRectXYWH(const CRectXYWH& rect);
