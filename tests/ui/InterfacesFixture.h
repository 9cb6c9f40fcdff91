// The interfaces loader's fixture: the kit's four fonts and interface collection, and a
// manager to load into.
#pragma once
#include "UiFixture.h"

namespace uitest {

class InterfacesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_fonts.m_fonts.clear();
        m_fonts.SetManagersPtr(&g_stringsManager);
        for (const char* name : {"fontsmall", "fontmed", "fontorange", "fontcomic"}) {
            int index = -1;
            ASSERT_EQ(m_fonts.AddFontXML(KitFile(std::string("fonts/") + name + ".bsx").c_str(), &index), S_OK) << name;
        }
        m_mgr.Init(&g_stringsManager, &m_fonts);
        const std::filesystem::path kit = std::filesystem::path(TOLVAREN_BIN_DIR) / "Data" / "interfaces";
        std::filesystem::copy_file(kit / "interface.bsx", m_folder / "interface.bsx");
        std::filesystem::copy_file(kit / "interface.png", m_folder / "interface.png");
        ClearErrorLog();
    }
    // Loads a document of the given layers (the inner XML of the root).
    HRESULT LoadLayers(const std::string& layers, const std::string& root = "<Interfaces Version=\"1\" SpriteCollection=\"interface.bsx\">") {
        const std::u16string path = Write("interfaces.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + root + "\n" +
                                                                layers + "\n</Interfaces>\n");
        return m_mgr.LoadInterfacesXML(path.c_str());
    }
    const CLayer* Definition(const char* id) const {
        for (const auto& d : m_mgr.m_definitions)
            if (d->m_id == H(id)) return d.get();
        return nullptr;
    }
    CControlsManager m_mgr;
};

} // namespace uitest
