// The music loops: a chord progression per track, a melody built from a few motifs that follow
// the chords, bass, pad, a light arpeggio and drums, all rendered on a wrapping canvas.
#include "sounds/Music.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace datakit::sound {

namespace {

struct Chord {
    // Must lie in 0 to 11, because NearestRoot compares it directly with the result of PitchClass.
    int root;     // pitch class
    bool minor;
};

// A motif note moves `step` scale steps from the previous melody note; kToRoot lands on the
// chord's root instead (phrase endings).
constexpr int kToRoot = 99;
// A whole-numbered beat marks a strong note, which Render snaps to the chord. The length shapes
// flute notes only; mallet and bell notes ring for a fixed time.
struct MotifNote {
    float beat;
    float length;
    int step;
};
using Motif = std::vector<MotifNote>;

// Steps run from 0 to 15, four to a beat, so step 10 falls on beat 2.5 counted from 0.
struct DrumHit {
    int step;       // sixteenth of the bar
    float gain;
};

enum class Lead { Mallet, Flute, Bell };

// Render walks the chords and looks up the motif of the same bar, so order needs at least as many
// entries as chords, and each entry must be a valid index into motifs.
struct Song {
    float bpm;
    std::vector<Chord> chords;     // one per bar
    std::vector<int> scale;        // pitch classes
    std::vector<Motif> motifs;
    std::vector<int> order;        // motif per bar
    Lead lead;
    // MIDI notes. The range should hold at least twelve semitones, since Render folds stray notes
    // back by whole octaves and a narrower range could leave them outside.
    int melodyStart, melodyLow, melodyHigh;
    float melodyGain;
    // Bass: (beat, semitones above the root, length in beats)
    std::vector<std::array<float, 3>> bass;
    float bassGain;
    float padGain;
    float arpGain;
    bool arpEighths;
    std::vector<DrumHit> kick, snare, hat, shaker, rim;
    bool fills;                    // snare run at the end of every fourth bar
    // One generator feeds velocity, timing and noise in turn, so a track repeats exactly for a
    // given seed, and adding or moving a single draw changes everything after it.
    uint32_t seed;
};

// Root, third and fifth as pitch classes in 0 to 11: {9, true} gives 9, 0, 4 and {4, false} gives
// 4, 8, 11.
std::array<int, 3> ChordTones(const Chord& c) { return {c.root, (c.root + (c.minor ? 3 : 4)) % 12, (c.root + 7) % 12}; }

// The second modulus brings negative remainders back into range, so -1 gives 11.
int PitchClass(int midi) { return ((midi % 12) + 12) % 12; }

bool Contains(const std::vector<int>& pcs, int midi) {
    return std::find(pcs.begin(), pcs.end(), PitchClass(midi)) != pcs.end();
}

// The scale of one bar: the key's scale with the chord's raised tones (the major dominant of a
// minor key) replacing their natural neighbours.
std::vector<int> BarScale(const std::vector<int>& scale, const Chord& chord) {
    std::vector<int> pcs = scale;
    for (int tone : ChordTones(chord)) {
        if (std::find(pcs.begin(), pcs.end(), tone) != pcs.end()) continue;
        // For {4, false} in track B's scale, tone 8 is missing, so 7 is removed and 8 added.
        // Keeping both would let the melody step through two neighbouring semitones. The new tone
        // goes to the end, which is harmless because the lists are only searched for membership.
        pcs.erase(std::remove(pcs.begin(), pcs.end(), (tone + 11) % 12), pcs.end());
        pcs.push_back(tone);
    }
    return pcs;
}

// Walks by semitones and counts only notes of the scale: in C major, two steps up from 72 give 76.
// A start outside the scale is allowed, and zero steps return it unchanged. An empty scale would
// loop forever.
int StepInScale(int pitch, int steps, const std::vector<int>& pcs) {
    for (; steps > 0; --steps) do ++pitch; while (!Contains(pcs, pitch));
    for (; steps < 0; ++steps) do --pitch; while (!Contains(pcs, pitch));
    return pitch;
}

// The chord tone next to `pitch`, looked for first in the direction the melody moves (-1, 0,
// 1); a moving melody never lands back on the note it left, so snapping cannot flatten a line.
int SnapToChord(int pitch, const Chord& chord, int direction, int previous) {
    const auto tones = ChordTones(chord);
    auto isTone = [&](int p) {
        return std::find(tones.begin(), tones.end(), PitchClass(p)) != tones.end() && (direction == 0 || p != previous);
    };
    // Widens the search a semitone at a time, trying the melody's direction first at each
    // distance. Over a C chord, moving up from 72 to 74, it passes 75 and 73 and returns 76; 72 is
    // just as near but is tried second, and is excluded as the note just left.
    for (int d = 0; d < 12; ++d) {
        const int first = direction < 0 ? pitch - d : pitch + d;
        const int second = direction < 0 ? pitch + d : pitch - d;
        if (isTone(first)) return first;
        if (isTone(second)) return second;
    }
    return pitch;
}

int NearestRoot(int pitch, const Chord& chord) {
    // The lower root is tried first and so wins a tie: from 78 with root 0 the result is 72, not
    // 84.
    for (int d = 0; d < 12; ++d) {
        if (PitchClass(pitch - d) == chord.root) return pitch - d;
        if (PitchClass(pitch + d) == chord.root) return pitch + d;
    }
    return pitch;
}

// ---- instruments: each adds one note to the canvas ----

void AddMallet(Canvas& c, int64_t start, float hz, float gain, float pan) {
    // Render passes the same 1.3 s to NoteCache::Play, which sizes the note's canvas from it, so
    // the two must change together.
    const int n = static_cast<int>(1.3f * kRate);
    const Canvas::Pan place(pan);
    Osc a, b, d;
    // The higher the partial, the shorter its envelope, so the strike is bright and the ring soon
    // settles on the fundamental.
    PluckEnv ea(0.002f, 0.42f), eb(0.001f, 0.07f), ed(0.0005f, 0.018f);
    for (int i = 0; i < n; ++i) {
        const float v = a.Tick(hz) * ea.Tick() + 0.28f * b.Tick(hz * 4.0f) * eb.Tick() + 0.07f * d.Tick(hz * 9.9f) * ed.Tick();
        c.AddPanned(start + i, v * gain, place);
    }
}

void AddFlute(Canvas& c, int64_t start, float hz, float seconds, float gain, float pan, Rng& rng) {
    const float release = 0.16f;
    // The release comes on top of the note's length; without it the tail would be cut off at the
    // note's end.
    const int n = static_cast<int>((seconds + release) * kRate);
    const Canvas::Pan place(pan);
    Osc body{Wave::Triangle}, octave;
    OnePole breath;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch swing grows from nothing to 0.4 percent over the first 0.35 s, so short notes
        // stay nearly steady. Body and octave share the factor and remain in tune with each other.
        const float vibrato = 1.0f + 0.004f * std::min(1.0f, t / 0.35f) * WaveAt(Wave::Sine, t * 5.2f);
        const float env = Adsr(t, seconds, 0.045f, 0.12f, 0.75f, release);
        const float v = body.Tick(hz * vibrato) + 0.22f * octave.Tick(2.0f * hz * vibrato) +
                        0.05f * breath.Low(rng.Signed(), 2500.0f);
        c.AddPanned(start + i, v * env * gain, place);
    }
}

void AddBell(Canvas& c, int64_t start, float hz, float gain, float pan) {
    const int n = static_cast<int>(2.2f * kRate);
    const Canvas::Pan place(pan);
    Osc carrier, modulator;
    Decay brightness(0.22f);
    PluckEnv env(0.003f, 0.8f);
    for (int i = 0; i < n; ++i) {
        // The modulation fades towards 0.25 instead of zero, so the bell mellows as it rings but
        // keeps some colour to the end.
        const float index = 1.6f * brightness.Tick() + 0.25f;
        const float m = modulator.Tick(hz * 3.5f);
        // The offset is added to the stored phase, so it carries over into the following samples
        // as well as this one.
        carrier.phase += index * m * 0.02f;   // phase modulation, kept gentle
        const float v = carrier.Tick(hz) * env.Tick();
        c.AddPanned(start + i, v * gain, place);
    }
}

// The chord's voices are summed first and share one filter per side.
void AddPadChord(Canvas& c, int64_t start, const std::vector<int>& notes, float seconds, float gain) {
    const float release = 0.7f;
    const int n = static_cast<int>((seconds + release) * kRate);
    std::vector<Osc> a(notes.size(), Osc{Wave::Saw}), b(notes.size(), Osc{Wave::Saw});
    std::vector<float> hz(notes.size());
    for (size_t k = 0; k < notes.size(); ++k) {
        hz[k] = NoteHz(static_cast<float>(notes[k]));
        // Different starting phases keep the saws from jumping together at the start of the chord,
        // which would sum to a sharp spike.
        b[k].phase = 0.37f + 0.11f * static_cast<float>(k);
    }
    Svf fl, fr;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float env = Adsr(t, seconds, 0.35f, 0.6f, 0.8f, release) * gain;
        float sa = 0, sb = 0;
        for (size_t k = 0; k < notes.size(); ++k) {
            // The two saws of a voice sit 0.35 percent above and below the note, about 12 cents
            // apart, so a 200 Hz voice beats slowly at 1.4 Hz.
            sa += a[k].Tick(hz[k] * 1.0035f);
            sb += b[k].Tick(hz[k] * 0.9965f);
        }
        // Each side favours one of the detuned sets and takes 60 percent of the other, which
        // spreads the chord without splitting it. The filters carry state from sample to sample,
        // so the sides cannot share one.
        const float l = fl.Tick(sa + 0.6f * sb, 1300.0f, 0.7f).low;
        const float r = fr.Tick(sb + 0.6f * sa, 1300.0f, 0.7f).low;
        c.Add(start + i, l * env, r * env);
    }
}

void AddBass(Canvas& c, int64_t start, float hz, float seconds, float gain) {
    const float release = 0.07f;
    const int n = static_cast<int>((seconds + release) * kRate);
    const Canvas::Pan place(0.0f);
    Osc sine, saw{Wave::Saw};
    OnePole tone;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float env = Adsr(t, seconds, 0.005f, 0.18f, 0.6f, release);
        // The saw passes through the low-pass to add some overtones, so the bass line can be
        // followed where the sine alone is hard to hear.
        const float v = sine.Tick(hz) + tone.Low(0.45f * saw.Tick(hz), 650.0f);
        c.AddPanned(start + i, v * env * gain, place);
    }
}

void AddKick(Canvas& c, int64_t start, float gain) {
    const int n = static_cast<int>(0.42f * kRate);
    const Canvas::Pan place(0.0f);
    Osc body;
    Decay sweep(0.035f), level(0.2f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch drops from about 141 Hz towards 46 Hz, which gives the thump.
        const float hz = 46.0f + 95.0f * sweep.Tick();
        // The 1 ms ramp starts the hit from zero instead of at full level.
        const float v = body.Tick(hz) * level.Tick() * std::min(1.0f, t / 0.001f);
        c.AddPanned(start + i, v * gain, place);
    }
}

// Noise through a band filter gives the rattle and a shorter 188 Hz tone the drum body. Fresh
// noise is drawn for each call, so repeated hits differ.
void AddSnare(Canvas& c, int64_t start, float gain, float pan, Rng& rng) {
    const int n = static_cast<int>(0.3f * kRate);
    const Canvas::Pan place(pan);
    Svf band;
    Osc body;
    Decay noiseLevel(0.08f), toneLevel(0.045f);
    for (int i = 0; i < n; ++i) {
        const float noise = band.Tick(rng.Signed(), 1900.0f, 0.9f).band * 1.6f * noiseLevel.Tick();
        const float tone = 0.5f * body.Tick(188.0f) * toneLevel.Tick();
        c.AddPanned(start + i, (noise + tone) * gain, place);
    }
}

void AddNoiseHit(Canvas& c, int64_t start, float gain, float pan, float cutoff, float tau, Rng& rng) {
    // Six time constants bring an exponential decay down to about 0.25 percent, so the cut is not
    // heard. A tau of 0.022 gives 0.132 s.
    const int n = static_cast<int>((tau * 6.0f) * kRate);
    const Canvas::Pan place(pan);
    Svf filter;
    Decay level(tau);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float v = filter.Tick(rng.Signed(), cutoff, 0.8f).high * level.Tick() * std::min(1.0f, t / 0.002f);
        c.AddPanned(start + i, v * gain, place);
    }
}

void AddRim(Canvas& c, int64_t start, float gain, float pan) {
    const int n = static_cast<int>(0.08f * kRate);
    const Canvas::Pan place(pan);
    Osc a, b;
    Decay level(0.012f);
    for (int i = 0; i < n; ++i) {
        // The second tone is 3 percent above the octave of the first, and this mistuning makes the
        // click sound like wood or metal rather than a note.
        const float v = (a.Tick(820.0f) + 0.6f * b.Tick(1640.0f * 1.03f)) * level.Tick();
        c.AddPanned(start + i, v * gain, place);
    }
}

// Notes that repeat (same instrument, pitch, length and side) are rendered once and stamped.
class NoteCache {
public:
    // The callback runs only the first time a key is seen. It must write its note from frame 0 at
    // unit gain, because the start and gain are applied when the note is stamped into the mix.
    template <typename Render>
    void Play(Canvas& mix, int64_t start, float gain, float seconds, const char* instrument, float hz, float pan,
              Render render) {
        char key[96];
        // Whatever changes the rendered sound has to be in the key, or a different note would be
        // replayed. Gain is left out on purpose, so loud and soft notes share one rendering.
        std::snprintf(key, sizeof key, "%s/%.3f/%.4f/%.2f", instrument, static_cast<double>(hz),
                      static_cast<double>(seconds), static_cast<double>(pan));
        auto it = m_notes.find(key);
        if (it == m_notes.end()) {
            // The canvas does not wrap, and seconds must cover everything the instrument writes,
            // release included. The extra frame makes up for the truncation.
            Canvas note(static_cast<size_t>(seconds * kRate) + 1, false);
            render(note);
            it = m_notes.emplace(key, std::move(note)).first;
        }
        mix.AddCanvas(start, it->second, gain);
    }

private:
    // Lives for one Render call, so nothing is shared between tracks.
    std::map<std::string, Canvas> m_notes;
};

// ---- the songs ----

Song LevelTrackA() {
    Song s;
    s.bpm = 120;
    s.chords = {{0, false}, {7, false}, {9, true}, {5, false}, {0, false}, {7, false}, {5, false}, {7, false},
                {9, true},  {5, false}, {0, false}, {7, false}, {5, false}, {7, false}, {0, false}, {0, false}};
    s.scale = {0, 2, 4, 5, 7, 9, 11};
    // Traced in the first bar from 72 over a C chord, the first motif becomes 72, 74, 76, 72, 71,
    // 76. The fourth note steps to 74 and snaps down to 72; the last steps up to 74 and snaps on
    // to 76.
    s.motifs = {
        {{0, 0.5f, 0}, {0.5f, 0.5f, 1}, {1, 1, 1}, {2, 0.5f, -1}, {2.5f, 0.5f, -1}, {3, 1, 2}},
        {{0, 1.5f, 2}, {1.5f, 0.5f, -1}, {2, 0.5f, -1}, {2.5f, 0.5f, -1}, {3, 1, -1}},
        {{0, 0.5f, 3}, {0.5f, 0.5f, -1}, {1, 0.5f, -1}, {1.5f, 0.5f, 2}, {2, 2, -1}},
        {{0, 0.5f, -1}, {0.5f, 0.5f, -1}, {1, 3, kToRoot}},
    };
    // The closing motif is used just once, in the last bar, where its kToRoot note brings the line
    // to rest on the chord's root before the loop restarts.
    s.order = {0, 0, 1, 2, 0, 0, 1, 2, 1, 1, 0, 2, 0, 0, 1, 3};
    s.lead = Lead::Mallet;
    s.melodyStart = 72;
    s.melodyLow = 65;
    s.melodyHigh = 86;
    s.melodyGain = 0.34f;
    s.bass = {{0, 0, 0.5f}, {0.75f, 0, 0.25f}, {1.5f, 7, 0.5f}, {2, 12, 0.5f}, {3, 7, 0.5f}, {3.5f, 0, 0.5f}};
    s.bassGain = 0.36f;
    s.padGain = 0.05f;
    // Zero makes Render skip the arpeggio together with its timing draws.
    s.arpGain = 0.0f;
    s.arpEighths = true;
    s.kick = {{0, 1}, {4, 0.8f}, {8, 1}, {12, 0.8f}};
    s.snare = {{4, 1}, {12, 1}};
    // The hats between the beats, at steps 2, 6, 10 and 14, are the loud ones.
    for (int k = 0; k < 16; k += 2) s.hat.push_back({k, (k % 4 == 2) ? 1.0f : 0.55f});
    s.fills = true;
    s.seed = 0x1A2B3C01u;
    return s;
}

Song LevelTrackB() {
    Song s;
    s.bpm = 100;
    // The two {4, false} bars hold the one chord tone outside the scale, pitch class 8, which
    // BarScale swaps in for 7 in those bars.
    s.chords = {{9, true}, {9, true}, {5, false}, {7, false}, {9, true}, {9, true},
                {2, true}, {4, false}, {5, false}, {7, false}, {9, true}, {4, false}};
    s.scale = {9, 11, 0, 2, 4, 5, 7};
    s.motifs = {
        {{0, 1.5f, 0}, {1.5f, 0.5f, 1}, {2, 0.5f, 1}, {2.5f, 0.5f, -1}, {3, 1, -2}},
        {{0, 0.5f, 2}, {0.5f, 0.5f, 1}, {1, 1, -1}, {2, 2, -2}},
        {{0, 1, 4}, {1, 1, -1}, {2, 1, -1}, {3, 1, -1}},
        {{0, 1, -1}, {1, 1, -1}, {2, 2, 0}},
    };
    s.order = {0, 1, 0, 2, 0, 1, 2, 3, 0, 2, 1, 3};
    s.lead = Lead::Flute;
    s.melodyStart = 76;
    s.melodyLow = 64;
    s.melodyHigh = 84;
    s.melodyGain = 0.24f;
    s.bass = {{0, 0, 1}, {1.5f, 0, 0.5f}, {2, 7, 0.5f}, {2.5f, 12, 0.5f}, {3.5f, 0, 0.5f}};
    s.bassGain = 0.38f;
    s.padGain = 0.045f;
    s.arpGain = 0.075f;
    s.arpEighths = true;
    // Step 7 is beat 1.75, a sixteenth ahead of beat 2, which gives the syncopation.
    s.kick = {{0, 1}, {7, 0.7f}, {10, 0.9f}};
    s.snare = {{4, 0.8f}, {12, 0.8f}};
    for (int k = 0; k < 16; ++k) s.hat.push_back({k, (k % 2 == 0) ? 0.7f : 0.35f});
    s.fills = false;
    s.seed = 0x1A2B3C02u;
    return s;
}

Song MenuTrack() {
    Song s;
    s.bpm = 84;
    // The last chord is the dominant of the first, so the end of the loop leads back into its
    // start.
    s.chords = {{5, false}, {0, false}, {2, true}, {10, false}, {5, false},
                {0, false}, {10, false}, {0, false}, {2, true}, {0, false}};
    s.scale = {5, 7, 9, 10, 0, 2, 4};
    s.motifs = {
        {{0, 1, 0}, {1, 1, 1}, {2, 2, 1}},
        {{0, 1.5f, 2}, {1.5f, 0.5f, -1}, {2, 2, -1}},
        {{0, 1, -1}, {1, 1, -1}, {2, 1, 1}, {3, 1, -2}},
        {{0, 4, 0}},
    };
    s.order = {0, 1, 2, 0, 0, 1, 2, 1, 2, 3};
    s.lead = Lead::Bell;
    s.melodyStart = 77;
    s.melodyLow = 69;
    s.melodyHigh = 89;
    s.melodyGain = 0.3f;
    s.bass = {{0, 0, 2}, {2, 7, 1.5f}, {3.5f, 12, 0.5f}};
    s.bassGain = 0.3f;
    s.padGain = 0.06f;
    s.arpGain = 0.06f;
    s.arpEighths = true;
    s.kick = {{0, 0.7f}, {10, 0.5f}};
    // The rim on beat 3 stands in for a snare; the snare and hat lists stay empty and their loops
    // do nothing.
    s.rim = {{12, 1}};
    for (int k = 0; k < 16; k += 2) s.shaker.push_back({k, (k % 4 == 2) ? 1.0f : 0.6f});
    s.fills = false;
    s.seed = 0x1A2B3C03u;
    return s;
}

Canvas Render(const Song& s) {
    const float beatSeconds = 60.0f / s.bpm;
    const int bars = static_cast<int>(s.chords.size());
    // Whole beats of whole samples: 44100 x 60 x 4 x bars / bpm is an integer for these tempos.
    const int64_t frames = std::llround(static_cast<double>(bars) * 4.0 * 60.0 / s.bpm * kRate);
    // Ten bars at 84 bpm make exactly 1,260,000 samples, so the loop closes with no fraction of a
    // sample lost. Wrapping carries tails that ring past the last bar over to the first.
    Canvas mix(static_cast<size_t>(frames), true);
    // The melody is kept apart so that the echo at the end is made from it alone.
    Canvas melody(static_cast<size_t>(frames), true);
    Rng rng(s.seed);
    NoteCache notes;
    // Every position is computed from the start of the loop, so rounding errors do not pile up:
    // bar 2, beat 1.5 at 120 bpm is frame 209475.
    auto at = [&](int bar, float beat) {
        return static_cast<int64_t>(std::llround((bar * 4 + beat) * beatSeconds * kRate));
    };
    // Shifts a note by up to 4 ms either way. At bar 0, beat 0 the start can be negative, so the
    // wrapping canvases must accept frames before 0.
    auto jitter = [&]() { return static_cast<int64_t>(rng.Signed() * 0.004f * kRate); };

    // Carried from note to note and across bars, so changing one motif or chord can shift the
    // whole melody after it.
    int pitch = s.melodyStart;
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& chord = s.chords[static_cast<size_t>(bar)];
        const std::vector<int> pcs = BarScale(s.scale, chord);

        // Melody: the bar's motif realised on its chord, strong beats on chord tones.
        for (const MotifNote& note : s.motifs[static_cast<size_t>(s.order[static_cast<size_t>(bar)])]) {
            const int previous = pitch;
            if (note.step == kToRoot) {
                pitch = NearestRoot(pitch, chord);
            } else {
                // At the edge of the range the line turns round instead of jumping an octave.
                pitch = StepInScale(previous, note.step, pcs);
                // In track A, three steps up from 84 reach 89, above the limit of 86, so the line
                // goes three steps down to 79 instead.
                if (pitch > s.melodyHigh || pitch < s.melodyLow) pitch = StepInScale(previous, -note.step, pcs);
                // Notes between the beats skip the snap and act as passing notes of the scale. The
                // halves used in the motifs are exact in floating point, so the comparison is
                // reliable.
                if (note.beat == std::floor(note.beat)) {
                    // Taken from the motif's sign even if the line has just turned round, so the
                    // snap still looks first the way the motif meant to go.
                    const int direction = note.step > 0 ? 1 : note.step < 0 ? -1 : 0;
                    // The snap can carry the note past the range again, which is one reason for
                    // the octave folding below.
                    pitch = SnapToChord(pitch, chord, direction, previous);
                }
            }
            while (pitch > s.melodyHigh) pitch -= 12;
            while (pitch < s.melodyLow) pitch += 12;
            const float hz = NoteHz(static_cast<float>(pitch));
            // A random 85 to 100 percent keeps repeated notes from sounding mechanical, and the
            // first note of the bar is accented over the others.
            const float velocity = s.melodyGain * (0.85f + 0.15f * rng.Uniform()) * (note.beat == 0 ? 1.0f : 0.9f);
            const int64_t start = at(bar, note.beat) + jitter();
            switch (s.lead) {
            case Lead::Mallet:
                notes.Play(melody, start, velocity, 1.3f, "mallet", hz, -0.15f,
                           [&](Canvas& c) { AddMallet(c, 0, hz, 1.0f, -0.15f); });
                break;
            case Lead::Flute: {
                const float length = note.length * beatSeconds * 0.92f;
                // The 0.16 s repeats the release inside AddFlute. The callback draws breath noise
                // from the shared generator, so only the first use of a note advances it.
                notes.Play(melody, start, velocity, length + 0.16f, "flute", hz, -0.1f,
                           [&](Canvas& c) { AddFlute(c, 0, hz, length, 1.0f, -0.1f, rng); });
                break;
            }
            case Lead::Bell:
                notes.Play(melody, start, velocity, 2.2f, "bell", hz, -0.1f,
                           [&](Canvas& c) { AddBell(c, 0, hz, 1.0f, -0.1f); });
                break;
            }
        }

        // Pad: the chord in the middle register for the whole bar.
        const int padRoot = 48 + (chord.root + 12 - 7) % 12 + 7;   // roots from G3 up to F#4
        // The root is folded into 55 to 66: root 7 gives 55, 9 gives 57 and 0 gives 60, so
        // successive chords stay close together instead of leaping.
        const std::vector<int> padNotes = {padRoot, padRoot + (chord.minor ? 3 : 4), padRoot + 7};
        const float padSeconds = 4 * beatSeconds * 0.98f;
        // The frequency names only the root, so major and minor need separate instrument names to
        // keep their cache entries apart. The 0.7 s release overlaps the next bar's chord and
        // hides the change.
        notes.Play(mix, at(bar, 0), s.padGain, padSeconds + 0.7f, chord.minor ? "pad-minor" : "pad-major",
                   static_cast<float>(padRoot), 0.0f, [&](Canvas& c) { AddPadChord(c, 0, padNotes, padSeconds, 1.0f); });

        // Bass in the second octave.
        const int bassRoot = 36 + chord.root;
        for (const auto& b : s.bass) {
            const float hz = NoteHz(static_cast<float>(bassRoot + static_cast<int>(b[1])));
            // Sounding 90 percent of the written length leaves a gap, so repeated notes are heard
            // as separate strokes.
            const float length = b[2] * beatSeconds * 0.9f;
            notes.Play(mix, at(bar, b[0]), s.bassGain, length + 0.07f, "bass", hz, 0.0f,
                       [&](Canvas& c) { AddBass(c, 0, hz, length, 1.0f); });
        }

        // Arpeggio of chord tones on eighths, quietly on the right.
        if (s.arpGain > 0) {
            // Indices into the tones below, where 3 is the root an octave up; the figure climbs,
            // dips and climbs again.
            static constexpr int kPattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
            // Root 5 gives 65, 0 gives 72 and 4 gives 76. Adding 12 first keeps the left side of
            // the modulus positive.
            const int base = 72 + (chord.root + 12 - 5) % 12 - 7;   // around F4..E5
            const int tones[4] = {base, base + (chord.minor ? 3 : 4), base + 7, base + 12};
            for (int k = 0; k < 8; ++k) {
                const float hz = NoteHz(static_cast<float>(tones[kPattern[k]]));
                // Goes straight to the mix, so it gets no echo. Its pan differs from the melody's,
                // so the two never share a cached mallet note.
                notes.Play(mix, at(bar, 0.5f * k) + jitter(), s.arpGain * (k % 2 == 0 ? 1.0f : 0.75f), 1.3f, "mallet", hz,
                           0.45f, [&](Canvas& c) { AddMallet(c, 0, hz, 1.0f, 0.45f); });
            }
        }

        // Drums on the sixteenth grid.
        auto step = [&](int sixteenth) { return at(bar, sixteenth * 0.25f); };
        // Kicks carry no jitter and hold the beat that the loosely timed parts play around.
        // Frequency and pan are constants because the kick has a single sound.
        for (const DrumHit& h : s.kick)
            notes.Play(mix, step(h.step), 0.55f * h.gain, 0.42f, "kick", 0, 0, [&](Canvas& c) { AddKick(c, 0, 1.0f); });
        // The noise drums bypass the cache, since stamping one burst of noise over and over would
        // be noticeable.
        for (const DrumHit& h : s.snare) AddSnare(mix, step(h.step) + jitter(), 0.3f * h.gain, 0.05f, rng);
        for (const DrumHit& h : s.hat) AddNoiseHit(mix, step(h.step) + jitter(), 0.1f * h.gain, 0.3f, 7000.0f, 0.022f, rng);
        for (const DrumHit& h : s.shaker) AddNoiseHit(mix, step(h.step) + jitter(), 0.07f * h.gain, -0.3f, 4500.0f, 0.04f, rng);
        for (const DrumHit& h : s.rim)
            notes.Play(mix, step(h.step), 0.12f * h.gain, 0.08f, "rim", 0, 0.2f, [&](Canvas& c) { AddRim(c, 0, 1.0f, 0.2f); });
        // Bars count from 0, so the fill lands in the fourth, eighth and later fourth bars and
        // leads into the next group.
        if (s.fills && bar % 4 == 3) {
            // The three hits grow from 0.16 through 0.21 to 0.26.
            for (int k = 13; k < 16; ++k) AddSnare(mix, step(k), 0.16f + 0.05f * (k - 13), -0.1f, rng);
        }
    }

    // Melody with a dotted-eighth echo bouncing between the sides; it wraps like everything else.
    const int64_t delay = std::llround(0.75 * beatSeconds * kRate);
    for (int64_t i = 0; i < frames; ++i) {
        const float l = melody.left[static_cast<size_t>(i)], r = melody.right[static_cast<size_t>(i)];
        mix.Add(i, l, r);
        // The echoes are read from the melody canvas and written to the mix, so they cannot feed
        // back: there are exactly three, right, left and right, each softer than the last.
        mix.Add(i + delay, 0.0f, 0.32f * (l + r) * 0.5f);
        mix.Add(i + 2 * delay, 0.16f * (l + r) * 0.5f, 0.0f);
        mix.Add(i + 3 * delay, 0.0f, 0.07f * (l + r) * 0.5f);
    }
    // Done last, when everything has been summed, so the gains above set the balance between parts
    // and not the final level.
    mix.Normalize(0.86f);
    return mix;
}
} // namespace

// Any index other than 0 or 1, negatives included, gives the menu track. Each call renders the
// loop anew, with the same result because the seeds are fixed.
Canvas RenderMusicLoop(int track) {
    switch (track) {
    case 0: return Render(LevelTrackA());
    case 1: return Render(LevelTrackB());
    default: return Render(MenuTrack());
    }
}

} // namespace datakit::sound
