// Reading "interfaces.xml": the interface sprite collection it names, then one layer
// definition per element under the root and one control per element under a layer.
#include <algorithm>
#include <cstring>
#include <string>

#include <pugixml.hpp>

#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "base/ErrorLog.h"
#include "base/HashId.h"
#include "base/WideText.h"
#include "base/XmlFile.h"
#include "platform/Files.h"
#include "ui/CinematicDialog.h"
#include "ui/ControlsManager.h"
#include "ui/ListControls.h"
#include "ui/SimpleControls.h"

namespace {

// Turns the XML into m_definitions, the layers that open layers are copied from. LoadInterfacesXML
// checks the root element, loads the sprite collection and then passes each layer element to a
// single Loader. That order matters, because ReadControl turns animation names into indices of the
// loaded collection, and font and string names into indices through the managers from Init. A
// problem with the file, its version or its collection ends the load before any layer is read.
// Inside a layer, a bad name, number or control type is reported or logged and reading goes on.
constexpr int kPathChars = 260;
constexpr int kIdChars = 259;
// Controls are laid out on a 1024 x 768 screen; anything far beyond it is a typing error.
constexpr int kMaxCoordinate = 4096;

std::u16string Wide(const pugi::xml_attribute& attribute) { return FromUtf8(attribute.value()); }

// Only the first 259 bytes count, so ids that differ after that get the same hash.
int32_t HashText(const char* text) { return HashId(text, static_cast<int>(strnlen(text, kIdChars))); }

struct TypeName {
    const char* text;
    uint8_t type;
};
// Names are matched exactly, including case. A new type needs a row here, its attributes in
// ReadControl, and a case in both CreateControl and CloneControl.
constexpr TypeName kTypes[] = {
    {"Button", CT_BUTTON},   {"Window", CT_WINDOW}, {"Listbox", CT_LISTBOX},    {"Frame", CT_FRAME},
    {"ScoresList", CT_SCORESLIST}, {"Label", CT_LABEL},   {"Slider", CT_SLIDER},   {"Checkbox", CT_CHECKBOX},
    {"Inputbox", CT_INPUTBOX}, {"CinematicDialog", CT_CINEMATICDIALOG},
};

// Reads the state of one load: the managers and names for the messages.
class Loader {
public:
    // The path and the managers are borrowed, so they must outlive the loader.
    Loader(SpriteCollection& sprites, CStringsManager* strings, CTexturedFontsManager* fonts, const char16_t* path)
        : m_sprites(sprites), m_strings(strings), m_fonts(fonts), m_path(path) {}

    std::unique_ptr<CLayer> ReadLayer(const pugi::xml_node& node);

private:
    CCtrlBase* ReadControl(const pugi::xml_node& node, CLayer& layer);
    // A missing attribute reads as an empty name and goes through the same lookup. The negative
    // index is returned as it is, so the control is still created.
    int Anim(const pugi::xml_node& node) {
        const std::u16string name = Wide(node.attribute("animID"));
        const int idx = m_sprites.GetAnimIdx(name.c_str());
        if (idx < 0) Note(u"has no animation of that name", name);
        return idx;
    }
    // Without a font manager each lookup gives -1 and is logged like an unknown name.
    int FontIdx(const pugi::xml_node& node) {
        const std::u16string name = Wide(node.attribute("FontID"));
        const int idx = m_fonts ? m_fonts->GetFontIdxW(name.c_str()) : -1;
        if (idx < 0) Note(u"names no font; its text is not drawn", name);
        return idx;
    }
    int Str(const pugi::xml_attribute& attribute) {
        const std::u16string name = Wide(attribute);
        return m_strings ? m_strings->getStrIdx(name.c_str()) : -1;
    }
    // An absent attribute gives -1 without a lookup, so a control that simply has no text is not
    // treated like one with a wrong string name.
    int OptionalStr(const pugi::xml_node& node, const char* attribute) {
        const pugi::xml_attribute a = node.attribute(attribute);
        return a ? Str(a) : -1;
    }
    // The lower bound is -4096 for positions and 0 for sizes. An X of 5000 becomes 4096 and a W of
    // -20 becomes 0, each with a log line; a missing attribute counts as 0.
    int Coordinate(const pugi::xml_node& node, const char* attribute, int lo) {
        const int v = node.attribute(attribute).as_int();
        const int clamped = std::clamp(v, lo, kMaxCoordinate);
        if (clamped != v) Note(u"has a coordinate or size out of range; it was clamped", FromUtf8(attribute));
        return clamped;
    }
    void ReadPages(const pugi::xml_node& node, CCtrlCinematicDialog& dialog);
    // A line naming the layer and the control, after the lookup's own warning.
    void Note(const char16_t* what, const std::u16string& detail) {
        LogMessageW(u"Interfaces XML: layer \"%s\", control \"%s\" %s (%s)\n", m_layerName.c_str(),
                    m_controlName.c_str(), what, detail.c_str());
    }

    SpriteCollection& m_sprites;
    CStringsManager* m_strings;
    CTexturedFontsManager* m_fonts;
    const char16_t* m_path;
    // Both names serve the messages only. ReadLayer and ReadControl set them before the first
    // lookup, otherwise Note would name the previous layer or control.
    std::u16string m_layerName;
    std::u16string m_controlName;
};

std::unique_ptr<CLayer> Loader::ReadLayer(const pugi::xml_node& node) {
    auto layer = std::make_unique<CLayer>();
    const char* id = node.attribute("ID").value();
    m_layerName = FromUtf8(id);
    if (!*id) ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Layer ID empty in file: %s", m_path);
    // A layer without an ID is still kept, under id 0, after the warning.
    layer->m_id = *id ? HashText(id) : 0;
    // Clamped without a log line, unlike the coordinates of controls.
    layer->m_originX = std::clamp(node.attribute("X").as_int(), -kMaxCoordinate, kMaxCoordinate);
    layer->m_originY = std::clamp(node.attribute("Y").as_int(), -kMaxCoordinate, kMaxCoordinate);
    layer->m_isBlocking = node.attribute("isBlocking").as_bool(false);
    // An absent attribute means false here, although a fresh CLayer starts with true.
    layer->m_isDarkening = node.attribute("isDarkening").as_bool(false);
    layer->m_isAnimated = node.attribute("isAnimated").as_bool(true);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Comments and text between the elements are nodes too and must not be read as controls.
        if (child.type() != pugi::node_element) continue;
        if (CCtrlBase* control = ReadControl(child, *layer)) {
            // The layer lives on the heap, so this pointer stays good when its unique_ptr later
            // moves into m_definitions.
            control->m_owner = layer.get();
            layer->m_controls.emplace_back(control);
        }
    }
    return layer;
}

// The caller owns the result. Null means an unknown type, which costs the layer only that one
// control.
CCtrlBase* Loader::ReadControl(const pugi::xml_node& node, CLayer& layer) {
    const char* typeText = node.attribute("Type").value();
    const TypeName* found = nullptr;
    for (const TypeName& t : kTypes)
        if (std::strcmp(t.text, typeText) == 0) found = &t;
    if (!found) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Unknown control: %s. Skipping!", FromUtf8(typeText).c_str());
        return nullptr;
    }
    // Not tested for null, because each type in kTypes has a case in CreateControl.
    std::unique_ptr<CCtrlBase> control(CreateControl(found->type));
    m_controlName = FromUtf8(node.attribute("ID").value());
    // The type name stands in for a missing ID in messages only; m_id stays 0.
    if (m_controlName.empty()) m_controlName = FromUtf8(typeText);
    // A dialog keeps its default id and box; its ID attribute is used just for messages.
    if (found->type != CT_CINEMATICDIALOG) {
        const char* id = node.attribute("ID").value();
        control->m_id = *id ? HashText(id) : 0;
        control->m_rect = CRectXYWH{Coordinate(node, "X", -kMaxCoordinate), Coordinate(node, "Y", -kMaxCoordinate),
                                    Coordinate(node, "W", 0), Coordinate(node, "H", 0)};
    }
    switch (found->type) {
    case CT_BUTTON:
    case CT_WINDOW:
    case CT_LISTBOX:
        control->m_animID = Anim(node);
        control->m_fontID = FontIdx(node);
        // Text is optional for these three. Labels and checkboxes look up stringID even when it is
        // absent.
        control->m_stringID = OptionalStr(node, "stringID");
        break;
    case CT_FRAME:
    case CT_SLIDER: control->m_animID = Anim(node); break;
    case CT_SCORESLIST: {
        auto* scores = static_cast<CCtrlScoresList*>(control.get());
        scores->m_animID = Anim(node);
        scores->m_fontID = FontIdx(node);
        scores->m_stringID = OptionalStr(node, "stringIDnames");
        scores->m_scoresStringID = OptionalStr(node, "stringIDscores");
        // Both row titles are checked together, so one line is logged even if both are missing.
        if (scores->m_stringID < 0 || scores->m_scoresStringID < 0)
            Note(u"lacks stringIDnames or stringIDscores; those rows stay empty", FromUtf8(typeText));
        break;
    }
    case CT_LABEL: {
        auto* label = static_cast<CCtrlLabel*>(control.get());
        label->m_fontID = FontIdx(node);
        label->m_stringID = Str(node.attribute("stringID"));
        // One horizontal and one vertical flag are always set, and an unknown or missing value
        // falls to the last choice. No attributes at all give 0x11; wrapped text with center and
        // vcenter gives 0x140 + 0x02 + 0x20 = 0x162.
        uint16_t flags = 0;
        if (node.attribute("wrapText").as_bool(false)) flags |= 0x140;
        const std::string align = node.attribute("align").value();
        flags |= align == "right" ? 0x04 : align == "center" ? 0x02 : 0x01;
        const std::string valign = node.attribute("valign").value();
        flags |= valign == "top" ? 0x08 : valign == "vcenter" ? 0x20 : 0x10;
        label->m_textFlags = flags;
        break;
    }
    case CT_CHECKBOX:
        control->m_animID = Anim(node);
        control->m_fontID = FontIdx(node);
        control->m_stringID = Str(node.attribute("stringID"));
        break;
    case CT_INPUTBOX: {
        auto* box = static_cast<CCtrlInputbox*>(control.get());
        box->m_animID = Anim(node);
        box->m_fontID = FontIdx(node);
        const pugi::xml_attribute maxLen = node.attribute("maxLen");
        // A larger maxLen is cut to INPUTBOX_MAX_LEN, which also applies when the attribute is
        // absent.
        box->m_maxLen = maxLen ? std::min(maxLen.as_int(), INPUTBOX_MAX_LEN) : INPUTBOX_MAX_LEN;
        // Recorded on the layer, because only a layer with input boxes is to receive typed keys.
        layer.m_hasInputbox = true;
        break;
    }
    case CT_CINEMATICDIALOG: {
        auto* dialog = static_cast<CCtrlCinematicDialog*>(control.get());
        dialog->m_animID = Anim(node);
        dialog->m_fontID = FontIdx(node);
        ReadPages(node, *dialog);
        break;
    }
    default: break;
    }
    // Gives up ownership at the very end, so until then the unique_ptr deletes the control if an
    // exception is thrown.
    return control.release();
}

void Loader::ReadPages(const pugi::xml_node& node, CCtrlCinematicDialog& dialog) {
    for (pugi::xml_node page = node.first_child(); page; page = page.next_sibling()) {
        if (page.type() != pugi::node_element) continue;
        // Tested before the page is stored, so the index stays below DIALOG_MAX_PAGES. One warning
        // covers all the pages left out.
        if (dialog.m_pageCount >= DIALOG_MAX_PAGES) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__,
                        u"Interfaces XML: the dialog of layer %s has more than %d pages; the rest are left out.\n",
                        m_layerName.c_str(), DIALOG_MAX_PAGES);
            break;
        }
        // The page arrays run in parallel: string, speaker and alpha of one page share this index,
        // and the count goes up only after all three are set.
        const size_t i = static_cast<size_t>(dialog.m_pageCount);
        dialog.m_pageString[i] = Str(page.attribute("stringID"));
        int speaker = page.attribute("CharacterID").as_int();
        // The speaker is brought into range here, so later code can use it as an index below
        // DIALOG_SPEAKERS. The message counts pages from 1, the arrays from 0.
        if (speaker < 0 || speaker >= DIALOG_SPEAKERS) {
            ReportError(REPORT_WARNING, __FILE__, __LINE__,
                        u"Interfaces XML: page %d of the dialog of layer %s names speaker %d; speaker 0 speaks it.\n",
                        static_cast<int>(i) + 1, m_layerName.c_str(), speaker);
            speaker = 0;
        }
        dialog.m_pageCharacter[i] = speaker;
        dialog.m_pageAlpha[i] = 0.0f;
        ++dialog.m_pageCount;
    }
    // The dialog is kept with a count of 0, so code that uses the current page must allow for
    // having none.
    if (dialog.m_pageCount == 0)
        ReportError(REPORT_WARNING, __FILE__, __LINE__,
                    u"Interfaces XML: the dialog of layer %s has no pages; it closes on the first click.\n",
                    m_layerName.c_str());
}

} // namespace

HRESULT CControlsManager::LoadInterfacesXML(const char16_t* path) {
    // Release forgets the managers Init gave; a second load still needs them.
    CStringsManager* const strings = m_pStrings;
    CTexturedFontsManager* const fonts = m_pFonts;
    // This comes before any check of the new file, so a reload that fails has already released the
    // earlier load.
    if (m_loaded) Release();
    m_pStrings = strings;
    m_pFonts = fonts;

    pugi::xml_document doc;
    if (!LoadXmlFile(path, doc, XML_MAX_INTERFACES_BYTES)) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Unable to load Interfaces XML:%s\n", path ? path : u"");
        return E_FAIL;
    }
    const pugi::xml_node root = doc.child("Interfaces");
    // A missing root element or attribute reads as 0, so a file without an Interfaces root is also
    // turned away here.
    if (root.attribute("Version").as_float() != 1.0f) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Interfaces XML wrong version:%s\n", path);
        return E_FAIL;
    }
    const pugi::xml_attribute collection = root.attribute("SpriteCollection");
    if (!collection) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__, u"Interfaces XML didn't specify SpriteCollection!\n");
        return E_FAIL;
    }
    // The name comes from a file: it may only name a file beside the interfaces file.
    const std::u16string collectionName = FromUtf8(collection.value());
    if (!plat::IsSafeFileName(collectionName.c_str())) {
        ReportError(REPORT_WARNING, __FILE__, __LINE__,
                    u"Interfaces XML %s: the SpriteCollection has an unusable file name \"%s\"\n", path,
                    collectionName.c_str());
        return E_FAIL;
    }
    char16_t spritePath[kPathChars] = {};
    WStrCopy(spritePath, kPathChars, path);
    // Paths are built with backslashes, but one given by the platform may use slashes.
    size_t cut = 0;
    // Finds the end of the folder part: in "data\interfaces.xml" the separator is at index 4, so
    // cut is 5 and "data\" remains. Without a separator cut stays 0 and the collection name is
    // used alone.
    for (size_t i = 0; spritePath[i]; ++i)
        if (spritePath[i] == u'\\' || spritePath[i] == u'/') cut = i + 1;
    spritePath[cut] = 0;
    WStrAppend(spritePath, kPathChars, collectionName.c_str());
    // Has to succeed before the layers are read, since each control's animID is looked up in this
    // collection.
    const HRESULT hr = m_sprites.loadSpriteXML(spritePath);
    if (FAILED(hr)) {
        ReportError(REPORT_CRITICAL, __FILE__, __LINE__, u"FAILED(hr) HRESULT=%x", static_cast<unsigned>(hr));
        return hr;
    }
    Loader loader(m_sprites, m_pStrings, m_pFonts, path);
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        // Ids are not compared, so two layers with the same ID are both stored, in file order.
        m_definitions.push_back(loader.ReadLayer(node));
    }
    // Set only after the last layer is read. It is what makes the next call release this load
    // first.
    m_loaded = true;
    return S_OK;
}
