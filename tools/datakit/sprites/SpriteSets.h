// The writers of the game's sprite collections, one per collection, run by WriteSprites.
#pragma once
#include <filesystem>
#include <string>

namespace datakit {
// Data/interfaces/sample.bsx: pieces, a button, a panel tile, a star and a sparkle.
bool WriteSampleSprites(const std::filesystem::path& dataFolder, std::string& error);
// Data/interfaces/interface.bsx: every control's frames and the overlays of the layers.
bool WriteInterfaceSprites(const std::filesystem::path& dataFolder, std::string& error);
}
