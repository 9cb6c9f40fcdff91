// The sound content: the three music loops and the effects, synthesised, encoded to Ogg
// Vorbis, packed into Data/Sounds/sounds.vpk and listed in Data/Sounds/sounds.xml.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include "Generators.h"
#include "sounds/Effects.h"
#include "sounds/Music.h"
#include "sounds/OggEncode.h"
#include "sounds/SoundTable.h"
#include "sounds/VpkWriter.h"

namespace datakit {

namespace {
// Renders and encodes every sound of the table on a small pool of threads, then packs and lists
// the results on the calling thread. BuildSound turns an index into Ogg bytes, and the workers
// store them by that index, so the library and the XML follow table order whichever thread
// finishes first. A sound that fails to encode stops the run before either output file is opened.
constexpr float kMusicQuality = 0.3f;
constexpr float kEffectQuality = 0.2f;
constexpr int kSerialBase = 0x546F6C00;

std::vector<uint8_t> BuildSound(int index) {
    using namespace sound;
    if (index < kMusicTracks) {
        Canvas loop = RenderMusicLoop(index);
        return EncodeOgg({std::move(loop.left), std::move(loop.right)}, kRate, kMusicQuality, kSerialBase + index);
    }
    Effect effect = RenderEffect(index);
    return EncodeOgg({std::move(effect.samples)}, effect.rate, kEffectQuality, kSerialBase + index);
}

bool WriteBytes(const fs::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so a late write error still shows in the state returned below,
    // as does a failed open.
    out.close();
    return static_cast<bool>(out);
}

std::string FormatVolume(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}
} // namespace

bool WriteSounds(const fs::path& programFolder) {
    using namespace sound;
    const fs::path folder = programFolder / "Data" / "Sounds";
    std::error_code ec;
    fs::create_directories(folder, ec);

    // Every sound is independent, so they are made in parallel; each one's bytes depend only
    // on its own index.
    std::vector<std::vector<uint8_t>> encoded(kSoundCount);
    std::atomic<int> next{0};
    // hardware_concurrency may report 0 when the count is unknown; the clamp still leaves one
    // worker.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&]() {
            // The atomic increment gives each index to one worker, and each result has its own
            // slot in a vector that is already full size, so no lock is needed.
            for (int i = next++; i < kSoundCount; i = next++) encoded[static_cast<size_t>(i)] = BuildSound(i);
        });
    }
    // The slots may be read only after every worker has finished.
    for (std::thread& t : pool) t.join();

    std::vector<LibraryEntry> entries;
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Sounds Version=\"1\">\n";
    for (int i = 0; i < kSoundCount; ++i) {
        const KitSound& item = kSoundTable[static_cast<size_t>(i)];
        if (encoded[static_cast<size_t>(i)].empty()) {
            std::fprintf(stderr, "datakit: sound %d (%s) could not be encoded\n", i, item.file);
            return false;
        }
        entries.push_back({item.file, std::move(encoded[static_cast<size_t>(i)])});
        xml += "  <Sound path=\"" + std::string(item.file) + "\" ID=\"" + item.id + "\" group=\"" + item.group +
               "\" buffers=\"" + std::to_string(item.buffers) + "\" maxVolume=\"" + FormatVolume(item.maxVolume) +
               "\"/>\n";
    }
    xml += "</Sounds>\n";

    std::string error;
    const std::vector<uint8_t> library = PackLibrary(entries, &error);
    // A packed library holds at least its kind byte, so empty can only mean that an entry was
    // refused.
    if (library.empty()) {
        std::fprintf(stderr, "datakit: sounds.vpk: %s\n", error.c_str());
        return false;
    }
    if (!WriteBytes(folder / "sounds.vpk", library.data(), library.size()) ||
        !WriteBytes(folder / "sounds.xml", xml.data(), xml.size())) {
        std::fprintf(stderr, "datakit: could not write %s\n", folder.string().c_str());
        return false;
    }
    return true;
}

} // namespace datakit
