// A temporary folder for the strings tests: fixture files are written there, and g_userFolder
// points at it so the loader's warnings can be read back from error.log.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "media/StringsManager.h"
#include "base/ErrorLog.h"
#include "base/Paths.h"
#include "base/WideText.h"

class StringsTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvaren-str-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        WStrCopy(m_savedUserFolder, MAX_PATH_CHARS, g_userFolder);
        WStrCopy(g_userFolder, MAX_PATH_CHARS, (FromUtf8(m_folder.string()) + u"/").c_str());
        ClearErrorLog();
    }
    void TearDown() override {
        WStrCopy(g_userFolder, MAX_PATH_CHARS, m_savedUserFolder);
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    std::u16string Write(const std::string& name, const std::string& bytes) const {
        const auto path = m_folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return FromUtf8(path.string());
    }
    // A strings file with the given alphabet and the inner XML of Texts.
    std::u16string WriteStrings(const std::string& alphabet, const std::string& texts,
                                const std::string& root = "BrenvikTexts", const std::string& version = " Version=\"1\"") const {
        return Write("strings.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + root + version + ">\n<Alphabet>" +
                                        alphabet + "</Alphabet>\n<Texts Lang=\"en\">" + texts + "</Texts>\n</" + root + ">\n");
    }
    std::string Log() const {
        std::ifstream in(m_folder / "error.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_folder;
    char16_t m_savedUserFolder[MAX_PATH_CHARS] = {};
};
