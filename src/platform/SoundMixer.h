// The software mixer: voices over shared 16-bit PCM, or over a source that produces it as it
// plays, summed into an interleaved stereo block. A pure function of its inputs (and of what the
// sources give), so tests and benchmarks drive it without an audio device.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace plat {

// Units of the buffers: volume and pan in hundredths of a decibel, frequency in Hz.
constexpr int32_t SOUND_VOLUME_MIN = -10000;   // silence
constexpr int32_t SOUND_VOLUME_MAX = 0;        // the data as it is, never amplified
constexpr int32_t SOUND_PAN_LEFT = -10000;     // right channel silent
constexpr int32_t SOUND_PAN_RIGHT = 10000;     // left channel silent
constexpr uint32_t SOUND_FREQUENCY_MIN = 100;
constexpr uint32_t SOUND_FREQUENCY_MAX = 200000;

// Play positions are frames in 32.32 fixed point: exact for whole frames, and a resampling step
// keeps its fraction without drifting over a long loop.
constexpr int kPositionShift = 32;

// The PCM of a long sound made while it plays, so that it is never held whole. One source is
// one play position: the mixer asks for the frames it is about to read, mostly in order.
class MixSource {
public:
    virtual ~MixSource() = default;
    // Frames [first, first + count) interleaved, valid until the next call; first + count is
    // within the voice's frames and count at most kMixSourceFrames. Null when the data cannot
    // be had: the voice then ends as a one-shot does.
    virtual const int16_t* Frames(uint32_t first, uint32_t count) = 0;
    // The first frame, which follows the last one in a loop.
    virtual const int16_t* FirstFrame() const = 0;
    // A source of its own over the same sound, for a buffer that shares it.
    virtual std::unique_ptr<MixSource> NewCursor() const = 0;
};

// The longest run of frames the mixer asks a source for at once.
constexpr uint32_t kMixSourceFrames = 4096;

struct MixVoice {
    const int16_t* samples = nullptr;  // interleaved, `channels` per frame
    MixSource* source = nullptr;       // instead of `samples` for a streamed sound
    uint32_t channels = 1;             // 1 or 2
    uint32_t frames = 0;
    uint64_t position = 0;             // fixed point, see kPositionShift
    uint32_t frequency = 44100;
    int32_t volume = SOUND_VOLUME_MAX;
    int32_t pan = 0;
    bool playing = false;
    bool looping = false;
};

// Amplitude factor of a volume: 10^(v / 2000); the minimum is exact silence.
float VolumeToGain(int32_t volume);
// Per-channel factors of a pan: only the far channel is attenuated, the centre has no dip.
void PanToGains(int32_t pan, float* left, float* right);

// Mixes every playing voice into `out` (interleaved left/right, out.size() / 2 frames) at
// `outputRate`, saturating to 16 bits, and advances the voices. A looping voice wraps to its
// start seamlessly; a one-shot that reaches its end stops and goes back to position 0.
void MixVoices(std::span<MixVoice* const> voices, std::span<int16_t> out, uint32_t outputRate);

} // namespace plat
