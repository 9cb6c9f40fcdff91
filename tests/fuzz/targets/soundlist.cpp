// Sounds\sounds.xml over a small library: one short real sound, one damaged entry.
#include <cmath>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/SoundFiles.h"
#include "sounds/OggEncode.h"

// Turns each input into the sound list and loads it against a library that the static initialiser
// encodes and packs only on the first call, so later inputs skip that cost.
int fuzz::Fuzz_soundlist(const uint8_t* data, size_t size) {
    static const bool library = [] {
        std::vector<float> tone(2205);
        // 2205 samples last a tenth of a second at 22050 Hz, and 0.0627 radians a step gives about
        // 220 Hz.
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.4f * std::sin(0.0627f * static_cast<float>(i));
        const std::vector<uint8_t> ogg = datakit::sound::EncodeOgg({tone}, 22050, 0.1f, 7);
        const std::vector<uint8_t> damaged(ogg.begin(), ogg.begin() + static_cast<long>(ogg.size() / 2));
        const std::vector<uint8_t> vpk = PackLibrary({{"sfx_click.ogg", ogg}, {"sfx_win.ogg", damaged}});
        WriteInput("Data/Sounds/sounds.vpk", vpk.data(), vpk.size());
        return true;
    }();
    (void)library;
    LoadSoundList(WriteInput("Data/Sounds/sounds.xml", data, size));
    return 0;
}
