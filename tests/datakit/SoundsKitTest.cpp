// The kit's sounds: the list and library load with the game's own loader into 32 sounds in
// index order (music flagged and looping cleanly), every entry decodes, and the kit writes the
// same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Generators.h"
#include "SoundsKitFixture.h"
#include "media/SoundManager.h"

using namespace sounds_kit;

TEST_F(SoundsKitTest, TheGameLoadsAllThirtyTwoSoundsInIndexOrder) {
    CSoundManager mgr;
    ASSERT_EQ(mgr.Init(2, 44100, 16), S_OK);
    const std::u16string list = FromUtf8(TOLVAREN_BIN_DIR) + u"\\Data\\Sounds\\sounds.xml";
    ASSERT_EQ(mgr.LoadSoundsXML(list.c_str()), S_OK);
    // The log must be empty as well, because a loader can return S_OK and still have reported
    // something.
    EXPECT_EQ(Log(), "");
    ASSERT_EQ(mgr.GetSoundCount(), kSoundCount);
    for (int i = 0; i < kSoundCount; ++i) {
        const auto& item = kSoundTable[static_cast<size_t>(i)];
        const SoundRecord& r = *mgr.GetRecord(i);
        EXPECT_EQ(r.m_idHash, Hash(item.id)) << i;
        // Indices 0 to 2 are the music, in stereo; the rest are mono effects. Index 11 alone is
        // expected at 22050 Hz.
        EXPECT_EQ(r.m_groupHash, Hash(i <= 2 ? "music" : "sounds")) << i;
        EXPECT_EQ(static_cast<int>(r.m_buffers.size()), item.buffers) << i;
        EXPECT_EQ(r.m_maxVolume, item.maxVolume) << i;
        EXPECT_EQ(r.m_format.samplesPerSec, i == 11 ? 22050u : 44100u) << i;
        EXPECT_EQ(r.m_format.channels, i <= 2 ? 2 : 1) << i;
    }
    // The sliders reach the music and the effects separately.
    mgr.SetGroupVolume("music", 0.75f, false);
    // Records 2 and 3 lie on either side of the border between the groups, so a volume leaking
    // from music to effects shows here. 0.75 is exact in binary, so plain equality works.
    EXPECT_EQ(mgr.GetRecord(2)->m_userVolume, 0.75f);
    EXPECT_EQ(mgr.GetRecord(3)->m_userVolume, 1.0f);
}

TEST_F(SoundsKitTest, MusicLoopsLastTwentyToFortySecondsAndJoinWithoutAStep) {
    for (int i = 0; i <= 2; ++i) {
        plat::WaveFormat format;
        const std::vector<int16_t> pcm = Decode(i, &format);
        // Stereo samples are interleaved, two to a frame. The limits below are thus 882000 and
        // 1764000 frames.
        const size_t frames = pcm.size() / 2;
        EXPECT_GE(frames, 20u * 44100) << i;
        EXPECT_LE(frames, 40u * 44100) << i;
        double energy = 0;
        for (int16_t s : pcm) energy += static_cast<double>(s) * s;
        // This is the RMS over both channels; 2000 of 32768 is about -24 dB below full scale.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(pcm.size())), 2000.0) << "track " << i << " is too quiet";
        // The step from the last frame to the first is no bigger than the steps around it.
        for (size_t ch = 0; ch < 2; ++ch) {
            int nearby = 0;
            // Takes the largest jump between neighbouring frames among the first 200 and the last
            // 200, for this channel only.
            for (size_t f = 1; f < 200; ++f) {
                nearby = std::max(nearby, std::abs(pcm[2 * f + ch] - pcm[2 * (f - 1) + ch]));
                nearby = std::max(nearby, std::abs(pcm[2 * (frames - f) + ch] - pcm[2 * (frames - f - 1) + ch]));
            }
            const int join = std::abs(pcm[ch] - pcm[2 * (frames - 1) + ch]);
            // The join may be twice the nearby jump plus 200: with a nearby jump of 300 it may
            // reach 800. The fixed 200 keeps nearly silent ends from failing over tiny
            // differences.
            EXPECT_LE(join, 2 * nearby + 200) << "track " << i << " channel " << ch;
        }
    }
}

TEST_F(SoundsKitTest, EffectsAreShortAndAudible) {
    for (int i = 3; i < kSoundCount; ++i) {
        plat::WaveFormat format;
        const std::vector<int16_t> pcm = Decode(i, &format);
        // Effects are mono, so samples divided by the rate give seconds without a channel count.
        const double seconds = static_cast<double>(pcm.size()) / format.samplesPerSec;
        EXPECT_GT(seconds, 0.02) << i;
        EXPECT_LT(seconds, i == 3 ? 2.6 : 1.6) << i;
        int peak = 0;
        // Widening to int first matters for -32768, whose absolute value doesn't fit in 16 bits.
        for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Index 20 has an upper limit instead of a lower one; the other effects must peak above
        // 8000, about a quarter of full scale.
        if (i == 20) {
            EXPECT_LT(peak, 2000) << "the unused placeholder stays quiet";
        } else {
            EXPECT_GT(peak, 8000) << i;
        }
        if (i == 4) {
            EXPECT_LT(seconds, 0.1) << "the click is very short";
        }
    }
}

TEST_F(SoundsKitTest, TheKitWritesTheSameBytesEveryRun) {
    // Writes into the fixture's temporary folder, so the built content is left alone and can serve
    // as the other side of the comparison.
    ASSERT_TRUE(datakit::WriteSounds(m_dir));
    for (const char* name : {"sounds.vpk", "sounds.xml"}) {
        const auto fresh = ReadFile(m_dir / "Data" / "Sounds" / name);
        const auto built = ReadFile(fs::path(TOLVAREN_BIN_DIR) / "Data" / "Sounds" / name);
        ASSERT_FALSE(fresh.empty()) << name;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the files' bytes.
        EXPECT_TRUE(fresh == built) << name;
    }
}
