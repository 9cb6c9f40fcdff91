// The start-up content as the kit writes it: read back with the game's own splash-list code
// and image decoder, every size and strip the screens rely on checked, and the same bytes as
// the content beside the built program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Generators.h"
#include "platform/Files.h"
#include "platform/Texture.h"
#include "screens/Back.h"
#include "base/Paths.h"
#include "base/WideText.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string rather than an error, so callers must check for that themselves.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::u16string GamePath(const fs::path& p) {
    return plat::GamePath(p.string());
}

// The pictures are written once for the whole suite, and the tests only read them, so they can run
// in any order.
class SplashesKitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and it holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "tolvaren-splashkit-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        s_root = pattern;
        ASSERT_TRUE(datakit::WriteSplashes(s_root));
    }
    static void TearDownTestSuite() {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(s_root, ec);
    }
    // Static because the suite's setup and teardown run without a test object.
    static inline fs::path s_root;
};

struct PictureCase {
    const char* file;
    uint32_t width, height;
    plat::ImageFileFormat format;
};

TEST_F(SplashesKitTest, PicturesHaveTheSizesAndFormatsTheScreensCutFrom) {
    // loading.png is 32 rows taller than the 768-row screen; those additional rows hold the bar
    // that the next test examines.
    const PictureCase cases[] = {
        {"Splashes/splash1.png", 1024, 768, plat::ImageFileFormat::Png},
        {"Splashes/splash2.jpg", 1024, 768, plat::ImageFileFormat::Jpeg},
        {"Data/brenvik.jpg", 512, 512, plat::ImageFileFormat::Jpeg},
        {"Data/loading.png", 1024, 800, plat::ImageFileFormat::Png},
    };
    for (const PictureCase& c : cases) {
        std::vector<uint32_t> argb;
        plat::ImageInfo info;
        ASSERT_EQ(plat::DecodeImageFile(GamePath(s_root / c.file).c_str(), argb, info), S_OK) << c.file;
        EXPECT_EQ(info.width, c.width) << c.file;
        EXPECT_EQ(info.height, c.height) << c.file;
        EXPECT_EQ(info.fileFormat, c.format) << c.file;
        // Every screen row is opaque: a see-through pixel would show the black behind the picture.
        const uint32_t screenRows = std::min(c.height, 768u);
        size_t clear = 0;
        // Alpha is the top byte of each pixel. Rows lie one after another, so width times
        // screenRows covers just the visible part: for loading.png 1024 x 768 pixels, leaving out
        // the strip, which is mostly transparent.
        for (size_t i = 0; i < size_t(c.width) * screenRows; ++i) clear += (argb[i] >> 24) != 0xFF;
        EXPECT_EQ(clear, 0u) << c.file;
    }
}

TEST_F(SplashesKitTest, LoadingStripHoldsOnlyTheBar) {
    std::vector<uint32_t> argb;
    plat::ImageInfo info;
    ASSERT_EQ(plat::DecodeImageFile(GamePath(s_root / "Data/loading.png").c_str(), argb, info), S_OK);
    // Fatal, because the loop below indexes rows up to 799.
    ASSERT_EQ(info.height, 800u);
    int opaqueInside = 0, outside = 0;
    for (int y = 768; y < 800; ++y)
        for (int x = 0; x < 1024; ++x) {
            const uint32_t a = argb[size_t(y) * 1024 + x] >> 24;
            // The bar may touch columns 4 to 286 and rows 777 to 791. The solid area is inset by 6
            // columns and 1 row on each side; pixels between the two limits are left unchecked,
            // which leaves room for the rounded corners.
            const bool inBar = x >= 4 && x <= 286 && y >= 777 && y <= 791;
            // Corners are rounded; the columns and rows inside them are solid.
            const bool solid = x >= 10 && x <= 280 && y >= 778 && y <= 790;
            if (!inBar) outside += a != 0;
            if (solid) opaqueInside += a == 0xFF;
        }
    EXPECT_EQ(outside, 0);
    // Both ends are inclusive, hence the + 1: 271 columns x 13 rows = 3523 opaque pixels.
    EXPECT_EQ(opaqueInside, (280 - 10 + 1) * (790 - 778 + 1));
}

TEST_F(SplashesKitTest, MakerCardMeltsIntoTheBlackScreen) {
    std::vector<uint32_t> argb;
    plat::ImageInfo info;
    ASSERT_EQ(plat::DecodeImageFile(GamePath(s_root / "Data/brenvik.jpg").c_str(), argb, info), S_OK);
    int brightest = 0;
    // Each i picks one pixel from the top row, the bottom row, the left column and the right
    // column, so the whole border is visited. The brightest colour channel counts, not an average.
    for (int i = 0; i < 512; ++i)
        for (const uint32_t p : {argb[i], argb[511 * 512 + i], argb[i * 512], argb[i * 512 + 511]})
            for (int shift : {0, 8, 16}) brightest = std::max(brightest, int((p >> shift) & 0xFF));
    // Not exactly 0, since JPEG is lossy and can leave faint noise in black areas.
    EXPECT_LE(brightest, 6);
}

TEST_F(SplashesKitTest, TheGameReadsTheSplashListWithBothPictures) {
    // The trailing separator matters: the expected splash path below is this folder with the
    // relative name appended directly.
    const std::u16string exe = GamePath(s_root) + u"\\";
    WStrCopy(g_exeFolder, MAX_PATH_CHARS, exe.c_str());
    int handedOver = 0;
    static int* s_count = nullptr;
    // The callback captures nothing, so it reaches the local counter through this static pointer.
    s_count = &handedOver;
    {
        // The inner scope destroys the object before the counter is checked, so a state change
        // requested during destruction would be counted too.
        CBack back;
        back.m_setGameState = [](int, int, int) { ++*s_count; };
        ASSERT_EQ(back.ChangeState(BACK_SPLASHES, 0, 0), S_OK);
        EXPECT_EQ(back.m_state, BACK_SPLASHES);
        // Fatal, as the checks below read entries 0 and 1.
        ASSERT_EQ(back.m_splashCount, 2);
        EXPECT_EQ(std::u16string(back.m_splashPaths[1].data()), exe + u"Splashes\\splash2.jpg");
        // At least a second each, so both fades run in full.
        EXPECT_GE(back.m_splashDurations[0], 1.0f);
        EXPECT_GE(back.m_splashDurations[1], 1.0f);
    }
    EXPECT_EQ(handedOver, 0);
    // The folder is a global, so it is emptied again for whatever test runs next in this process.
    g_exeFolder[0] = 0;
}

TEST_F(SplashesKitTest, WritesTheSameBytesAsTheContentBesideTheProgram) {
    const fs::path shipped = TOLVAREN_BIN_DIR;
    for (const char* file : {"Splashes/splashes.xml", "Splashes/splash1.png", "Splashes/splash2.jpg", "Data/brenvik.jpg",
                             "Data/loading.png"}) {
        const std::string written = Bytes(s_root / file);
        // Without this, a file absent on both sides would pass, as two empty strings compare
        // equal.
        EXPECT_FALSE(written.empty()) << file;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary images into the
        // test output.
        EXPECT_TRUE(written == Bytes(shipped / file)) << file << " differs from the built content";
    }
}

} // namespace
