// The drawing objects and states the device hooks and the frame set up, on a device without a
// GL context (it keeps its states), and their release in any order.
#include <gtest/gtest.h>

#include <cmath>

#include "StartupTestFolder.h"
#include "platform/GfxDevice.h"
#include "base/AdditiveBlend.h"
#include "base/DrawingServices.h"
#include "shell/FrameLoop.h"
#include "shell/Startup.h"
#include "shell/WindowPolicy.h"

namespace {

class DrawingServicesTest : public StartupTestFolder {
protected:
    void SetUp() override {
        StartupTestFolder::SetUp();
        BuildUserFolder();   // so a report would land in the temporary folder
        InitDrawingObjects();
        g_renderCaps = 0;
    }
    void TearDown() override {
        OnLostDevice();
        OnDestroyDevice();
        StartupTestFolder::TearDown();
    }
    plat::Device m_device;
};

TEST_F(DrawingServicesTest, CreateAndResetSetTheTwoDimensionalStates) {
    ASSERT_EQ(OnCreateDevice(&m_device), S_OK);
    ASSERT_EQ(OnResetDevice(&m_device), S_OK);

    using plat::RS;
    using plat::SS;
    EXPECT_EQ(m_device.GetRenderState(RS::Ambient), 0xFF505050u);
    EXPECT_EQ(m_device.GetRenderState(RS::CullMode), plat::CULL_NONE);
    EXPECT_EQ(m_device.GetRenderState(RS::Lighting), 0u);
    EXPECT_EQ(m_device.GetRenderState(RS::ZEnable), 0u);
    EXPECT_EQ(m_device.GetRenderState(RS::ZWriteEnable), 0u);
    EXPECT_EQ(m_device.GetSamplerState(0, SS::MinFilter), plat::FILTER_LINEAR);
    EXPECT_EQ(m_device.GetSamplerState(0, SS::MagFilter), plat::FILTER_LINEAR);
    EXPECT_EQ(m_device.GetSamplerState(0, SS::AddressU), plat::ADDRESS_MIRROR);
    EXPECT_EQ(m_device.GetSamplerState(0, SS::AddressV), plat::ADDRESS_MIRROR);
    EXPECT_TRUE(g_renderCaps & RENDERCAPS_ALPHA_GEQUAL);
}

TEST_F(DrawingServicesTest, ResetMakesSpriteBatchCaptureAndProjection) {
    ASSERT_EQ(OnCreateDevice(&m_device), S_OK);
    ASSERT_EQ(OnResetDevice(&m_device), S_OK);

    ASSERT_NE(g_pSprite, nullptr);
    ASSERT_NE(g_pCaptureTexture, nullptr);
    EXPECT_EQ(g_pCaptureTexture->Width(), 512u);
    EXPECT_EQ(g_pCaptureTexture->Height(), 512u);
    // Shown before any capture was taken, it must be a black picture, not a hole.
    EXPECT_EQ(g_pCaptureTexture->Pixels()[0], 0xFF000000u);
    EXPECT_EQ(g_pCaptureTexture->Pixels()[512 * 512 - 1], 0xFF000000u);
    EXPECT_TRUE(g_renderCaps & RENDERCAPS_CAPTURE);

    // Pixel corners land exactly on the frame's corners: no half-pixel shift.
    struct Corner { float x, y, clipX, clipY; };
    for (const Corner c : {Corner{0, 0, -1, 1}, Corner{1024, 768, 1, -1}, Corner{512, 384, 0, 0}}) {
        plat::Vec2 out;
        const plat::Vec2 in{c.x, c.y};
        plat::Vec2TransformCoord(&out, &in, &g_matOrtho);
        EXPECT_FLOAT_EQ(out.x, c.clipX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(out.y, c.clipY) << c.x << "," << c.y;
    }
}

TEST_F(DrawingServicesTest, LostReleasesAndAnyOrderOrRepeatIsHarmless) {
    ASSERT_EQ(OnCreateDevice(&m_device), S_OK);
    ASSERT_EQ(OnResetDevice(&m_device), S_OK);

    OnLostDevice();
    EXPECT_EQ(g_pSprite, nullptr);
    EXPECT_EQ(g_pCaptureTexture, nullptr);
    OnLostDevice();
    OnDestroyDevice();
    OnDestroyDevice();

    // A reset after the loss brings both back.
    ASSERT_EQ(OnResetDevice(&m_device), S_OK);
    EXPECT_NE(g_pSprite, nullptr);
    EXPECT_NE(g_pCaptureTexture, nullptr);
    // Destroyed without a loss first: nothing may keep pointing at the device.
    OnDestroyDevice();
    EXPECT_EQ(g_pSprite, nullptr);
    EXPECT_EQ(g_pCaptureTexture, nullptr);
}

bool SameMatrix(const plat::Matrix& a, const plat::Matrix& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (a.m[r][c] != b.m[r][c]) return false;
    return true;
}

TEST_F(DrawingServicesTest, EveryFrameStartsFromTheSameStatesAndEndsClosed) {
    ASSERT_EQ(OnCreateDevice(&m_device), S_OK);
    ASSERT_EQ(OnResetDevice(&m_device), S_OK);
    // What a screen may have left behind in the last frame.
    g_additiveBlend = 1;
    m_device.SetRenderState(plat::RS::DestBlend, plat::BLEND_ONE);
    plat::Matrix zoom;
    plat::MatrixScaling(&zoom, 2, 2, 1);
    m_device.SetTransform(plat::TransformType::World, zoom);
    plat::Texture texture(4, 4);
    m_device.SetTexture(1, &texture);

    BeginFrameStates(&m_device);
    EXPECT_TRUE(g_pSprite->InBegin());
    EXPECT_EQ(g_additiveBlend, 0);
    EXPECT_EQ(m_device.GetRenderState(plat::RS::DestBlend), plat::BLEND_INVSRCALPHA);
    EXPECT_EQ(m_device.GetRenderState(plat::RS::ShadeMode), plat::SHADE_FLAT);
    EXPECT_TRUE(SameMatrix(m_device.GetTransform(plat::TransformType::World), g_matIdentity));
    EXPECT_TRUE(SameMatrix(m_device.GetTransform(plat::TransformType::View), g_matIdentity));
    EXPECT_TRUE(SameMatrix(m_device.GetTransform(plat::TransformType::Projection), g_matOrtho));

    EndFrameStates(&m_device);
    EXPECT_FALSE(g_pSprite->InBegin());
    EXPECT_EQ(m_device.GetTexture(0), nullptr);
    EXPECT_EQ(m_device.GetTexture(1), nullptr);

    // The whole frame render closes what it opens as well.
    OnFrameRender(&m_device, 0.0, 0.016f);
    EXPECT_FALSE(g_pSprite->InBegin());
}

} // namespace
