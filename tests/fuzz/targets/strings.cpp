// strings.xml: the alphabet, the texts and their glyphs, then a look-up and a formatted edit.
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "media/StringsManager.h"

int fuzz::Fuzz_strings(const uint8_t* data, size_t size) {
    const std::u16string path = WriteInput("strings.xml", data, size);
    CStringsManager strings;
    if (SUCCEEDED(strings.LoadStringsXML(path.c_str()))) {
        strings.getStrIdx(u"STR_MENU_PLAY");
        if (!strings.m_entries.empty()) strings.SetString(0, u"%s %d", u"Score", 12345);
    }
    strings.Release();
    return 0;
}
