// The sound kit's test world: a temporary per-user folder for the scratch file, the program
// folder where the kit wrote Data/Sounds, and each sound decoded out of the library exactly as
// the game's loader does it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/ErrorLog.h"
#include "base/HashId.h"
#include "base/Paths.h"
#include "base/WideText.h"
#include "media/FileLibrary.h"
#include "media/OggDecode.h"
#include "platform/Sound.h"
#include "sounds/SoundTable.h"

namespace sounds_kit {

namespace fs = std::filesystem;
using datakit::sound::kSoundCount;
using datakit::sound::kSoundTable;

// The length leaves out the terminating zero, so the hash covers the characters alone.
inline int32_t Hash(const char* text) { return HashId(text, static_cast<int>(std::strlen(text))); }

// A file that can't be opened gives an empty vector, not an error, so check for emptiness before
// comparing two results.
inline std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The game's code finds its folders through global paths. SetUp points them at a temporary folder
// and the built program, and TearDown puts the old values back, so tests don't affect each other.
class SoundsKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tolvaren-soundkit-XXXXXX";
        // mkdtemp replaces the X's in place, so the pattern must be a writable array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        // The old paths have to be saved before the lines below overwrite them.
        WStrCopy(m_savedUser, MAX_PATH_CHARS, g_userFolder);
        WStrCopy(m_savedExe, MAX_PATH_CHARS, g_exeFolder);
        WStrCopy(m_savedTemp, MAX_PATH_CHARS, g_tempFilePath);
        WStrCopy(g_userFolder, MAX_PATH_CHARS, (FromUtf8(m_dir.string()) + u"\\").c_str());
        WStrCopy(g_tempFilePath, MAX_PATH_CHARS, (FromUtf8(m_dir.string()) + u"\\data.tmp").c_str());
        WStrCopy(g_exeFolder, MAX_PATH_CHARS, (FromUtf8(TOLVAREN_BIN_DIR) + u"\\").c_str());
        // Cleared only after the user folder has moved, since Log reads error.log from the
        // temporary folder.
        ClearErrorLog();
        plat::SetSoundOutput(plat::SoundOutput::Manual);
    }
    void TearDown() override {
        plat::SetSoundOutput(plat::SoundOutput::Sdl);
        WStrCopy(g_userFolder, MAX_PATH_CHARS, m_savedUser);
        WStrCopy(g_exeFolder, MAX_PATH_CHARS, m_savedExe);
        WStrCopy(g_tempFilePath, MAX_PATH_CHARS, m_savedTemp);
        // The error_code overload doesn't throw, so a failed clean-up doesn't fail the test.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string Log() const {
        std::ifstream in(m_dir / "error.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Sound i's samples, taken out of the library and decoded as the game does.
    std::vector<int16_t> Decode(int i, plat::WaveFormat* format) {
        CFileLibrary library;
        const int entry = library.FindEntry(u"Sounds\\sounds.vpk", kSoundTable[static_cast<size_t>(i)].file);
        // The library's entry order must match the table's index order, not just hold the same
        // names.
        EXPECT_EQ(entry, i);
        // Extraction goes to the scratch file at g_tempFilePath, which the decoder then reads;
        // each call reuses that path.
        EXPECT_EQ(library.ExtractToTemp(u"Sounds\\sounds.vpk", static_cast<unsigned>(entry)), S_OK);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(LoadOggFile(g_tempFilePath, &bytes, format), 0);
        // Two bytes make one sample, and stereo channels are interleaved: 8820 bytes are 4410
        // samples, or 0.1 s of mono at 44100 Hz.
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    fs::path m_dir;
    char16_t m_savedUser[MAX_PATH_CHARS] = {}, m_savedExe[MAX_PATH_CHARS] = {}, m_savedTemp[MAX_PATH_CHARS] = {};
};

} // namespace sounds_kit
