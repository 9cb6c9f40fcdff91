// Storage of the settings and the 10-byte "settings.dat": two little-endian floats (sound and
// music volume), the custom-cursor byte and the full-screen byte.
#include "base/Settings.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/Files.h"
#include "base/ErrorLog.h"
#include "base/Paths.h"
#include "base/UserFileSave.h"
#include "base/WideFormat.h"

float g_soundsVolume = 1.0f;
float g_musicVolume = 0.75f;
uint8_t g_customCursorSetting = 0;
uint8_t g_customCursor = 0;
uint8_t g_fullScreen = 0;

namespace {

constexpr float DEFAULT_SOUNDS_VOLUME = 1.0f;
constexpr float DEFAULT_MUSIC_VOLUME = 0.75f;

void PutFloat(uint8_t* p, float v) {
    const auto bits = std::bit_cast<uint32_t>(v);
    for (int b = 0; b < 4; ++b) p[b] = static_cast<uint8_t>(bits >> (8 * b));
}

float GetFloat(const uint8_t* p) {
    return std::bit_cast<float>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// The sound manager ignores a volume outside 0..1 while the slider shows it clamped, so a bad
// value would leave the two disagreeing; the slider's view is the one the player can see.
float CheckedVolume(float v, float fallback, const char16_t* what) {
    if (std::isnan(v)) {
        LogMessageW(u"settings.dat: the %s volume is not a number; using %d%%.\n", what,
                    static_cast<int>(fallback * 100));
        return fallback;
    }
    if (v < 0.0f || v > 1.0f) {
        LogMessageW(u"settings.dat: the %s volume %f is outside 0 to 1; clamped.\n", what, static_cast<double>(v));
        return v < 0.0f ? 0.0f : 1.0f;
    }
    return v;
}

void SettingsPath(char16_t* path) { FormatPath(path, MAX_PATH_CHARS, u"%ssettings.dat", g_userFolder); }

} // namespace

std::array<uint8_t, SETTINGS_FILE_SIZE> EncodeSettings() {
    std::array<uint8_t, SETTINGS_FILE_SIZE> bytes{};
    PutFloat(&bytes[0], g_soundsVolume);
    PutFloat(&bytes[4], g_musicVolume);
    // The stored choice, not the cursor in use: until the loading screen applies the choice the
    // cursor in use is still off, and a save in between (the start-up switch to full screen)
    // would otherwise erase it.
    bytes[8] = g_customCursorSetting ? 1 : 0;
    bytes[9] = g_fullScreen ? 1 : 0;
    return bytes;
}

void DecodeSettings(const std::array<uint8_t, SETTINGS_FILE_SIZE>& bytes) {
    g_soundsVolume = CheckedVolume(GetFloat(&bytes[0]), DEFAULT_SOUNDS_VOLUME, u"sound");
    g_musicVolume = CheckedVolume(GetFloat(&bytes[4]), DEFAULT_MUSIC_VOLUME, u"music");
    g_customCursorSetting = bytes[8] ? 1 : 0;
    g_fullScreen = bytes[9] ? 1 : 0;
}

void LoadSettings() {
    char16_t path[MAX_PATH_CHARS];
    SettingsPath(path);
    std::array<uint8_t, SETTINGS_FILE_SIZE + 1> bytes{};
    size_t got = 0;
    bool opened = false;
    if (std::unique_ptr<FILE, int (*)(FILE*)> file(plat::OpenFile(path, "rb"), &std::fclose); file) {
        opened = true;
        got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    }
    if (opened && got >= SETTINGS_FILE_SIZE) {
        if (got > SETTINGS_FILE_SIZE)
            LogMessageW(u"settings.dat is longer than 10 bytes; only the first 10 are used.\n");
        std::array<uint8_t, SETTINGS_FILE_SIZE> exact{};
        std::copy_n(bytes.begin(), SETTINGS_FILE_SIZE, exact.begin());
        DecodeSettings(exact);
        return;
    }
    // A short file says no more than a missing one: half a volume is no setting.
    if (opened)
        LogMessageW(u"settings.dat is short (%d of 10 bytes); the default settings are used.\n", static_cast<int>(got));
    g_soundsVolume = DEFAULT_SOUNDS_VOLUME;
    g_musicVolume = DEFAULT_MUSIC_VOLUME;
    g_customCursorSetting = 0;
    g_fullScreen = 1;
    SaveSettings();
}

void SaveSettings() {
    char16_t path[MAX_PATH_CHARS];
    SettingsPath(path);
    const auto bytes = EncodeSettings();
    if (!SaveUserFile(path, bytes.data(), bytes.size()))
        LogMessageW(u"Could not write settings.dat; the previous settings file is kept.\n");
}
