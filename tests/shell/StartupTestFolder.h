// A temporary world for the start-up tests: a root folder that stands in for the program folder
// and the user's data folder (XDG_DATA_HOME), message boxes answered without showing, and the
// shell's folders, strings and framework state put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "media/StringsManager.h"
#include "platform/Files.h"
#include "platform/Framework.h"
#include "platform/System.h"
#include "base/Paths.h"
#include "base/WideText.h"

namespace fs = std::filesystem;

// A native path in the game's form, with the trailing backslash the folder globals keep.
inline std::u16string GameFolder(const fs::path& folder) {
    std::u16string path = plat::GamePath(folder.string());
    if (path.empty() || path.back() != u'\\') path += u'\\';
    return path;
}

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StartupTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tolvaren-start-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        if (const char* xdg = std::getenv("XDG_DATA_HOME")) m_savedXdg = xdg;
        SetDataHome(m_root / "share");
        WStrCopy(m_savedExe, MAX_PATH_CHARS, g_exeFolder);
        WStrCopy(m_savedUser, MAX_PATH_CHARS, g_userFolder);
        SetExeFolder(m_root / "program");
        plat::SetMessageBoxAnswer(plat::MsgAnswer::Ok);
        plat::Shutdown();   // a quit message another test left posted would look like ours
    }
    void TearDown() override {
        plat::Shutdown();   // also takes back a quit message a critical report posted
        plat::SetMessageBoxAnswer(std::nullopt);
        g_stringsManager.Release();
        WStrCopy(g_exeFolder, MAX_PATH_CHARS, m_savedExe);
        WStrCopy(g_userFolder, MAX_PATH_CHARS, m_savedUser);
        if (m_savedXdg) setenv("XDG_DATA_HOME", m_savedXdg->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    static void SetDataHome(const fs::path& folder) { setenv("XDG_DATA_HOME", folder.c_str(), 1); }
    static void SetExeFolder(const fs::path& folder) {
        fs::create_directories(folder);
        WStrCopy(g_exeFolder, MAX_PATH_CHARS, GameFolder(folder).c_str());
    }
    // The per-user folder as a native path.
    static fs::path UserFolder() { return fs::path(plat::NativePath(g_userFolder)); }

    fs::path m_root;
    std::optional<std::string> m_savedXdg;
    char16_t m_savedExe[MAX_PATH_CHARS] = {};
    char16_t m_savedUser[MAX_PATH_CHARS] = {};
};
