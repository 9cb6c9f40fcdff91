// The player's settings: volumes, the custom cursor and the full-screen choice, kept in
// "settings.dat" in the per-user folder.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

extern float g_soundsVolume;
extern float g_musicVolume;
extern uint8_t g_customCursorSetting; // the stored choice, applied by the loading screen
extern uint8_t g_customCursor;        // the cursor in use
extern uint8_t g_fullScreen;

constexpr size_t SETTINGS_FILE_SIZE = 10;

// The file's 10 bytes from the globals, and the globals from them (volumes checked).
std::array<uint8_t, SETTINGS_FILE_SIZE> EncodeSettings();
void DecodeSettings(const std::array<uint8_t, SETTINGS_FILE_SIZE>& bytes);

// Reads "settings.dat"; when it is missing or damaged, sets the defaults and writes them.
void LoadSettings();
// Writes "settings.dat"; a failed write keeps the previous file.
void SaveSettings();
