// Reading the game's XML data files: the whole file through the platform's file layer, then
// parsed from memory with the parser's default options and automatic encoding detection.
#pragma once
#include <cstddef>
#include <pugixml.hpp>

// The largest file of each kind the game reads. The parsed document takes several times the
// file's size, so a file far beyond anything the game could use is refused before it is read;
// each limit is well above the largest file of its kind that the content kit writes.
constexpr size_t XML_MAX_STRINGS_BYTES = size_t(16) << 20;
constexpr size_t XML_MAX_INTERFACES_BYTES = size_t(16) << 20;
constexpr size_t XML_MAX_SPRITES_BYTES = size_t(8) << 20;
constexpr size_t XML_MAX_FONT_BYTES = size_t(4) << 20;
constexpr size_t XML_MAX_SOUNDLIST_BYTES = size_t(1) << 20;
constexpr size_t XML_MAX_SPLASHES_BYTES = size_t(1) << 20;

// False when the file cannot be read, is larger than maxBytes (logged) or does not parse.
bool LoadXmlFile(const char16_t* path, pugi::xml_document& doc, size_t maxBytes);
