// Cost of the software mixer: one second of output with 16 voices playing, 4 of them looping
// and resampled, as a share of real time (the audio thread must stay far below 1).
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "platform/SoundMixer.h"

namespace {

constexpr uint32_t kOutputRate = 44100;
constexpr size_t kBlockFrames = 1024;   // what the audio callback asks for

void BM_MixOneSecondSixteenVoices(benchmark::State& state) {
    // Music-like stereo loops and mono effects, as the game's buffers hold them.
    std::vector<int16_t> loop(2 * 44100 * 3), effect(44100 / 2);
    for (size_t i = 0; i < loop.size(); ++i) loop[i] = static_cast<int16_t>(8000 * std::sin(0.013 * static_cast<double>(i)));
    for (size_t i = 0; i < effect.size(); ++i) effect[i] = static_cast<int16_t>(9000 * std::sin(0.05 * static_cast<double>(i)));

    std::vector<plat::MixVoice> voices(16);
    std::vector<plat::MixVoice*> list;
    for (size_t v = 0; v < voices.size(); ++v) {
        plat::MixVoice& voice = voices[v];
        const bool looping = v < 4;
        voice.samples = looping ? loop.data() : effect.data();
        voice.channels = looping ? 2 : 1;
        voice.frames = static_cast<uint32_t>(looping ? loop.size() / 2 : effect.size());
        voice.frequency = looping ? 44100 + 3517 * static_cast<uint32_t>(v + 1) : 44100;
        voice.looping = looping;
        voice.volume = -300 * static_cast<int32_t>(v % 5);
        voice.pan = (static_cast<int32_t>(v) - 8) * 400;
        list.push_back(&voice);
    }
    std::vector<int16_t> out(2 * kBlockFrames);
    for (auto _ : state) {
        for (size_t done = 0; done < kOutputRate; done += kBlockFrames) {
            for (plat::MixVoice& voice : voices) voice.playing = true;   // effects that ended start again
            plat::MixVoices(list, out, kOutputRate);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Seconds of work per second of audio.
    state.counters["share_of_real_time"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixOneSecondSixteenVoices)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
