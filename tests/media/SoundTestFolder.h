// A temporary folder for the sound tests: it stands in for the program folder (Data\Sounds\...)
// and the per-user folder (error.log, data.tmp), and holds small Ogg files encoded by the test.
// The sound device mixes only when a test asks it to.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Sound.h"
#include "base/ErrorLog.h"
#include "base/Paths.h"
#include "base/WideText.h"
#include "sounds/OggEncode.h"

// Points the global user, program and temp-file paths at a fresh temporary directory for one test,
// then puts the old values back. SetUp saves the three buffers before it overwrites them, and
// TearDown copies the saved text back before the directory is deleted. Write and Read take names
// relative to m_folder, while Log and LogCount read the error.log found there. A derived fixture
// with its own SetUp has to run this one first, because m_folder is empty until then.
class SoundTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // afterwards the same string holds the name of the created directory.
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvaren-snd-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        Save(g_userFolder, m_savedUser);
        Save(g_exeFolder, m_savedExe);
        Save(g_tempFilePath, m_savedTemp);
        const std::u16string base = FromUtf8(m_folder.string()) + u"\\";
        WStrCopy(g_userFolder, MAX_PATH_CHARS, base.c_str());
        WStrCopy(g_exeFolder, MAX_PATH_CHARS, base.c_str());
        WStrCopy(g_tempFilePath, MAX_PATH_CHARS, (base + u"data.tmp").c_str());
        std::filesystem::create_directories(m_folder / "Data" / "Sounds");
        ClearErrorLog();
        plat::SetSoundOutput(plat::SoundOutput::Manual);
    }
    void TearDown() override {
        plat::SetSoundOutput(plat::SoundOutput::Sdl);
        WStrCopy(g_userFolder, MAX_PATH_CHARS, m_savedUser);
        WStrCopy(g_exeFolder, MAX_PATH_CHARS, m_savedExe);
        WStrCopy(g_tempFilePath, MAX_PATH_CHARS, m_savedTemp);
        // With an error_code, remove_all reports a failed deletion in ec instead of throwing out
        // of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    // A sine of `seconds` at `rate` with 1 or 2 channels, as Ogg Vorbis bytes.
    static std::vector<uint8_t> OggTone(float seconds, int rate = 44100, int channels = 1, float hz = 440,
                                        int serial = 7) {
        // The cast drops a partial frame: 0.5 s at 44100 gives 22050. Samples are kept as one
        // vector per channel, and with two channels both get the same sine.
        const size_t frames = static_cast<size_t>(seconds * static_cast<float>(rate));
        std::vector<std::vector<float>> pcm(static_cast<size_t>(channels), std::vector<float>(frames));
        for (size_t i = 0; i < frames; ++i) {
            for (auto& c : pcm) c[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate));
        }
        return datakit::sound::EncodeOgg(pcm, rate, 0.1f, serial);
    }

    // Writes bytes under the folder; returns the path in the game's form.
    std::u16string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const auto path = m_folder / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller gets the path.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return FromUtf8(path.string());
    }
    std::u16string Write(const std::string& name, const std::string& text) const {
        return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::vector<uint8_t> Read(const std::string& name) const {
        // A file that cannot be opened gives an empty vector, the same as an empty file.
        std::ifstream in(m_folder / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    std::string Log() const {
        std::ifstream in(m_folder / "error.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t LogCount(const std::string& text) const {
        const std::string log = Log();
        size_t count = 0;
        // The search resumes one character after each hit, so overlapping matches count too: "aa"
        // is found twice in "aaa".
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
        return count;
    }

    std::filesystem::path m_folder;

private:
    static void Save(const char16_t* from, char16_t* to) { WStrCopy(to, MAX_PATH_CHARS, from); }
    char16_t m_savedUser[MAX_PATH_CHARS] = {};
    char16_t m_savedExe[MAX_PATH_CHARS] = {};
    char16_t m_savedTemp[MAX_PATH_CHARS] = {};
};
