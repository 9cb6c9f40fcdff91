// The start-up content: the splash list with its two pictures beside the program (one PNG and
// one JPEG, so both decoders run at every start), the maker's card and the loading scene.
#include "Generators.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "paint/Canvas.h"
#include "platform/Texture.h"
#include "splashes/SplashArt.h"

namespace datakit {
namespace {

// The file names here must match those WriteSplashes saves its first two pictures under.
constexpr const char* kSplashList =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Splashes>\n"
    "  <Splash fileName=\"splash1.png\" durationSeconds=\"3.0\"/>\n"
    "  <Splash fileName=\"splash2.jpg\" durationSeconds=\"2.5\"/>\n"
    "</Splashes>\n";

// Returns false every time, so a caller can report and fail in one expression after ||.
bool Fail(const std::string& what) {
    std::fprintf(stderr, "datakit: splashes: %s\n", what.c_str());
    return false;
}

bool SavePng(const Canvas& art, const fs::path& file) {
    return art.SavePng(file.string()) || Fail("cannot write " + file.string());
}

// JPEG keeps no transparency, so only opaque cards come here; the loading scene, with its
// transparent strip, is saved as PNG.
bool SaveJpeg(const Canvas& art, const fs::path& file) {
    return plat::WriteJPEG(file.string().c_str(), art.Pixels().data(), static_cast<uint32_t>(art.Width()),
                           static_cast<uint32_t>(art.Height()), 92) ||
           Fail("cannot write " + file.string());
}

} // namespace

bool WriteSplashes(const fs::path& programFolder) {
    const fs::path splashes = programFolder / "Splashes";
    const fs::path data = programFolder / "Data";
    // Folders that already exist are no error. The code isn't checked here; a folder that could
    // not be made shows when its first file fails to open.
    std::error_code ec;
    fs::create_directories(splashes, ec);
    fs::create_directories(data, ec);

    {
        // Binary mode keeps the line ends as written on every platform, and the block closes the
        // file before the pictures are drawn.
        std::ofstream list(splashes / "splashes.xml", std::ios::binary | std::ios::trunc);
        list << kSplashList;
        if (!list) return Fail("cannot write splashes.xml");
    }

    // One canvas serves all four pictures in turn. The first failure ends the run and leaves the
    // files already written in place.
    Canvas art;
    if (!DrawTitleCard(art) || !SavePng(art, splashes / "splash1.png")) return false;
    if (!DrawStoryCard(art) || !SaveJpeg(art, splashes / "splash2.jpg")) return false;
    if (!DrawMakerCard(art) || !SaveJpeg(art, data / "brenvik.jpg")) return false;
    if (!DrawLoadingScene(art) || !SavePng(art, data / "loading.png")) return false;
    return true;
}

} // namespace datakit
