// settings.dat: the 10 bytes, the first start, the cursor choice surviving the start-up save,
// and damaged files.
#include "ProfilesTestFolder.h"

#include <cmath>
#include <cstring>
#include <limits>

// Checks the settings globals against the bytes of settings.dat in both directions. LoadSettings
// fills the globals, brings unusable volumes into 0 to 1, and writes a default file when the
// stored one is missing or too short; SaveSettings writes the globals back. The globals outlive
// each call, so tests change them between a save and a load to prove where a value came from.
// SettingsBytes and kDefaults give the expected layout independently of the code under test.
class Settings : public ProfilesTestFolder {};

namespace {
// Sound volume 1.0f, music volume 0.75f, cursor choice 0 and full screen 1, with the floats stored
// low byte first.
const Bytes kDefaults = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x40, 0x3F, 0x00, 0x01};

Bytes SettingsBytes(float sounds, float music, uint8_t cursor, uint8_t full) {
    Bytes b(10);
    uint32_t s, m;
    // Copying the bits and shifting them out low byte first gives the same file on any host byte
    // order: 0.5f is 0x3F000000 and becomes 00 00 00 3F.
    std::memcpy(&s, &sounds, 4);
    std::memcpy(&m, &music, 4);
    for (int i = 0; i < 4; ++i) {
        b[static_cast<size_t>(i)] = static_cast<uint8_t>(s >> (8 * i));
        b[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(m >> (8 * i));
    }
    b[8] = cursor;
    b[9] = full;
    return b;
}
} // namespace

TEST_F(Settings, FirstStartOnACleanFolderWritesTheDefaults) {
    LoadUsers();
    LoadGame();
    LoadSettings();
    EXPECT_TRUE(g_users.empty());
    EXPECT_EQ(g_currentUser, -1);
    EXPECT_FLOAT_EQ(g_soundsVolume, 1.0f);
    EXPECT_FLOAT_EQ(g_musicVolume, 0.75f);
    EXPECT_EQ(g_customCursorSetting, 0);
    EXPECT_EQ(g_fullScreen, 1);
    EXPECT_EQ(Read("settings.dat"), kDefaults);
    EXPECT_FALSE(Exists("users.dat"));
}

TEST_F(Settings, GoldenBytesOfAChangedSetting) {
    g_soundsVolume = 0.735f;
    g_musicVolume = 0.75f;
    g_customCursorSetting = 1;
    g_fullScreen = 0;
    SaveSettings();
    EXPECT_EQ(Read("settings.dat"), (Bytes{0xF6, 0x28, 0x3C, 0x3F, 0x00, 0x00, 0x40, 0x3F, 0x01, 0x00}));
    // Spoils the value in memory, so 0.735 can only return from the file.
    g_soundsVolume = 0;
    LoadSettings();
    EXPECT_FLOAT_EQ(g_soundsVolume, 0.735f);
    EXPECT_EQ(g_customCursorSetting, 1);
    EXPECT_EQ(g_fullScreen, 0);
}

TEST_F(Settings, TheStoredCursorChoiceSurvivesTheStartUpSave) {
    Write("settings.dat", SettingsBytes(1.0f, 0.75f, 1, 1));
    LoadSettings();
    // The cursor in use is still off until the loading screen applies the choice, and the
    // switch to full screen saves the settings before that.
    ASSERT_EQ(g_customCursor, 0);
    // The save must take byte 8 from g_customCursorSetting. Taken from g_customCursor, still 0
    // here, it would wipe the player's choice.
    SaveSettings();
    EXPECT_EQ(Read("settings.dat")[8], 1);
    LoadSettings();
    EXPECT_EQ(g_customCursorSetting, 1);
}

struct DamagedSettings {
    const char* what;
    Bytes file;
    float sounds, music;
    bool rewritten; // the defaults replace the file
};

class SettingsDamaged : public ProfilesTestFolder, public ::testing::WithParamInterface<DamagedSettings> {};

TEST_P(SettingsDamaged, VolumesStayUsable) {
    const DamagedSettings& c = GetParam();
    Write("settings.dat", c.file);
    LoadSettings();
    // A NaN left in the volume fails here too, since NaN equals nothing.
    EXPECT_FLOAT_EQ(g_soundsVolume, c.sounds) << c.what;
    EXPECT_FLOAT_EQ(g_musicVolume, c.music) << c.what;
    // Checked both ways: a file of full length with bad volumes is corrected in memory only and
    // must not be replaced by the defaults.
    EXPECT_EQ(Read("settings.dat") == kDefaults, c.rewritten) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsDamaged,
    ::testing::Values(
        DamagedSettings{"NaN", SettingsBytes(std::numeric_limits<float>::quiet_NaN(), 0.5f, 0, 0), 1.0f, 0.5f, false},
        DamagedSettings{"too loud and negative", SettingsBytes(1.5f, -0.25f, 0, 0), 1.0f, 0.0f, false},
        DamagedSettings{"infinite", SettingsBytes(-INFINITY, INFINITY, 0, 0), 0.0f, 1.0f, false},
        DamagedSettings{"short", Bytes{0x00, 0x00, 0x00, 0x3F, 0x00}, 1.0f, 0.75f, true},
        DamagedSettings{"empty", Bytes{}, 1.0f, 0.75f, true},
        DamagedSettings{"longer", [] {
                            Bytes b = SettingsBytes(0.5f, 0.25f, 0, 1);
                            // Only the first 10 bytes count; the 0xAA padding must change nothing
                            // and must not cause a rewrite.
                            b.resize(64, 0xAA);
                            return b;
                        }(),
                        0.5f, 0.25f, false}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "too loud and
        // negative" becomes "too_loud_and_negative".
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Settings, AMissingFolderGivesDefaultsAndCreatesNothing) {
    SetUserFolder(m_root / "missing");
    // A value other than the default shows that the failed load assigns 0.75 instead of leaving
    // the old volume.
    g_musicVolume = 0.1f;
    LoadSettings();
    SaveSettings();
    EXPECT_FLOAT_EQ(g_musicVolume, 0.75f);
    EXPECT_EQ(g_fullScreen, 1);
    EXPECT_FALSE(std::filesystem::exists(m_root / "missing"));
    SetUserFolder(m_folder);
}
