// One Ogg Vorbis sound decoded whole, as every sound of the library is.
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "media/OggDecode.h"

int fuzz::Fuzz_ogg(const uint8_t* data, size_t size) {
    const std::u16string path = WriteInput("sound.ogg", data, size);
    std::vector<uint8_t> pcm;
    plat::WaveFormat format{};
    LoadOggFile(path.c_str(), &pcm, &format);
    return 0;
}
