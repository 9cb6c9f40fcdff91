// The size limit of the XML data files: a file larger than its kind allows is refused unread
// and the log says why; one within it is parsed as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/XmlFile.h"
#include "media/SpriteTestSupport.h"
#include "media/StringsManager.h"

namespace {

TEST(XmlFileLimits, AFileOverItsKindsLimitIsRefusedAndLogged) {
    spritetest::TempFolder folder;
    const std::string small = "<?xml version=\"1.0\"?><Strings><S>a</S></Strings>";
    folder.WriteText("small.xml", small);
    const struct {
        size_t limit;
        bool loads;
    } cases[] = {
        {small.size(), true},
        {small.size() - 1, false},
        {XML_MAX_SOUNDLIST_BYTES, true},
    };
    for (const auto& c : cases) {
        ClearErrorLog();
        pugi::xml_document doc;
        EXPECT_EQ(LoadXmlFile(folder.Game("small.xml").c_str(), doc, c.limit), c.loads) << c.limit;
        EXPECT_EQ(folder.Log().find("larger than") != std::string::npos, !c.loads) << folder.Log();
    }

    // A strings file far over its limit (sparse: no byte of it is read) fails the load, saying why.
    ClearErrorLog();
    folder.WriteText("strings.xml", small);
    std::filesystem::resize_file(folder.Root() / "strings.xml", XML_MAX_STRINGS_BYTES + 1);
    CStringsManager strings;
    EXPECT_TRUE(FAILED(strings.LoadStringsXML(folder.Game("strings.xml").c_str())));
    EXPECT_NE(folder.Log().find("larger than " + std::to_string(XML_MAX_STRINGS_BYTES) + " bytes"), std::string::npos)
        << folder.Log();
}

} // namespace
