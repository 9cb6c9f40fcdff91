// The content kit's generators, one per kind of content. Each writes its files under the
// program folder and returns false (after printing why) when it could not.
#pragma once
#include <filesystem>

namespace datakit {
namespace fs = std::filesystem;

bool WriteStrings(const fs::path& programFolder);     // Data/strings.xml
bool WriteFonts(const fs::path& programFolder);       // Data/fonts/*.bsx + sheets
bool WriteSprites(const fs::path& programFolder);     // sprite collections of the game
bool WriteSounds(const fs::path& programFolder);      // Data/Sounds/sounds.xml + sounds.vpk
bool WriteSplashes(const fs::path& programFolder);    // Splashes/ + Data/brenvik.jpg, Data/loading.png
bool WriteParticles(const fs::path& programFolder);   // Data/particles.bsx + its sheets
bool WriteBookTextures(const fs::path& programFolder); // Data/3d/ covers, pages, chapter pictures
bool WriteInterfaces(const fs::path& programFolder);  // Data/interfaces/interfaces.xml
bool WriteMiniGames(const fs::path& programFolder);   // Data/backgrounds/back*_ho.bsx, Data/interfaces/interface_mg.bsx
}
