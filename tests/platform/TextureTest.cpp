// Image files into textures: the two fitting rules, every PNG variant to ARGB, JPEG, and files
// that are missing, damaged or lying about their size.
#include "GfxTestSupport.h"

#include <fstream>
#include <iterator>

using namespace plat;
using gfxtest::Near;

namespace {

// ---- A minimal PNG writer, so the test can make the variants the game's own writer never does.

uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    Put32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, Crc32(png, start));
}

// rows: already packed samples of each row, without the filter byte.
std::vector<uint8_t> MakePng(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType,
                             const std::vector<std::vector<uint8_t>>& rows,
                             const std::vector<uint8_t>& palette = {}, const std::vector<uint8_t>& trns = {}) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, w);
    Put32(ihdr, h);
    ihdr.insert(ihdr.end(), {depth, colorType, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    if (!palette.empty()) Chunk(png, "PLTE", palette);
    if (!trns.empty()) Chunk(png, "tRNS", trns);
    std::vector<uint8_t> raw;
    for (const auto& row : rows) {
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // zlib with one stored block, then its Adler-32.
    std::vector<uint8_t> z = {0x78, 0x01, 0x01, static_cast<uint8_t>(raw.size()), static_cast<uint8_t>(raw.size() >> 8),
                              static_cast<uint8_t>(~raw.size()), static_cast<uint8_t>(~raw.size() >> 8)};
    z.insert(z.end(), raw.begin(), raw.end());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, b << 16 | a);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class TextureFiles : public ::testing::Test {
protected:
    gfxtest::ScratchFolder m_dir;
};

TEST(TextureSizes, NextPowerOfTwo) {
    const uint32_t cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {65, 128}, {1023, 1024}, {1025, 2048}};
    for (const auto& c : cases) EXPECT_EQ(NextPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST_F(TextureFiles, PngVariantsDecodeToArgb) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        uint32_t first, second;   // the two pixels of a 2 x 1 picture
        uint32_t format;
    };
    const Case cases[] = {
        {"rgba", MakePng(2, 1, 8, 6, {{0x10, 0x20, 0x30, 0x40, 0xFF, 0xFE, 0xFD, 0x00}}), 0x40102030, 0x00FFFEFD,
         FORMAT_A8R8G8B8},
        {"rgb", MakePng(2, 1, 8, 2, {{0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0}}), 0xFF102030, 0xFFA0B0C0, FORMAT_X8R8G8B8},
        {"grey", MakePng(2, 1, 8, 0, {{0x00, 0x80}}), 0xFF000000, 0xFF808080, FORMAT_X8R8G8B8},
        {"grey 1-bit", MakePng(2, 1, 1, 0, {{0x40}}), 0xFF000000, 0xFFFFFFFF, FORMAT_X8R8G8B8},
        {"grey 16-bit", MakePng(2, 1, 16, 0, {{0xFF, 0xFF, 0x80, 0x00}}), 0xFFFFFFFF, 0xFF808080, FORMAT_X8R8G8B8},
        {"grey + alpha", MakePng(2, 1, 8, 4, {{0x80, 0xFF, 0x20, 0x10}}), 0xFF808080, 0x10202020, FORMAT_A8R8G8B8},
        {"rgba 16-bit", MakePng(2, 1, 16, 6, {{0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0x80, 0x00}}),
         0xFFFF0000, 0x8000FF00, FORMAT_A8R8G8B8},
        {"palette with transparency", MakePng(2, 1, 8, 3, {{1, 0}}, {0x11, 0x22, 0x33, 0xAA, 0xBB, 0xCC}, {0x00}),
         0xFFAABBCC, 0x00112233, FORMAT_A8R8G8B8},
    };
    for (const Case& c : cases) {
        WriteBytes(m_dir / "p.png", c.file);
        std::vector<uint32_t> argb;
        ImageInfo info;
        ASSERT_EQ(DecodeImageFile(m_dir.Game("p.png").c_str(), argb, info), S_OK) << c.name;
        ASSERT_EQ(argb.size(), 2u) << c.name;
        EXPECT_EQ(argb[0], c.first) << c.name;
        EXPECT_EQ(argb[1], c.second) << c.name;
        EXPECT_EQ(info.width, 2u);
        EXPECT_EQ(info.height, 1u);
        EXPECT_EQ(info.format, c.format) << c.name;
        EXPECT_EQ(info.fileFormat, ImageFileFormat::Png);
    }
}

// The no-filter rule: unscaled in the top-left, transparent black around it, the file's own size
// reported. The default rule: stretched over the whole power-of-two texture.
TEST_F(TextureFiles, FittingRulesForPngAndJpeg) {
    const uint32_t w = 3, h = 5;
    std::vector<uint32_t> px(w * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) px[y * w + x] = x == 0 ? 0xFFFF0000 : (x == 1 ? 0x8000FF00 : 0xFF0000FF);
    ASSERT_TRUE(WritePNG((m_dir / "a.png").string().c_str(), px.data(), w, h));
    std::vector<uint32_t> flat(20 * 12, 0xFF3C78B4);
    ASSERT_TRUE(WriteJPEG((m_dir / "b.jpg").string().c_str(), flat.data(), 20, 12, 95));

    std::unique_ptr<Texture> t;
    ImageInfo info;
    ASSERT_EQ(CreateTextureFromFile(nullptr, m_dir.Game("a.png").c_str(), TextureFilter::None, &info, t), S_OK);
    ASSERT_EQ(t->Width(), 4u);
    ASSERT_EQ(t->Height(), 8u);
    EXPECT_EQ(info.width, 3u);
    EXPECT_EQ(info.height, 5u);
    EXPECT_EQ(t->Pixels()[0], 0xFFFF0000u);
    EXPECT_EQ(t->Pixels()[4 * 4 + 1], 0x8000FF00u);   // row 4, column 1: still inside
    EXPECT_EQ(t->Pixels()[4 * 4 + 3], 0u);            // padding to the right
    EXPECT_EQ(t->Pixels()[5 * 4 + 0], 0u);            // padding below

    ASSERT_EQ(CreateTextureFromFile(nullptr, m_dir.Game("a.png").c_str(), TextureFilter::Default, &info, t), S_OK);
    ASSERT_EQ(t->Width(), 4u);
    EXPECT_EQ(info.width, 3u);
    EXPECT_EQ(t->Pixels()[0], 0xFFFF0000u);           // the edge columns keep their colours
    EXPECT_EQ(t->Pixels()[7 * 4 + 3], 0xFF0000FFu);   // and the picture reaches the far corner
    for (uint32_t i = 0; i < 32; ++i) EXPECT_NE(t->Pixels()[i] >> 24, 0u) << "texel " << i << " is padding";

    ASSERT_EQ(CreateTextureFromFile(nullptr, m_dir.Game("b.jpg").c_str(), TextureFilter::None, &info, t), S_OK);
    EXPECT_EQ(info.fileFormat, ImageFileFormat::Jpeg);
    EXPECT_EQ(info.width, 20u);
    EXPECT_EQ(info.height, 12u);
    ASSERT_EQ(t->Width(), 32u);
    ASSERT_EQ(t->Height(), 16u);
    EXPECT_TRUE(Near(t->Pixels()[5 * 32 + 5], 0xFF3C78B4, 4));
    EXPECT_EQ(t->Pixels()[5 * 32 + 25], 0u);
    EXPECT_EQ(t->Pixels()[14 * 32 + 5], 0u);
    ASSERT_EQ(CreateTextureFromFile(nullptr, m_dir.Game("b.jpg").c_str(), TextureFilter::Default, nullptr, t), S_OK);
    EXPECT_TRUE(Near(t->Pixels()[14 * 32 + 30], 0xFF3C78B4, 4));
}

TEST_F(TextureFiles, MissingAndDamagedFilesFailCleanly) {
    std::vector<uint32_t> px(16 * 16, 0xFF808080);
    ASSERT_TRUE(WritePNG((m_dir / "good.png").string().c_str(), px.data(), 16, 16));
    ASSERT_TRUE(WriteJPEG((m_dir / "good.jpg").string().c_str(), px.data(), 16, 16));
    const std::vector<uint8_t> png = ReadBytes(m_dir / "good.png");
    const std::vector<uint8_t> jpg = ReadBytes(m_dir / "good.jpg");
    auto cut = [](const std::vector<uint8_t>& v, size_t n) { return std::vector<uint8_t>(v.begin(), v.begin() + n); };
    // A header that claims 100000 x 100000 pixels must be refused before any memory is taken.
    const std::vector<uint8_t> huge = MakePng(100000, 100000, 8, 0, {{0}});
    std::vector<uint8_t> badCrc = png;
    badCrc[20] ^= 0xFF;   // inside IHDR

    struct Case { const char* name; std::vector<uint8_t> bytes; };
    const Case cases[] = {
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
        {"png signature only", cut(png, 8)},
        {"png header only", cut(png, 33)},
        {"png cut in half", cut(png, png.size() / 2)},
        {"png without its end", cut(png, png.size() - 12)},
        {"png with a bad checksum", badCrc},
        {"png claiming a huge size", huge},
        {"jpeg start marker only", cut(jpg, 3)},
        {"jpeg cut in half", cut(jpg, jpg.size() / 2)},
    };
    for (const Case& c : cases) {
        WriteBytes(m_dir / "bad.img", c.bytes);
        std::unique_ptr<Texture> t = std::make_unique<Texture>(1, 1);
        ImageInfo info;
        info.width = 77;
        EXPECT_EQ(CreateTextureFromFile(nullptr, m_dir.Game("bad.img").c_str(), TextureFilter::None, &info, t),
                  E_INVALIDDATA)
            << c.name;
        EXPECT_EQ(t, nullptr) << c.name;
        EXPECT_EQ(info.width, 77u) << c.name << ": info is only written on success";
    }
    std::unique_ptr<Texture> t;
    EXPECT_EQ(CreateTextureFromFile(nullptr, m_dir.Game("nothing.png").c_str(), TextureFilter::None, nullptr, t),
              E_NOTFOUND);
    std::vector<uint32_t> argb;
    ImageInfo info;
    EXPECT_EQ(DecodeImageFile(nullptr, argb, info), E_NOTFOUND);
}

TEST_F(TextureFiles, WritersRefuseWhatTheyCannotWrite) {
    const uint32_t px = 0xFFFFFFFF;
    EXPECT_FALSE(WritePNG((m_dir / "no-such-folder" / "a.png").string().c_str(), &px, 1, 1));
    EXPECT_FALSE(WritePNG((m_dir / "zero.png").string().c_str(), &px, 0, 1));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "zero.png"));
    EXPECT_FALSE(WriteJPEG((m_dir / "null.jpg").string().c_str(), nullptr, 1, 1));
}

} // namespace

// A picture from a file is its file's bytes until first drawn, and lives on in GL alone once
// uploaded (one copy, not two), yet nothing is lost: asking for its pixels brings them back,
// and a context that ends hands them back first, so the next context draws the same picture.
TEST_F(TextureFiles, UploadedPicturesKeepOneCopyAndLoseNothing) {
    std::vector<uint32_t> picture(8 * 4);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x050301u);
    ASSERT_TRUE(WritePNG((m_dir / "p.png").string().c_str(), picture.data(), 8, 4));
    auto context = std::make_unique<HeadlessContext>();
    if (!context->Ok()) GTEST_SKIP() << "no OpenGL here: " << context->Error();
    auto samePicture = [&](const Texture& t) {
        const uint32_t* pixels = t.Pixels();
        for (size_t i = 0; i < picture.size(); ++i)
            if (pixels[i] != picture[i]) return false;
        return true;
    };

    std::unique_ptr<Texture> fromFile;
    ASSERT_EQ(CreateTextureFromFile(nullptr, m_dir.Game("p.png").c_str(), TextureFilter::None, nullptr, fromFile), S_OK);
    // Until it is first drawn the picture is only its file's bytes, kept in memory: the file
    // may be gone by then.
    EXPECT_FALSE(fromFile->PixelsInMemory());
    std::filesystem::rename(m_dir / "p.png", m_dir / "gone.png");
    ASSERT_NE(fromFile->GLName(), 0u);
    std::filesystem::rename(m_dir / "gone.png", m_dir / "p.png");
    EXPECT_FALSE(fromFile->PixelsInMemory());
    EXPECT_TRUE(samePicture(*fromFile));   // read back from GL
    EXPECT_TRUE(fromFile->PixelsInMemory());

    // Let go again in a fresh texture, then the context ends under it.
    ASSERT_EQ(CreateTextureFromFile(nullptr, m_dir.Game("p.png").c_str(), TextureFilter::None, nullptr, fromFile), S_OK);
    ASSERT_NE(fromFile->GLName(), 0u);
    ASSERT_FALSE(fromFile->PixelsInMemory());
    // A blank texture (the capture's kind) is written by the CPU and keeps its pixels.
    Texture blank(4, 4);
    ASSERT_NE(blank.GLName(), 0u);
    EXPECT_TRUE(blank.PixelsInMemory());
    context.reset();
    EXPECT_TRUE(fromFile->PixelsInMemory());
    EXPECT_TRUE(samePicture(*fromFile));
    context = std::make_unique<HeadlessContext>();
    ASSERT_TRUE(context->Ok());
    EXPECT_NE(fromFile->GLName(), 0u);   // uploaded into the new context from the saved pixels
    EXPECT_TRUE(samePicture(*fromFile));
}
