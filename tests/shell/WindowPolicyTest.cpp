// The switch between window and full screen on a real (offscreen) window and device: a loss and
// a reset of the device objects, and the setting, the device and the settings file agreeing.
#include <gtest/gtest.h>

#include "StartupTestFolder.h"
#include "platform/Framework.h"
#include "platform/System.h"
#include "base/DrawingServices.h"
#include "base/Settings.h"
#include "shell/Startup.h"
#include "shell/WindowPolicy.h"

namespace {

int s_resets = 0;
int s_losses = 0;

HRESULT CountedReset(plat::Device* device) {
    ++s_resets;
    return OnResetDevice(device);
}
void CountedLost() {
    ++s_losses;
    OnLostDevice();
}

class FullScreenToggleTest : public StartupTestFolder {
protected:
    void SetUp() override {
        StartupTestFolder::SetUp();
        if (!plat::CanStartGraphics()) GTEST_SKIP() << "no OpenGL 3.3 context here";
        BuildUserFolder();
        InitDrawingObjects();
        s_resets = s_losses = 0;
        plat::Callbacks callbacks;
        callbacks.onCreateDevice = OnCreateDevice;
        callbacks.onResetDevice = CountedReset;
        callbacks.onLostDevice = CountedLost;
        callbacks.onDestroyDevice = OnDestroyDevice;
        plat::SetCallbacks(callbacks);
        ASSERT_EQ(plat::CreateGameWindow(u"Tolvaren test"), S_OK);
        ASSERT_EQ(plat::CreateDevice(true, 1024, 768), S_OK);
    }
    void TearDown() override {
        plat::Shutdown();
        plat::SetCallbacks({});
        StartupTestFolder::TearDown();
    }
    uint8_t StoredFullScreen() const {
        const std::string bytes = ReadText(UserFolder() / "settings.dat");
        return bytes.size() == SETTINGS_FILE_SIZE ? static_cast<uint8_t>(bytes[9]) : 0xFF;
    }
};

TEST_F(FullScreenToggleTest, EachSwitchLosesAndResetsAndTheSettingFollows) {
    EXPECT_EQ(s_resets, 1);   // the device's creation
    EXPECT_EQ(g_fullScreen, 0);
    EXPECT_GT(g_workAreaWidth, 0);
    EXPECT_GT(g_workAreaHeight, 0);

    struct Step { uint8_t fullScreen; int losses, resets; };
    for (const Step step : {Step{1, 1, 2}, Step{0, 2, 3}}) {
        ASSERT_EQ(DXUTToggleFullScreen(), S_OK);
        EXPECT_EQ(s_losses, step.losses);
        EXPECT_EQ(s_resets, step.resets);
        EXPECT_EQ(g_fullScreen, step.fullScreen);
        EXPECT_EQ(plat::IsWindowed(), step.fullScreen == 0);
        EXPECT_EQ(StoredFullScreen(), step.fullScreen);
        // The reset made the device objects again, and the pause around the switch is over.
        EXPECT_NE(g_pSprite, nullptr);
        EXPECT_NE(g_pCaptureTexture, nullptr);
        EXPECT_FALSE(plat::IsTimePaused());
        EXPECT_FALSE(plat::IsRenderingPaused());
    }
}

} // namespace
