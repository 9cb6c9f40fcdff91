// Ogg Vorbis encoding of the kit's synthesised sounds (libvorbisenc).
#pragma once
#include <cstdint>
#include <vector>

namespace datakit::sound {

// Encodes one logical stream of 1 or 2 channels (samples -1 .. 1, all channels the same length)
// at VBR `quality` (-0.1 .. 1). A fixed `serial` keeps the bytes the same on every run.
// Empty on failure.
std::vector<uint8_t> EncodeOgg(const std::vector<std::vector<float>>& channels, int rate, float quality,
                               int serial);

} // namespace datakit::sound
