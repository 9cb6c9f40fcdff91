// Decoding of a whole Ogg Vorbis file into 16-bit PCM for a sound buffer.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/Sound.h"

// Decodes the file at `path` (the game's path form) completely. Returns 0 with the data and its
// format; -1 when the file cannot be opened; 1 when it is not a seekable Ogg Vorbis stream; 2
// when the data cannot be allocated; a negative decoder code when decoding fails. On every
// failure `data` is left empty.
int LoadOggFile(const char16_t* path, std::vector<uint8_t>* data, plat::WaveFormat* format);
