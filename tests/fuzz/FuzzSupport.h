// What every fuzz target shares: one scratch folder for the whole run that stands in for the
// program folder and the per-user folder at once, and the writing of an input where a loader
// looks for its file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

// Made on first use and removed at exit. Points g_exeFolder, g_userFolder, g_dataFolder and
// g_tempFilePath into it, and empties the error log, so one input's messages never pile up on
// the last one's (a long run would otherwise fill the disk with the log).
const std::filesystem::path& Folder();

// Writes the bytes to `relative` (slashes) under the folder and returns the file's path in the
// game's form, ready for a loader.
std::u16string WriteInput(const std::string& relative, const uint8_t* data, size_t size);
std::u16string WriteInput(const std::string& relative, const std::string& text);

// A picture of w x h pixels of one colour, PNG or JPEG by the name's ending.
void WritePicture(const std::string& relative, uint32_t w, uint32_t h);

// "<Alphabet>" of the strings the profile targets load: what names and texts may hold.
void LoadPlainStrings();

} // namespace fuzz
