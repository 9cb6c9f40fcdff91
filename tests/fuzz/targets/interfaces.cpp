// The interfaces file over the kit's own interface collection, fonts and strings: every layer it
// defines opened, faded in, moused over, clicked, typed into, drawn, and closed again.
#include <cstdlib>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "Generators.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/HeadlessDrawing.h"
#include "sprites/SpriteSets.h"
#include "base/InputState.h"
#include "base/WideText.h"
#include "media/StringsManager.h"
#include "media/TexturedFont.h"
#include "ui/ControlsManager.h"
#include "ui/CtrlBase.h"

namespace {

// Layers opened per input: enough for a stack with blocking and darkening ones, few enough to
// keep each input quick.
constexpr size_t kMaxLayers = 8;

int IgnoreEvent(int, int, int, int, int) { return 0; }
void IgnoreSound(int) {}

// What the interfaces file refers to, written by the kit once per run.
struct KitContent {
    CStringsManager strings;
    CTexturedFontsManager fonts;
    KitContent() {
        const std::filesystem::path folder = fuzz::Folder();
        std::string error;
        if (!datakit::WriteStrings(folder) || !datakit::WriteFonts(folder) ||
            !datakit::WriteInterfaceSprites(folder / "Data", error))
            std::abort();
        // The sheet is decoded on every input's device; its size matters to no loader here.
        fuzz::WritePicture("Data/interfaces/interface.png", 16, 16);
        const std::u16string data = FromUtf8((folder / "Data").string()) + u"/";
        if (FAILED(strings.LoadStringsXML((data + u"strings.xml").c_str()))) std::abort();
        fonts.SetManagersPtr(&strings);
        for (const char16_t* name : {u"fontsmall", u"fontmed", u"fontorange", u"fontcomic"}) {
            int index = -1;
            if (FAILED(fonts.AddFontXML((data + u"fonts/" + name + u".bsx").c_str(), &index))) std::abort();
        }
    }
};

// The layer names in the file, read on their own: the manager keeps only their hashes.
std::vector<std::string> LayerNames(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    pugi::xml_document doc;
    if (!data || !doc.load_buffer(data, size)) return names;
    for (pugi::xml_node node : doc.child("Interfaces").children())
        if (node.type() == pugi::node_element && names.size() < kMaxLayers) names.emplace_back(node.attribute("ID").value());
    return names;
}

void Frame(CControlsManager& ui, fuzz::HeadlessDrawing& drawing, int x, int y, int button) {
    g_mouseX = x, g_mouseY = y;
    g_mouseXf = static_cast<float>(x), g_mouseYf = static_cast<float>(y);
    g_leftButton = button;
    ui.OnFrameMove(0.05f, 0.0f);
    // Tiled windows make drawing the dearest part; every release frame is enough to draw the
    // pressed and the hovered looks.
    if (button == BUTTON_RELEASED || button == BUTTON_UP) {
        ui.OnFrameRender();
        drawing.Discard();
    }
}

} // namespace

int fuzz::Fuzz_interfaces(const uint8_t* data, size_t size) {
    static KitContent kit;
    CStringsManager* const savedStrings = g_pStringsManager;
    const auto savedReport = g_guiEventReport;
    const auto savedSound = g_uiPlaySound;
    g_pStringsManager = &kit.strings;
    g_guiEventReport = &IgnoreEvent;
    g_uiPlaySound = &IgnoreSound;
    HeadlessDrawing drawing;
    {
        CControlsManager ui;
        ui.Init(&kit.strings, &kit.fonts);
        const std::u16string path = WriteInput("Data/interfaces/interfaces.xml", data, size);
        if (SUCCEEDED(ui.LoadInterfacesXML(path.c_str()))) {
            ui.OnCreateDevice(drawing.Device());
            for (const std::string& name : LayerNames(data, size)) ui.OpenLayer(name.c_str(), 0.0f, 512, 384);
            ui.ShowTooltip(0, true);
            // Over the screen in a coarse grid, pressing, dragging a little and releasing at each
            // point, so each control of the top layer is hovered and most are clicked.
            for (int y = 0; y < 768; y += 128)
                for (int x = 0; x < 1024; x += 160) {
                    Frame(ui, drawing, x, y, BUTTON_PRESSED);
                    Frame(ui, drawing, x + 40, y, BUTTON_HELD);
                    Frame(ui, drawing, x + 40, y, BUTTON_RELEASED);
                }
            for (char16_t ch : std::u16string(u"Fuzz name 1234567890")) ui.OnChar(ch);
            ui.OnKeyDown(8);
            ui.OnKeyDown(13);
            ui.CloseAllLayers(false);
            for (int i = 0; i < 4; ++i) Frame(ui, drawing, 0, 0, BUTTON_UP);   // faded out
            ui.OnDestroyDevice();
        }
        ui.Release();
    }
    g_leftButton = BUTTON_UP;
    g_mouseX = g_mouseY = 0;
    g_pStringsManager = savedStrings;
    g_guiEventReport = savedReport;
    g_uiPlaySound = savedSound;
    g_pUIFonts = nullptr;
    g_pUISprites = nullptr;
    return 0;
}
