// The packed sound library writer.
#include "sounds/VpkWriter.h"

namespace datakit::sound {

namespace {
// Packs named byte blocks into a single vector, checking every entry before the first byte is
// written. The directory and the data are emitted in two passes over the same order, so a reader
// can find an entry's data by adding up the sizes listed before it.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
} // namespace

std::vector<uint8_t> PackLibrary(const std::vector<LibraryEntry>& entries, std::string* error) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < entries.size(); ++i) {
        const LibraryEntry& e = entries[i];
        if (e.name.empty() || e.name.size() > 255 || e.data.empty() || e.data.size() > 0xFFFFFFFFu) {
            if (error) *error = "entry '" + e.name + "' has no name, a name over 255 bytes or no data";
            return {};
        }
        for (size_t j = 0; j < entries.size(); ++j) {
            // Comparing only the first e.name.size() bytes finds prefixes, and duplicates too,
            // since equal names are prefixes of each other.
            if (j != i && entries[j].name.compare(0, e.name.size(), e.name) == 0) {
                if (error) *error = "entry '" + e.name + "' is a prefix of '" + entries[j].name + "'";
                return {};
            }
        }
    }
    out.push_back(1);
    PutU32(out, static_cast<uint32_t>(entries.size()));
    for (const LibraryEntry& e : entries) {
        out.push_back(static_cast<uint8_t>(e.name.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
        PutU32(out, static_cast<uint32_t>(e.data.size()));
    }
    for (const LibraryEntry& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
    return out;
}

} // namespace datakit::sound
