// Decoding of Ogg Vorbis files into 16-bit PCM for sound buffers: a whole file at once, or a
// long one kept as its compressed bytes and decoded while it plays.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/Sound.h"

// A long sound held as its Ogg bytes. It was decoded once when loaded, so its length in frames
// is exact and a file that does not decode never becomes one.
struct OggStream {
    std::vector<uint8_t> bytes;
    plat::WaveFormat format{};
    uint32_t frames = 0;
    int16_t firstFrame[2] = {0, 0};   // the neighbour of the last frame when looping
};

// Decodes the file at `path` (the game's path form) completely. Returns 0 with the data and its
// format; -1 when the file cannot be opened; 1 when it is not a seekable Ogg Vorbis stream; 2
// when the data cannot be allocated or would outlast any sound of the game (ten minutes of
// 48 kHz stereo); a negative decoder code when decoding fails. On every
// failure `data` is left empty.
int LoadOggFile(const char16_t* path, std::vector<uint8_t>* data, plat::WaveFormat* format);

// The same, except that a sound whose decoded data would take more than `streamAbove` bytes is
// not kept decoded: `stream` receives its Ogg bytes and `data` stays empty. Only a file of one
// logical stream is streamed; a chained one is decoded as LoadOggFile does.
int LoadOggSound(const char16_t* path, size_t streamAbove, std::vector<uint8_t>* data,
                 std::shared_ptr<const OggStream>* stream, plat::WaveFormat* format);

// A play cursor through a streamed sound, for one sound buffer.
std::unique_ptr<plat::MixSource> NewOggCursor(std::shared_ptr<const OggStream> stream);
