// The screen object around its screens: the reset of every state change, the zoom and the
// world matrix it leaves for the board, and the device hooks.
#include <gtest/gtest.h>
#include "screens/ScreenFiles.h"

namespace screenstest {
namespace {

// Each row starts at zoom 1.0 and runs one frame. Half a second towards 0.9 covers 0.05 and leaves
// 0.95, while three seconds would cover 0.3 and must stop at 0.9. The 1.05 row does the same
// upwards, where a full step would reach 1.1.
TEST(BackZoom, MovesTowardsItsTargetAtATenthPerSecondAndStops) {
    struct Case { float target; float dt; float zoom; };
    const Case cases[] = {{0.9f, 0.5f, 0.95f}, {0.9f, 3.0f, 0.9f}, {1.2f, 1.0f, 1.1f}, {1.05f, 1.0f, 1.05f}, {1.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        CBack back;
        back.SetZoom(c.target, 6.0f, -4.0f);
        back.OnFrameMove(c.dt, 0.0f);
        EXPECT_NEAR(back.m_zoom, c.zoom, 1e-5f) << c.target << " " << c.dt;
        // The offset adds a correction to the given centre so that zooming works about the middle
        // of a 1024 by 768 screen. At zoom 0.95 x is 6 + 0.05 * 512 = 31.6.
        EXPECT_NEAR(back.m_zoomOffset.x, 6.0f - (c.zoom - 1.0f) * 512.0f, 1e-3f);
        EXPECT_NEAR(back.m_zoomOffset.y, -4.0f - (c.zoom - 1.0f) * 384.0f, 1e-3f);
    }
}

TEST_F(ScreensTest, LeavesTheZoomAsTheWorldMatrixForTheBoard) {
    WriteCollection(m_folder.Root() / "Data" / "backgrounds" / "back3.bsx", {Frames(3), Frames(2), Frames(1), Frames(4)});
    m_back.OnCreateDevice(m_batch.Device());
    ASSERT_EQ(m_back.ChangeState(BACK_GAME_BACKGROUND, 2, 0), S_OK);
    m_back.SetZoom(0.9f, 10.0f, 20.0f);
    // A full second is what the zoom needs to get from 1.0 to 0.9, and it must pass before the
    // render that sets the matrix.
    m_back.OnFrameMove(1.0f, 0.0f);
    m_back.OnFrameRender();
    const plat::Matrix& world = m_batch.Device()->GetTransform(plat::TransformType::World);
    const plat::Vec2 p{100.0f, 50.0f};
    plat::Vec2 q;
    plat::Vec2TransformCoord(&q, &p, &world);
    // The point is scaled first and moved afterwards: 90 + 10 + 51.2 = 151.2 across and 45 + 20 +
    // 38.4 = 103.4 down.
    EXPECT_NEAR(q.x, 100.0f * 0.9f + 10.0f + 0.1f * 512.0f, 1e-3f);
    EXPECT_NEAR(q.y, 50.0f * 0.9f + 20.0f + 0.1f * 384.0f, 1e-3f);
}

TEST_F(ScreensTest, AStateChangeResetsTheScreenAtOnce) {
    // Every field is given a value the reset would not leave, so a field that is skipped shows up
    // in the first pass of the loop.
    m_back.m_zoom = 1.3f;
    m_back.m_zoomTarget = 0.8f;
    m_back.m_zoomCentre = {5, 5};
    m_back.m_menuGlow[3] = 0.7f;
    m_back.m_menuClicked[1] = 1;
    m_back.m_hintCost = 3.0f;
    m_back.m_hintCharge = 9.0f;
    m_back.m_phase = 2;
    m_back.m_objects.push_back(std::make_unique<CBackObject>());
    m_back.m_texture = std::make_unique<plat::Texture>(4, 4);

    for (const int state : {8, 9, 42}) {
        EXPECT_EQ(m_back.ChangeState(state, 0, 0), S_OK);
        EXPECT_EQ(m_back.m_state, state);   // stored, and nothing of it drawn
        EXPECT_FLOAT_EQ(m_back.m_zoom, 1.0f);
        EXPECT_FLOAT_EQ(m_back.m_zoomTarget, 1.0f);
        EXPECT_FLOAT_EQ(m_back.m_zoomCentre.x, 0.0f);
        EXPECT_FLOAT_EQ(m_back.m_menuGlow[3], 0.0f);
        EXPECT_EQ(m_back.m_menuClicked[1], 0);
        EXPECT_FLOAT_EQ(m_back.m_hintCost, DEFAULT_HINT_COST);
        EXPECT_FLOAT_EQ(m_back.m_hintCharge, 0.0f);
        EXPECT_EQ(m_back.m_phase, 2);        // kept unless a state sets it
        EXPECT_TRUE(m_back.m_objects.empty());
        EXPECT_FALSE(m_back.m_texture);
        // A frame of such a state must run without objects, texture or device work of its own, and
        // leave the batch empty.
        m_back.OnFrameMove(0.1f, 0.0f);
        m_back.RenderCurrentState();
        EXPECT_TRUE(m_batch.Sprites().empty());
    }
    m_back.Release();
    EXPECT_EQ(m_back.m_state, BACK_NONE);
}

TEST_F(ScreensTest, DeviceHooksFollowTheDeviceAndKeepThePicture) {
    WritePicture("Data/loading.png", 1024, 800, 0xFFFFFFFFu);
    EXPECT_EQ(m_back.OnCreateDevice(m_batch.Device()), S_OK);
    EXPECT_EQ(m_back.m_pDevice, m_batch.Device());
    ASSERT_EQ(m_back.ChangeState(BACK_LOADING, 0, 0), S_OK);
    // The address is kept only to compare at the end: the same pointer shows that the picture was
    // neither freed nor loaded again while the device went away and came back.
    const plat::Texture* picture = m_back.m_texture.get();
    EXPECT_EQ(m_back.OnLostDevice(), S_OK);
    EXPECT_EQ(m_back.m_pDevice, nullptr);
    EXPECT_EQ(m_back.OnResetDevice(m_batch.Device()), S_OK);
    EXPECT_EQ(m_back.m_pDevice, m_batch.Device());
    EXPECT_EQ(m_back.OnDestroyDevice(), S_OK);
    EXPECT_EQ(m_back.m_pDevice, nullptr);
    EXPECT_EQ(m_back.m_texture.get(), picture);
}

} // namespace
} // namespace screenstest
