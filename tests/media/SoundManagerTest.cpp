// The sound manager's rules: the volume curve, the values applied to the buffers, round-robin
// play, index checks, fades step by step, groups, and the faults around stop-fades.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "SoundTestFolder.h"
#include "media/SoundManager.h"
#include "base/HashId.h"

namespace {

// Drives an initialised CSoundManager through adding, playing, fading, grouping and releasing
// sounds, and compares its records with what the buffers report. Two clocks are moved by hand:
// rendering the device advances the play positions, and Update advances the fades, so a test can
// let a sound end while its fade has hardly begun. The fixture's helpers read one buffer of one
// sound, which shows whether a change reached the buffers or just the record. The last two tests
// use the plain folder fixture, because they need a manager that has not been initialised.
int32_t Hash(const char* text) { return HashId(text, static_cast<int>(std::strlen(text))); }

// Each test starts with an initialised, empty manager and two tone files on disk, 0.3 s and 1 s
// long, so the first Add returns index 0.
class SoundManagerTest : public SoundTestFolder {
protected:
    void SetUp() override {
        SoundTestFolder::SetUp();
        ASSERT_EQ(mgr.Init(2, 44100, 16), S_OK);
        shortTone = Write("short.ogg", OggTone(0.3f));
        longTone = Write("long.ogg", OggTone(1.0f));
    }

    int Add(const std::u16string& path, int buffers = 4, const char* group = "sounds", float maxVolume = 1,
            float pan = 0, float frequency = 1) {
        // Starts at a value that is neither a valid index nor the -1 of a failed add, so an index
        // left unset shows up in the caller's checks.
        int index = -7;
        EXPECT_EQ(mgr.AddSound(path.c_str(), Hash("SND"), group ? Hash(group) : 0, buffers, maxVolume, pan, frequency, &index), S_OK);
        return index;
    }
    const SoundRecord& Rec(int i) const { return *mgr.GetRecord(i); }
    plat::SoundBuffer& Buf(int i, int k) const { return *mgr.GetRecord(i)->m_buffers[static_cast<size_t>(k)]; }
    int32_t Volume(int i, int k) const {
        // The volume scale runs from -10000 to 0, so the starting value 1 cannot pass for a real
        // reading if GetVolume leaves it untouched.
        int32_t v = 1;
        Buf(i, k).GetVolume(&v);
        return v;
    }
    uint32_t Position(int i, int k) const {
        uint32_t p = 0;
        Buf(i, k).GetCurrentPosition(&p);
        return p;
    }
    bool BufferPlays(int i, int k) const {
        uint32_t s = 0;
        Buf(i, k).GetStatus(&s);
        return s != 0;
    }
    void RenderSeconds(float seconds) {
        std::vector<int16_t> out(2 * 1024);
        // Renders whole blocks of 1024 stereo frames and one more than the quotient, so slightly
        // more time passes than asked for: 0.05 s gives 2205 / 1024 = 2, plus 1, which is 3072
        // frames or about 0.07 s.
        for (int n = static_cast<int>(seconds * 44100 / 1024) + 1; n > 0; --n) mgr.GetDevice()->Render(out.data(), 1024);
    }
    // Runs the fade clock at 25 frames a second; returns the number of fade steps taken until the
    // sound stops fading (or -1 after 10 s).
    int FadeSteps(int i) {
        // A frame of 0.04 s is shorter than the 0.1 s between fade steps, so one Update takes at
        // most one step and counting frames counts steps.
        int steps = 0;
        for (int frame = 0; frame < 250; ++frame) {
            const float before = Rec(i).m_currentVolume;
            mgr.Update(0.04f);
            // The end of the fade has to count even if the volume looks unchanged. A stop-fade
            // from 0.05 drops to 0 and is restored to 0.05 within the same Update, so the
            // comparison alone would miss its single step.
            if (Rec(i).m_currentVolume != before || !Rec(i).m_fading) ++steps;
            if (!Rec(i).m_fading) return steps;
        }
        return -1;
    }
    void RunClock(float seconds) {
        // The division is cut to whole frames, so 0.5 s runs 12 updates, or 0.48 s of fade time.
        for (int frame = 0; frame < static_cast<int>(seconds / 0.04f); ++frame) mgr.Update(0.04f);
    }

    CSoundManager mgr;
    std::u16string shortTone, longTone;
};

} // namespace

TEST(SoundVolumeCurve, LinearVolumeToHundredthsOfDecibels) {
    struct Case { double v; int32_t expected; };
    // The expected values follow 3500 * log10(v), cut towards zero: 0.5 gives -1053.6 and so
    // -1053. At 0.001 the formula would give -10500, which is held at -10000. Zero, negative and
    // NaN input must also end there, while anything above 1 stays at 0.
    const Case cases[] = {{1.5, 0},      {1, 0},         {0.75, -437},    {0.5, -1053},  {0.25, -2107},
                          {0.1, -3500},  {0.01, -7000},  {0.0014, -9988}, {0.001, -10000}, {0, -10000},
                          {-1, -10000},  {std::nan(""), -10000}};
    for (const Case& c : cases) EXPECT_EQ(LinearToDirectSoundVolume(c.v), c.expected) << c.v;
}

TEST_F(SoundManagerTest, AddedSoundsGetTheirVolumePanAndRateOnEveryBuffer) {
    struct Case { float maxVolume, pan, frequency; int32_t volume, panValue; uint32_t rate; };
    // Pan is scaled by 3500, so 0.5 becomes 1750. The rate is 44100 times the factor, kept between
    // 100 and 200000: 0.001 would give 44 and is raised, 10 would give 441000 and is lowered.
    const Case cases[] = {
        {1, 0, 1, 0, 0, 44100},           {0.5f, 0, 1, -1053, 0, 44100},    {0.25f, 0, 1, -2107, 0, 44100},
        {1, -1, 1, 0, -3500, 44100},      {1, 0.5f, 1, 0, 1750, 44100},     {1, 1, 1, 0, 3500, 44100},
        {1, 0, 0.001f, 0, 0, 100},        {1, 0, 10, 0, 0, 200000},         {1, 0, 2, 0, 0, 88200},
    };
    for (const Case& c : cases) {
        const int i = Add(shortTone, 3, "sounds", c.maxVolume, c.pan, c.frequency);
        ASSERT_GE(i, 0);
        // All three buffers are checked, because play moves on to another buffer each time and one
        // without the settings would sound different.
        for (int k = 0; k < 3; ++k) {
            int32_t pan = 1;
            uint32_t rate = 0;
            Buf(i, k).GetPan(&pan);
            Buf(i, k).GetFrequency(&rate);
            EXPECT_EQ(Volume(i, k), c.volume) << "maxVolume " << c.maxVolume << " buffer " << k;
            EXPECT_EQ(pan, c.panValue) << "pan " << c.pan;
            EXPECT_EQ(rate, c.rate) << "factor " << c.frequency;
        }
    }
}

TEST_F(SoundManagerTest, AddSoundKeepsTheFormatAndIndexOrder) {
    EXPECT_EQ(Add(shortTone), 0);
    const std::u16string stereo = Write("stereo.ogg", OggTone(0.2f, 22050, 2));
    EXPECT_EQ(Add(stereo, 1), 1);
    EXPECT_EQ(Rec(1).m_format.channels, 2);
    EXPECT_EQ(Rec(1).m_format.samplesPerSec, 22050u);
    // Two channels of 16-bit samples make 4 bytes per frame.
    EXPECT_EQ(Rec(1).m_format.blockAlign, 4);
    EXPECT_EQ(Rec(1).m_buffers.size(), 1u);
    EXPECT_EQ(mgr.GetSoundCount(), 2);
}

TEST_F(SoundManagerTest, FailedSoundsAreNotAddedAndSayWhy) {
    // Starts as a plausible index, so the check for -1 shows that a failed add overwrites the
    // caller's value.
    int index = 5;
    EXPECT_EQ(mgr.AddSound(u"/nonexistent/none.ogg", 1, 1, 4, 1, 0, 1, &index), E_FAIL);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Log(), "");   // a missing file is not reported here
    const std::u16string text = Write("text.ogg", std::string("this is not an ogg file at all"));
    EXPECT_TRUE(FAILED(mgr.AddSound(text.c_str(), 1, 1, 4, 1, 0, 1, &index)));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(LogCount("AddSound->Failed creating SoundBuffer!"), 1u);
    EXPECT_EQ(mgr.GetSoundCount(), 0);
}

TEST_F(SoundManagerTest, BufferCountIsAtLeastOneAndBounded) {
    EXPECT_EQ(Rec(Add(shortTone, 0)).m_buffers.size(), 1u);
    EXPECT_EQ(Rec(Add(shortTone, -3)).m_buffers.size(), 1u);
    // The upper bound guards against absurd counts. Unlike values that were too low, this one must
    // leave a message naming both the request and the number used.
    EXPECT_EQ(Rec(Add(shortTone, 1000000)).m_buffers.size(), 64u);
    EXPECT_EQ(LogCount("AddSound->1000000 buffers asked for, using 64"), 1u);
}

TEST_F(SoundManagerTest, PlayUsesTheBuffersInTurnAndRestartsTheOldestFromTheStart) {
    const int i = Add(longTone, 4);
    for (int k = 0; k < 4; ++k) mgr.Play(i, 0);
    RenderSeconds(0.05f);
    const uint32_t played = Position(i, 0);
    // Without progress here the later check for position 0 would pass even if the buffer had not
    // been restarted.
    ASSERT_GT(played, 0u);
    // A non-forced volume change waits for buffers that play.
    mgr.SetVolume(i, 0.5f, false, false);
    EXPECT_EQ(Volume(i, 0), 0);
    mgr.Play(i, 0);   // the fifth: buffer 0 again
    EXPECT_TRUE(BufferPlays(i, 0));
    EXPECT_EQ(Position(i, 0), 0u);
    EXPECT_EQ(Volume(i, 0), -1053);   // parameters applied again on the restarted buffer
    for (int k = 1; k < 4; ++k) {
        // Nothing is rendered after the reading was taken, so the other three buffers must still
        // stand at exactly that position and at their old volume.
        EXPECT_EQ(Position(i, k), played) << k;
        EXPECT_EQ(Volume(i, k), 0) << k;
    }
    EXPECT_EQ(Rec(i).m_nextBuffer, 1);
}

TEST_F(SoundManagerTest, SetFrequencyChangesOnlyTheBufferPlayedNext) {
    const int i = Add(shortTone, 3);
    mgr.Play(i, 0);
    mgr.SetFrequency(i, 2);
    mgr.SetFrequency(i, 0);    // ignored
    mgr.SetFrequency(i, -1);   // ignored
    // The first Play used buffer 0 and moved the turn to buffer 1, so the factor 2 lands there as
    // 88200 while its neighbours keep 44100.
    const uint32_t expected[] = {44100, 88200, 44100};
    for (int k = 0; k < 3; ++k) {
        uint32_t rate = 0;
        Buf(i, k).GetFrequency(&rate);
        EXPECT_EQ(rate, expected[k]) << k;
    }
    EXPECT_EQ(Rec(i).m_frequency, 2.0f);
}

TEST_F(SoundManagerTest, IndicesOutsideTheListAreReportedAndIgnored) {
    const int i = Add(shortTone);
    // Index 1 is the edge case: one sound is loaded, so it equals the count and lies just past the
    // end.
    for (int bad : {-1, 1, 1000}) {
        // The log is emptied for each index so that exactly one message per call can be expected.
        ClearErrorLog();
        mgr.Play(bad, 0);
        EXPECT_FALSE(mgr.IsPlaying(bad));
        mgr.Stop(bad, false, true);
        mgr.SetVolume(bad, 0.5f, false, true);
        mgr.SetFrequency(bad, 2);
        for (const char* text : {"CSoundManager::Play - sound index out of bounds!", "CSoundManager::IsPlaying - sound index out of bounds!",
                                 "CSoundManager::Stop - sound index out of bounds!", "CSoundManager::SetVolume - sound index out of bounds!",
                                 "CSoundManager::SetFrequency - sound index out of bounds!"}) {
            EXPECT_EQ(LogCount(text), 1u) << bad << ": " << text;
        }
    }
    EXPECT_FALSE(mgr.IsPlaying(i));
    EXPECT_EQ(Rec(i).m_userVolume, 1.0f);
}

TEST_F(SoundManagerTest, VolumesOutsideZeroToOneChangeNothing) {
    const int i = Add(shortTone);
    mgr.SetVolume(i, 0.4f, false, true);
    // Out-of-range and NaN volumes are dropped, not limited. The 0.4 set before differs from the
    // default and from both limits, so limiting or resetting would show.
    for (float bad : {1.5f, -0.1f, std::nanf("")}) mgr.SetVolume(i, bad, false, true);
    EXPECT_EQ(Rec(i).m_userVolume, 0.4f);
    EXPECT_EQ(Rec(i).m_currentVolume, 0.4f);
    EXPECT_EQ(Volume(i, 0), LinearToDirectSoundVolume(0.4f));
}

TEST_F(SoundManagerTest, StopFadeTakesOneStepPerTenthOfASecondThenStopsAndRestores) {
    struct Case { float volume; int steps; };
    // Each step lowers the volume by 0.05, so the length of the fade depends on the starting
    // level: 0.75 / 0.05 = 15 steps, or about 1.5 s.
    const Case cases[] = {{1.0f, 20}, {0.75f, 15}, {0.05f, 1}};
    for (const Case& c : cases) {
        const int i = Add(shortTone, 1);
        mgr.SetVolume(i, c.volume, false, true);
        // Looping keeps the sound from ending by itself, so the stop can come from nothing but the
        // fade.
        mgr.Play(i, DSBPLAY_LOOPING);
        mgr.Stop(i, true, false);
        EXPECT_TRUE(mgr.IsPlaying(i)) << "the fade keeps it playing";
        EXPECT_EQ(FadeSteps(i), c.steps) << c.volume;
        EXPECT_FALSE(mgr.IsPlaying(i));
        EXPECT_EQ(Position(i, 0), 0u) << "rewound";
        // The level from before the fade must come back once the sound has stopped, or the next
        // Play would be silent.
        EXPECT_EQ(Rec(i).m_currentVolume, c.volume);
        EXPECT_EQ(Rec(i).m_targetVolume, c.volume);
        EXPECT_EQ(Volume(i, 0), LinearToDirectSoundVolume(c.volume));
    }
}

TEST_F(SoundManagerTest, StopFadeLowersTheBuffersStepByStepOverAboutTwoSeconds) {
    const int i = Add(shortTone, 1);
    mgr.Play(i, DSBPLAY_LOOPING);
    mgr.Stop(i, true, true);
    int frames = 0;
    int32_t last = 0;
    while (mgr.IsPlaying(i) && frames < 200) {
        mgr.Update(0.04f);
        ++frames;
        // The frame that ends the fade also restores the full volume, which would break the check
        // that the level never rises.
        if (mgr.IsPlaying(i)) {
            EXPECT_LE(Volume(i, 0), last);
            last = Volume(i, 0);
        }
    }
    // From full volume the fade takes 20 steps of 0.1 s, which is 50 frames of 0.04 s. The margin
    // of two frames absorbs rounding in the summed time.
    EXPECT_GE(frames, 48);
    EXPECT_LE(frames, 52);
}

TEST_F(SoundManagerTest, FadedVolumeChangeStartsFromTheOldLevel) {
    const int i = Add(shortTone, 2);
    mgr.SetVolume(i, 0.2f, false, true);
    mgr.SetVolume(i, 1.0f, true, true);
    // Even with the force argument set, a faded change must not jump to its target: the buffer
    // stays at 0.2 until Update runs.
    EXPECT_EQ(Volume(i, 1), LinearToDirectSoundVolume(0.2f));
    // The distance of 0.8 in steps of 0.05 makes 16. The sound was never started, so fades run on
    // stopped sounds too.
    EXPECT_EQ(FadeSteps(i), 16);
    EXPECT_EQ(Rec(i).m_currentVolume, 1.0f);
    EXPECT_EQ(Volume(i, 1), 0);
}

TEST_F(SoundManagerTest, StopOfASoundThatDoesNotPlayDoesNothing) {
    const int i = Add(shortTone);
    // Leaves a fade towards 0.3 pending, with no Update to advance it. Neither kind of stop may
    // disturb it: the target must not turn to 0, and the current level must not jump.
    mgr.SetVolume(i, 0.3f, true, true);
    mgr.Stop(i, true, true);
    EXPECT_EQ(Rec(i).m_targetVolume, 0.3f);
    mgr.Stop(i, false, true);
    EXPECT_EQ(Rec(i).m_currentVolume, 1.0f);
}

TEST_F(SoundManagerTest, GroupsReachOnlyTheirOwnSoundsEvenWhilePlaying) {
    const int music = Add(longTone, 1, "music");
    const int effect = Add(shortTone, 4, "sounds");
    // A null group is stored as hash 0, which neither group name used below may reach.
    const int none = Add(shortTone, 1, nullptr);
    mgr.Play(music, DSBPLAY_LOOPING);
    mgr.SetGroupVolume("music", 0.5f, false);
    EXPECT_EQ(Volume(music, 0), -1053);
    EXPECT_EQ(Rec(effect).m_userVolume, 1.0f);
    EXPECT_EQ(Rec(none).m_userVolume, 1.0f);
    mgr.SetGroupVolume("sounds", 0.25f, false);
    // Looks at the last of the four buffers, since a group change has to reach them all and not
    // just the one played next.
    EXPECT_EQ(Volume(effect, 3), -2107);
    EXPECT_EQ(Rec(music).m_userVolume, 0.5f);
    mgr.Play(effect, 0);
    mgr.StopGroup("music", false, true);
    EXPECT_FALSE(mgr.IsPlaying(music));
    EXPECT_TRUE(mgr.IsPlaying(effect));
}

// Restarting a level asks for the same track while the level change fades it out.
TEST_F(SoundManagerTest, MusicAskedForDuringItsStopFadeKeepsPlaying) {
    // Both ways of starting the track have to cancel the pending stop, so the same scenario runs
    // once through PlayMusic and once through Play.
    for (bool viaPlay : {false, true}) {
        const int music = Add(longTone, 1, "music");
        // A level other than 1 makes the later checks show that the volume returns to the user's
        // setting and not simply to full.
        mgr.SetGroupVolume("music", 0.75f, false);
        mgr.PlayMusic(music);
        ASSERT_TRUE(mgr.IsPlaying(music));
        mgr.StopGroup("music", true, true);
        RunClock(0.5f);
        if (viaPlay) mgr.Play(music, DSBPLAY_LOOPING);
        else mgr.PlayMusic(music);
        // Three seconds outlast the fade, which needs 1.5 s from 0.75, so a stop that was still
        // pending would have taken effect by now.
        RunClock(3.0f);
        EXPECT_TRUE(mgr.IsPlaying(music)) << (viaPlay ? "Play" : "PlayMusic");
        EXPECT_EQ(Rec(music).m_currentVolume, 0.75f);
        EXPECT_EQ(Volume(music, 0), LinearToDirectSoundVolume(0.75f));
        mgr.StopGroup("music", false, true);
    }
}

TEST_F(SoundManagerTest, PlayMusicStartsLoopingAndLeavesAPlayingTrackAlone) {
    const int music = Add(shortTone, 1, "music");
    mgr.PlayMusic(music);
    uint32_t status = 0;
    Buf(music, 0).GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // Moves the track off its start; at position 0 a wrong restart by the second PlayMusic would
    // go unnoticed.
    RenderSeconds(0.1f);
    const uint32_t position = Position(music, 0);
    mgr.PlayMusic(music);
    EXPECT_EQ(Position(music, 0), position);
}

// Moving the music slider during the fade after a music change.
TEST_F(SoundManagerTest, VolumeChangeDuringAStopFadeDoesNotCancelTheStop) {
    const int music = Add(longTone, 1, "music");
    mgr.PlayMusic(music);
    mgr.StopGroup("music", true, true);
    RunClock(0.5f);
    // Arrives about four steps into the fade. The new level is remembered for when the sound has
    // stopped, but the fade must still run to silence.
    mgr.SetGroupVolume("music", 0.5f, false);
    RunClock(3.0f);
    EXPECT_FALSE(mgr.IsPlaying(music));
    EXPECT_EQ(Rec(music).m_userVolume, 0.5f);
    // The level restored after the stop is the new 0.5, not the 1.0 that applied when the fade
    // began.
    EXPECT_EQ(Rec(music).m_currentVolume, 0.5f);
    EXPECT_EQ(Volume(music, 0), -1053);
}

// A jingle in the music group that ends by itself while the group fades out.
TEST_F(SoundManagerTest, OneShotEndingDuringAStopFadeGetsItsVolumeBack) {
    const int jingle = Add(shortTone, 1, "music");
    mgr.Play(jingle, 0);
    mgr.StopGroup("music", true, true);
    // Three frames, 0.12 s, are enough for one fade step, so the volume is already lowered when
    // the sound runs out.
    RunClock(0.12f);
    RenderSeconds(0.5f);   // the one-shot ends
    ASSERT_FALSE(mgr.IsPlaying(jingle));
    // The fade continues with no buffer playing, and its end must restore the volume just as it
    // does for a sound it stops itself.
    RunClock(3.0f);
    EXPECT_EQ(Rec(jingle).m_currentVolume, 1.0f);
    EXPECT_EQ(Volume(jingle, 0), 0);
    mgr.Play(jingle, 0);
    std::vector<int16_t> out(2 * 2000);
    mgr.GetDevice()->Render(out.data(), 2000);
    int16_t peak = 0;
    for (int16_t s : out) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    // Checks the rendered samples as well as the stored volume, so a jingle left almost silent
    // would fail here.
    EXPECT_GT(peak, 8000);
}

TEST_F(SoundManagerTest, ReleaseEmptiesTheManagerAndSilencesIt) {
    const int i = Add(shortTone);
    mgr.Play(i, 0);
    mgr.Release();
    EXPECT_FALSE(mgr.IsInitialised());
    EXPECT_EQ(mgr.GetSoundCount(), 0);
    // The device goes away with the sounds, so later calls have to cope with a null device, as
    // IsPlaying does below.
    EXPECT_EQ(mgr.GetDevice(), nullptr);
    EXPECT_FALSE(mgr.IsPlaying(0));
}

TEST_F(SoundTestFolder, UninitialisedManagerDoesNothing) {
    CSoundManager silent;
    int index = 3;
    const std::u16string tone = Write("tone.ogg", OggTone(0.1f));
    EXPECT_EQ(silent.AddSound(tone.c_str(), 1, 1, 4, 1, 0, 1, &index), E_FAIL);
    EXPECT_EQ(index, -1);
    silent.Play(0, 0);
    silent.Stop(0, true, true);
    silent.SetVolume(0, 0.5f, false, true);
    silent.SetFrequency(0, 2);
    silent.SetGroupVolume("music", 0.5f, false);
    silent.StopGroup("music", true, true);
    silent.PlayMusic(0);
    silent.Update(0.04f);
    EXPECT_FALSE(silent.IsPlaying(0));
    // Checked before LoadSoundsXML, the one call here that is expected to log when the manager has
    // no device.
    EXPECT_EQ(Log(), "");   // silent is silent: no index warnings either
    EXPECT_EQ(silent.LoadSoundsXML(u"whatever.xml"), E_FAIL);
    EXPECT_EQ(LogCount("Sound System failed to initialize! LoadSoundsXML will now exit."), 1u);
}

TEST_F(SoundTestFolder, InitWithoutAudioLeavesTheGameSilent) {
    plat::SetSoundOutput(plat::SoundOutput::Unavailable);
    CSoundManager mgr;
    EXPECT_EQ(mgr.Init(2, 44100, 16), E_NOTAVAILABLE);
    EXPECT_FALSE(mgr.IsInitialised());
    EXPECT_EQ(LogCount("Sound->Init->DirectSoundCreate8 failed (hr: 8876086a)"), 1u);
    // Output is available again, so Init gets past creating the device and fails at the next
    // stage, on the five channels.
    plat::SetSoundOutput(plat::SoundOutput::Manual);
    EXPECT_EQ(mgr.Init(5, 44100, 16), E_INVALIDARG);   // a format the output cannot take
    EXPECT_EQ(LogCount("Sound->Init->SetFormat failed (hr: 80070057)"), 1u);
    EXPECT_FALSE(mgr.IsInitialised());
    // The two failures must leave nothing behind that keeps the same manager from being
    // initialised later.
    EXPECT_EQ(mgr.Init(2, 44100, 16), S_OK);
    EXPECT_TRUE(mgr.IsInitialised());
}
