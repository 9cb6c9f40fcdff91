// The frame time the frame update works with after a stall, a clock step back or garbage.
#include <gtest/gtest.h>

#include <limits>

#include "shell/FrameLoop.h"

namespace {

struct FrameTimeCase { float in, out; };

TEST(FrameTime, ClampedToFortyMilliseconds) {
    const FrameTimeCase cases[] = {
        {0.5f, 0.04f},   // a stall: the game slows down instead of jumping
        {-1.0f, 0.04f},
        {std::numeric_limits<float>::quiet_NaN(), 0.04f},
        {std::numeric_limits<float>::infinity(), 0.04f},
        {0.0f, 0.0f},    // a frame with no time stays without time
        {0.016f, 0.016f},
        {0.04f, 0.04f},
    };
    for (const auto& c : cases) EXPECT_EQ(ClampFrameTime(c.in), c.out) << c.in;
}

} // namespace
