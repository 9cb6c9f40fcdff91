// The sound list: each element of sounds.xml names an entry of the packed library, which is
// copied out to the scratch file and added as the next sound index.
#include <pugixml.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include "base/XmlFile.h"
#include "media/FileLibrary.h"
#include "media/SoundManager.h"
#include "platform/Files.h"
#include "base/ErrorLog.h"
#include "base/HashId.h"
#include "base/Paths.h"
#include "base/WideText.h"

namespace {
// Loading runs one element at a time: read and limit its attributes, find its entry in the
// library, extract that to the scratch file, then hand the file to AddSound. The scratch path is
// shared by all the sounds, so AddSound has to run before the next extraction. A sound that fails
// is reported and passed over, and the rest still load.
constexpr const char16_t* kLibrary = u"Sounds\\sounds.vpk";
constexpr size_t kMaxText = 259;

// HashId over the first 259 characters; an empty text is reported and hashes to 0.
int32_t HashAttribute(const pugi::xml_node& node, const char* name, int element) {
    // A missing attribute reads as an empty text, so it is reported and hashed to 0 just like an
    // empty one.
    const std::u16string text = FromUtf8(node.attribute(name).as_string());
    const size_t length = std::min(text.size(), kMaxText);
    if (length == 0) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Sounds XML - 0 length ID:%d\n", element);
        return 0;
    }
    return HashId(text.c_str(), static_cast<int>(length));
}

// A value that is not a number falls back to its default instead of reaching the buffers.
float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
} // namespace

// E_FAIL means the sound system was not initialised or the XML could not be loaded. S_OK does not
// promise that every sound was added.
HRESULT CSoundManager::LoadSoundsXML(const char16_t* path) {
    if (!m_initialised) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__,
                    u"Sound System failed to initialize! LoadSoundsXML will now exit.\n");
        return E_FAIL;
    }
    const char16_t* shownPath = path != nullptr ? path : u"";
    pugi::xml_document doc;
    if (!LoadXmlFile(path, doc, XML_MAX_SOUNDLIST_BYTES)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Unable to load XML:%s\n", shownPath);
        return E_FAIL;
    }
    const pugi::xml_node root = doc.child("Sounds");
    // A wrong version only warns. Without a Sounds root the version reads as 0, the warning
    // appears, the loop finds nothing and the result is still S_OK.
    if (root.attribute("Version").as_float() != 1.0f)
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Sounds XML wrong version:%s\n", shownPath);

    int element = 0;
    bool scratchFailed = false;
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        // Only elements are counted, from 0, so comments in the XML do not shift the number shown
        // in warnings.
        const int count = element++;
        const std::string entryName = std::string(node.attribute("path").as_string()).substr(0, kMaxText);
        const std::u16string widePath = FromUtf8(node.attribute("path").as_string());
        const int32_t idHash = HashAttribute(node, "ID", count);
        const int32_t groupHash = HashAttribute(node, "group", count);
        // A missing attribute gives 4 buffers, while text that is not a number reads as 0 and is
        // raised to 1.
        const int buffers = std::max(node.attribute("buffers").as_int(4), 1);
        // FiniteOr has to come before the clamp, because clamp returns a NaN unchanged. A volume
        // of 1.7 becomes 1, and an infinite pan becomes 0 rather than an end of the range.
        const float maxVolume = std::clamp(FiniteOr(node.attribute("maxVolume").as_float(1.0f), 1.0f), 0.0f, 1.0f);
        const float pan = std::clamp(FiniteOr(node.attribute("pan").as_float(0.0f), 0.0f), -1.0f, 1.0f);
        const float frequency = FiniteOr(node.attribute("frequency").as_float(1.0f), 1.0f);

        const int entry = g_fileLibrary.FindEntry(kLibrary, entryName.c_str());
        if (entry < 0) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Could not find file in library: %s\n", widePath.c_str());
            continue;
        }
        const HRESULT extracted = g_fileLibrary.ExtractToTemp(kLibrary, static_cast<unsigned>(entry));
        // The flag silences only this longer message; the warning below still names each sound
        // that fails.
        if (extracted == E_WRITEFAULT && !scratchFailed) {
            // Said once: on a full disk every sound fails the same way.
            scratchFailed = true;
            ReportError(REPORT_WARNING, __FILE__, __LINE__,
                        u"The sound scratch file %s cannot be written (the disk may be full or the folder read-only);"
                        u" sounds that need it are left out.\n",
                        g_tempFilePath);
        }
        if (FAILED(extracted)) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Could not load sound: %s\n", widePath.c_str());
            continue;
        }
        if (FAILED(AddSound(g_tempFilePath, idHash, groupHash, buffers, maxVolume, pan, frequency, nullptr)))
            ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Could not load sound: %s\n", widePath.c_str());
    }
    return S_OK;
}
