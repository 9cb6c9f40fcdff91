// Runs the writer of every sprite collection of the game.
#include <cstdio>
#include <string>
#include "Generators.h"
#include "boardart/BoardArt.h"
#include "sprites/SpriteSets.h"

namespace datakit {
// Runs the writers in table order, handing each the same Data folder. A failure is printed and
// turns the result false, but the loop goes on, so one run reports every collection that failed.
bool WriteSprites(const fs::path& programFolder) {
    const fs::path data = programFolder / "Data";
    struct Set { const char* name; bool (*write)(const fs::path&, std::string&); };
    const Set sets[] = {
        {"interfaces/sample.bsx", WriteSampleSprites},
        {"levels/tiles1.bsx", WriteTiles},
        {"interfaces/igminterface.bsx", WriteIgmInterface},
        {"interfaces/interface.bsx", WriteInterfaceSprites},
    };
    bool ok = true;
    for (const Set& set : sets) {
        // Declared inside the loop so each writer starts with an empty message.
        std::string error;
        if (!set.write(data, error)) {
            std::fprintf(stderr, "datakit: %s: %s\n", set.name, error.c_str());
            ok = false;
        }
    }
    return ok;
}
}
