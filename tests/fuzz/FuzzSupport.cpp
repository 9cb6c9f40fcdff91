/*
 * Gives the targets a temporary directory to work in and puts their inputs, pictures and strings
 * there. The first call to Folder creates the directory and points the game's path globals at it,
 * and both writers go through Folder, so the globals are set before a loader gets a path. Setup
 * failures that would make a run meaningless abort the process.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <fstream>

#include "media/StringsManager.h"
#include "platform/Files.h"
#include "platform/Texture.h"
#include "base/ErrorLog.h"
#include "base/Paths.h"
#include "base/WideText.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {

std::u16string GamePath(const fs::path& p) {
    return plat::GamePath(p.string());
}

fs::path MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "tolvaren-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name from here on.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    const fs::path root = pattern;
    // The base ends in a backslash, so "Data" and "data.tmp" can be appended directly below.
    const std::u16string base = GamePath(root) + u"\\";
    WStrCopy(g_exeFolder, MAX_PATH_CHARS, base.c_str());
    WStrCopy(g_userFolder, MAX_PATH_CHARS, base.c_str());
    WStrCopy(g_dataFolder, MAX_PATH_CHARS, (base + u"Data").c_str());
    WStrCopy(g_tempFilePath, MAX_PATH_CHARS, (base + u"data.tmp").c_str());
    fs::create_directories(root / "Data" / "Sounds");
    fs::create_directories(root / "Splashes");
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Folder(), ec);
    });
    return root;
}

} // namespace

const fs::path& Folder() {
    static const fs::path root = MakeFolder();
    return root;
}

std::u16string WriteInput(const std::string& relative, const uint8_t* data, size_t size) {
    const fs::path file = Folder() / relative;
    ClearErrorLog();
    // A loader's own folder (levels\rect, interfaces, 3d) is made with its first input.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned. Truncation keeps a longer earlier input from leaving its tail
    // behind.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return GamePath(file);
}

std::u16string WriteInput(const std::string& relative, const std::string& text) {
    return WriteInput(relative, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void WritePicture(const std::string& relative, uint32_t w, uint32_t h) {
    const fs::path file = Folder() / relative;
    const std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0xFF3060A0u);
    // Only the exact ending ".jpg" selects JPEG; any other name, ".jpeg" included, is written as
    // PNG.
    const bool ok = file.extension() == ".jpg" ? plat::WriteJPEG(file.string().c_str(), px.data(), w, h)
                                               : plat::WritePNG(file.string().c_str(), px.data(), w, h);
    if (!ok) std::abort();
}

void LoadPlainStrings() {
    // Targets may call this for each input; once the strings are loaded, later calls return here.
    if (g_stringsManager.m_loaded) return;
    // Enough entries for every index the menu texts write to.
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<BrenvikTexts Version=\"1\">"
                      "<Alphabet>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:!?%-</Alphabet>"
                      "<Texts Lang=\"en\">";
    // IDs run from S0 to S299; i = 7 gives S7 with the text "Text 7".
    for (int i = 0; i < 300; ++i) xml += "<String ID=\"S" + std::to_string(i) + "\">Text " + std::to_string(i) + "</String>";
    xml += "</Texts></BrenvikTexts>\n";
    const std::u16string path = WriteInput("plain-strings.xml", xml);
    if (FAILED(g_stringsManager.LoadStringsXML(path.c_str()))) std::abort();
}

} // namespace fuzz
