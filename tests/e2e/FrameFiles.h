// Where the end-to-end tests keep the frames they take, so that a person (and CI) finds them:
// frames/<area>/ of the build tree the tests run in, for example build/release/frames/ui/.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/GfxDevice.h"
#include "platform/Texture.h"

namespace e2e {

// The folder of one area, created on first use.
inline std::filesystem::path FramesFolder(const std::string& area) {
    const std::filesystem::path folder = std::filesystem::path(TOLVAREN_BIN_DIR) / "frames" / area;
    std::filesystem::create_directories(folder);
    return folder;
}

// Writes a frame read back from the device as <area>/<name>.png. What the player sees is
// opaque; the frame's own alpha would show as holes in a viewer.
inline bool KeepFrame(const std::string& area, const std::string& name, const std::vector<uint32_t>& argb) {
    if (argb.size() != size_t(plat::kFrameWidth) * plat::kFrameHeight) return false;
    std::vector<uint32_t> opaque = argb;
    for (uint32_t& p : opaque) p |= 0xFF000000u;
    return plat::WritePNG((FramesFolder(area) / (name + ".png")).string().c_str(), opaque.data(),
                          plat::kFrameWidth, plat::kFrameHeight);
}

} // namespace e2e
