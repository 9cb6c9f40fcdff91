// The source folders form floors: platform, base, media, then the four subsystems side by side,
// then the shell. A file may include its own floor and the floors below, never one above.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, int> kFloor = {
    {"platform", 0}, {"base", 1}, {"media", 2},
    {"ui", 3}, {"board", 3}, {"screens", 3}, {"book", 3}, {"shell", 4},
};

} // namespace

TEST(IncludeLayers, NoSourceFileIncludesAFolderAboveItsOwn) {
    const fs::path src = fs::path(TOLVAREN_SOURCE_DIR) / "src";
    const std::regex include(R"re(^\s*#\s*include\s*"(\w+)/)re");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), src);
        if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) continue; // main.cpp
        const auto own = kFloor.find(rel.begin()->string());
        ASSERT_NE(own, kFloor.end()) << "folder without a floor: " << rel;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const auto target = kFloor.find(m[1].str());
            if (target == kFloor.end()) continue;
            EXPECT_LE(target->second, own->second) << rel.string() << ":" << number << " " << line;
        }
    }
    EXPECT_GT(files, 50);
}
