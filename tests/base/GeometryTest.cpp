// Rectangles and the inclusive hit tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "base/Geometry.h"
#include "base/InputState.h"

namespace {

// Runs one table of points and rectangles through four hit tests that must agree: plain integers,
// point and rectangle objects, and the two mouse forms, which read g_mouseX and g_mouseY. A second
// test covers the rectangle setters.
TEST(Geometry, HitTestsIncludeBothEdges) {
    struct Case {
        int px, py, x, y, w, h;
        bool inside;
    };
    const Case cases[] = {
        {10, 10, 0, 0, 10, 10, true},    // bottom-right corner
        {0, 0, 0, 0, 10, 10, true},      // top-left corner
        {11, 10, 0, 0, 10, 10, false},
        {10, 11, 0, 0, 10, 10, false},
        {-1, 5, 0, 0, 10, 10, false},
        {5, 3, 5, 0, 0, 10, true},       // width 0 keeps its left edge
        {6, 3, 5, 0, 0, 10, false},
        {5, 5, 5, 5, -1, -1, false},     // negative size covers nothing
        // Edges near the integer limit must not wrap around.
        {std::numeric_limits<int32_t>::max(), 0, std::numeric_limits<int32_t>::max() - 5, 0, 10, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointInRect(c.px, c.py, c.x, c.y, c.w, c.h), c.inside) << c.px << "," << c.py;
        CPointXY p;
        p.Set(c.px, c.py);
        CRectXYWH r;
        r.Set(c.x, c.y, c.w, c.h);
        EXPECT_EQ(PointInRectXYWH(p, r), c.inside);
        // The mouse forms take only a rectangle, so the point goes in through the globals, which
        // are zeroed after the loop for later tests.
        g_mouseX = c.px;
        g_mouseY = c.py;
        EXPECT_EQ(MouseInRect(c.x, c.y, c.w, c.h), c.inside ? 1 : 0);
        EXPECT_EQ(MouseInRectXYWH(r), c.inside ? 1 : 0);
    }
    g_mouseX = g_mouseY = 0;
}

TEST(Geometry, RectangleSettersReturnTheRectangle) {
    CRectXYWH r;
    // Comparing addresses shows that the same object comes back, not a copy.
    EXPECT_EQ(&SetQuad(r, 1, 2, 3, 4), &r);
    EXPECT_EQ(r.x + r.y + r.w + r.h, 10);
    CRectXYWH copy;
    copy.Copy(r);
    EXPECT_EQ(copy.w, 3);
    EXPECT_EQ(copy.h, 4);
    EXPECT_EQ(&r.Clear(), &r);
    // The OR is zero only if all four fields are zero; in a sum, opposite signs could cancel.
    EXPECT_EQ(r.x | r.y | r.w | r.h, 0);
}

} // namespace
