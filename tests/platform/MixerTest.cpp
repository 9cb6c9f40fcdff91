// The software mixer on synthetic PCM: gains, pan, resampling, looping, one-shot end, saturation.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "platform/SoundMixer.h"

using plat::MixVoice;

namespace {

// Runs small made-up sample vectors through plat::MixVoices and compares the interleaved stereo
// output with computed values. VoiceOver sets up a voice, Mix renders a block in one call, and
// FramesUntilEnd renders frame by frame until the voice stops. Mixing moves the voice's position
// and may clear its playing flag, so several tests read the voice again after the call.
constexpr uint32_t kOut = 44100;

// A mono or stereo voice over `pcm`, playing at the output rate unless told otherwise.
MixVoice VoiceOver(const std::vector<int16_t>& pcm, uint32_t channels = 1, uint32_t frequency = kOut) {
    MixVoice v;
    // The voice only borrows this pointer: the vector must outlive it and must not be resized
    // while it is in use.
    v.samples = pcm.data();
    v.channels = channels;
    v.frames = static_cast<uint32_t>(pcm.size() / channels);
    v.frequency = frequency;
    v.playing = true;
    return v;
}

std::vector<int16_t> Mix(std::vector<MixVoice*> voices, size_t frames, uint32_t rate = kOut) {
    // The buffer starts at 12345 rather than zero, so silence has to be written by the mixer and
    // old content must not be added to.
    std::vector<int16_t> out(frames * 2, 12345);
    plat::MixVoices(voices, out, rate);
    return out;
}

// Frames a one-shot plays before it stops by itself.
int FramesUntilEnd(MixVoice v, uint32_t rate) {
    int frames = 0;
    std::vector<int16_t> out(2);
    // The cap ends the count for a voice that never stops, such as a looping one.
    while (v.playing && frames < 1000000) {
        // v is a copy, so the caller's voice stays as it was. Rendering single frames also
        // requires the fractional position to survive from call to call.
        MixVoice* list[] = {&v};
        plat::MixVoices(list, out, rate);
        ++frames;
    }
    return frames;
}

} // namespace

TEST(Mixer, VolumeIsTenToTheHundredthsOfDecibelsOverTwoThousand) {
    struct Case { int32_t volume; double gain; };
    // The gain is 10^(volume / 2000): -600 gives 10^-0.3 = 0.501187. The lowest value, -10000, is
    // exactly zero and not 10^-5.
    const Case cases[] = {{0, 1.0}, {-600, 0.501187}, {-2000, 0.1}, {-3500, 0.0177828}, {-9999, 1.00115e-5}, {-10000, 0.0}};
    const std::vector<int16_t> dc(64, 20000);
    for (const Case& c : cases) {
        MixVoice v = VoiceOver(dc);
        v.volume = c.volume;
        const auto out = Mix({&v}, 8);
        EXPECT_NEAR(plat::VolumeToGain(c.volume), c.gain, 1e-5) << c.volume;
        EXPECT_EQ(out[0], static_cast<int16_t>(std::nearbyint(20000 * c.gain))) << c.volume;
        EXPECT_EQ(out[0], out[1]) << c.volume;
    }
}

TEST(Mixer, PanAttenuatesOnlyTheFarChannel) {
    struct Case { int32_t pan; double left, right; };
    // A negative pan lowers the right channel and a positive one the left. With the volume below,
    // pan 3500 leaves 10000 x 0.501187 x 0.0177828, about 89, on the left.
    const Case cases[] = {{0, 1, 1}, {-3500, 1, 0.0177828}, {3500, 0.0177828, 1}, {-2000, 1, 0.1},
                          {-10000, 1, 0}, {10000, 0, 1}};
    const std::vector<int16_t> dc(64, 10000);
    for (const Case& c : cases) {
        MixVoice v = VoiceOver(dc);
        v.pan = c.pan;
        v.volume = -600;   // pan and volume multiply
        const auto out = Mix({&v}, 4);
        const double g = 0.501187 * 10000;
        EXPECT_NEAR(out[0], g * c.left, 1.0) << c.pan;
        EXPECT_NEAR(out[1], g * c.right, 1.0) << c.pan;
    }
}

TEST(Mixer, StereoSourceKeepsItsChannelsAndPanIsABalance) {
    std::vector<int16_t> pcm;
    for (int i = 0; i < 16; ++i) pcm.insert(pcm.end(), {1000, -3000});
    MixVoice v = VoiceOver(pcm, 2);
    v.pan = 2000;
    const auto out = Mix({&v}, 4);
    EXPECT_EQ(out[0], 100);     // left at -20 dB
    EXPECT_EQ(out[1], -3000);   // right untouched
}

TEST(Mixer, FrequencySetsHowFastTheDataIsConsumed) {
    struct Case { uint32_t frequency, outputRate; int frames; };
    // 1000 source frames: length in output frames = 1000 x output rate / frequency, rounded up.
    const Case cases[] = {{44100, 44100, 1000}, {88200, 44100, 500}, {22050, 44100, 2000},
                          {44100, 48000, 1089}, {200000, 44100, 221}, {11025, 44100, 4000}};
    const std::vector<int16_t> pcm(1000, 100);
    for (const Case& c : cases) {
        // Rounding up shows in 1000 x 48000 / 44100 = 1088.4, which takes 1089 frames, and in
        // 220.5, which takes 221.
        EXPECT_EQ(FramesUntilEnd(VoiceOver(pcm, 1, c.frequency), c.outputRate), c.frames)
            << c.frequency << " Hz on " << c.outputRate;
    }
}

TEST(Mixer, ResamplingInterpolatesLinearly) {
    const std::vector<int16_t> ramp = {0, 100, 200, 300, 400};
    // At half the output rate each output frame moves half a source frame. The eighth reads
    // position 3.5, so it needs the fifth sample to reach 350.
    MixVoice v = VoiceOver(ramp, 1, kOut / 2);
    const auto out = Mix({&v}, 8);
    const int16_t expected[] = {0, 50, 100, 150, 200, 250, 300, 350};
    for (int f = 0; f < 8; ++f) EXPECT_EQ(out[2 * f], expected[f]) << f;
}

TEST(Mixer, LoopingWrapsAndInterpolatesAcrossTheJoin) {
    const std::vector<int16_t> pcm = {0, 1000, 2000, 3000};
    MixVoice v = VoiceOver(pcm, 1, kOut / 2);
    v.looping = true;
    const auto out = Mix({&v}, 12);
    // Half speed: the frame between the last value and the first is their mean.
    const int16_t expected[] = {0, 500, 1000, 1500, 2000, 2500, 3000, 1500, 0, 500, 1000, 1500};
    for (int f = 0; f < 12; ++f) EXPECT_EQ(out[2 * f], expected[f]) << f;
    EXPECT_TRUE(v.playing);
    // Twelve output frames at half speed cover six source frames, and 6 wraps to 2 in a loop of
    // four. The whole frame number sits above kPositionShift, the fraction below it.
    EXPECT_EQ(v.position >> plat::kPositionShift, 2u);
}

TEST(Mixer, LoopedSineHasNoStepAtTheJoinAtAnOddRate) {
    // 10 whole periods in 1000 frames, played at a ratio that never lands on the join exactly.
    std::vector<int16_t> pcm(1000);
    // Whole periods make the first sample the natural successor of the last, so a step at the join
    // can only come from the mixer.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(20000 * std::sin(2 * M_PI * 10 * i / 1000.0)));
    MixVoice v = VoiceOver(pcm, 1, 61733);
    v.looping = true;
    const auto out = Mix({&v}, 5000);
    // The steepest slope is about 1257 per source frame; times 61733 / 44100 and a 2% margin for
    // rounding, neighbouring outputs may differ by about 1794.
    const double maxStep = 20000 * 2 * M_PI * 10 / 1000.0 * 61733 / kOut * 1.02;
    for (size_t f = 1; f < 5000; ++f) ASSERT_LE(std::abs(out[2 * f] - out[2 * f - 2]), maxStep) << f;
}

TEST(Mixer, OneShotEndsStoppedAtPositionZeroAndFallsSilent) {
    const std::vector<int16_t> pcm(10, 5000);
    MixVoice v = VoiceOver(pcm);
    const auto out = Mix({&v}, 16);
    EXPECT_FALSE(v.playing);
    EXPECT_EQ(v.position, 0u);
    EXPECT_EQ(out[2 * 9], 5000);
    // The rest of the block must be zeroed after the end, not left at the fill value.
    for (int f = 10; f < 16; ++f) EXPECT_EQ(out[2 * f], 0) << f;
}

TEST(Mixer, VoicesAddAndSaturateAtSixteenBits) {
    struct Case { int16_t a, b, expected; };
    // The sum needs more than 16 bits before clipping: 30000 + 30000 is 60000, which would wrap to
    // -5536.
    const Case cases[] = {{1000, 2000, 3000}, {30000, 30000, 32767}, {-30000, -30000, -32768}, {32767, -32768, -1}};
    for (const Case& c : cases) {
        const std::vector<int16_t> pa(8, c.a), pb(8, c.b);
        MixVoice va = VoiceOver(pa), vb = VoiceOver(pb);
        const auto out = Mix({&va, &vb}, 4);
        EXPECT_EQ(out[0], c.expected) << c.a << " + " << c.b;
    }
}

TEST(Mixer, StoppedOrEmptyVoicesGiveSilenceWithoutReadingData) {
    const std::vector<int16_t> pcm(8, 9000);
    MixVoice stopped = VoiceOver(pcm);
    stopped.playing = false;
    MixVoice empty;        // no data at all, yet marked playing
    empty.playing = true;
    MixVoice badChannels = VoiceOver(pcm);
    badChannels.channels = 6;
    // The null entry must be skipped. Voices marked playing that cannot be played are switched
    // off, as the checks below show.
    const auto out = Mix({&stopped, &empty, &badChannels, nullptr}, 4);
    for (int16_t s : out) EXPECT_EQ(s, 0);
    EXPECT_FALSE(empty.playing);
    EXPECT_FALSE(badChannels.playing);
    EXPECT_EQ(stopped.position, 0u);
}

TEST(Mixer, LongBlocksAreMixedWhole) {
    // More than one internal chunk, and an odd frame count.
    const std::vector<int16_t> pcm(3000, 700);
    MixVoice v = VoiceOver(pcm);
    v.looping = true;
    const auto out = Mix({&v}, 1001);
    for (int16_t s : out) ASSERT_EQ(s, 700);
    // At equal rates one source frame is used per output frame, and 1001 is short of the
    // 3000-frame loop end, so no wrap is involved.
    EXPECT_EQ(v.position >> plat::kPositionShift, 1001u);
}
