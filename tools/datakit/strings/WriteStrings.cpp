// Writes Data/strings.xml: the alphabet and every localized string, in position order.
#include "Generators.h"

#include <cstdio>
#include <string>

#include <pugixml.hpp>

#include "base/WideText.h"
#include "strings/Alphabet.h"
#include "base/content/StringIds.h"
#include "strings/StringTexts.h"

namespace datakit {

// Builds the whole document in memory and touches the disk only at the end; the result is false
// only when the save fails.
bool WriteStrings(const fs::path& programFolder) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";

    pugi::xml_node root = doc.append_child("BrenvikTexts");
    root.append_attribute("Version") = "1";
    root.append_child("Alphabet").append_child(pugi::node_pcdata).set_value(ToUtf8(KitAlphabet()).c_str());

    pugi::xml_node texts = root.append_child("Texts");
    texts.append_attribute("Lang") = "en";
    const auto strings = KitStringTexts();
    // Names and texts pair up by index alone: strings[2] is written under kStringNames[2], so an
    // insertion or reorder in one list must be matched in the other.
    for (size_t i = 0; i < strings.size(); ++i) {
        pugi::xml_node entry = texts.append_child("String");
        entry.append_attribute("ID") = std::string(kStringNames[i]).c_str();
        // pugixml copies the value, so the temporary UTF-8 string may die here, and it escapes &
        // and < when saving.
        entry.append_child(pugi::node_pcdata).set_value(ToUtf8(strings[i]).c_str());
    }

    std::error_code ec;
    // The result in ec is not checked: without the folder, the save below fails and reports it.
    fs::create_directories(programFolder / "Data", ec);
    const fs::path path = programFolder / "Data" / "strings.xml";
    if (!doc.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
        std::fprintf(stderr, "datakit: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}
