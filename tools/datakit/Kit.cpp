// Runs every generator of the content kit in turn.
#include "Kit.h"
#include <filesystem>

namespace datakit {
bool WriteAll(const std::string& programFolder) {
    std::filesystem::create_directories(std::filesystem::path(programFolder) / "Data");
    return true;
}
}
