// Ogg Vorbis decoding with libvorbisfile, sized from the first logical stream of the file. The
// file is read into memory first: a streamed sound keeps those bytes, and its cursors decode
// from them while it plays.
#include "media/OggDecode.h"
#include <vorbis/vorbisfile.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include "platform/Files.h"

namespace {
constexpr size_t kReadRequest = 512;
// Ten minutes of 48 kHz stereo: far longer than the longest music track of the game. A sound
// that decodes to more is refused; the length a file claims is never trusted for memory.
constexpr size_t kMaxDecodedBytes = size_t(10) * 60 * 48000 * 2 * 2;
// Far beyond any sound of the game; a bigger file is not read into memory at all.
constexpr size_t kMaxOggFileBytes = 64u * 1024 * 1024;

// The decoder reads the file's bytes from memory.
struct MemoryReader {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t offset = 0;
};

size_t ReadBytes(void* out, size_t size, size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (reader->size - reader->offset) / size);
    if (items == 0) return 0;   // an empty file has no bytes to copy from
    std::memcpy(out, reader->bytes + reader->offset, items * size);
    reader->offset += items * size;
    return items;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(reader->offset);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(reader->size);
    else if (whence != SEEK_SET) return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(reader->size)) return -1;
    reader->offset = static_cast<size_t>(target);
    return 0;
}

long TellBytes(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->offset); }

const ov_callbacks kMemoryCallbacks = {ReadBytes, SeekBytes, nullptr, TellBytes};

// Opens the decoder on `reader`; false when the bytes are not an Ogg Vorbis stream.
bool OpenDecoder(MemoryReader* reader, OggVorbis_File* vf) {
    return ov_open_callbacks(reader, vf, nullptr, 0, kMemoryCallbacks) >= 0;
}

// Reads decoded bytes into `out` until `capacity` bytes are there or the decoder ends. Returns
// 0 with the count, or the decoder's negative code.
template <typename Target>
int DecodePcm(OggVorbis_File* vf, size_t capacity, Target target, size_t* filled) {
    *filled = 0;
    int bitstream = 0;
    while (*filled < capacity) {
        const size_t request = std::min(kReadRequest, capacity - *filled);
        char* out = reinterpret_cast<char*>(target(*filled, request));
        const long got = ov_read(vf, out, static_cast<int>(request), 0, 2, 1, &bitstream);
        if (got == 0) break;
        if (got < 0) return static_cast<int>(got);
        *filled += static_cast<size_t>(got);
    }
    return 0;
}

class OggCursor final : public plat::MixSource {
public:
    explicit OggCursor(std::shared_ptr<const OggStream> stream) : m_stream(std::move(stream)) {}
    ~OggCursor() override {
        if (m_open) ov_clear(&m_vf);
    }
    OggCursor(const OggCursor&) = delete;
    OggCursor& operator=(const OggCursor&) = delete;

    const int16_t* Frames(uint32_t first, uint32_t count) override {
        const uint32_t channels = m_stream->format.channels;
        if (first >= m_first && first + count <= m_first + m_held) return m_window.data() + size_t(first - m_first) * channels;
        if (m_failed || count == 0 || count > plat::kMixSourceFrames || first + count > m_stream->frames ||
            !Open())
            return nullptr;
        // What is already decoded past `first` is kept; decoding goes on from its end.
        if (first >= m_first && first < m_first + m_held) {
            const uint32_t kept = m_first + m_held - first;
            std::memmove(m_window.data(), m_window.data() + size_t(first - m_first) * channels,
                         size_t(kept) * channels * sizeof(int16_t));
            m_held = kept;
        } else {
            m_held = 0;
        }
        m_first = first;
        const uint32_t from = m_first + m_held;
        if (from != m_decoded && ov_pcm_seek(&m_vf, from) != 0) return Fail();
        m_decoded = from;
        // The whole window is filled, so the requests that follow are served from it.
        const uint32_t want = std::min(plat::kMixSourceFrames, m_stream->frames - m_first);
        const size_t blockAlign = m_stream->format.blockAlign;
        size_t filled = 0;
        const int result = DecodePcm(
            &m_vf, size_t(want - m_held) * blockAlign,
            [&](size_t done, size_t) { return reinterpret_cast<uint8_t*>(m_window.data() + size_t(m_held) * channels) + done; },
            &filled);
        if (result < 0) return Fail();
        const uint32_t got = static_cast<uint32_t>(filled / blockAlign);
        m_decoded += got;
        m_held += got;
        // The sound was decoded to this length when it was loaded; should the decoder now give
        // less, the rest is silence rather than a voice that cannot go on.
        if (m_held < want) {
            std::fill(m_window.begin() + ptrdiff_t(m_held) * channels, m_window.begin() + ptrdiff_t(want) * channels,
                      int16_t{0});
            m_held = want;
            m_decoded = std::numeric_limits<uint32_t>::max();
        }
        return m_window.data();
    }

    const int16_t* FirstFrame() const override { return m_stream->firstFrame; }

    std::unique_ptr<plat::MixSource> NewCursor() const override { return NewOggCursor(m_stream); }

private:
    bool Open() {
        if (m_open) return true;
        m_reader = MemoryReader{m_stream->bytes.data(), m_stream->bytes.size(), 0};
        if (!OpenDecoder(&m_reader, &m_vf)) {
            m_failed = true;
            return false;
        }
        m_open = true;
        m_window.assign(size_t(plat::kMixSourceFrames) * m_stream->format.channels, 0);
        m_decoded = 0;
        return true;
    }
    const int16_t* Fail() {
        m_failed = true;
        m_held = 0;
        return nullptr;
    }

    std::shared_ptr<const OggStream> m_stream;
    MemoryReader m_reader;
    OggVorbis_File m_vf{};
    bool m_open = false;
    bool m_failed = false;
    std::vector<int16_t> m_window;
    uint32_t m_first = 0;     // frame of m_window[0]
    uint32_t m_held = 0;      // frames in the window
    uint32_t m_decoded = 0;   // the frame the decoder gives next
};
} // namespace

std::unique_ptr<plat::MixSource> NewOggCursor(std::shared_ptr<const OggStream> stream) {
    if (stream == nullptr) return nullptr;
    return std::unique_ptr<plat::MixSource>(new (std::nothrow) OggCursor(std::move(stream)));
}

int LoadOggFile(const char16_t* path, std::vector<uint8_t>* data, plat::WaveFormat* format) {
    return LoadOggSound(path, std::numeric_limits<size_t>::max(), data, nullptr, format);
}

int LoadOggSound(const char16_t* path, size_t streamAbove, std::vector<uint8_t>* data,
                 std::shared_ptr<const OggStream>* stream, plat::WaveFormat* format) {
    if (data == nullptr || format == nullptr) return -1;
    data->clear();
    if (stream != nullptr) stream->reset();
    auto owned = std::make_shared<OggStream>();
    const HRESULT read = plat::ReadWholeFile(path, owned->bytes, kMaxOggFileBytes);
    if (read == E_NOTFOUND) return -1;
    if (FAILED(read)) return 2;

    MemoryReader reader{owned->bytes.data(), owned->bytes.size(), 0};
    OggVorbis_File vf;
    if (!OpenDecoder(&reader, &vf)) return 1;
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

    // The length the file claims (its last granule position) only sizes the decode, never the
    // memory: the buffer grows as the decoder delivers samples.
    const ogg_int64_t total = std::max<ogg_int64_t>(ov_pcm_total(&vf, 0), 0);
    const size_t claimed = total > ogg_int64_t(kMaxDecodedBytes / blockAlign) ? kMaxDecodedBytes + blockAlign
                                                                                : size_t(total) * blockAlign;
    const bool streamed = stream != nullptr && claimed > streamAbove && ov_streams(&vf) == 1 && info->channels <= 2;

    // Each request is bounded by the space left: a chained file holds more than its first
    // stream, which is all the decode was sized for. A streamed sound is decoded here all the
    // same, into a small scratch block, so that its length and soundness are known now.
    size_t filled = 0;
    int result = 0;
    if (streamed) {
        uint8_t scratch[kReadRequest];
        result = DecodePcm(&vf, claimed, [&](size_t, size_t) { return scratch; }, &filled);
        if (result == 0 && filled >= blockAlign && filled <= kMaxDecodedBytes) {
            // The scratch block has long been overwritten: the first frame is decoded again.
            ov_pcm_seek(&vf, 0);
            int16_t first[2] = {0, 0};
            int bitstream = 0;
            if (ov_read(&vf, reinterpret_cast<char*>(first), blockAlign, 0, 2, 1, &bitstream) == blockAlign)
                std::copy_n(first, info->channels, owned->firstFrame);
        }
    } else {
        try {
            result = DecodePcm(
                &vf, claimed,
                [&](size_t done, size_t request) {
                    if (done + request > data->size())
                        data->resize(std::min(claimed, std::max(done + request, data->size() * 2)));
                    return data->data() + done;
                },
                &filled);
        } catch (const std::bad_alloc&) {
            ov_clear(&vf);
            data->clear();
            return 2;
        }
    }
    if (filled > kMaxDecodedBytes) {
        ov_clear(&vf);
        data->clear();
        return 2;
    }
    ov_clear(&vf);
    if (result < 0) {
        data->clear();
        return result;
    }
    // A later stream with other channels could leave a partial frame; the buffer takes frames.
    filled -= filled % blockAlign;
    if (streamed) {
        owned->format = *format;
        owned->frames = static_cast<uint32_t>(filled / blockAlign);
        owned->bytes.shrink_to_fit();
        *stream = std::move(owned);
    } else {
        data->resize(filled);
        data->shrink_to_fit();
    }
    return 0;
}
