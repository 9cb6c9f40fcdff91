// The switch between window and full screen on a real (offscreen) window and device: a loss and
// a reset of the device objects, and the setting, the device and the settings file agreeing.
#include <gtest/gtest.h>

#include "StartupTestFolder.h"
#include "media/TextureManager.h"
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
        plat::SetWindowSystemProbe({});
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

// A sprite still queued when the device goes must not outlive the texture it points at: the
// sanitizer build catches the read of a freed texture if the batch ends after the managers.
TEST_F(FullScreenToggleTest, DeviceHooksEndTheSpriteQueueBeforeTexturesGo) {
    const fs::path picture = m_root / "queued.png";
    const std::vector<uint32_t> pixels(16 * 16, 0xFF336699u);
    ASSERT_TRUE(plat::WritePNG(picture.string().c_str(), pixels.data(), 16, 16));
    struct Hook { const char* name; void (*call)(); };
    for (const Hook hook : {Hook{"destroy without a loss", OnDestroyDevice}, Hook{"loss", OnLostDevice}}) {
        SCOPED_TRACE(hook.name);
        ASSERT_EQ(OnCreateDevice(plat::GetDevice()), S_OK);
        ASSERT_EQ(OnResetDevice(plat::GetDevice()), S_OK);
        int index = -1;
        std::u16string path = GameFolder(picture);
        path.pop_back();   // a file, not a folder
        ASSERT_EQ(g_textureManager.AddTexture(path.c_str(), plat::FORMAT_A8R8G8B8, &index), S_OK);
        plat::Texture* texture = g_textureManager.m_textures[static_cast<size_t>(index)]->texture.get();
        ASSERT_NE(texture, nullptr);
        BeginFrameStates(plat::GetDevice());
        ASSERT_EQ(g_pSprite->Draw(texture, nullptr, nullptr, nullptr, 0xFFFFFFFF), S_OK);
        ASSERT_EQ(g_pSprite->QueuedCount(), 1u);
        hook.call();
        EXPECT_EQ(g_pSprite, nullptr);
        g_textureManager.RemoveAll();
    }
}

// A window system that ignores the switch (a display without a window manager): SDL reports
// full screen, but the window keeps its 1024 x 768 on a larger display. The game must end up
// in a window, say so everywhere and present into the window's real size; one that obeys gets
// full screen with the frame letterboxed into the display.
TEST_F(FullScreenToggleTest, FullScreenThatDoesNotTakeFallsBackToTheWindow) {
    struct Case { const char* name; bool obeys; uint8_t fullScreen; plat::FramePlacement placement; };
    const Case cases[] = {
        {"ignores the switch", false, 0, {0, 0, 1024, 768}},
        {"obeys the switch", true, 1, {0, 32, 1280, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool fullScreenAsked = false;
        plat::WindowSystemProbe probe;
        probe.displaySize = [](int& w, int& h) { w = 1280; h = 1024; return true; };
        probe.windowSize = [&](int& w, int& h) {
            const bool full = c.obeys && fullScreenAsked;
            w = full ? 1280 : 1024;
            h = full ? 1024 : 768;
            return true;
        };
        plat::SetWindowSystemProbe(probe);
        fullScreenAsked = true;
        const HRESULT hr = DXUTToggleFullScreen();
        EXPECT_EQ(SUCCEEDED(hr), c.obeys);
        EXPECT_EQ(plat::IsWindowed(), !c.obeys);
        EXPECT_EQ(g_fullScreen, c.fullScreen);
        EXPECT_EQ(StoredFullScreen(), c.fullScreen);
        const plat::FramePlacement placed = plat::GetFramePlacement();
        EXPECT_EQ(placed.x, c.placement.x);
        EXPECT_EQ(placed.y, c.placement.y);
        EXPECT_EQ(placed.width, c.placement.width);
        EXPECT_EQ(placed.height, c.placement.height);
        // Either way the device objects are back and nothing is left paused.
        EXPECT_NE(g_pSprite, nullptr);
        EXPECT_FALSE(plat::IsTimePaused());
        EXPECT_FALSE(plat::IsRenderingPaused());
        fullScreenAsked = false;
        if (!plat::IsWindowed()) DXUTToggleFullScreen();
        plat::SetWindowSystemProbe({});
    }
}

} // namespace
