// The software mixer: linear-interpolating resampler, gains, looping, streamed voices and
// saturation.
#include "platform/SoundMixer.h"
#include <algorithm>
#include <array>
#include <cmath>

namespace plat {

namespace {
constexpr size_t kChunkFrames = 256;
constexpr double kFractionScale = 1.0 / 4294967296.0;   // 2^-32

float DecibelsToGain(int32_t hundredths) {
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

// Adds one frame, interpolated between frames `a` and `b`, into `accum`.
inline void AddFrame(const int16_t* a, const int16_t* b, bool stereo, float frac, float* accum, float gainL,
                     float gainR) {
    float left, right;
    if (stereo) {
        left = a[0] + (b[0] - a[0]) * frac;
        right = a[1] + (b[1] - a[1]) * frac;
    } else {
        left = right = a[0] + (b[0] - a[0]) * frac;
    }
    accum[0] += left * gainL;
    accum[1] += right * gainR;
}

// One step on; false when a one-shot has reached its end (it then stops and rewinds).
inline bool Advance(MixVoice& v, uint64_t step, uint64_t end) {
    v.position += step;
    if (v.position < end) return true;
    if (v.looping) {
        v.position %= end;
        return true;
    }
    v.playing = false;
    v.position = 0;
    return false;
}

inline float Fraction(uint64_t position) { return static_cast<float>((position & 0xFFFFFFFFull) * kFractionScale); }

// Adds up to `count` frames of one voice into `accum`; a one-shot that ends stops there.
void MixVoiceChunk(MixVoice& v, float* accum, size_t count, uint64_t step, float gainL, float gainR) {
    const uint64_t end = static_cast<uint64_t>(v.frames) << kPositionShift;
    const uint32_t last = v.frames - 1;
    const uint32_t channels = v.channels;
    for (size_t f = 0; f < count; ++f) {
        const uint32_t index = static_cast<uint32_t>(v.position >> kPositionShift);
        // The neighbour of the last frame is the first one when looping, so the join is as
        // smooth as the rest; a one-shot holds its last value instead of dropping to zero.
        const uint32_t next = index < last ? index + 1 : (v.looping ? 0 : last);
        AddFrame(v.samples + size_t(index) * channels, v.samples + size_t(next) * channels, channels == 2,
                 Fraction(v.position), accum + 2 * f, gainL, gainR);
        if (!Advance(v, step, end)) return;
    }
}

// The same for a voice whose frames come from its source, a window at a time. The window
// starts at the frame being read and reaches as far as the source gives at once, so one request
// serves many chunks; the step is at most a few frames, far less than a window.
void MixSourceChunk(MixVoice& v, float* accum, size_t count, uint64_t step, float gainL, float gainR) {
    const uint64_t end = static_cast<uint64_t>(v.frames) << kPositionShift;
    const uint32_t last = v.frames - 1;
    const uint32_t channels = v.channels;
    size_t f = 0;
    while (f < count) {
        const uint32_t first = static_cast<uint32_t>(v.position >> kPositionShift);
        const uint32_t held = std::min(kMixSourceFrames, v.frames - first);
        const int16_t* window = v.source->Frames(first, held);
        if (window == nullptr) {
            v.playing = false;
            v.position = 0;
            return;
        }
        const uint32_t windowEnd = first + held;
        for (; f < count; ++f) {
            const uint32_t index = static_cast<uint32_t>(v.position >> kPositionShift);
            if (index < first || index >= windowEnd) break;   // wrapped, or past the window
            const int16_t* a = window + size_t(index - first) * channels;
            const int16_t* b;
            if (index + 1 < windowEnd) b = a + channels;
            else if (index == last) b = v.looping ? v.source->FirstFrame() : a;
            else break;   // the neighbour is in the next window
            AddFrame(a, b, channels == 2, Fraction(v.position), accum + 2 * f, gainL, gainR);
            if (!Advance(v, step, end)) return;
        }
    }
}
} // namespace

float VolumeToGain(int32_t volume) {
    if (volume <= SOUND_VOLUME_MIN) return 0.0f;
    if (volume >= SOUND_VOLUME_MAX) return 1.0f;
    return DecibelsToGain(volume);
}

void PanToGains(int32_t pan, float* left, float* right) {
    *left = 1.0f;
    *right = 1.0f;
    if (pan < 0) *right = pan <= SOUND_PAN_LEFT ? 0.0f : DecibelsToGain(pan);
    else if (pan > 0) *left = pan >= SOUND_PAN_RIGHT ? 0.0f : DecibelsToGain(-pan);
}

void MixVoices(std::span<MixVoice* const> voices, std::span<int16_t> out, uint32_t outputRate) {
    const size_t totalFrames = out.size() / 2;
    if (outputRate == 0) {
        std::fill(out.begin(), out.end(), int16_t{0});
        return;
    }
    std::array<float, 2 * kChunkFrames> accum;
    for (size_t done = 0; done < totalFrames; done += kChunkFrames) {
        const size_t count = std::min(kChunkFrames, totalFrames - done);
        std::fill_n(accum.begin(), 2 * count, 0.0f);
        for (MixVoice* v : voices) {
            if (v == nullptr || !v->playing) continue;
            if ((v->samples == nullptr && v->source == nullptr) || v->frames == 0 ||
                (v->channels != 1 && v->channels != 2)) {
                v->playing = false;   // nothing to play: behave like a one-shot that ended
                v->position = 0;
                continue;
            }
            const float gain = VolumeToGain(v->volume);
            float panL, panR;
            PanToGains(v->pan, &panL, &panR);
            const uint64_t step = (static_cast<uint64_t>(v->frequency) << kPositionShift) / outputRate;
            if (v->source != nullptr) MixSourceChunk(*v, accum.data(), count, step, gain * panL, gain * panR);
            else MixVoiceChunk(*v, accum.data(), count, step, gain * panL, gain * panR);
        }
        int16_t* dst = out.data() + 2 * done;
        for (size_t i = 0; i < 2 * count; ++i) {
            const float s = std::nearbyint(accum[i]);
            dst[i] = static_cast<int16_t>(std::clamp(s, -32768.0f, 32767.0f));
        }
    }
    if (out.size() % 2 != 0) out.back() = 0;
}

} // namespace plat
