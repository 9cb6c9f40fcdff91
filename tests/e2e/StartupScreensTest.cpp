// The start-up as a player sees it, in-process and headless: the two splashes, the maker's
// card, the loading scene with its bar growing, then the fade towards the main menu. One frame
// of each is kept as a PNG in the system's temporary folder for a person to look at, and a
// few of its pixels are checked against the pictures the content kit wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "InProcessGame.h"
#include "FrameFiles.h"
#include "GameProcess.h"
#include "platform/Framework.h"
#include "platform/GfxDevice.h"
#include "platform/System.h"
#include "platform/Texture.h"
#include "screens/Back.h"
#include "shell/GameStates.h"
#include "shell/LoadingTimeline.h"
#include "shell/Startup.h"
#include "base/WideText.h"

namespace {

namespace fs = std::filesystem;

struct Frame {
    std::vector<uint32_t> argb;   // 1024 x 768, top row first
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * plat::kFrameWidth + x]; }
};

struct Picture {
    std::vector<uint32_t> argb;
    plat::ImageInfo info;
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * info.width + x]; }
};

Picture Decode(const fs::path& file) {
    Picture p;
    const std::u16string path = FromUtf8(file.string());
    EXPECT_TRUE(SUCCEEDED(plat::DecodeImageFile(path.c_str(), p.argb, p.info))) << file;
    return p;
}

int ChannelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

float MeanBrightness(const Frame& f) {
    double sum = 0;
    for (uint32_t p : f.argb) sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return static_cast<float>(sum / (3.0 * f.argb.size()));
}

// What the loop hook sees: one frame per start-up screen, taken at the start of a turn, when
// the frame of the turn before is complete.
std::map<std::string, Frame> s_frames;
std::map<std::string, float> s_barTimer;
bool s_reachedMenu = false;
uint64_t s_menuTurn = 0;
fs::path s_outFolder;

void Take(const std::string& name) {
    if (s_frames.count(name)) return;
    plat::Device* device = plat::GetDevice();
    if (!device) return;
    Frame f;
    if (!device->ReadFramePixels(f.argb) || f.argb.size() != size_t(plat::kFrameWidth) * plat::kFrameHeight) return;
    e2e::KeepFrame("startup", name, f.argb);
    s_frames[name] = std::move(f);
    s_barTimer[name] = g_loadingTimer;
}

void Watch(uint64_t turn) {
    if (g_back.m_state == BACK_SPLASHES && g_back.m_splashTimer >= 1.0f) {
        if (g_back.m_splashIndex == 0) Take("1-splash-title");
        if (g_back.m_splashIndex == 1) Take("2-splash-story");
    }
    if (g_back.m_state == BACK_MAKER && g_back.m_phase == 1) Take("3-maker");
    if (g_gameState == GAME_STATE_LOADING && g_subState == LOADING_RUNNING) {
        if (g_loadingTimer >= 1.5f) Take("4-loading-early");
        if (g_loadingTimer >= 4.5f) Take("5-loading-late");
    }
    if (g_transitionActive && g_transitionTarget == GAME_STATE_MAINMENU && g_transitionPhase == 0 &&
        g_transitionProgress >= 0.5f)
        Take("6-towards-menu");
    if (g_gameState == GAME_STATE_MAINMENU && !s_reachedMenu) {
        s_reachedMenu = true;
        s_menuTurn = turn;
    }
    // A few frames of the menu, or a safety stop for a start-up that never gets there.
    if ((s_reachedMenu && turn > s_menuTurn + 10) || turn > 3000) plat::PostQuit(0);
}

TEST(StartupScreens, ShowSplashesMakerAndLoadingThenFadeTowardsTheMenu) {
    if (!e2e::UseHeadlessDrivers()) GTEST_SKIP() << "no OpenGL 3.3 context here";
    s_outFolder = e2e::FramesFolder("startup");
    s_frames.clear();
    s_reachedMenu = false;
    const e2e::InProcessRun run = e2e::RunGameInProcess("tolvaren-startup", Watch, 1.0 / 30.0);
    EXPECT_EQ(run.result, 0);
    const fs::path world = run.world;
    std::printf("start-up frames kept in %s\n", s_outFolder.string().c_str());
    RecordProperty("frames", s_outFolder.string());
    const std::string log = e2e::ReadText(world / "share" / "Brenvik" / "Tolvaren" / "error.log");
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos) << log;
    EXPECT_TRUE(s_reachedMenu) << log;

    const fs::path bin = TOLVAREN_BIN_DIR;
    // Splashes and maker: fully shown, the frame is the picture itself (drawn 1:1).
    struct Probe { const char* frame; fs::path file; int screenX, screenY; int fileX, fileY; };
    const Probe probes[] = {
        {"1-splash-title", bin / "Splashes" / "splash1.png", 512, 430, 512, 430},
        {"1-splash-title", bin / "Splashes" / "splash1.png", 272, 338, 272, 338},
        {"1-splash-title", bin / "Splashes" / "splash1.png", 30, 700, 30, 700},
        {"2-splash-story", bin / "Splashes" / "splash2.jpg", 770, 160, 770, 160},
        {"2-splash-story", bin / "Splashes" / "splash2.jpg", 300, 450, 300, 450},
        {"3-maker", bin / "Data" / "brenvik.jpg", 512, 324, 256, 196},
        {"3-maker", bin / "Data" / "brenvik.jpg", 406, 324, 150, 196},
        {"4-loading-early", bin / "Data" / "loading.png", 512, 120, 512, 120},
        {"4-loading-early", bin / "Data" / "loading.png", 512, 520, 512, 520},
    };
    std::map<fs::path, Picture> pictures;
    for (const Probe& p : probes) {
        ASSERT_TRUE(s_frames.count(p.frame)) << "no frame " << p.frame;
        if (!pictures.count(p.file)) pictures[p.file] = Decode(p.file);
        const uint32_t seen = s_frames[p.frame].At(p.screenX, p.screenY);
        const uint32_t expected = pictures[p.file].At(p.fileX, p.fileY);
        EXPECT_LE(ChannelDistance(seen, expected), 12)
            << p.frame << " at " << p.screenX << "," << p.screenY << ": " << std::hex << seen << " vs " << expected;
    }
    // The maker's card sits on black.
    EXPECT_LE(ChannelDistance(s_frames["3-maker"].At(100, 400), 0xFF000000u), 4);

    // The bar grows: count the columns of its middle row that show the bar art.
    const Picture& loading = pictures[bin / "Data" / "loading.png"];
    const auto barColumns = [&](const Frame& f) {
        int n = 0;
        for (int x = 0; x < 283; ++x) n += ChannelDistance(f.At(370 + x, 749), loading.At(4 + x, 784)) <= 12;
        return n;
    };
    ASSERT_TRUE(s_frames.count("5-loading-late"));
    const int early = barColumns(s_frames["4-loading-early"]);
    const int late = barColumns(s_frames["5-loading-late"]);
    const int expectedEarly = static_cast<int>(283 * s_barTimer["4-loading-early"] / 6);
    const int expectedLate = static_cast<int>(283 * s_barTimer["5-loading-late"] / 6);
    EXPECT_NEAR(early, expectedEarly, 6);
    EXPECT_NEAR(late, expectedLate, 6);
    EXPECT_GT(late, early + 100);

    // Towards the menu the loading scene darkens under the fade.
    ASSERT_TRUE(s_frames.count("6-towards-menu"));
    EXPECT_LT(MeanBrightness(s_frames["6-towards-menu"]), 0.8f * MeanBrightness(s_frames["5-loading-late"]));

    std::error_code ec;
    fs::remove_all(world, ec);
}

} // namespace
