// The sound device and its buffers: units and ranges, play/stop/position, status, duplicates,
// and the SDL output on the dummy driver.
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <vector>
#include "platform/Sound.h"

namespace {

// Drives plat::SoundDevice and its buffers through creation, settings, playback and duplication.
// The fixture selects the manual output, where sound advances only when Render asks for frames, so
// positions and samples can be checked exactly. MonoBuffer supplies filled buffers in a format
// from this helper, whose byte counts follow from the channels: stereo at 44100 Hz has 4-byte
// frames and 176400 bytes per second. The output choice is global, so it is set before a device is
// created and put back to SDL afterwards.
plat::WaveFormat Pcm16(uint16_t channels, uint32_t rate) {
    plat::WaveFormat f;
    f.formatTag = 1;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = 16;
    f.blockAlign = static_cast<uint16_t>(2 * channels);
    f.avgBytesPerSec = f.blockAlign * rate;
    return f;
}

// A device on the manual output at 44100 Hz, and mono buffers of constant samples on it.
class SoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetSoundOutput(plat::SoundOutput::Manual);
        ASSERT_EQ(plat::CreateSoundDevice(&device), S_OK);
        plat::SoundBufferDesc primaryDesc;
        primaryDesc.flags = DSBCAPS_PRIMARYBUFFER;
        std::unique_ptr<plat::SoundBuffer> primary;
        ASSERT_EQ(device->CreateSoundBuffer(primaryDesc, &primary), S_OK);
        // The device now runs at the rate MonoBuffer uses, so one rendered frame consumes one
        // source frame; the positions expected below depend on it. The rate stays when the primary
        // buffer goes at the end of SetUp.
        ASSERT_EQ(primary->SetFormat(Pcm16(2, 44100)), S_OK);
    }
    void TearDown() override { plat::SetSoundOutput(plat::SoundOutput::Sdl); }

    // Returns a stopped buffer. It uses EXPECT because gtest's ASSERT macros need a function that
    // returns void.
    std::unique_ptr<plat::SoundBuffer> MonoBuffer(size_t frames, int16_t value) {
        const plat::WaveFormat format = Pcm16(1, 44100);
        plat::SoundBufferDesc desc;
        desc.flags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
        desc.bufferBytes = static_cast<uint32_t>(frames * 2);
        // Points at a local, which is enough here because the description is used only within this
        // function.
        desc.format = &format;
        std::unique_ptr<plat::SoundBuffer> buffer;
        EXPECT_EQ(device->CreateSoundBuffer(desc, &buffer), S_OK);
        const std::vector<int16_t> data(frames, value);
        EXPECT_EQ(buffer->SetData(data.data(), desc.bufferBytes), S_OK);
        return buffer;
    }
    // Samples come back as left, right pairs, so frame f has its left sample at index 2f.
    // Rendering also moves the playing buffers forward.
    std::vector<int16_t> Render(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        device->Render(out.data(), frames);
        return out;
    }
    static uint32_t Status(const plat::SoundBuffer& b) {
        // Starts at a value no test expects, so a call that succeeds without writing its result
        // would be noticed.
        uint32_t s = 0xFFFF;
        EXPECT_EQ(b.GetStatus(&s), S_OK);
        return s;
    }
    static uint32_t Position(const plat::SoundBuffer& b) {
        uint32_t p = 0xFFFF;
        EXPECT_EQ(b.GetCurrentPosition(&p), S_OK);
        return p;
    }

    std::unique_ptr<plat::SoundDevice> device;
};

} // namespace

TEST_F(SoundDeviceTest, PrimaryFormatSetsTheOutputRate) { EXPECT_EQ(device->OutputRate(), 44100u); }

TEST_F(SoundDeviceTest, SecondaryBuffersNeedSixteenBitPcmOfOneOrTwoChannelsAndWholeFrames) {
    struct Case { const char* what; plat::WaveFormat format; uint32_t bytes; HRESULT expected; };
    plat::WaveFormat eightBit = Pcm16(1, 22050);
    eightBit.bitsPerSample = 8;
    // Block size and byte rate are made to agree with 8 bits, so the sample depth is the only
    // reason for refusal.
    eightBit.blockAlign = 1;
    eightBit.avgBytesPerSec = 22050;
    plat::WaveFormat notPcm = Pcm16(2, 44100);
    notPcm.formatTag = 3;
    // A 16-bit stereo frame is 4 bytes, so 6 bytes are one and a half. The six-channel case has
    // 12-byte frames and 1200 bytes, a whole number, so only its channel count is at fault.
    const Case cases[] = {
        {"mono", Pcm16(1, 22050), 100, S_OK},
        {"stereo", Pcm16(2, 44100), 400, S_OK},
        {"no data", Pcm16(2, 44100), 0, E_INVALIDARG},
        {"half a frame", Pcm16(2, 44100), 6, E_INVALIDARG},
        {"six channels", Pcm16(6, 44100), 1200, E_INVALIDARG},
        {"8 bits", eightBit, 100, E_INVALIDARG},
        {"not PCM", notPcm, 400, E_INVALIDARG},
        {"rate too low", Pcm16(1, 50), 100, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        plat::SoundBufferDesc desc;
        desc.flags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
        desc.bufferBytes = c.bytes;
        desc.format = &c.format;
        std::unique_ptr<plat::SoundBuffer> buffer;
        EXPECT_EQ(device->CreateSoundBuffer(desc, &buffer), c.expected) << c.what;
        // A refused creation must leave the pointer null.
        EXPECT_EQ(buffer != nullptr, c.expected == S_OK) << c.what;
    }
}

TEST_F(SoundDeviceTest, ValuesOutsideTheirRangeAreRefusedAndChangeNothing) {
    auto b = MonoBuffer(100, 1000);
    // Three valid settings come first, so the later reads can tell a refused value from both the
    // old setting and a default.
    ASSERT_EQ(b->SetVolume(-500), S_OK);
    ASSERT_EQ(b->SetPan(700), S_OK);
    ASSERT_EQ(b->SetFrequency(30000), S_OK);
    EXPECT_EQ(b->SetVolume(-10001), E_INVALIDARG);
    EXPECT_EQ(b->SetVolume(1), E_INVALIDARG);
    EXPECT_EQ(b->SetPan(-10001), E_INVALIDARG);
    EXPECT_EQ(b->SetPan(10001), E_INVALIDARG);
    EXPECT_EQ(b->SetFrequency(99), E_INVALIDARG);
    EXPECT_EQ(b->SetFrequency(200001), E_INVALIDARG);
    int32_t volume = 0, pan = 0;
    uint32_t frequency = 0;
    b->GetVolume(&volume);
    b->GetPan(&pan);
    b->GetFrequency(&frequency);
    EXPECT_EQ(volume, -500);
    EXPECT_EQ(pan, 700);
    EXPECT_EQ(frequency, 30000u);
    // The limits themselves are accepted.
    EXPECT_EQ(b->SetVolume(-10000), S_OK);
    EXPECT_EQ(b->SetPan(10000), S_OK);
    EXPECT_EQ(b->SetFrequency(200000), S_OK);
    EXPECT_EQ(b->SetFrequency(100), S_OK);
}

TEST_F(SoundDeviceTest, StopKeepsThePositionAndPlayGoesOnFromIt) {
    auto b = MonoBuffer(1000, 1000);
    EXPECT_EQ(Status(*b), 0u);
    b->Play(0);
    EXPECT_EQ(Status(*b), DSBSTATUS_PLAYING);
    Render(100);
    b->Stop();
    EXPECT_EQ(Status(*b), 0u);
    EXPECT_EQ(Position(*b), 200u);   // bytes: 100 mono frames
    EXPECT_EQ(Render(10)[0], 0);     // silent while stopped
    // Resumes at frame 100 with another mode: 50 more frames make 150, or 300 bytes. The ten
    // frames rendered while stopped did not count.
    b->Play(DSBPLAY_LOOPING);
    EXPECT_EQ(Status(*b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    Render(50);
    EXPECT_EQ(Position(*b), 300u);
    EXPECT_EQ(b->SetCurrentPosition(0), S_OK);
    EXPECT_EQ(Position(*b), 0u);
    // The buffer holds 1000 frames of 2 bytes, so 2000 is one past its last byte.
    EXPECT_EQ(b->SetCurrentPosition(2000), E_INVALIDARG);   // the end is not a position
    EXPECT_EQ(Position(*b), 0u);
}

TEST_F(SoundDeviceTest, OneShotThatEndsReportsStoppedAtPositionZero) {
    auto b = MonoBuffer(100, 1000);
    // Byte 100 is frame 50, so 50 frames are left and the 60 rendered next run past the end.
    b->SetCurrentPosition(100);
    b->Play(0);
    Render(60);
    EXPECT_EQ(Status(*b), 0u);
    EXPECT_EQ(Position(*b), 0u);
    // Played again without a rewind it starts from the beginning.
    b->Play(0);
    // One of the 100 frames is still left. Had playback resumed at frame 50, it would have ended
    // by now.
    Render(99);
    EXPECT_EQ(Status(*b), DSBSTATUS_PLAYING);
}

TEST_F(SoundDeviceTest, DuplicatesShareTheDataButNotTheirState) {
    auto original = MonoBuffer(1000, 2000);
    original->SetVolume(-2000);
    std::unique_ptr<plat::SoundBuffer> copy;
    ASSERT_EQ(device->DuplicateSoundBuffer(*original, &copy), S_OK);
    // The copy gets a volume and pan of its own, while the original stays at -2000, a gain of 0.1.
    copy->SetVolume(0);
    copy->SetPan(-10000);
    copy->Play(0);
    const auto out = Render(10);
    EXPECT_EQ(out[0], 2000);   // the copy's data, volume and pan
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(Status(*original), 0u);
    EXPECT_EQ(Position(*original), 0u);
    int32_t volume = 0;
    original->GetVolume(&volume);
    EXPECT_EQ(volume, -2000);
    // Both playing: the shared data is heard twice.
    original->Play(0);
    // The left channel adds the copy at full volume, 2000, and the original at a tenth, 200.
    EXPECT_EQ(Render(1)[0], 2000 + 200);
}

TEST_F(SoundDeviceTest, BuffersMayGoInAnyOrderWithTheDevice) {
    auto a = MonoBuffer(100, 1000);
    std::unique_ptr<plat::SoundBuffer> copy;
    ASSERT_EQ(device->DuplicateSoundBuffer(*a, &copy), S_OK);
    copy->Play(DSBPLAY_LOOPING);
    a.reset();                 // the copy keeps the data alive
    // Index 298 is the left sample of frame 149, beyond the 100-frame length, so it comes from the
    // second pass of the loop.
    EXPECT_EQ(Render(150)[298], 1000);
    device.reset();            // and outlives the device
    // A buffer must still answer calls after its device is gone, so it cannot depend on the device
    // object being alive.
    EXPECT_EQ(copy->Stop(), S_OK);
    copy.reset();
}

TEST_F(SoundDeviceTest, ThePrimaryBufferOnlyTakesAFormat) {
    plat::SoundBufferDesc desc;
    desc.flags = DSBCAPS_PRIMARYBUFFER;
    std::unique_ptr<plat::SoundBuffer> primary;
    ASSERT_EQ(device->CreateSoundBuffer(desc, &primary), S_OK);
    EXPECT_EQ(primary->Play(0), E_INVALIDARG);
    EXPECT_EQ(primary->SetVolume(0), E_INVALIDARG);
    plat::WaveFormat bad = Pcm16(2, 44100);
    // 16-bit stereo needs 4-byte frames, so 3 contradicts the other fields.
    bad.blockAlign = 3;
    EXPECT_EQ(primary->SetFormat(bad), E_INVALIDARG);
    std::unique_ptr<plat::SoundBuffer> copy;
    EXPECT_EQ(device->DuplicateSoundBuffer(*primary, &copy), E_INVALIDARG);
}

TEST(SoundOutput, WithoutAudioTheDeviceCannotBeCreated) {
    plat::SetSoundOutput(plat::SoundOutput::Unavailable);
    std::unique_ptr<plat::SoundDevice> device;
    EXPECT_EQ(plat::CreateSoundDevice(&device), E_NOTAVAILABLE);
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(plat::LastSoundError().empty());
    // Later tests would otherwise inherit the unavailable output.
    plat::SetSoundOutput(plat::SoundOutput::Sdl);
}

// The real output, on whatever driver the environment names (the dummy one in tests): it opens
// at some rate, mixes on SDL's thread while the game changes buffers, and closes cleanly.
TEST(SoundOutput, SdlOutputOpensMixesAndCloses) {
    plat::SetSoundOutput(plat::SoundOutput::Sdl);
    std::unique_ptr<plat::SoundDevice> device;
    // A machine without audio skips the test instead of failing it. The same is done at SetFormat,
    // since the output may also fail there.
    if (FAILED(plat::CreateSoundDevice(&device))) GTEST_SKIP() << "no audio driver: " << plat::LastSoundError();
    plat::SoundBufferDesc primaryDesc;
    primaryDesc.flags = DSBCAPS_PRIMARYBUFFER;
    std::unique_ptr<plat::SoundBuffer> primary;
    ASSERT_EQ(device->CreateSoundBuffer(primaryDesc, &primary), S_OK);
    if (FAILED(primary->SetFormat(Pcm16(2, 44100)))) GTEST_SKIP() << "no audio device: " << plat::LastSoundError();
    primary.reset();
    // The exact rate is not checked, because the hardware or driver may settle on another than the
    // one asked for.
    EXPECT_GT(device->OutputRate(), 0u);

    const plat::WaveFormat format = Pcm16(2, 44100);
    plat::SoundBufferDesc desc;
    desc.flags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
    // 4410 stereo frames of 4 bytes, a tenth of a second at 44100 Hz.
    desc.bufferBytes = 4 * 4410;
    desc.format = &format;
    std::unique_ptr<plat::SoundBuffer> buffer;
    ASSERT_EQ(device->CreateSoundBuffer(desc, &buffer), S_OK);
    const std::vector<int16_t> data(2 * 4410, 3000);
    buffer->SetData(data.data(), desc.bufferBytes);
    // Changes the buffer again and again while SDL's thread may be mixing it. No sound is
    // compared; the point is to get through without a crash or deadlock. The values stay within
    // the accepted ranges: frequency from 20000 to 39990, volume from 0 to -99.
    for (int k = 0; k < 2000; ++k) {
        buffer->Play(k % 2 ? DSBPLAY_LOOPING : 0);
        buffer->SetFrequency(20000 + 10 * static_cast<uint32_t>(k));
        buffer->SetVolume(-(k % 100));
        if (k % 3 == 0) buffer->Stop();
    }
    // The last round, k = 1999, starts a loop and does not stop it, so the buffer is destroyed
    // while still playing.
    buffer.reset();
    device.reset();
}

// Decoded data handed over is played as it stands, without a second copy; a buffer whose data
// duplicates share already gets it in place, so they all play the new data.
TEST_F(SoundDeviceTest, HandedOverDataPlaysAndDuplicatesHearIt) {
    // Builds the samples as bytes, low byte first: -700 is 0xFD44 and becomes 0x44, 0xFD.
    auto takeOver = [](int16_t value, size_t frames) {
        std::vector<uint8_t> bytes(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            bytes[2 * i] = static_cast<uint8_t>(value & 0xFF);
            bytes[2 * i + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
        }
        return bytes;
    };
    auto buffer = MonoBuffer(100, 0);
    // 99 frames are 198 bytes, while the buffer was created for 200; the size must match exactly.
    std::vector<uint8_t> wrongSize = takeOver(1, 99);
    EXPECT_EQ(buffer->SetData(std::move(wrongSize)), E_INVALIDARG);
    ASSERT_EQ(buffer->SetData(takeOver(1500, 100)), S_OK);
    buffer->Play(0);
    EXPECT_EQ(Render(1)[0], 1500);
    // Keeps the original silent, so the last check hears the copy alone.
    buffer->Stop();

    std::unique_ptr<plat::SoundBuffer> copy;
    ASSERT_EQ(device->DuplicateSoundBuffer(*buffer, &copy), S_OK);
    // The copy was made before this call, so hearing -700 from it proves that the shared data
    // itself was replaced.
    ASSERT_EQ(buffer->SetData(takeOver(-700, 100)), S_OK);
    copy->Play(0);
    EXPECT_EQ(Render(1)[0], -700);
}
