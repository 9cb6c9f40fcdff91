// Decoding whole Ogg Vorbis files into buffer data: formats, exact lengths, and bad files.
#include <gtest/gtest.h>
#include "SoundTestFolder.h"
#include "media/OggDecode.h"

#include <fstream>
#include <iterator>

using SoundOggTest = SoundTestFolder;

// Decodes files made by OggTone, or damaged and joined variants of them, and compares the result
// code, the wave format and the byte count. LoadOggFile returns 0 for decoded data, 1 for a file
// that opens but does not decode, and -1 for one that cannot be opened. The expected sizes follow
// from frames times two bytes times channels.
TEST_F(SoundOggTest, DecodesEveryFrameWithItsFormat) {
    struct Case { float seconds; int rate, channels; };
    const Case cases[] = {{0.25f, 44100, 1}, {0.1f, 22050, 2}, {0.01f, 8000, 1}};
    for (const Case& c : cases) {
        const std::u16string path = Write("tone.ogg", OggTone(c.seconds, c.rate, c.channels));
        std::vector<uint8_t> data;
        plat::WaveFormat format;
        ASSERT_EQ(LoadOggFile(path.c_str(), &data, &format), 0) << c.rate;
        EXPECT_EQ(format.formatTag, 1);
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.samplesPerSec, static_cast<uint32_t>(c.rate));
        EXPECT_EQ(format.bitsPerSample, 16);
        EXPECT_EQ(format.blockAlign, 2 * c.channels);
        EXPECT_EQ(format.avgBytesPerSec, static_cast<uint32_t>(2 * c.channels * c.rate));
        // For 0.25 s at 44100 Hz this gives 11025 frames, so 22050 bytes in mono; 0.1 s at 22050
        // Hz in stereo gives 2205 frames and 8820 bytes.
        const size_t frames = static_cast<size_t>(c.seconds * static_cast<float>(c.rate));
        EXPECT_EQ(data.size(), frames * 2 * static_cast<size_t>(c.channels)) << c.rate;
    }
}

TEST_F(SoundOggTest, FilesThatAreNotWholeOggStreamsGiveNoData) {
    const std::vector<uint8_t> good = OggTone(0.2f);
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    // Sixty bytes are too few for the three header packets that every Vorbis stream starts with,
    // so that case fails before any audio is reached.
    const Case cases[] = {
        {"text", std::vector<uint8_t>(100, 'x')},
        {"empty", {}},
        {"headers cut", std::vector<uint8_t>(good.begin(), good.begin() + 60)},
    };
    for (const Case& c : cases) {
        const std::u16string path = Write("bad.ogg", c.bytes);
        // Filled beforehand, so that the emptiness check proves a failed load clears what the
        // caller passed in.
        std::vector<uint8_t> data(5, 1);
        plat::WaveFormat format;
        EXPECT_EQ(LoadOggFile(path.c_str(), &data, &format), 1) << c.what;
        EXPECT_TRUE(data.empty()) << c.what;
    }
    std::vector<uint8_t> data;
    plat::WaveFormat format;
    EXPECT_EQ(LoadOggFile(u"/nonexistent/folder/none.ogg", &data, &format), -1);
}

TEST_F(SoundOggTest, ATruncatedStreamDecodesWhatItHasWithoutOverrun) {
    const std::vector<uint8_t> good = OggTone(0.5f);
    const std::u16string path = Write("cut.ogg", std::vector<uint8_t>(good.begin(), good.begin() + good.size() * 2 / 3));
    std::vector<uint8_t> data;
    plat::WaveFormat format;
    const int result = LoadOggFile(path.c_str(), &data, &format);
    // Either outcome is accepted: a partial decode, which must be shorter than the full half
    // second of 22050 two-byte frames, or a refusal that leaves no data behind.
    if (result == 0) EXPECT_LT(data.size(), 22050u * 2);
    else EXPECT_TRUE(data.empty());
}

// A chained file holds more samples than its first stream, from which the data is sized.
TEST_F(SoundOggTest, ChainedFileDecodesOnlyIntoTheSpaceOfItsFirstStream) {
    std::vector<uint8_t> chained = OggTone(0.1f, 44100, 1, 440, 11);
    const std::vector<uint8_t> second = OggTone(0.4f, 44100, 1, 660, 12);
    chained.insert(chained.end(), second.begin(), second.end());
    const std::u16string path = Write("chained.ogg", chained);
    std::vector<uint8_t> data;
    plat::WaveFormat format;
    ASSERT_EQ(LoadOggFile(path.c_str(), &data, &format), 0);
    // The first stream lasts 0.1 s, which is 4410 mono frames; none of the 17640 frames of the
    // second may be appended.
    EXPECT_EQ(data.size(), 4410u * 2);
}

// A short sound whose last page claims 300,000,000 samples: the memory follows what decodes,
// never the claim (it once took and zeroed 600 MB before decoding two seconds).
TEST_F(SoundOggTest, AForgedLengthCostsOnlyWhatDecodes) {
    std::ifstream in(std::string(TOLVAREN_SOURCE_DIR) +
                         "/tests/fuzz/corpus/ogg/found-forged-length-allocated-and-zeroed-600-megabytes.ogg",
                     std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    // A stream that fails to open reads as empty, so a missing corpus file stops the test here
    // instead of looking like a decoding failure.
    ASSERT_FALSE(bytes.empty());
    const std::u16string path = Write("forged.ogg", bytes);
    std::vector<uint8_t> data;
    plat::WaveFormat format;
    // The false length is not an error in itself: the load succeeds with the samples that are
    // really there.
    ASSERT_EQ(LoadOggFile(path.c_str(), &data, &format), 0);
    EXPECT_GT(data.size(), 0u);
    // Capacity is checked as well as size, because a large reservation would not show in the size.
    EXPECT_LT(data.capacity(), size_t(1) << 20);

    // Kept as a stream (the claim is above the limit for whole sounds): its length is what decoded.
    std::shared_ptr<const OggStream> stream;
    std::vector<uint8_t> whole;
    ASSERT_EQ(LoadOggSound(path.c_str(), 1024 * 1024, &whole, &stream, &format), 0);
    ASSERT_NE(stream, nullptr);
    // Both routes must agree: the frame count stored with the stream, times the bytes per frame,
    // equals the size of the fully decoded data. A count taken from the claim would be far larger.
    EXPECT_EQ(size_t(stream->frames) * format.blockAlign, data.size());
}
