// The player's settings: volumes, the custom cursor and the full-screen choice.
#pragma once
#include <cstdint>

extern float g_soundsVolume;
extern float g_musicVolume;
extern uint8_t g_customCursorSetting;
extern uint8_t g_customCursor;
extern uint8_t g_fullScreen;
