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
bool WriteLevels(const fs::path& programFolder);       // Data/levels/rect/rect0..83.grd
bool WriteInterfaces(const fs::path& programFolder);  // Data/interfaces/interfaces.xml
bool WriteMiniGames(const fs::path& programFolder);   // Data/backgrounds/back*_ho.bsx, Data/interfaces/interface_mg.bsx
bool WriteMainMenu(const fs::path& programFolder);    // Data/interfaces/mainmenu.bsx + sheets
bool WriteStory(const fs::path& programFolder);       // Data/story/intro1..5, ending1..3
bool WriteBackgrounds(const fs::path& programFolder); // Data/backgrounds/back1..7
bool WriteBookMeshes(const fs::path& programFolder);   // Data/3d/*.mesh: covers, pages, screen page
bool WriteInterlevel(const fs::path& programFolder);   // Data/interlevel/interlevel.bsx + its sheets
bool WriteIcons(const fs::path& programFolder);        // icons/hicolor/<n>x<n>/apps/tolvaren.png, Data/interfaces/icon.png
}
