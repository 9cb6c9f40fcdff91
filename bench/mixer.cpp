// Cost of the software mixer: one second of output with 16 voices playing, 4 of them looping
// and resampled, as a percentage of real time (the audio thread must stay far below 100); and one
// second of a music track streamed from its Ogg bytes against the same track held decoded,
// the decoding included (it runs on the audio thread).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>
#include "media/OggDecode.h"
#include "platform/SoundMixer.h"
#include "sounds/OggEncode.h"

namespace {

constexpr uint32_t kOutputRate = 44100;
constexpr size_t kBlockFrames = 1024;   // what the audio callback asks for

// The mixing's share of real time, in percent: each iteration mixes one second of audio.
// (A rate counter inverted would print the same number as a time, which it is not.)
class ShareOfRealTime {
public:
    ShareOfRealTime() : m_start(std::chrono::steady_clock::now()) {}
    void Report(benchmark::State& state) const {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - m_start;
        const double seconds = static_cast<double>(state.iterations());
        state.counters["percent_of_real_time"] = seconds > 0 ? 100.0 * spent.count() / seconds : 0.0;
    }
private:
    std::chrono::steady_clock::time_point m_start;
};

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
    const ShareOfRealTime share;
    for (auto _ : state) {
        for (size_t done = 0; done < kOutputRate; done += kBlockFrames) {
            for (plat::MixVoice& voice : voices) voice.playing = true;   // effects that ended start again
            plat::MixVoices(list, out, kOutputRate);
            benchmark::DoNotOptimize(out.data());
        }
    }
    share.Report(state);
}
BENCHMARK(BM_MixOneSecondSixteenVoices)->Unit(benchmark::kMillisecond);

// A 10 s stereo track at the music's quality, loaded both ways.
struct Track {
    std::vector<uint8_t> pcm;
    std::shared_ptr<const OggStream> stream;
    plat::WaveFormat format;
    bool ok = false;
};

const Track& MusicTrack() {
    static const Track track = [] {
        Track t;
        constexpr int kRate = 44100;
        std::vector<std::vector<float>> channels(2, std::vector<float>(size_t(kRate) * 10));
        for (size_t i = 0; i < channels[0].size(); ++i) {
            const double time = static_cast<double>(i) / kRate;
            channels[0][i] = static_cast<float>(0.3 * std::sin(2 * 3.14159265 * 220 * time) + 0.1 * std::sin(2 * 3.14159265 * 331 * time));
            channels[1][i] = static_cast<float>(0.3 * std::sin(2 * 3.14159265 * 277 * time));
        }
        const std::vector<uint8_t> ogg = datakit::sound::EncodeOgg(channels, kRate, 0.3f, 5);
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "tolvaren-bench-music.ogg";
        if (FILE* f = std::fopen(file.c_str(), "wb")) {
            std::fwrite(ogg.data(), 1, ogg.size(), f);
            std::fclose(f);
        }
        const std::string native = file.string();
        const std::u16string path(native.begin(), native.end());
        std::vector<uint8_t> none;
        t.ok = LoadOggFile(path.c_str(), &t.pcm, &t.format) == 0 &&
               LoadOggSound(path.c_str(), 0, &none, &t.stream, &t.format) == 0 && t.stream != nullptr;
        std::filesystem::remove(file);
        return t;
    }();
    return track;
}

// state.range(0): 1 = streamed from the Ogg bytes, 0 = held decoded.
void BM_MixOneSecondOfMusic(benchmark::State& state) {
    const Track& track = MusicTrack();
    if (!track.ok) {
        state.SkipWithError("the track could not be encoded or loaded");
        return;
    }
    const bool streamed = state.range(0) != 0;
    std::unique_ptr<plat::MixSource> cursor = streamed ? NewOggCursor(track.stream) : nullptr;
    plat::MixVoice voice;
    voice.samples = streamed ? nullptr : reinterpret_cast<const int16_t*>(track.pcm.data());
    voice.source = cursor.get();
    voice.channels = 2;
    voice.frames = track.stream->frames;
    voice.frequency = 44100;
    voice.looping = true;
    voice.playing = true;
    plat::MixVoice* list[] = {&voice};
    std::vector<int16_t> out(2 * kBlockFrames);
    const ShareOfRealTime share;
    for (auto _ : state) {
        for (size_t done = 0; done < kOutputRate; done += kBlockFrames) {
            plat::MixVoices(list, out, kOutputRate);
            benchmark::DoNotOptimize(out.data());
        }
    }
    share.Report(state);
}
BENCHMARK(BM_MixOneSecondOfMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
