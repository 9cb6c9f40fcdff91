// What the window and device policy of the shell records for everyone: the monitor's work area,
// what the device can do and whether a focus loss may pause the game.
#pragma once
#include <cstdint>

// Bits of g_renderCaps.
constexpr uint16_t RENDERCAPS_CAPTURE = 2;       // a capture texture exists
constexpr uint16_t RENDERCAPS_ALPHA_GEQUAL = 8;  // the device compares alpha with greater-or-equal

extern int g_workAreaWidth;    // work area of the window's monitor, at the last windowed device
extern int g_workAreaHeight;
extern uint16_t g_renderCaps;
extern uint8_t g_pauseAllowed; // set once the loading screen has ended
