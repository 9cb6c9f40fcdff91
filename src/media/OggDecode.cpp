// Ogg Vorbis decoding with libvorbisfile, sized from the first logical stream of the file.
#include "media/OggDecode.h"
#include <vorbis/vorbisfile.h>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>
#include "platform/Files.h"

namespace {
constexpr size_t kReadRequest = 512;
// A sound buffer's size is a signed 32-bit byte count.
constexpr int64_t kMaxDecodedBytes = std::numeric_limits<int32_t>::max();
}

int LoadOggFile(const char16_t* path, std::vector<uint8_t>* data, plat::WaveFormat* format) {
    if (data == nullptr || format == nullptr) return -1;
    data->clear();
    FILE* file = plat::OpenFile(path, "rb");
    if (file == nullptr) return -1;

    OggVorbis_File vf;
    // On failure the decoder leaves the file to us; after a success ov_clear closes it.
    if (ov_open_callbacks(file, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT) < 0) {
        std::fclose(file);
        return 1;
    }
    if (!ov_seekable(&vf)) {
        ov_clear(&vf);
        return 1;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 255 || info->rate <= 0) {
        ov_clear(&vf);
        return 1;
    }
    const uint16_t blockAlign = static_cast<uint16_t>(2 * info->channels);
    *format = plat::WaveFormat{};
    format->formatTag = 1;
    format->channels = static_cast<uint16_t>(info->channels);
    format->samplesPerSec = static_cast<uint32_t>(std::min<long>(info->rate, std::numeric_limits<int32_t>::max()));
    format->bitsPerSample = 16;
    format->blockAlign = blockAlign;
    format->avgBytesPerSec = static_cast<uint32_t>(static_cast<uint64_t>(blockAlign) * format->samplesPerSec);

    const ogg_int64_t total = std::max<ogg_int64_t>(ov_pcm_total(&vf, 0), 0);
    if (total > kMaxDecodedBytes / blockAlign) {
        ov_clear(&vf);
        return 2;
    }
    const size_t capacity = static_cast<size_t>(total) * blockAlign;
    try {
        data->resize(capacity);
    } catch (const std::bad_alloc&) {
        ov_clear(&vf);
        return 2;
    }

    // Each request is bounded by the space left: a chained file holds more than its first
    // stream, which is all the buffer was sized for.
    size_t filled = 0;
    int bitstream = 0;
    while (filled < capacity) {
        const int request = static_cast<int>(std::min(kReadRequest, capacity - filled));
        const long got = ov_read(&vf, reinterpret_cast<char*>(data->data() + filled), request, 0, 2, 1, &bitstream);
        if (got == 0) break;
        if (got < 0) {
            ov_clear(&vf);
            data->clear();
            return static_cast<int>(got);
        }
        filled += static_cast<size_t>(got);
    }
    // A later stream with other channels could leave a partial frame; the buffer takes frames.
    data->resize(filled - filled % blockAlign);
    ov_clear(&vf);
    return 0;
}
