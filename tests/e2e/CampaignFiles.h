// What a player's files say, read with the game's own decoders: the progress file of a player
// and the stored high-score table, and the lines of the error log.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "base/HighScores.h"
#include "base/SaveData.h"

namespace e2e {

struct ProgressFile {
    bool whole = false;   // exactly the 1400 bytes of a record
    SSaveData data;
};

inline ProgressFile ReadProgress(const fs::path& file) {
    const std::string bytes = ReadText(file);
    ProgressFile p;
    p.whole = bytes.size() == SAVE_FILE_SIZE;
    p.data.Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return p;
}

// The rows the file holds whole; fewer than ten when it is short.
inline int ReadHighScores(const fs::path& file, HighScoreTable& table) {
    const std::string bytes = ReadText(file);
    table = HighScoreTable{};
    return DecodeHighScores(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), table);
}

inline std::u16string RowName(const SHighScoreEntry& row) {
    std::u16string name;
    for (char16_t c : row.name) {
        if (c == 0) break;
        name += c;
    }
    return name;
}

// The log's lines that no entry of the expected list is part of.
inline std::vector<std::string> UnexpectedLogLines(const std::string& log, const std::vector<std::string>& expected) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        bool known = false;
        for (const std::string& e : expected) known = known || line.find(e) != std::string::npos;
        if (!known) lines.push_back(line);
    }
    return lines;
}

} // namespace e2e
