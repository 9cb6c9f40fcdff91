// Reading the game's XML data files.
#include "base/XmlFile.h"

#include <cstdint>
#include <vector>
#include "base/ErrorLog.h"
#include "platform/Files.h"

bool LoadXmlFile(const char16_t* path, pugi::xml_document& doc, size_t maxBytes) {
    if (!path) return false;
    std::vector<uint8_t> bytes;
    const HRESULT read = plat::ReadWholeFile(path, bytes, maxBytes);
    // E_FILETOOLARGE is itself a failure code, so after this extra log line the function still
    // returns false below.
    if (read == E_FILETOOLARGE)
        LogMessageW(u"%s is larger than %u bytes, more than any such file of the game holds; it is not read.\n",
                    path, static_cast<unsigned>(maxBytes));
    if (FAILED(read)) return false;
    // pugixml copies the buffer, so the tree outlives bytes; the result converts to true only for
    // a complete parse.
    return static_cast<bool>(doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto));
}
