// The kit's small synthesiser: wavetable oscillators, envelopes, noise and filters, and a loop
// canvas on which notes wrap around the end so a rendered track repeats without a seam.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace datakit::sound {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;

// Seeded generator of the sound kit (xorshift32): the same seed gives the same sounds.
class Rng {
public:
    explicit Rng(uint32_t seed) : m_state(seed != 0 ? seed : 0x9E3779B9u) {}
    uint32_t Next();
    float Uniform();   // 0 .. 1
    float Signed();    // -1 .. 1
private:
    uint32_t m_state;
};

float NoteHz(float midi);

// Band-limited single-cycle waves, read with linear interpolation at a phase of 0 .. 1.
enum class Wave { Sine, Saw, Square, Triangle, Organ };
constexpr int kWaveTableSize = 2048;
const float* WaveTable(Wave wave);   // kWaveTableSize + 1 values (the first repeated at the end)
float WaveAt(Wave wave, float phase);

// An oscillator that keeps its phase (which callers may push for phase modulation).
struct Osc {
    Wave wave = Wave::Sine;
    float phase = 0.0f;
    const float* table = nullptr;
    float Tick(float hz) {
        if (table == nullptr) table = WaveTable(wave);
        float p = phase - static_cast<float>(static_cast<int>(phase));
        if (p < 0.0f) p += 1.0f;
        const float x = p * kWaveTableSize;
        int i = static_cast<int>(x);
        if (i >= kWaveTableSize) i = kWaveTableSize - 1;
        const float value = table[i] + (table[i + 1] - table[i]) * (x - static_cast<float>(i));
        phase = p + hz / kRate;
        return value;
    }
};

// Attack-decay-sustain-release envelope for a note of `length` seconds (release after it).
float Adsr(float t, float length, float attack, float decay, float sustain, float release);
// Rises in `attack`, then decays exponentially with time constant `tau`.
float Pluck(float t, float attack, float tau);

// Exponential decay with time constant `tau`, one multiplication a sample.
struct Decay {
    float level = 1.0f, factor;
    explicit Decay(float tau);
    float Tick() {
        const float v = level;
        level *= factor;
        return v;
    }
};

// Pluck as a running envelope: a linear rise over `attack`, then the decay.
struct PluckEnv {
    int attackFrames;
    int frame = 0;
    Decay decay;
    PluckEnv(float attack, float tau) : attackFrames(attack * kRate >= 1.0f ? static_cast<int>(attack * kRate) : 1), decay(tau) {}
    float Tick() {
        if (frame < attackFrames) return static_cast<float>(++frame) / static_cast<float>(attackFrames);
        return decay.Tick();
    }
};

// A value gliding exponentially from `from` to `to` over `seconds`.
struct Glide {
    float value, factor;
    Glide(float from, float to, float seconds);
    float Tick() {
        const float v = value;
        value *= factor;
        return v;
    }
};

// State-variable filter (Chamberlin): low, band and high outputs at once. The coefficient is
// recomputed only when the cutoff changes.
struct Svf {
    float low = 0, band = 0;
    float cutoff = -1, f = 0;
    struct Out { float low, band, high; };
    Out Tick(float x, float cutoffHz, float q);
};

struct OnePole {
    float z = 0;
    float cutoff = -1, a = 0;
    float Low(float x, float cutoffHz);
    float High(float x, float cutoffHz) { return x - Low(x, cutoffHz); }
};

// Stereo sample canvas. With `wrap`, writes past the end continue at the start: a loop.
struct Canvas {
    std::vector<float> left, right;
    bool wrap = false;
    Canvas(size_t frames, bool loop) : left(frames, 0.0f), right(frames, 0.0f), wrap(loop) {}
    size_t Frames() const { return left.size(); }
    void Add(int64_t frame, float l, float r) {
        const int64_t n = static_cast<int64_t>(left.size());
        if (wrap) {
            if (frame >= n || frame < 0) frame = ((frame % n) + n) % n;
        } else if (frame < 0 || frame >= n) {
            return;
        }
        left.data()[frame] += l;
        right.data()[frame] += r;
    }
    // Equal-power placement: pan -1 left .. 1 right.
    struct Pan {
        float left, right;
        explicit Pan(float pan);
    };
    void AddPanned(int64_t frame, float value, const Pan& pan) { Add(frame, value * pan.left, value * pan.right); }
    // Adds all of `other` times `gain` from `start` on (wrapping like Add).
    void AddCanvas(int64_t start, const Canvas& other, float gain);
    // Scales to a peak of `peak`.
    void Normalize(float peak);
};

// Mono effect buffer helpers.
using Mono = std::vector<float>;
Mono MakeMono(float seconds);
void NormalizeMono(Mono& samples, float peak);
// Short fades at both ends so a one-shot starts and ends without a click.
void FadeEdges(Mono& samples, float inSeconds, float outSeconds);

} // namespace datakit::sound
