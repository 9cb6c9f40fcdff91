// The tick table in float arithmetic, at the 25 frames per second the frame-time clamp gives.
#include <gtest/gtest.h>

#include "base/TickTable.h"

namespace {

constexpr float kFrame = 0.04f;

// The first frame (1-based) in which the slot of periodMs fires.
int FirstFiringFrame(CTickTable& table, int periodMs, int maxFrames = 200) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        table.Update(kFrame, 0.0f);
        if (table.fired[periodMs / table.periodMs]) return frame;
    }
    return -1;
}

TEST(CTickTable, BuildsTheGlobalShape) {
    CTickTable table(2000, 10);
    EXPECT_EQ(table.count, 200);
    EXPECT_EQ(table.periodMs, 10);
    EXPECT_FLOAT_EQ(table.periodSec, 0.01f);
    for (int i = 0; i < table.count; ++i) {
        EXPECT_EQ(table.phase[i], 0.0f);
        EXPECT_EQ(table.fired[i], 0);
    }
}

TEST(CTickTable, ShortPeriodsFireEveryFrameAndSlotZeroNever) {
    CTickTable table(2000, 10);
    for (int frame = 0; frame < 30; ++frame) {
        table.Update(kFrame, 123.0f);
        // 4 x 0.01f equals 0.04f exactly in float, so slot 4 fires every frame as well.
        for (int slot = 1; slot <= 4; ++slot) ASSERT_EQ(table.fired[slot], 1) << "slot " << slot << " frame " << frame;
        ASSERT_EQ(table.fired[0], 0);
        ASSERT_EQ(table.phase[0], 0.0f);
    }
}

TEST(CTickTable, FloatAccumulationTiming) {
    struct Case {
        int periodMs;
        int firstFrame;
    };
    // Ten frames of 0.04f sum to just below 0.4f, so the 400 ms slot fires in frame 11.
    const Case cases[] = {{400, 11}, {1000, 25}, {50, 2}};
    for (const Case& c : cases) {
        CTickTable table(2000, 10);
        EXPECT_EQ(FirstFiringFrame(table, c.periodMs), c.firstFrame) << c.periodMs << " ms";
    }
}

TEST(CTickTable, LongFrameFiresOnceAndKeepsTheRemainder) {
    CTickTable table(2000, 10);
    table.Update(0.35f, 0.0f);
    EXPECT_EQ(table.fired[10], 1);          // 100 ms slot, three periods passed in one frame
    EXPECT_NEAR(table.phase[10], 0.05f, 1e-5f);
    table.Update(0.0f, 0.0f);
    EXPECT_EQ(table.fired[10], 0);
}

TEST(CTickTable, DegenerateShapesHaveNoSlots) {
    CTickTable zeroPeriod(2000, 0);
    CTickTable negative(-10, 10);
    EXPECT_EQ(zeroPeriod.count, 0);
    EXPECT_EQ(negative.count, 0);
    zeroPeriod.Update(kFrame, 0.0f);   // nothing to touch, nothing to crash
}

} // namespace
