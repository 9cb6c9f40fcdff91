// The sound device and its buffers: whole sounds in memory (or, for long ones, a source that
// decodes them as they play), played once or looping with their own volume, pan and frequency,
// mixed in software onto the SDL audio output.
// The mixer runs on SDL's audio thread; every call below takes the device's one lock.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/Result.h"
#include "platform/SoundMixer.h"

// Buffer capabilities, play flags and status bits, with the values the game passes and tests.
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x01;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t DSBPLAY_LOOPING = 0x01;
constexpr uint32_t DSBSTATUS_PLAYING = 0x01;
constexpr uint32_t DSBSTATUS_BUFFERLOST = 0x02;
constexpr uint32_t DSBSTATUS_LOOPING = 0x04;
constexpr uint32_t DSBSTATUS_TERMINATED = 0x20;

constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);

namespace plat {

// PCM format of a buffer's data.
struct WaveFormat {
    uint16_t formatTag = 1;        // 1 = PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

struct SoundBufferDesc {
    uint32_t flags = 0;
    uint32_t bufferBytes = 0;          // 0 for the primary buffer
    const WaveFormat* format = nullptr; // null for the primary buffer
};

struct SoundCore;   // the state shared with the audio thread

class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // 0 when stopped; DSBSTATUS_PLAYING, with DSBSTATUS_LOOPING when looping. Never lost.
    HRESULT GetStatus(uint32_t* status) const;
    // Starts from the current position; DSBPLAY_LOOPING wraps at the end forever.
    HRESULT Play(uint32_t flags);
    // Pauses: the position is kept.
    HRESULT Stop();
    HRESULT SetCurrentPosition(uint32_t bytes);   // must lie inside the data
    HRESULT GetCurrentPosition(uint32_t* bytes) const;
    // Values outside their range are refused with E_INVALIDARG and change nothing.
    HRESULT SetVolume(int32_t volume);            // SOUND_VOLUME_MIN .. SOUND_VOLUME_MAX
    HRESULT GetVolume(int32_t* volume) const;
    HRESULT SetPan(int32_t pan);                  // SOUND_PAN_LEFT .. SOUND_PAN_RIGHT
    HRESULT GetPan(int32_t* pan) const;
    HRESULT SetFrequency(uint32_t hz);            // SOUND_FREQUENCY_MIN .. SOUND_FREQUENCY_MAX
    HRESULT GetFrequency(uint32_t* hz) const;
    // Memory buffers are never lost: always S_OK.
    HRESULT Restore();
    // Copies the whole data in (the size the buffer was created with). A streaming buffer has no
    // data to write: E_INVALIDARG.
    HRESULT SetData(const void* data, uint32_t bytes);
    // The same, taking the bytes over without a copy where no duplicate shares the buffer yet.
    HRESULT SetData(std::vector<uint8_t>&& data);
    // Primary buffer only: the output format. Opens (or reopens) the audio output with it.
    HRESULT SetFormat(const WaveFormat& format);
    const WaveFormat& Format() const { return m_format; }

private:
    friend class SoundDevice;
    SoundBuffer(std::shared_ptr<SoundCore> core, bool primary);

    std::shared_ptr<SoundCore> m_core;
    bool m_primary;
    WaveFormat m_format{};
    std::shared_ptr<int16_t[]> m_pcm;   // shared by the duplicates
    std::unique_ptr<MixSource> m_source;   // a streaming buffer's own play cursor
    uint32_t m_bytes = 0;
    MixVoice m_voice;                   // guarded by the core's lock
};

class SoundDevice {
public:
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // The primary buffer (DSBCAPS_PRIMARYBUFFER, no size, no format) or a secondary buffer of
    // 1 or 2 channels, 16 bits and a non-zero size that is a whole number of frames.
    HRESULT CreateSoundBuffer(const SoundBufferDesc& desc, std::unique_ptr<SoundBuffer>* out);
    // A secondary buffer as above whose data is never held: `source` makes it as it plays. It
    // behaves as a buffer of desc.bufferBytes filled with the source's frames.
    HRESULT CreateStreamingBuffer(const SoundBufferDesc& desc, std::unique_ptr<MixSource> source,
                                  std::unique_ptr<SoundBuffer>* out);
    // A new buffer on the same data with its own position, state, volume, pan and frequency.
    HRESULT DuplicateSoundBuffer(const SoundBuffer& original, std::unique_ptr<SoundBuffer>* out);

    // Mixes the next `frames` stereo frames of all playing buffers into `out`. The audio thread
    // calls this; with the manual output the caller pulls the audio itself.
    void Render(int16_t* out, size_t frames);
    // Rate the output runs at (what the audio driver granted); 0 before the format is set.
    uint32_t OutputRate() const;

private:
    friend HRESULT CreateSoundDevice(std::unique_ptr<SoundDevice>* out);
    explicit SoundDevice(std::shared_ptr<SoundCore> core);
    static bool IsValidSecondary(const SoundBufferDesc& desc);
    // Format, size and voice of a new secondary buffer; under the core's lock.
    static void SetUpSecondary(SoundBuffer& buffer, const SoundBufferDesc& desc);
    std::shared_ptr<SoundCore> m_core;
};

// Where the device sends its audio. Sdl is the game's; Manual mixes only when Render is called
// (tests, benchmarks); Unavailable behaves as a machine without audio.
enum class SoundOutput { Sdl, Manual, Unavailable };
void SetSoundOutput(SoundOutput output);

// Starts the audio system. Fails (E_NOTAVAILABLE) when there is no audio driver.
HRESULT CreateSoundDevice(std::unique_ptr<SoundDevice>* out);
// Why the last device or output could not be opened ("" when nothing failed).
std::string LastSoundError();

} // namespace plat
