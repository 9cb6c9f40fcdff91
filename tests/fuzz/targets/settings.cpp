// settings.dat, read at start (a damaged one is replaced by the defaults).
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "base/Settings.h"

int fuzz::Fuzz_settings(const uint8_t* data, size_t size) {
    WriteInput("settings.dat", data, size);
    LoadSettings();
    g_soundsVolume = 1.0f;
    g_musicVolume = 0.75f;
    g_customCursorSetting = 0;
    g_customCursor = 0;
    g_fullScreen = 0;
    return 0;
}
