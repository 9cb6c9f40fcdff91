// Long sounds kept compressed and decoded while they play: what the mixer makes of them must be
// exactly what it makes of the same sound held decoded, through loops, rate changes, restarts
// and the end of a one-shot; and the sound manager must keep them so.
#include <gtest/gtest.h>
#include <vector>
#include "SoundTestFolder.h"
#include "media/OggDecode.h"
#include "media/SoundManager.h"
#include "platform/Sound.h"
#include "platform/SoundMixer.h"

namespace {

using SoundStreamTest = SoundTestFolder;

struct BothForms {
    std::vector<uint8_t> pcm;
    std::shared_ptr<const OggStream> stream;
    plat::WaveFormat format;
};

BothForms LoadBoth(const std::u16string& path) {
    BothForms both;
    EXPECT_EQ(LoadOggFile(path.c_str(), &both.pcm, &both.format), 0);
    std::vector<uint8_t> none;
    plat::WaveFormat format;
    EXPECT_EQ(LoadOggSound(path.c_str(), 0, &none, &both.stream, &format), 0);
    EXPECT_TRUE(none.empty());
    return both;
}

// Mixes one voice in blocks of `block` output frames for `total` frames.
std::vector<int16_t> MixAlone(plat::MixVoice voice, size_t total, size_t block, uint32_t outputRate) {
    std::vector<int16_t> out(total * 2);
    plat::MixVoice* list[] = {&voice};
    for (size_t done = 0; done < total; done += block) {
        const size_t n = std::min(block, total - done);
        plat::MixVoices(list, std::span<int16_t>(out.data() + 2 * done, 2 * n), outputRate);
    }
    return out;
}

TEST_F(SoundStreamTest, AStreamedVoiceMixesExactlyAsTheDecodedOne) {
    struct Case { const char* what; int channels; uint32_t frequency; bool looping; uint32_t startFrame; size_t total; };
    const Case cases[] = {
        {"looping stereo, three times round", 2, 44100, true, 0, 44100 * 3 / 2},
        {"looping mono, pitched up across the join", 1, 96000, true, 17000, 30000},
        {"looping stereo, pitched down", 2, 20000, true, 0, 40000},
        {"one-shot from the middle, past its end", 2, 44100, false, 9000, 20000},
        {"one-shot at the highest rate", 1, plat::SOUND_FREQUENCY_MAX, false, 0, 5000},
    };
    for (const Case& c : cases) {
        const BothForms both = LoadBoth(Write("music.ogg", OggTone(0.5f, 44100, c.channels, 330)));
        ASSERT_NE(both.stream, nullptr) << c.what;
        ASSERT_EQ(both.stream->frames * both.format.blockAlign, both.pcm.size()) << c.what;

        plat::MixVoice decoded;
        decoded.samples = reinterpret_cast<const int16_t*>(both.pcm.data());
        decoded.channels = both.format.channels;
        decoded.frames = both.stream->frames;
        decoded.frequency = c.frequency;
        decoded.position = static_cast<uint64_t>(c.startFrame) << plat::kPositionShift;
        decoded.playing = true;
        decoded.looping = c.looping;
        plat::MixVoice streamed = decoded;
        streamed.samples = nullptr;
        const std::unique_ptr<plat::MixSource> cursor = NewOggCursor(both.stream);
        streamed.source = cursor.get();

        // Odd block sizes, so that windows and mixer chunks never line up.
        const std::vector<int16_t> expected = MixAlone(decoded, c.total, 1000, 44100);
        const std::vector<int16_t> got = MixAlone(streamed, c.total, 777, 44100);
        ASSERT_EQ(got.size(), expected.size());
        size_t firstDifference = got.size();
        for (size_t i = 0; i < got.size() && firstDifference == got.size(); ++i)
            if (got[i] != expected[i]) firstDifference = i;
        EXPECT_EQ(firstDifference, got.size()) << c.what;
    }
}

TEST_F(SoundStreamTest, OnlyLongSingleStreamSoundsAreKeptCompressed) {
    std::vector<uint8_t> chained = OggTone(0.3f, 44100, 1, 440, 11);
    const std::vector<uint8_t> second = OggTone(0.3f, 44100, 1, 660, 12);
    chained.insert(chained.end(), second.begin(), second.end());
    struct Case { const char* what; std::vector<uint8_t> bytes; size_t streamAbove; bool streamed; };
    const Case cases[] = {
        {"long", OggTone(0.3f), 1000, true},
        {"short", OggTone(0.3f), 1u << 20, false},
        {"chained", chained, 1000, false},
    };
    for (const Case& c : cases) {
        const std::u16string path = Write("sound.ogg", c.bytes);
        std::vector<uint8_t> data;
        std::shared_ptr<const OggStream> stream;
        plat::WaveFormat format;
        ASSERT_EQ(LoadOggSound(path.c_str(), c.streamAbove, &data, &stream, &format), 0) << c.what;
        EXPECT_EQ(stream != nullptr, c.streamed) << c.what;
        EXPECT_EQ(data.empty(), c.streamed) << c.what;
        if (stream) {
            EXPECT_LT(stream->bytes.size(), size_t(stream->frames) * 2) << c.what;
        }
    }
    // A file that does not decode is refused the same way in either form.
    const std::vector<uint8_t> good = OggTone(0.2f);
    const std::u16string bad = Write("bad.ogg", std::vector<uint8_t>(good.begin(), good.begin() + 60));
    std::vector<uint8_t> data;
    std::shared_ptr<const OggStream> stream;
    plat::WaveFormat format;
    EXPECT_EQ(LoadOggSound(bad.c_str(), 0, &data, &stream, &format), 1);
    EXPECT_EQ(stream, nullptr);
}

// The music of the game is long enough to be streamed: it still loops, restarts from its
// beginning, shares its bytes between buffers and sounds as the decoded copy would.
TEST_F(SoundStreamTest, TheManagerStreamsLongMusicAndPlaysItAsBefore) {
    CSoundManager manager;
    ASSERT_EQ(manager.Init(2, 44100, 16), S_OK);
    const std::u16string path = Write("long.ogg", OggTone(7.0f, 44100, 2, 220));
    int index = -1;
    ASSERT_EQ(manager.AddSound(path.c_str(), 1, 2, 2, 1.0f, 0.0f, 1.0f, &index), S_OK);
    const SoundRecord* record = manager.GetRecord(index);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->m_buffers.size(), 2u);

    std::vector<uint8_t> pcm;
    plat::WaveFormat format;
    ASSERT_EQ(LoadOggFile(path.c_str(), &pcm, &format), 0);
    const uint32_t frames = static_cast<uint32_t>(pcm.size() / format.blockAlign);
    // Streamed: the buffer holds no decoded data that could be written.
    EXPECT_EQ(record->m_buffers[0]->SetData(pcm.data(), static_cast<uint32_t>(pcm.size())), E_INVALIDARG);
    // The buffer plays from the end of the sound round into its start.
    ASSERT_EQ(record->m_buffers[0]->SetCurrentPosition((frames - 1000) * format.blockAlign), S_OK);
    manager.PlayMusic(index);
    EXPECT_TRUE(manager.IsPlaying(index));
    std::vector<int16_t> out(3000 * 2);
    manager.GetDevice()->Render(out.data(), 3000);
    const auto* samples = reinterpret_cast<const int16_t*>(pcm.data());
    for (uint32_t f = 0; f < 3000; ++f) {
        const uint32_t source = (frames - 1000 + f) % frames;
        ASSERT_EQ(out[2 * f], samples[2 * source]) << f;
        ASSERT_EQ(out[2 * f + 1], samples[2 * source + 1]) << f;
    }
    uint32_t position = 0;
    ASSERT_EQ(record->m_buffers[0]->GetCurrentPosition(&position), S_OK);
    EXPECT_EQ(position, 2000u * format.blockAlign);

    // Stopped with rewind, it starts again from its first frame.
    manager.Stop(index, false, true);
    EXPECT_FALSE(manager.IsPlaying(index));
    manager.PlayMusic(index);
    manager.GetDevice()->Render(out.data(), 500);
    for (uint32_t f = 0; f < 500; ++f) ASSERT_EQ(out[2 * f], samples[2 * f]) << f;
    manager.Release();
}

} // namespace
