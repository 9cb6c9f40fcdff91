// Writer of the packed sound library: kind byte 1, the entry count, a directory of names and
// sizes, then the entries' bytes back to back (numbers little-endian).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datakit::sound {

struct LibraryEntry {
    std::string name;            // 1 .. 255 bytes
    std::vector<uint8_t> data;   // not empty
};

// Empty (with `error` set) when an entry cannot be stored: an empty or over-long name, no data,
// or a name that is a prefix of another one (the game's lookup would find the wrong entry).
std::vector<uint8_t> PackLibrary(const std::vector<LibraryEntry>& entries, std::string* error);

} // namespace datakit::sound
