// Levelling of the effects: measured over the loudest tenth of a second, limited softly.
#include "sounds/Level.h"
#include <algorithm>
#include <cmath>

namespace datakit::sound {

namespace {

// Takes the largest magnitude of either sign; an empty buffer gives 0.
float Peak(const Mono& m) {
    float top = 0;
    for (float s : m) top = std::max(top, std::fabs(s));
    return top;
}

float FromDb(float db) { return std::pow(10.0f, db / 20.0f); }

} // namespace

// Neighbouring windows overlap by seven eighths, so a burst that straddles two of them is still
// caught nearly whole by another.
float LoudnessDb(const Mono& m, float seconds) {
    const size_t window = static_cast<size_t>(seconds * kRate);
    const size_t step = std::max<size_t>(1, window / 8);
    double loudest = 0;
    // The first window runs even when the sound is shorter than it; dividing by the full window
    // then lowers the reading.
    for (size_t from = 0; from == 0 || from + window <= m.size(); from += step) {
        double sum = 0;
        for (size_t i = from; i < from + window && i < m.size(); ++i) sum += static_cast<double>(m[i]) * m[i];
        loudest = std::max(loudest, sum / static_cast<double>(window));
    }
    // The floor keeps log10 away from zero, so silence reads as -200 dB.
    return static_cast<float>(10.0 * std::log10(std::max(loudest, 1e-20)));
}

// Limiting lowers the loudness, so the next pass measures again and makes it up. If 16 passes run
// out, the peak limit holds and the loudness may fall short.
void LevelTo(Mono& m, float loudnessDb, float peakDb) {
    const float limit = FromDb(peakDb);
    const float knee = 0.5f * limit;
    for (int pass = 0; pass < 16; ++pass) {
        const float gain = FromDb(loudnessDb - LoudnessDb(m));
        for (float& s : m) s *= gain;
        if (Peak(m) <= limit) return;
        // Above the knee the curve bends towards the limit and never reaches it.
        for (float& s : m) {
            // With limit 0.8 and knee 0.4, a sample of 1.2 becomes 0.4 + 0.4 * tanh(2), about
            // 0.786.
            const float a = std::fabs(s);
            if (a > knee) s = std::copysign(knee + (limit - knee) * std::tanh((a - knee) / (limit - knee)), s);
        }
    }
}

void TrimTail(Mono& m, float floorDb) {
    const float floor = Peak(m) * FromDb(floorDb);
    size_t end = m.size();
    while (end > 0 && std::fabs(m[end - 1]) < floor) --end;
    // Up to 5 ms of the quiet tail is kept so that the fade falls there and not on the last loud
    // sample.
    const size_t fade = std::min(end, static_cast<size_t>(0.005f * kRate));
    end = std::min(m.size(), end + fade);
    m.resize(end);
    FadeEdges(m, 0.0f, 0.005f);
}

} // namespace datakit::sound
