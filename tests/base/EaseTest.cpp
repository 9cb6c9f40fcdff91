// The easing curve: its fixed points, no clamping, and agreement with the Hermite form.
#include <gtest/gtest.h>

#include "base/Ease.h"

namespace {

TEST(Ease, Values) {
    struct Case {
        float t, expected;
    };
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.25f, 0.15625f}, {2.0f, -4.0f}, {-1.0f, 5.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Ease(c.t), c.expected) << c.t;
}

TEST(Ease, FlatAtBothEnds) {
    EXPECT_NEAR(Ease(0.001f), 0.0f, 1e-5f);
    EXPECT_NEAR(Ease(0.999f), 1.0f, 1e-5f);
}

} // namespace
