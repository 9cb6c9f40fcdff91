// The sound effects, each built from a few tones, bells and filtered noise bursts so that it
// reads as what it accompanies: a click, a blast, a thaw, a coin.
#include "sounds/Effects.h"
#include "media/SoundManager.h"
#include "sounds/Level.h"
#include "sounds/SoundTable.h"
#include <algorithm>
#include <iterator>
#include <cmath>

namespace datakit::sound {

namespace {

enum class Filter { Low, Band, High };

size_t FrameOf(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * kRate); }

// The release a note or burst takes after its length: quick, but never an edge.
float ReleaseTau(float tau) { return std::min(tau, 0.02f); }
constexpr float kReleaseSpan = 8.0f;   // release time constants to ring out: -70 dB

// A tone gliding exponentially from hz0 to hz1 over `seconds`, shaped by a pluck envelope,
// then released (it rings out, however long its own decay is).
void Tone(Mono& m, float t0, float seconds, float hz0, float hz1, Wave wave, float gain, float attack, float tau) {
    Osc osc{wave};
    const size_t start = FrameOf(t0), n = FrameOf(seconds);
    const size_t total = n + FrameOf(kReleaseSpan * ReleaseTau(tau));
    Glide hz(hz0, hz1, seconds);
    PluckEnv env(attack, tau);
    Decay release(ReleaseTau(tau));
    float freq = hz0;
    for (size_t i = 0; i < total && start + i < m.size(); ++i) {
        if (i < n) freq = hz.Tick();
        const float r = i < n ? 1.0f : release.Tick();
        m[start + i] += osc.Tick(freq) * env.Tick() * r * gain;
    }
}

void Bell(Mono& m, float t0, float hz, float gain, float tau) {
    Osc carrier, modulator;
    const size_t start = FrameOf(t0), n = FrameOf(tau * 7.0f);   // rings down to -61 dB
    Decay brightness(tau * 0.3f);
    PluckEnv env(0.002f, tau);
    for (size_t i = 0; i < n && start + i < m.size(); ++i) {
        const float index = 1.4f * brightness.Tick() + 0.2f;
        carrier.phase += index * modulator.Tick(hz * 3.5f) * 0.02f;
        const float edge = std::min(1.0f, static_cast<float>(n - i) / (0.005f * kRate));
        m[start + i] += carrier.Tick(hz) * env.Tick() * edge * gain;
    }
}

// Noise through a filter whose cutoff glides from c0 to c1; envelope and release as for Tone.
void Noise(Mono& m, Rng& rng, float t0, float seconds, float c0, float c1, Filter kind, float q, float gain,
           float attack, float tau) {
    Svf svf;
    const size_t start = FrameOf(t0), n = FrameOf(seconds);
    const size_t total = n + FrameOf(kReleaseSpan * ReleaseTau(tau));
    Glide cutoff(c0, c1, seconds);
    PluckEnv env(attack, tau);
    Decay release(ReleaseTau(tau));
    float hz = c0;
    for (size_t i = 0; i < total && start + i < m.size(); ++i) {
        if (i < n) hz = cutoff.Tick();
        const Svf::Out o = svf.Tick(rng.Signed(), hz, q);
        const float v = kind == Filter::Low ? o.low : kind == Filter::Band ? o.band : o.high;
        const float r = i < n ? 1.0f : release.Tick();
        m[start + i] += v * env.Tick() * r * gain;
    }
}

// After its length an effect is damped like a held note let go: it rings out over this time
// constant instead of stopping, and the room after it holds that ringing down to -70 dB.
constexpr float kDampTau = 0.035f;
constexpr float kDampRoom = 8.0f * kDampTau;

// Room for a sound of `seconds` and the ringing after it; Finish damps and cuts it.
Mono Room(float seconds) { return MakeMono(seconds + kDampRoom); }

// The start faded in, the end damped, the top octave taken out, a soft knee so that a single
// spike does not set the level, and the silence after the ringing cut. The level is set per effect afterwards.
Mono Finish(Mono m) {
    FadeEdges(m, 0.001f, 0.0f);
    const size_t length = m.size() - std::min(m.size(), FrameOf(kDampRoom));
    Decay damp(kDampTau);
    for (size_t i = length; i < m.size(); ++i) m[i] *= damp.Tick();
    // What the encoder would drop anyway (it cuts the top octave) is taken out before the level
    // is measured, so the level measured here is the level played.
    OnePole top1, top2;
    for (float& s : m) s = top2.Low(top1.Low(s, 12000.0f), 12000.0f);
    NormalizeMono(m, 1.0f);
    const float knee = std::tanh(1.5f);
    for (float& s : m) s = std::tanh(1.5f * s) / knee;
    TrimTail(m, -72.0f);
    return m;
}

// ---- the effects ----

Mono WinJingle(Rng& rng) {
    Mono m = Room(2.2f);
    const float notes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) {
        const float t = 0.13f * k;
        Tone(m, t, 0.6f, NoteHz(notes[k]), NoteHz(notes[k]), Wave::Triangle, 0.5f, 0.004f, 0.18f);
        Bell(m, t, NoteHz(notes[k] + 12), 0.18f, 0.25f);
    }
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) {
        Tone(m, 0.6f, 1.65f, NoteHz(n), NoteHz(n), Wave::Square, 0.14f, 0.02f, 0.7f);
        Bell(m, 0.6f, NoteHz(n + 12), 0.12f, 0.55f);
    }
    for (int k = 0; k < 6; ++k) Bell(m, 0.7f + 0.11f * k, NoteHz(96 + 2.0f * (k % 3)) * (1.0f + 0.01f * rng.Signed()), 0.05f, 0.12f);
    return Finish(std::move(m));
}

// A dry wooden tock, short and round rather than a sharp tick, heard on every button.
Mono Click(Rng& rng) {
    Mono m = Room(0.05f);
    Tone(m, 0, 0.04f, 1500, 1150, Wave::Sine, 0.6f, 0.0008f, 0.012f);
    Noise(m, rng, 0, 0.008f, 3500, 3500, Filter::Band, 1.0f, 0.35f, 0.0003f, 0.003f);
    return Finish(std::move(m));
}

Mono ChainBlip(Rng&) {
    Mono m = Room(0.15f);
    Tone(m, 0, 0.14f, 660, 700, Wave::Triangle, 0.7f, 0.002f, 0.05f);
    Tone(m, 0, 0.08f, 1320, 1400, Wave::Sine, 0.15f, 0.001f, 0.02f);
    return Finish(std::move(m));
}

Mono BombBlast(Rng& rng) {
    Mono m = Room(1.4f);
    Noise(m, rng, 0, 1.35f, 3500, 180, Filter::Low, 0.7f, 1.0f, 0.002f, 0.32f);
    Tone(m, 0, 0.8f, 95, 32, Wave::Sine, 0.9f, 0.002f, 0.25f);
    for (int k = 0; k < 14; ++k) {
        const float t = 0.05f + 0.5f * rng.Uniform();
        Noise(m, rng, t, 0.03f, 2500, 2500, Filter::Band, 1.5f, 0.25f, 0.0005f, 0.008f);
    }
    return Finish(std::move(m));
}

Mono Thaw(Rng& rng) {
    Mono m = Room(0.85f);
    for (int k = 0; k < 22; ++k) {   // ice crackling, thinning out
        const float t = 0.35f * rng.Uniform() * rng.Uniform();
        Noise(m, rng, t, 0.012f, 7000, 7000, Filter::High, 0.9f, 0.35f, 0.0002f, 0.003f);
    }
    Tone(m, 0.02f, 0.6f, 2400, 900, Wave::Sine, 0.22f, 0.03f, 0.3f);
    Tone(m, 0.05f, 0.55f, 3100, 1200, Wave::Sine, 0.12f, 0.03f, 0.25f);
    Tone(m, 0.55f, 0.12f, 1100, 1700, Wave::Sine, 0.4f, 0.003f, 0.04f);   // the drop
    Tone(m, 0.68f, 0.12f, 1300, 1900, Wave::Sine, 0.25f, 0.003f, 0.035f);
    return Finish(std::move(m));
}

Mono TileBreak(Rng& rng) {
    Mono m = Room(0.45f);
    Noise(m, rng, 0, 0.3f, 2600, 1800, Filter::Band, 1.2f, 1.2f, 0.0005f, 0.05f);
    for (float hz : {1850.0f, 2730.0f, 4120.0f}) Tone(m, 0, 0.3f, hz, hz * 0.97f, Wave::Sine, 0.22f, 0.0005f, 0.07f);
    Tone(m, 0, 0.15f, 170, 120, Wave::Sine, 0.5f, 0.001f, 0.04f);
    for (int k = 0; k < 5; ++k) Noise(m, rng, 0.06f + 0.25f * rng.Uniform(), 0.02f, 4000, 4000, Filter::Band, 2.0f, 0.25f, 0.0005f, 0.006f);
    return Finish(std::move(m));
}

Mono ChainStrike(Rng& rng) {
    Mono m = Room(0.5f);
    Tone(m, 0, 0.32f, 280, 1500, Wave::Saw, 0.35f, 0.01f, 0.2f);
    Noise(m, rng, 0, 0.35f, 500, 4500, Filter::Band, 1.5f, 0.8f, 0.05f, 0.15f);
    Tone(m, 0.3f, 0.18f, 900, 600, Wave::Sine, 0.5f, 0.001f, 0.05f);
    Bell(m, 0.3f, 1568, 0.2f, 0.08f);
    return Finish(std::move(m));
}

Mono Cascade(Rng& rng) {
    Mono m = Room(0.55f);
    const float pentatonic[] = {84, 86, 88, 91, 93, 96};
    for (int k = 0; k < 5; ++k) {
        const float note = pentatonic[rng.Next() % 6];
        Bell(m, 0.05f * k, NoteHz(note), 0.35f, 0.09f);
        Tone(m, 0.05f * k, 0.15f, NoteHz(note), NoteHz(note), Wave::Sine, 0.2f, 0.001f, 0.05f);
    }
    return Finish(std::move(m));
}

// Low on purpose: the game raises it by three octaves and more.
Mono ComboNote(Rng&) {
    Mono m = Room(0.5f);
    const float hz = NoteHz(48);
    Tone(m, 0, 0.48f, hz, hz, Wave::Sine, 0.7f, 0.002f, 0.16f);
    Tone(m, 0, 0.3f, hz * 2, hz * 2, Wave::Triangle, 0.25f, 0.002f, 0.08f);
    Tone(m, 0, 0.1f, hz * 4, hz * 4, Wave::Sine, 0.12f, 0.001f, 0.03f);
    return Finish(std::move(m));
}

Mono CrateBreak(Rng& rng) {
    Mono m = Room(0.5f);
    for (int k = 0; k < 6; ++k) {
        const float t = 0.16f * rng.Uniform();
        Noise(m, rng, t, 0.08f, 1400, 700, Filter::Low, 0.8f, 0.7f, 0.001f, 0.02f);
    }
    for (float hz : {215.0f, 340.0f, 530.0f}) Tone(m, 0, 0.3f, hz, hz * 0.95f, Wave::Triangle, 0.3f, 0.001f, 0.06f);
    Noise(m, rng, 0.12f, 0.3f, 900, 400, Filter::Band, 0.9f, 0.3f, 0.01f, 0.08f);
    return Finish(std::move(m));
}

// A stone splits: a hard, bright crack with the ring of the rock, then grit trickling down.
// Short and high where the bomb is long and low.
Mono StoneBreak(Rng& rng) {
    Mono m = Room(0.5f);
    Noise(m, rng, 0, 0.02f, 3200, 2200, Filter::Band, 1.0f, 1.3f, 0.0003f, 0.012f);
    for (float hz : {730.0f, 1130.0f, 1690.0f, 2470.0f}) Tone(m, 0, 0.12f, hz, hz * 0.98f, Wave::Sine, 0.2f, 0.0005f, 0.035f);
    Noise(m, rng, 0.01f, 0.12f, 1500, 900, Filter::Band, 1.2f, 0.45f, 0.001f, 0.04f);
    for (int k = 0; k < 14; ++k) {
        const float t = 0.06f + 0.36f * rng.Uniform();
        const float fade = 1.0f - (t - 0.06f) / 0.4f;
        Noise(m, rng, t, 0.01f, 4200, 4200, Filter::Band, 2.0f, 0.3f * fade, 0.0003f, 0.004f);
    }
    return Finish(std::move(m));
}

Mono PowerUpWhoosh(Rng& rng) {
    Mono m = Room(0.85f);
    Noise(m, rng, 0, 0.45f, 400, 3200, Filter::Band, 2.0f, 0.8f, 0.25f, 0.3f);
    Noise(m, rng, 0.4f, 0.4f, 3200, 800, Filter::Band, 2.0f, 0.6f, 0.01f, 0.15f);
    const float notes[] = {79, 83, 86, 91};
    for (int k = 0; k < 4; ++k) Bell(m, 0.08f * k + 0.1f, NoteHz(notes[k]), 0.2f, 0.12f);
    return Finish(std::move(m));
}

Mono Lightning(Rng& rng) {
    Mono m = Room(0.75f);
    Osc buzz{Wave::Square};
    OnePole smooth;
    for (size_t i = 0; i < FrameOf(1.0f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float sweep = std::min(t, 0.6f) / 0.6f;
        const float hz = 1200.0f * std::pow(200.0f / 1200.0f, sweep) * (1.0f + 0.35f * rng.Signed());
        m[i] += smooth.Low(buzz.Tick(hz), 5000.0f) * Pluck(t, 0.001f, 0.2f) * 0.45f;
    }
    for (int k = 0; k < 10; ++k) {
        const float t = 0.3f * rng.Uniform();
        Noise(m, rng, t, 0.04f, 5000, 5000, Filter::High, 0.8f, 0.12f, 0.0005f, 0.01f);
    }
    Noise(m, rng, 0, 0.7f, 8000, 2000, Filter::High, 0.7f, 0.2f, 0.001f, 0.2f);
    return Finish(std::move(m));
}

// A charge fills: a quick whoop upwards into a bright fifth that rings.
Mono ChargeFull(Rng&) {
    Mono m = Room(0.6f);
    Tone(m, 0, 0.22f, 380, 1500, Wave::Triangle, 0.35f, 0.03f, 0.3f);
    Tone(m, 0, 0.22f, 760, 3000, Wave::Sine, 0.1f, 0.03f, 0.3f);
    Bell(m, 0.2f, NoteHz(91), 0.45f, 0.16f);
    Bell(m, 0.2f, NoteHz(98), 0.35f, 0.14f);
    return Finish(std::move(m));
}

Mono Ding(Rng&) {
    Mono m = Room(0.55f);
    Bell(m, 0, NoteHz(93), 0.6f, 0.2f);
    Tone(m, 0, 0.5f, NoteHz(93), NoteHz(93), Wave::Sine, 0.35f, 0.001f, 0.15f);
    Tone(m, 0, 0.25f, NoteHz(105), NoteHz(105), Wave::Sine, 0.1f, 0.001f, 0.06f);
    return Finish(std::move(m));
}

Mono MagicFall(Rng& rng) {
    Mono m = Room(0.95f);
    const float notes[] = {98, 96, 93, 91, 88, 86, 84, 81};
    for (int k = 0; k < 8; ++k) Bell(m, 0.065f * k, NoteHz(notes[k]), 0.3f, 0.15f);
    Noise(m, rng, 0, 0.8f, 9000, 4000, Filter::High, 0.7f, 0.12f, 0.1f, 0.3f);
    return Finish(std::move(m));
}

Mono FlyWhoosh(Rng& rng) {
    Mono m = Room(0.5f);
    Noise(m, rng, 0, 0.48f, 600, 4200, Filter::Band, 2.5f, 1.0f, 0.18f, 0.12f);
    Tone(m, 0, 0.4f, 500, 1400, Wave::Sine, 0.15f, 0.15f, 0.15f);
    return Finish(std::move(m));
}

Mono Placeholder(Rng&) {
    Mono m = MakeMono(0.05f);
    Tone(m, 0, 0.05f, 440, 440, Wave::Sine, 0.01f, 0.01f, 0.02f);
    FadeEdges(m, 0.005f, 0.01f);
    return m;
}

Mono ExitOpens(Rng& rng) {
    Mono m = Room(1.3f);
    Svf filter;
    Osc a{Wave::Saw}, b{Wave::Saw}, c{Wave::Saw};
    for (size_t i = 0; i < FrameOf(1.25f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float cutoff = 300.0f * std::pow(14.0f, std::min(1.0f, t / 0.9f));
        const float v = a.Tick(NoteHz(60)) + b.Tick(NoteHz(67) * 1.003f) + c.Tick(NoteHz(72) * 0.997f);
        m[i] += filter.Tick(v, cutoff, 1.2f).low * Adsr(t, 0.9f, 0.3f, 0.3f, 0.8f, 0.35f) * 0.3f;
    }
    Tone(m, 0, 1.0f, 300, 1200, Wave::Sine, 0.2f, 0.3f, 0.6f);
    for (int k = 0; k < 5; ++k) Bell(m, 0.6f + 0.08f * k, NoteHz(84 + 3.0f * k), 0.12f, 0.15f);
    (void)rng;
    return Finish(std::move(m));
}

Mono TaDa(Rng&) {
    Mono m = Room(1.0f);
    auto brass = [&](float t0, float seconds, std::initializer_list<float> notes, float gain) {
        for (float n : notes) {
            Svf filter;
            Osc osc{Wave::Saw};
            for (size_t i = 0; i < FrameOf(seconds) && FrameOf(t0) + i < m.size(); ++i) {
                const float t = static_cast<float>(i) / kRate;
                const float env = Adsr(t, seconds - 0.12f, 0.03f, 0.1f, 0.75f, 0.12f);
                m[FrameOf(t0) + i] += filter.Tick(osc.Tick(NoteHz(n)), 600.0f + 2500.0f * env, 0.9f).low * env * gain;
            }
        }
    };
    brass(0, 0.2f, {67, 71, 74}, 0.3f);
    brass(0.2f, 0.78f, {72, 76, 79, 84}, 0.3f);
    return Finish(std::move(m));
}

Mono Rest(Rng& rng) {
    Mono m = Room(0.13f);
    Tone(m, 0, 0.12f, 430, 300, Wave::Sine, 0.8f, 0.001f, 0.025f);
    Noise(m, rng, 0, 0.02f, 2000, 2000, Filter::Band, 1.0f, 0.2f, 0.0005f, 0.005f);
    return Finish(std::move(m));
}

Mono Unlatch(Rng& rng) {
    Mono m = Room(0.65f);
    for (float t : {0.0f, 0.15f}) {
        Noise(m, rng, t, 0.05f, 3200, 3200, Filter::Band, 1.5f, 0.7f, 0.0005f, 0.01f);
        Tone(m, t, 0.25f, 1230, 1230, Wave::Sine, 0.2f, 0.0005f, 0.05f);
        Tone(m, t, 0.25f, 1910, 1910, Wave::Sine, 0.15f, 0.0005f, 0.04f);
    }
    Tone(m, 0.2f, 0.4f, 400, 800, Wave::Triangle, 0.3f, 0.02f, 0.15f);
    return Finish(std::move(m));
}

Mono StoneGrind(Rng& rng) {
    Mono m = Room(0.85f);
    Svf filter;
    for (size_t i = 0; i < FrameOf(0.8f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float rough = 0.6f + 0.4f * WaveAt(Wave::Sine, t * 23.0f) * WaveAt(Wave::Sine, t * 7.0f);
        m[i] += filter.Tick(rng.Signed(), 350.0f + 250.0f * t, 1.0f).band * Adsr(t, 0.65f, 0.08f, 0.2f, 0.8f, 0.15f) * rough;
    }
    Tone(m, 0, 0.8f, 55, 70, Wave::Sine, 0.3f, 0.05f, 0.4f);
    return Finish(std::move(m));
}

// A bonus: three quick organ stabs climbing, then one bright bell left ringing.
Mono Fanfare(Rng&) {
    Mono m = Room(0.9f);
    const float chords[3][3] = {{60, 64, 67}, {65, 69, 72}, {67, 71, 74}};
    for (int k = 0; k < 3; ++k)
        for (float n : chords[k]) Tone(m, 0.1f * k, 0.07f, NoteHz(n + 12), NoteHz(n + 12), Wave::Organ, 0.16f, 0.004f, 0.08f);
    Bell(m, 0.3f, NoteHz(96), 0.5f, 0.2f);
    Bell(m, 0.3f, NoteHz(103), 0.25f, 0.15f);
    Tone(m, 0.3f, 0.5f, NoteHz(84), NoteHz(84), Wave::Sine, 0.25f, 0.003f, 0.2f);
    return Finish(std::move(m));
}

// "Not now": two soft, round notes falling a minor third, with slow attacks and no edges, so
// the refusal tells without scolding.
Mono Refusal(Rng&) {
    Mono m = Room(0.4f);
    const float first = NoteHz(64), second = NoteHz(61);
    Tone(m, 0, 0.13f, first, first * 0.99f, Wave::Triangle, 0.35f, 0.012f, 0.12f);
    Tone(m, 0, 0.13f, first, first * 0.99f, Wave::Sine, 0.35f, 0.012f, 0.12f);
    Tone(m, 0.15f, 0.2f, second, second * 0.985f, Wave::Triangle, 0.35f, 0.015f, 0.14f);
    Tone(m, 0.15f, 0.2f, second, second * 0.985f, Wave::Sine, 0.35f, 0.015f, 0.14f);
    OnePole soft;
    for (float& s : m) s = soft.Low(s, 1500.0f);
    return Finish(std::move(m));
}

Mono PutBack(Rng&) {
    Mono m = Room(0.17f);
    Tone(m, 0, 0.16f, 900, 480, Wave::Triangle, 0.7f, 0.002f, 0.06f);
    return Finish(std::move(m));
}

Mono Hint(Rng&) {
    Mono m = Room(0.7f);
    Tone(m, 0, 0.35f, NoteHz(84), NoteHz(84), Wave::Sine, 0.4f, 0.004f, 0.12f);
    Tone(m, 0.14f, 0.55f, NoteHz(91), NoteHz(91), Wave::Sine, 0.4f, 0.004f, 0.18f);
    Bell(m, 0.14f, NoteHz(103), 0.06f, 0.12f);
    return Finish(std::move(m));
}

Mono LockOpens(Rng& rng) {
    Mono m = Room(0.55f);
    Noise(m, rng, 0, 0.02f, 5000, 5000, Filter::Band, 1.5f, 0.8f, 0.0002f, 0.004f);
    Noise(m, rng, 0.06f, 0.025f, 3500, 3500, Filter::Band, 1.5f, 0.7f, 0.0002f, 0.006f);
    for (float hz : {2600.0f, 3890.0f, 5230.0f}) Tone(m, 0.06f, 0.45f, hz, hz, Wave::Sine, 0.18f, 0.0005f, 0.12f);
    return Finish(std::move(m));
}

Mono Treasure(Rng&) {
    Mono m = Room(0.65f);
    Tone(m, 0, 0.08f, NoteHz(83), NoteHz(83), Wave::Square, 0.3f, 0.001f, 0.5f);
    Tone(m, 0.08f, 0.55f, NoteHz(88), NoteHz(88), Wave::Square, 0.3f, 0.001f, 0.18f);
    Bell(m, 0.08f, NoteHz(100), 0.12f, 0.15f);
    OnePole soft;
    for (float& s : m) s = soft.Low(s, 6000.0f);
    return Finish(std::move(m));
}

// Half the rate for a note that the game pitches far up: the rate limit is reached later.
Mono Decimate(const Mono& m) {
    Mono half(m.size() / 2);
    for (size_t i = 0; i < half.size(); ++i) half[i] = 0.5f * (m[2 * i] + m[2 * i + 1]);
    return half;
}

using Maker = Mono (*)(Rng&);
// One maker per effect, SND_WIN onwards in index order.
constexpr Maker kMakers[] = {
    WinJingle, Click, ChainBlip, BombBlast, Thaw, TileBreak, ChainStrike, Cascade, ComboNote, CrateBreak,
    StoneBreak, PowerUpWhoosh, Lightning, ChargeFull, Ding, MagicFall, FlyWhoosh, Placeholder, ExitOpens,
    TaDa, Rest, Unlatch, StoneGrind, Fanfare, Refusal, PutBack, Hint, LockOpens, Treasure,
};
static_assert(std::size(kMakers) == SOUND_COUNT - SND_WIN, "one maker for every effect of SoundIds.h");


// The loudness each effect is played at (dB of the loudest tenth of a second, after the volume
// of its list entry): one level for all, a little more for the big moments, a little less for
// what sounds all the time or says no.
float PlayedLoudnessDb(int index) {
    switch (index) {
    case SND_WIN: return -14.5f;    // a level is won
    case SND_BOMB: return -13.5f;    // the bomb
    case SND_LIGHTNING: return -14.5f;   // lightning
    case SND_CLICK: return -17.5f;    // the click of every button
    case SND_REST: return -18.0f;   // pieces coming to rest, after every move
    case SND_REFUSE: return -18.5f;   // a refusal is heard, not felt
    case SND_PUT_BACK: return -17.5f;   // a tool put back
    default: return -16.0f;
    }
}

// Room above the loudest peak: the encoder's overshoot stays clear of -1 dBFS.
constexpr float kPeakDb = -2.5f;

} // namespace

Effect RenderEffect(int index) {
    Effect effect;
    if (index <= SND_MUSIC_MENU || index >= SOUND_COUNT) return effect;
    Rng rng(0x5EED0000u + static_cast<uint32_t>(index));
    effect.samples = kMakers[index - SND_WIN](rng);
    if (index != SND_UNUSED) {
        // The game turns a sound down by its list volume (in hundredths of a decibel).
        const float listDb = static_cast<float>(LinearToDirectSoundVolume(kSoundTable[static_cast<size_t>(index)].maxVolume)) / 100.0f;
        LevelTo(effect.samples, PlayedLoudnessDb(index) - listDb, kPeakDb);
    }
    if (index == SND_COMBO) {
        effect.samples = Decimate(effect.samples);
        effect.rate = kRate / 2;
    }
    return effect;
}

} // namespace datakit::sound
