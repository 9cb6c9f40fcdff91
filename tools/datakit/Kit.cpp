// Runs every generator of the content kit in turn.
#include "Kit.h"
#include <cstdio>
#include "Generators.h"

namespace datakit {
bool WriteAll(const std::string& programFolder) {
    const fs::path root(programFolder);
    std::error_code ec;
    // The error_code overload reports through ec instead of throwing, so a folder that cannot be
    // made does not end the run here; the generators are still called.
    fs::create_directories(root / "Data", ec);
    bool ok = true;
    struct Step { const char* name; bool (*run)(const fs::path&); };
    const Step steps[] = {
        {"strings", WriteStrings}, {"fonts", WriteFonts}, {"sprites", WriteSprites}, {"sounds", WriteSounds},
        {"splashes", WriteSplashes},
        {"particles", WriteParticles},
        {"book textures", WriteBookTextures},
        {"levels", WriteLevels},
        {"interfaces", WriteInterfaces},
        {"mini-games", WriteMiniGames},
        {"main menu", WriteMainMenu}, {"story", WriteStory}, {"backgrounds", WriteBackgrounds},
        {"book meshes", WriteBookMeshes},
        {"book screen", WriteInterlevel},
        {"icons", WriteIcons},
    };
    // A failed step only clears ok and the loop goes on, so one run names on stderr each generator
    // that failed, and the result is false if at least one did.
    for (const Step& step : steps) {
        if (!step.run(root)) {
            std::fprintf(stderr, "datakit: the %s generator failed\n", step.name);
            ok = false;
        }
    }
    return ok;
}
}
