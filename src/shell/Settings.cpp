// Storage of the settings.
#include "shell/Settings.h"

float g_soundsVolume = 1.0f;
float g_musicVolume = 0.75f;
uint8_t g_customCursorSetting = 0;
uint8_t g_customCursor = 0;
uint8_t g_fullScreen = 0;
