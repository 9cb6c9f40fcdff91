// The additive-blend switches: what was queued is drawn with the blending it was queued under,
// and a switch that is already in place costs no flush.
#include <gtest/gtest.h>

#include "platform/GfxDevice.h"
#include "platform/SpriteBatch.h"
#include "platform/Texture.h"
#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"

namespace {

// Each test runs with g_pSprite pointing at the fixture's own batch, already begun, and the device
// set to ordinary alpha blending. A test queues sprites, calls the switches, then reads the queue
// length, g_additiveBlend and the two blend states. These globals outlive a test, so SetUp and
// TearDown both reset the flag, and the former batch is put back.
class AdditiveBlendTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_pSprite;
        g_pSprite = &m_batch;
        g_additiveBlend = 0;
        m_device.SetRenderState(plat::RS::SrcBlend, plat::BLEND_SRCALPHA);
        m_device.SetRenderState(plat::RS::DestBlend, plat::BLEND_INVSRCALPHA);
        m_batch.Begin(plat::SPRITE_ALPHABLEND | plat::SPRITE_OBJECTSPACE);
    }
    void TearDown() override {
        m_batch.End();
        g_pSprite = m_saved;
        g_additiveBlend = 0;
    }
    void QueueOne() {
        const plat::RectI rect{0, 0, 4, 4};
        m_batch.Draw(&m_texture, &rect, nullptr, nullptr, 0xFFFFFFFF);
    }

    plat::Device m_device;
    // Must stay declared after m_device, whose address it takes: members are built in order and
    // destroyed in reverse.
    plat::SpriteBatch m_batch{&m_device};
    plat::Texture m_texture{4, 4};
    plat::SpriteBatch* m_saved = nullptr;
};

TEST_F(AdditiveBlendTest, SwitchesFlushOnlyWhenTheyChangeSomething) {
    QueueOne();
    ASSERT_EQ(m_batch.QueuedCount(), 1u);
    EnableAdditiveBlend(&m_device);
    // An empty queue shows that the sprite was flushed by the switch instead of waiting to be
    // drawn under the new blending.
    EXPECT_EQ(m_batch.QueuedCount(), 0u);
    EXPECT_EQ(g_additiveBlend, 1);
    EXPECT_EQ(m_device.GetRenderState(plat::RS::SrcBlend), plat::BLEND_SRCALPHA);
    // The source factor is the same in both modes, so the destination factor is what tells them
    // apart.
    EXPECT_EQ(m_device.GetRenderState(plat::RS::DestBlend), plat::BLEND_ONE);

    QueueOne();
    EnableAdditiveBlend(&m_device);               // already additive: the sprite stays queued
    EXPECT_EQ(m_batch.QueuedCount(), 1u);

    DisableAdditiveBlend(&m_device);
    EXPECT_EQ(m_batch.QueuedCount(), 0u);
    EXPECT_EQ(g_additiveBlend, 0);
    EXPECT_EQ(m_device.GetRenderState(plat::RS::SrcBlend), plat::BLEND_SRCALPHA);
    EXPECT_EQ(m_device.GetRenderState(plat::RS::DestBlend), plat::BLEND_INVSRCALPHA);

    QueueOne();
    DisableAdditiveBlend(&m_device);              // already off
    EXPECT_EQ(m_batch.QueuedCount(), 1u);
}

TEST_F(AdditiveBlendTest, WithoutBatchOrDeviceOnlyTheFlagChanges) {
    g_pSprite = nullptr;
    EnableAdditiveBlend(nullptr);
    EXPECT_EQ(g_additiveBlend, 1);
    DisableAdditiveBlend(nullptr);
    EXPECT_EQ(g_additiveBlend, 0);
}

} // namespace
