// Entry of the content kit: one generator per kind of content, all run by WriteAll.
#pragma once
#include <string>

namespace datakit {
// Writes Data/ and Splashes/ under the program folder. False when a file could not be written.
bool WriteAll(const std::string& programFolder);
}
