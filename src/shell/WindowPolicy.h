// The game's side of the window and device policy: the monitor's work area, what the device can
// do, when a focus loss may pause the game, and the switch between window and full screen.
#pragma once
#include <cstdint>
#include "platform/GfxDevice.h"
#include "platform/Result.h"

// Bits of g_renderCaps.
constexpr uint16_t RENDERCAPS_CAPTURE = 2;       // a capture texture exists
constexpr uint16_t RENDERCAPS_ALPHA_GEQUAL = 8;  // the device compares alpha with greater-or-equal

extern int g_workAreaWidth;    // work area of the window's monitor, at the last windowed device
extern int g_workAreaHeight;
extern uint16_t g_renderCaps;
extern uint8_t g_pauseAllowed; // set once the loading screen has ended

// Copies the work area the framework recorded; called after each change to a windowed device.
void RecordWorkArea();
// Sets RENDERCAPS_ALPHA_GEQUAL from the device's capabilities.
void RecordRenderCaps(const plat::Device* device);

// Switches between window and full screen (Alt+Enter, the options check box, start-up), then
// makes the setting, the open options layers and the settings file follow the outcome.
HRESULT DXUTToggleFullScreen();
