// A fresh per-user folder for the profile tests: g_userFolder points into a temporary folder,
// the players, progress, settings and high scores start empty, and everything is removed after.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/Playground.h"
#include "media/StringsManager.h"
#include "base/HighScores.h"
#include "base/Paths.h"
#include "base/Profiles.h"
#include "base/SaveData.h"
#include "base/Settings.h"
#include "base/WideText.h"

using Bytes = std::vector<uint8_t>;

// UTF-16LE units exactly as given (no line-end conversion), with or without the mark.
inline Bytes Utf16Units(std::u16string_view text, bool bom = true) {
    Bytes b;
    if (bom) b = {0xFF, 0xFE};
    for (char16_t c : text) {
        b.push_back(static_cast<uint8_t>(c & 0xFF));
        b.push_back(static_cast<uint8_t>(c >> 8));
    }
    return b;
}

class ProfilesTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvaren-prof-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // The user folder sits one level down, so a test can see whether anything escaped it.
        m_folder = m_root / "user";
        std::filesystem::create_directory(m_folder);
        SetUserFolder(m_folder);
        LoadStrings();
        ClearUsers();
        ResetProgress(true);
        g_highScores = {};
        g_highScoreTable = {};
        g_playground.m_levelScore = 0;
        g_soundsVolume = 1.0f;
        g_musicVolume = 0.75f;
        g_customCursorSetting = g_customCursor = g_fullScreen = 0;
    }
    void TearDown() override {
        ClearUsers();
        g_stringsManager.Release();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    // Player names are checked against the strings file's alphabet, and the menu strings are
    // entries of it: a small file with 170 entries, "Hello" at 76 (the greeting's first half).
    // The alphabet holds '.', '/' and '\\' so that a name is refused for being no name, not
    // for being undrawable, and signs and letters outside ASCII (an e acute, a multiplication
    // sign, an inverted question mark, a Cyrillic Zhe).
    void LoadStrings() {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BrenvikTexts Version=\"1\">"
                          "<Alphabet>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!./\\"
                          "\u00E9\u00D7\u00BF\u0416</Alphabet>"
                          "<Texts Lang=\"en\">";
        for (int i = 0; i < 170; ++i)
            xml += "<S ID=\"S" + std::to_string(i) + "\">" + (i == 76 ? "Hello" : "x") + "</S>";
        xml += "</Texts></BrenvikTexts>\n";
        const auto path = m_root / "strings.xml";
        std::ofstream(path, std::ios::binary) << xml;
        g_stringsManager.Release();
        m_stringsLoaded = SUCCEEDED(g_stringsManager.LoadStringsXML(FromUtf8(path.string()).c_str()));
    }

    static void SetUserFolder(const std::filesystem::path& folder) {
        WStrCopy(g_userFolder, MAX_PATH_CHARS, FromUtf8(folder.string() + "/").c_str());
    }
    std::filesystem::path File(const std::string& name) const { return m_folder / name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
    Bytes Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(File(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static SUserRecord* AddUser(const char16_t* name, int32_t score = 0) {
        auto* user = new SUserRecord{};
        WStrCopy(user->name, std::size(user->name), name);
        user->score = score;
        g_users.push_back(user);
        return user;
    }
    static std::vector<std::u16string> UserNames() {
        std::vector<std::u16string> names;
        for (const SUserRecord* u : g_users) names.emplace_back(u->name);
        return names;
    }

    bool m_stringsLoaded = false;
    std::filesystem::path m_root;
    std::filesystem::path m_folder;
};
