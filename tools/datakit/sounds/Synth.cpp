// The kit's synthesiser primitives.
#include "sounds/Synth.h"
#include <algorithm>
#include <cmath>

namespace datakit::sound {

namespace {
// Supplies the numeric parts from which sounds are rendered: seeded noise, wave tables, envelopes,
// filters and mixing into buffers. The wave tables are built once on first use and then shared by
// WaveAt and by callers holding a WaveTable pointer. Filters and running envelopes carry state
// from one sample to the next, so an instance belongs to one signal and is ticked in time order at
// kRate. The canvas and mono helpers change whole buffers in place.
constexpr int kTableSize = kWaveTableSize;
using Table = std::array<float, kTableSize + 1>;   // one guard sample for interpolation

// Additive tables with few enough partials that melody notes stay free of aliasing.
Table BuildTable(Wave wave) {
    Table t{};
    for (int i = 0; i <= kTableSize; ++i) {
        const double x = 2.0 * 3.141592653589793 * i / kTableSize;
        double v = 0;
        switch (wave) {
        case Wave::Sine: v = std::sin(x); break;
        case Wave::Saw:
            // The taper fades the upper partials: the twelfth keeps 2/14 of its 1/12 share. For a
            // 1000 Hz note it lies at 12 kHz, under the 22050 Hz limit.
            for (int n = 1; n <= 12; ++n) v += std::sin(n * x) / n * (1.0 - n / 14.0);
            v *= 0.55;
            break;
        case Wave::Square:
            for (int n = 1; n <= 11; n += 2) v += std::sin(n * x) / n;
            v *= 0.9;
            break;
        case Wave::Triangle:
            // The sign flips with each odd partial, so all five peaks add up at a quarter cycle to
            // about 1.18, which 0.81 brings to 0.96.
            for (int n = 1, s = 1; n <= 9; n += 2, s = -s) v += s * std::sin(n * x) / (n * n);
            v *= 0.81;
            break;
        case Wave::Organ:
            v = 0.6 * std::sin(x) + 0.3 * std::sin(2 * x) + 0.15 * std::sin(3 * x) + 0.08 * std::sin(4 * x);
            break;
        }
        t[static_cast<size_t>(i)] = static_cast<float>(v);
    }
    return t;
}

// The list must follow the order of the Wave enum, because the enum value is the index. The static
// local is initialised once even when several threads arrive together, which matters since sounds
// are rendered in parallel.
const Table& TableFor(Wave wave) {
    static const std::array<Table, 5> tables = {BuildTable(Wave::Sine), BuildTable(Wave::Saw), BuildTable(Wave::Square),
                                                BuildTable(Wave::Triangle), BuildTable(Wave::Organ)};
    return tables[static_cast<size_t>(wave)];
}
} // namespace

// Zero would map to itself for ever; the constructor replaces a zero seed, and these shifts never
// turn a non-zero state into zero.
uint32_t Rng::Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
// and 1 is not reached.
float Rng::Uniform() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

float Rng::Signed() { return Uniform() * 2.0f - 1.0f; }

float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

const float* WaveTable(Wave wave) { return TableFor(wave).data(); }

float WaveAt(Wave wave, float phase) {
    const Table& t = TableFor(wave);
    phase -= std::floor(phase);
    const float x = phase * kTableSize;
    // A tiny negative phase can round up to exactly 1 after wrapping. The limit then gives index
    // 2047 with a fraction of 1, which reads the guard sample.
    const int i = std::min(static_cast<int>(x), kTableSize - 1);
    const float frac = x - static_cast<float>(i);
    return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * frac;
}

float Adsr(float t, float length, float attack, float decay, float sustain, float release) {
    if (t < 0) return 0;
    float level;
    if (t < attack) level = t / attack;
    else if (t < attack + decay) level = 1.0f - (1.0f - sustain) * (t - attack) / decay;
    else level = sustain;
    if (t > length) {
        // Release from wherever the note was when it ended.
        const float atEnd = Adsr(length, length, attack, decay, sustain, release);
        // The inner call passes t equal to length, so it recurses only once. The fall is squared:
        // halfway through the release a quarter of the level is left.
        const float r = (t - length) / release;
        level = r >= 1.0f ? 0.0f : atEnd * (1.0f - r) * (1.0f - r);
    }
    return level;
}

float Pluck(float t, float attack, float tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

Decay::Decay(float tau) : factor(std::exp(-1.0f / (tau * kRate))) {}

Glide::Glide(float from, float to, float seconds)
    : value(from), factor(static_cast<float>(std::pow(static_cast<double>(to) / from, 1.0 / (seconds * kRate)))) {}

Svf::Out Svf::Tick(float x, float cutoffHz, float q) {
    // The initial cutoff of -1 makes the first call compute the coefficient for any real
    // frequency.
    if (cutoffHz != cutoff) {
        cutoff = cutoffHz;
        // 2 sin(pi fc / fs) by its series: the cutoff is held below fs / 6, where it is exact enough.
        const float w = kPi * std::min(cutoffHz, kRate / 6.0f) / kRate;
        f = 2.0f * (w - w * w * w / 6.0f + w * w * w * w * w / 120.0f);
    }
    const float damp = 1.0f / std::max(q, 0.5f);
    // The order matters: low uses the previous band, high uses the new low, and band then takes in
    // the new high.
    low += f * band;
    const float high = x - low - damp * band;
    band += f * high;
    return {low, band, high};
}

float OnePole::Low(float x, float cutoffHz) {
    if (cutoffHz != cutoff) {
        cutoff = cutoffHz;
        a = 1.0f - std::exp(-2.0f * kPi * cutoffHz / kRate);
    }
    z += a * (x - z);
    return z;
}

Canvas::Pan::Pan(float pan) {
    // Maps -1 .. 1 to 0 .. 90 degrees. The factor of root two makes the centre exactly neutral,
    // about 1 on both sides, and hard left 1.414 and 0.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi / 4.0f;
    left = std::cos(angle) * 1.41421356f;
    right = std::sin(angle) * 1.41421356f;
}

void Canvas::AddCanvas(int64_t start, const Canvas& other, float gain) {
    const int64_t n = static_cast<int64_t>(left.size());
    if (n == 0) return;
    float* l = left.data();
    float* r = right.data();
    const float* ol = other.left.data();
    const float* orr = other.right.data();
    const int64_t count = static_cast<int64_t>(other.Frames());
    if (!wrap) {
        for (int64_t i = std::max<int64_t>(0, -start); i < count && start + i < n; ++i) {
            l[start + i] += ol[i] * gain;
            r[start + i] += orr[i] * gain;
        }
        return;
    }
    // The remainder of a negative start is negative in C++, hence the second step: -3 on 10 frames
    // becomes 7.
    int64_t pos = ((start % n) + n) % n;
    for (int64_t i = 0; i < count; ++i) {
        l[pos] += ol[i] * gain;
        r[pos] += orr[i] * gain;
        if (++pos == n) pos = 0;
    }
}

void Canvas::Normalize(float peak) {
    float top = 0;
    for (size_t i = 0; i < left.size(); ++i) top = std::max({top, std::fabs(left[i]), std::fabs(right[i])});
    // Silence has no peak to scale and would divide by zero.
    if (top == 0) return;
    const float g = peak / top;
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] *= g;
        right[i] *= g;
    }
}

Mono MakeMono(float seconds) { return Mono(static_cast<size_t>(seconds * kRate), 0.0f); }

void NormalizeMono(Mono& samples, float peak) {
    float top = 0;
    for (float s : samples) top = std::max(top, std::fabs(s));
    if (top == 0) return;
    const float g = peak / top;
    for (float& s : samples) s *= g;
}

void FadeEdges(Mono& samples, float inSeconds, float outSeconds) {
    const size_t n = samples.size();
    const size_t in = std::min(n, static_cast<size_t>(inSeconds * kRate));
    const size_t out = std::min(n, static_cast<size_t>(outSeconds * kRate));
    for (size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

} // namespace datakit::sound
