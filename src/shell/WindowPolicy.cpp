// The game's side of the window and device policy: work area, device capabilities, the pause
// permission and the switch between window and full screen.
#include "shell/WindowPolicy.h"

#include "platform/Framework.h"
#include "base/Settings.h"
#include "ui/ControlsManager.h"

int g_workAreaWidth = 0;
int g_workAreaHeight = 0;
uint16_t g_renderCaps = 0;
uint8_t g_pauseAllowed = 0;

void RecordWorkArea() {
    if (!plat::IsWindowed()) return;   // only a windowed device tells the desktop's size
    plat::GetWorkArea(g_workAreaWidth, g_workAreaHeight);
}

void RecordRenderCaps(const plat::Device* device) {
    if (!device) return;
    if (device->GetCaps().alphaCmpGreaterEqual)
        g_renderCaps |= RENDERCAPS_ALPHA_GEQUAL;
    else
        g_renderCaps &= static_cast<uint16_t>(~RENDERCAPS_ALPHA_GEQUAL);
}

HRESULT DXUTToggleFullScreen() {
    // The platform pauses time and rendering around the change and falls back to the old mode
    // once when the new one fails; whichever mode it ends in is the one the setting records.
    const HRESULT hr = plat::ChangeFullScreen(plat::IsWindowed());
    g_fullScreen = plat::IsWindowed() ? 0 : 1;

    // Either options layer may be the one open (in-game or from the main menu).
    for (const char* layerId : {"LAYER_ID_OPTIONS", "LAYER_ID_OPTIONSMM"}) {
        if (CLayer* layer = g_controlsManager.FindLayer(layerId))
            layer->SetControlParam("CTRL_CHECK_FULLSCREEN", 6, g_fullScreen, 0);
    }
    SaveSettings();
    return hr;
}
