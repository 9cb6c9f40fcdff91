// Damaged and hostile pictures: each is the smallest input that showed a decoder passing damage
// as a picture or paying for a size it never had, plus the CMYK pictures a player's own files may
// well be. The inputs are made here, with the libraries' own writers and byte edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "platform/ImageCodec.h"

using plat::detail::DecodedImage;
using plat::detail::DecodeImageBytes;

namespace {

// ---- Writers ------------------------------------------------------------------------------

std::vector<uint8_t> PngBytes(const std::vector<uint32_t>& argb, uint32_t w, uint32_t h) {
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(plat::detail::EncodePNG(f, argb.data(), w, h));
    std::fclose(f);
    std::vector<uint8_t> bytes(data, data + size);
    std::free(data);
    return bytes;
}

// components: 1 grey, 3 RGB, 4 CMYK (written as YCCK when ycck is set). Each sample comes from
// sample(x, y, channel).
std::vector<uint8_t> JpegBytes(uint32_t w, uint32_t h, int components, bool ycck,
                               const std::function<uint8_t(uint32_t, uint32_t, int)>& sample) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &data, &size);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    // CMYK and YCCK files carry the Adobe marker, as the picture editors write them.
    if (components == 4) jpeg_set_colorspace(&cinfo, ycck ? JCS_YCCK : JCS_CMYK);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(w) * components);
    while (cinfo.next_scanline < h) {
        for (uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c) row[x * components + c] = sample(x, cinfo.next_scanline, c);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> bytes(data, data + size);
    std::free(data);
    return bytes;
}

std::vector<uint8_t> ColourJpeg(uint32_t w, uint32_t h) {
    return JpegBytes(w, h, 3, false, [](uint32_t x, uint32_t y, int c) {
        return static_cast<uint8_t>(c == 0 ? x * 7 : c == 1 ? y * 5 : (x * y) & 0xFF);
    });
}

// ---- Byte edits ---------------------------------------------------------------------------

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Where the data of the last chunk of this type begins; 0 when there is none.
size_t PngChunkData(const std::vector<uint8_t>& png, const char* type, uint32_t* length) {
    size_t found = 0;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t n = Get32(png, at);
        if (std::memcmp(&png[at + 4], type, 4) == 0) {
            *length = n;
            found = at + 8;
        }
        at += 12 + n;
    }
    return found;
}

void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    const size_t at = png.size();
    png.resize(at + 12 + data.size());
    Put32(png, at, static_cast<uint32_t>(data.size()));
    std::memcpy(&png[at + 4], type, 4);
    if (!data.empty()) std::memcpy(&png[at + 8], data.data(), data.size());
    Put32(png, at + 8 + data.size(), static_cast<uint32_t>(crc32(0, &png[at + 4], static_cast<uInt>(data.size() + 4))));
}

// A whole, valid black grey-scale PNG of any size: its rows of zeros compress to almost nothing.
std::vector<uint8_t> BlackPng(uint32_t w, uint32_t h) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr(13, 0);
    Put32(ihdr, 0, w);
    Put32(ihdr, 4, h);
    ihdr[8] = 8;   // bits per sample; colour type 0, grey
    PutChunk(png, "IHDR", ihdr);
    const std::vector<uint8_t> raw(size_t(w + 1) * h, 0);
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(size);
    EXPECT_EQ(compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9), Z_OK);
    z.resize(size);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

// After an edit inside a chunk: the chunk's own CRC made right again, so only the edit is wrong.
void FixPngCrc(std::vector<uint8_t>& png, size_t data, uint32_t length) {
    const uint32_t crc = static_cast<uint32_t>(crc32(0, &png[data - 4], length + 4));
    Put32(png, data + length, crc);
}

// The offset of the byte after a JPEG marker's two bytes; 0 when there is none.
size_t JpegMarker(const std::vector<uint8_t>& jpg, uint8_t marker) {
    for (size_t i = 2; i + 1 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && jpg[i + 1] == marker) return i + 2;
    return 0;
}

// The frame header's height and width, as a damaged or hostile header may claim them.
std::vector<uint8_t> JpegClaiming(std::vector<uint8_t> jpg, uint16_t w, uint16_t h) {
    const size_t sof = JpegMarker(jpg, 0xC0);
    EXPECT_NE(sof, 0u);
    jpg[sof + 3] = static_cast<uint8_t>(h >> 8);
    jpg[sof + 4] = static_cast<uint8_t>(h);
    jpg[sof + 5] = static_cast<uint8_t>(w >> 8);
    jpg[sof + 6] = static_cast<uint8_t>(w);
    return jpg;
}

// The entropy-coded data after the start-of-scan header, up to the end marker.
void ScanData(const std::vector<uint8_t>& jpg, size_t* begin, size_t* end) {
    const size_t sos = JpegMarker(jpg, 0xDA);
    ASSERT_NE(sos, 0u);
    *begin = sos + (size_t(jpg[sos]) << 8 | jpg[sos + 1]);
    *end = jpg.size() - 2;
    ASSERT_EQ(jpg[*end], 0xFF);
    ASSERT_EQ(jpg[*end + 1], 0xD9);
}

HRESULT Decode(const std::vector<uint8_t>& bytes, DecodedImage& out) {
    return DecodeImageBytes(bytes.data(), bytes.size(), out);
}

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// ---- Tests --------------------------------------------------------------------------------

TEST(HostileImages, DamagedAndOversizedPicturesAreRefused) {
    // Noise, so the image data spans several chunks and the checksum is read after the last row.
    std::vector<uint32_t> px(96 * 96);
    for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    const std::vector<uint8_t> png = PngBytes(px, 96, 96);
    const std::vector<uint8_t> jpg = ColourJpeg(48, 48);

    // The image data fails its zlib checksum, which (as some writers do) stands in a chunk of its
    // own: libpng then meets it only after the last row, where it is a mere warning by default.
    std::vector<uint8_t> badAdler;
    uint32_t idatLength = 0;
    const size_t idat = PngChunkData(png, "IDAT", &idatLength);
    ASSERT_GT(idatLength, 4u);
    badAdler.assign(png.begin(), png.begin() + (idat - 8));
    PutChunk(badAdler, "IDAT", std::vector<uint8_t>(png.begin() + idat, png.begin() + idat + idatLength - 4));
    std::vector<uint8_t> adler(png.begin() + idat + idatLength - 4, png.begin() + idat + idatLength);
    adler[3] ^= 0x5A;
    PutChunk(badAdler, "IDAT", adler);
    PutChunk(badAdler, "IEND", {});
    std::vector<uint8_t> goodSplit = badAdler;   // the same split with the right checksum decodes
    goodSplit[goodSplit.size() - 12 - 4 - 1] ^= 0x5A;
    uint32_t lastLength = 0;
    const size_t last = PngChunkData(goodSplit, "IDAT", &lastLength);
    FixPngCrc(goodSplit, last, lastLength);

    // 16384 x 16384 in a few dozen bytes: once 1 GB of pixels taken before it failed.
    std::vector<uint8_t> hugePng = png;
    uint32_t ihdrLength = 0;
    const size_t ihdr = PngChunkData(hugePng, "IHDR", &ihdrLength);
    Put32(hugePng, ihdr, 16384);
    Put32(hugePng, ihdr + 4, 16384);
    FixPngCrc(hugePng, ihdr, ihdrLength);
    std::vector<uint8_t> widePng = png;   // within the side limit, beyond the pixel budget
    Put32(widePng, ihdr, 16384);
    Put32(widePng, ihdr + 4, 1025);
    FixPngCrc(widePng, ihdr, ihdrLength);

    size_t scanBegin = 0, scanEnd = 0;
    ScanData(jpg, &scanBegin, &scanEnd);
    // A third of the scan data missing, the end marker still there: "premature end of data
    // segment", once decoded with grey filler as if fine.
    std::vector<uint8_t> thirdMissing(jpg.begin(), jpg.begin() + scanBegin + (scanEnd - scanBegin) / 3);
    thirdMissing.insert(thirdMissing.end(), jpg.begin() + scanBegin + 2 * (scanEnd - scanBegin) / 3, jpg.end());
    // A marker where data belongs ("corrupt data: extraneous bytes" / "premature end").
    std::vector<uint8_t> strayMarker = jpg;
    strayMarker[scanBegin + (scanEnd - scanBegin) / 2] = 0xFF;
    strayMarker[scanBegin + (scanEnd - scanBegin) / 2 + 1] = 0xD3;
    // The end of the file cut off: a few hundred bytes once decoded as a full-size grey picture.
    const std::vector<uint8_t> noEnd(jpg.begin(), jpg.begin() + scanBegin + 8);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"png whose image data fails its zlib checksum", badAdler},
        {"png claiming 16384 x 16384", hugePng},
        {"png claiming 16384 x 1025", widePng},
        {"whole png of one pixel over the budget", BlackPng(4097, 4096)},
        {"jpeg claiming 16384 x 16384", JpegClaiming(noEnd, 16384, 16384)},
        {"jpeg claiming 5000 x 5000", JpegClaiming(jpg, 5000, 5000)},
        {"jpeg with a third of its scan missing", thirdMissing},
        {"jpeg with a stray marker in its scan", strayMarker},
        {"jpeg cut after its scan header", noEnd},
    };
    for (const Case& c : cases) {
        DecodedImage out;
        EXPECT_EQ(Decode(c.bytes, out), E_INVALIDDATA) << c.name;
        EXPECT_EQ(out.width, 0u) << c.name;
        EXPECT_TRUE(out.argb.empty()) << c.name;
    }

    // The undamaged originals still decode, the PNGs exactly.
    DecodedImage out;
    ASSERT_EQ(Decode(png, out), S_OK);
    EXPECT_EQ(out.argb, px);
    ASSERT_EQ(Decode(goodSplit, out), S_OK);
    EXPECT_EQ(out.argb, px);
    ASSERT_EQ(Decode(jpg, out), S_OK);
    EXPECT_EQ(out.width, 48u);
    EXPECT_EQ(out.height, 48u);
}

TEST(HostileImages, GreyColourCmykAndYcckJpegsDecode) {
    // Four quarters: red, green, blue, white; as CMYK the ink is stored inverted (the Adobe way).
    const auto rgbAt = [](uint32_t x, uint32_t y) -> uint32_t {
        const int q = (x < 16 ? 0 : 1) + (y < 16 ? 0 : 2);
        static const uint32_t kColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
        return kColours[q];
    };
    const auto invertedInk = [&](uint32_t x, uint32_t y, int c) -> uint8_t {
        const uint32_t rgb = rgbAt(x, y);
        const int r = Channel(rgb, 16), g = Channel(rgb, 8), b = Channel(rgb, 0);
        const int k = 255 - std::max({r, g, b});
        const int ink[4] = {k == 255 ? 0 : (255 - r - k) * 255 / (255 - k), k == 255 ? 0 : (255 - g - k) * 255 / (255 - k),
                            k == 255 ? 0 : (255 - b - k) * 255 / (255 - k), k};
        return static_cast<uint8_t>(255 - ink[c]);
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool grey;
    };
    const Case cases[] = {
        {"rgb", JpegBytes(32, 32, 3, false, [&](uint32_t x, uint32_t y, int c) {
             return static_cast<uint8_t>(rgbAt(x, y) >> (16 - 8 * c));
         }), false},
        {"cmyk", JpegBytes(32, 32, 4, false, invertedInk), false},
        {"ycck", JpegBytes(32, 32, 4, true, invertedInk), false},
        {"grey", JpegBytes(32, 32, 1, false, [](uint32_t x, uint32_t, int) { return static_cast<uint8_t>(x < 16 ? 40 : 200); }),
         true},
    };
    for (const Case& c : cases) {
        DecodedImage out;
        ASSERT_EQ(Decode(c.bytes, out), S_OK) << c.name;
        ASSERT_EQ(out.width, 32u) << c.name;
        ASSERT_EQ(out.height, 32u) << c.name;
        EXPECT_FALSE(out.hasAlpha) << c.name;
        // The centre of each quarter, away from the blur JPEG puts on the edges between them.
        for (uint32_t y : {8u, 24u}) {
            for (uint32_t x : {8u, 24u}) {
                const uint32_t got = out.argb[y * 32 + x];
                const uint32_t want = c.grey ? (x < 16 ? 0x282828u : 0xC8C8C8u) : rgbAt(x, y);
                EXPECT_EQ(got >> 24, 0xFFu) << c.name;
                for (int shift : {16, 8, 0})
                    EXPECT_NEAR(Channel(got, shift), Channel(want, shift), 12)
                        << c.name << " at " << x << "," << y << " channel " << shift;
            }
        }
    }
}

} // namespace

namespace {

std::vector<uint8_t> CorpusFile(const std::string& name) {
    const std::string path = std::string(TOLVAREN_SOURCE_DIR) + "/tests/fuzz/corpus/png/" + name;
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr) << path;
    std::vector<uint8_t> bytes;
    if (!f) return bytes;
    uint8_t chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(f);
    return bytes;
}

// A palette PNG written by libpng: one index a byte in `indices`, packed to `depth` bits.
std::vector<uint8_t> PalettePng(uint32_t w, uint32_t h, int depth, bool interlaced, const std::vector<uint8_t>& indices,
                                const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& alpha) {
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng could not write the test picture";
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::free(data);
        return {};
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, depth, PNG_COLOR_TYPE_PALETTE, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours(rgb.size() / 3);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_set_tRNS(png, info, alpha.data(), static_cast<int>(std::min(alpha.size(), colours.size())), nullptr);
    png_write_info(png, info);
    png_set_packing(png);
    std::vector<png_bytep> rows(h);
    std::vector<uint8_t> copy = indices;
    for (uint32_t y = 0; y < h; ++y) rows[y] = copy.data() + size_t(y) * w;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::vector<uint8_t> bytes(data, data + size);
    std::free(data);
    return bytes;
}

} // namespace

// A chunk claiming 2 GiB in a file of a few dozen bytes: refused before libpng allocates for it.
TEST(HostileImages, ChunksClaimingGigabytesAreRefusedBeforeTheyAllocate) {
    for (const char* kind : {"tEXt", "iTXt", "zTXt", "sCAL", "pCAL", "sPLT"}) {
        const std::vector<uint8_t> bytes = CorpusFile(std::string("found-huge-") + kind + "-chunk-allocated-a-gigabyte.png");
        ASSERT_FALSE(bytes.empty());
        DecodedImage image;
        EXPECT_EQ(DecodeImageBytes(bytes.data(), bytes.size(), image), E_INVALIDDATA) << kind;
        EXPECT_TRUE(image.argb.empty()) << kind;
        EXPECT_LT(plat::detail::LargestPngRequest(), size_t(1) << 20) << kind;
    }
}

TEST(HostileImages, PaletteIndicesPastThePaletteAreRefused) {
    const struct {
        const char* file;
        bool decodes;
    } cases[] = {
        {"found-palette-index-past-the-palette-drawn-black.png", false},   // 8 bits, index 255 of 2
        {"found-interlaced-4bit-palette-index-past-the-palette.png", false},   // index 15 of 3
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = CorpusFile(c.file);
        DecodedImage image;
        EXPECT_EQ(SUCCEEDED(DecodeImageBytes(bytes.data(), bytes.size(), image)), c.decodes) << c.file;
        EXPECT_EQ(image.argb.empty(), !c.decodes) << c.file;
    }
}

// Palette pictures within their palette: every bit depth, transparency from the tRNS chunk,
// interlaced or not, each pixel exactly its entry.
TEST(HostileImages, PalettePicturesDecodeToTheirEntries) {
    const std::vector<uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};   // red, green, blue
    const std::vector<uint8_t> alpha = {0x80, 0x00};   // red half, green clear, blue opaque
    const uint32_t kColours[] = {0x80FF0000u, 0x0000FF00u, 0xFF0000FFu};
    for (const int depth : {1, 2, 4, 8}) {
        for (const bool interlaced : {false, true}) {
            const uint32_t w = 5, h = 3;
            const int entries = depth == 1 ? 2 : 3;
            std::vector<uint8_t> indices(w * h);
            for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>((i * 7 + 1) % entries);
            const std::vector<uint8_t> bytes = PalettePng(
                w, h, depth, interlaced, indices, std::vector<uint8_t>(palette.begin(), palette.begin() + entries * 3), alpha);
            DecodedImage image;
            ASSERT_EQ(DecodeImageBytes(bytes.data(), bytes.size(), image), S_OK) << depth << " " << interlaced;
            ASSERT_EQ(image.argb.size(), indices.size());
            EXPECT_TRUE(image.hasAlpha);
            for (size_t i = 0; i < indices.size(); ++i)
                ASSERT_EQ(image.argb[i], kColours[indices[i]]) << depth << " " << interlaced << " pixel " << i;
        }
    }
}
