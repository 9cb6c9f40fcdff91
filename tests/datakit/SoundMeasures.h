// What a listener notices of a short effect, measured on its decoded samples: the peak, the
// loudness (the RMS of its loudest 100 ms, what the ear integrates over), how it ends, how much
// of it is high and harsh, and a fingerprint of its spectrum and its course in time for telling
// two effects apart.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace sounds_kit {

inline double Db(double ratio) { return 20.0 * std::log10(std::max(ratio, 1e-9)); }

// Samples as -1 .. 1.
inline std::vector<double> ToUnit(const std::vector<int16_t>& pcm) {
    std::vector<double> x(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) x[i] = pcm[i] / 32768.0;
    return x;
}

inline double PeakDb(const std::vector<double>& x) {
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::fabs(v));
    return Db(peak);
}

// RMS over [from, from + frames), silence counted outside the samples.
inline double WindowRms(const std::vector<double>& x, size_t from, size_t frames) {
    double sum = 0;
    for (size_t i = from; i < from + frames && i < x.size(); ++i) sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(frames));
}

// The RMS in dBFS of the loudest window of `seconds` (a sound shorter than that is measured
// with the silence after it, as the ear hears a short blip softer).
inline double LoudnessDb(const std::vector<double>& x, int rate, double seconds = 0.1) {
    const size_t window = static_cast<size_t>(seconds * rate);
    const size_t step = std::max<size_t>(1, window / 8);
    double loudest = 0;
    for (size_t from = 0; from == 0 || from + window <= x.size(); from += step)
        loudest = std::max(loudest, WindowRms(x, from, window));
    return Db(loudest);
}

// The RMS of the last `seconds` in dBFS.
inline double TailDb(const std::vector<double>& x, int rate, double seconds = 0.005) {
    const size_t frames = std::min(x.size(), static_cast<size_t>(seconds * rate));
    return Db(WindowRms(x, x.size() - frames, frames));
}

// Power spectrum summed over Hann-windowed frames of 2048 (half overlapping); bin k is
// k x rate / 2048 Hz.
inline std::vector<double> PowerSpectrum(const std::vector<double>& x) {
    constexpr size_t n = 2048;
    std::vector<double> power(n / 2, 0.0);
    std::vector<std::complex<double>> buf(n);
    for (size_t from = 0; from < std::max<size_t>(x.size(), 1); from += n / 2) {
        for (size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / n);
            buf[i] = from + i < x.size() ? x[from + i] * w : 0.0;
        }
        // In-place radix-2 transform.
        for (size_t i = 1, j = 0; i < n; ++i) {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(buf[i], buf[j]);
        }
        for (size_t len = 2; len <= n; len <<= 1) {
            const std::complex<double> wl = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
            for (size_t i = 0; i < n; i += len) {
                std::complex<double> w = 1.0;
                for (size_t k = 0; k < len / 2; ++k, w *= wl) {
                    const std::complex<double> u = buf[i + k], v = buf[i + k + len / 2] * w;
                    buf[i + k] = u + v;
                    buf[i + k + len / 2] = u - v;
                }
            }
        }
        for (size_t k = 0; k < n / 2; ++k) power[k] += std::norm(buf[k]);
        if (from + n >= x.size()) break;
    }
    return power;
}

// Share of the power above `hz`.
inline double ShareAbove(const std::vector<double>& power, int rate, double hz) {
    double total = 0, above = 0;
    for (size_t k = 1; k < power.size(); ++k) {
        total += power[k];
        if (static_cast<double>(k) * rate / 2048.0 >= hz) above += power[k];
    }
    return total > 0 ? above / total : 0.0;
}

// Power-weighted mean frequency, in octaves above 20 Hz.
inline double CentroidOctaves(const std::vector<double>& power, int rate) {
    double total = 0, weighted = 0;
    for (size_t k = 1; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * rate / 2048.0;
        total += power[k];
        weighted += power[k] * std::log2(hz / 20.0);
    }
    return total > 0 ? weighted / total : 0.0;
}

// A fingerprint: the level of ten octave bands (31 Hz .. 16 kHz) relative to the whole, and
// the loudness of eight 80 ms steps of the effect's course relative to its loudest, all in dB
// and floored at -40 dB, so that two effects differ by how far apart these 18 numbers lie.
struct Fingerprint {
    std::array<double, 10> bands{};
    std::array<double, 8> course{};
};

inline Fingerprint MakeFingerprint(const std::vector<double>& x, int rate) {
    Fingerprint f;
    const std::vector<double> power = PowerSpectrum(x);
    double total = 0;
    for (size_t k = 1; k < power.size(); ++k) total += power[k];
    for (size_t b = 0; b < f.bands.size(); ++b) {
        const double lo = 22.0 * std::pow(2.0, static_cast<double>(b)), hi = 2 * lo;
        double sum = 0;
        for (size_t k = 1; k < power.size(); ++k) {
            const double hz = static_cast<double>(k) * rate / 2048.0;
            if (hz >= lo && hz < hi) sum += power[k];
        }
        f.bands[b] = std::max(-40.0, 10.0 * std::log10(std::max(sum / std::max(total, 1e-30), 1e-12)));
    }
    const double loudest = std::pow(10.0, LoudnessDb(x, rate, 0.08) / 20.0);
    const size_t step = static_cast<size_t>(0.08 * rate);
    for (size_t s = 0; s < f.course.size(); ++s)
        f.course[s] = std::max(-40.0, Db(WindowRms(x, s * step, step) / std::max(loudest, 1e-9)));
    return f;
}

// RMS distance in dB between two fingerprints.
inline double Distance(const Fingerprint& a, const Fingerprint& b) {
    double sum = 0;
    for (size_t i = 0; i < a.bands.size(); ++i) sum += (a.bands[i] - b.bands[i]) * (a.bands[i] - b.bands[i]);
    for (size_t i = 0; i < a.course.size(); ++i) sum += (a.course[i] - b.course[i]) * (a.course[i] - b.course[i]);
    return std::sqrt(sum / static_cast<double>(a.bands.size() + a.course.size()));
}

} // namespace sounds_kit
