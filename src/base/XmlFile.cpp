// Reading the game's XML data files.
#include "base/XmlFile.h"

#include <cstdint>
#include <vector>
#include "platform/Files.h"

bool LoadXmlFile(const char16_t* path, pugi::xml_document& doc) {
    std::vector<uint8_t> bytes;
    if (!path || FAILED(plat::ReadWholeFile(path, bytes))) return false;
    // load_buffer parses its own copy of the bytes, so doc stays valid after the vector is freed
    // on return.
    return static_cast<bool>(doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto));
}
