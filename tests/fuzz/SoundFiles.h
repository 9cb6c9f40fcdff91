// The sound targets' shared pieces: the sound manager started without an audio device, and the
// packed library format written from named entries.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "media/SoundManager.h"
#include "platform/Sound.h"

namespace fuzz {

// Loads the list at `listPath` into a manager started on the manual output, then lets go of
// every sound and of the device again.
inline void LoadSoundList(const std::u16string& listPath) {
    plat::SetSoundOutput(plat::SoundOutput::Manual);
    if (SUCCEEDED(g_pSoundManager.Init(2, 44100, 16))) g_pSoundManager.LoadSoundsXML(listPath.c_str());
    g_pSoundManager.Release();
}

// A kind byte, the count, each name and size, then the data back to back.
inline std::vector<uint8_t> PackLibrary(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
    std::vector<uint8_t> out{1};
    const auto put32 = [&](uint32_t v) {
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(v >> (8 * b)));
    };
    put32(static_cast<uint32_t>(entries.size()));
    for (const auto& [name, bytes] : entries) {
        out.push_back(static_cast<uint8_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        put32(static_cast<uint32_t>(bytes.size()));
    }
    for (const auto& entry : entries) out.insert(out.end(), entry.second.begin(), entry.second.end());
    return out;
}

} // namespace fuzz
