// Data/levels/rect/rect<N>.grd for the 84 board ordinals.
#include <cstdio>
#include <fstream>
#include "Generators.h"
#include "levels/LevelPlan.h"

namespace datakit {

bool WriteLevels(const fs::path& programFolder) {
    const fs::path folder = programFolder / "Data" / "levels" / "rect";
    std::error_code ec;
    // The error code keeps a failure here from throwing; a folder that could not be made shows up
    // when the file fails to open.
    fs::create_directories(folder, ec);
    for (int o = 0; o < kBoardLevelCount; ++o) {
        const std::vector<uint8_t> bytes = EncodeLevelFile(GenerateLevel(o));
        const fs::path file = folder / ("rect" + std::to_string(o) + ".grd");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A stream that failed to open stays failed through the write, so this one test covers
        // both. Files already written for lower ordinals stay on disk.
        if (!out) {
            std::fprintf(stderr, "datakit: cannot write %s\n", file.string().c_str());
            return false;
        }
    }
    return true;
}

}
