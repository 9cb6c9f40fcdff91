// Reading the game's XML data files: the whole file through the platform's file layer, then
// parsed from memory with the parser's default options and automatic encoding detection.
#pragma once
#include <pugixml.hpp>

bool LoadXmlFile(const char16_t* path, pugi::xml_document& doc);
