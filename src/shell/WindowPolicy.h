// The game's side of the window and device policy: the monitor's work area, what the device can
// do, when a focus loss may pause the game, and the switch between window and full screen.
#pragma once
#include <cstdint>
#include "platform/GfxDevice.h"
#include "platform/Result.h"
#include "base/WindowState.h"

// Copies the work area the framework recorded; called after each change to a windowed device.
void RecordWorkArea();
// Sets RENDERCAPS_ALPHA_GEQUAL from the device's capabilities.
void RecordRenderCaps(const plat::Device* device);

// Switches between window and full screen (Alt+Enter, the options check box, start-up), then
// makes the setting, the open options layers and the settings file follow the outcome.
HRESULT DXUTToggleFullScreen();
