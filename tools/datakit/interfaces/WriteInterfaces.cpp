// Writes Data/interfaces/interfaces.xml: every layer and control the game opens or names, laid
// out around the screen point its callers open it at (the centre, for most).
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include <pugixml.hpp>

#include "Generators.h"
#include "base/content/StringIds.h"

namespace datakit {
namespace {

using Attrs = std::initializer_list<std::pair<const char*, std::string>>;

std::string N(int v) { return std::to_string(v); }

// Appends layers and their controls to the document under one root node. Layer returns a node that
// the other methods take as the parent for their controls, and the larger methods build whole
// dialogs from the small ones. pugi nodes are light handles into the document, so the document
// must outlive the Writer.
class Writer {
public:
    explicit Writer(pugi::xml_node root) : m_root(root) {}

    // Every layer is blocking, and its own X and Y are 0, so the controls' coordinates count from
    // the point where the layer is opened. Negative values lie left of or above that point.
    pugi::xml_node Layer(const char* id, bool darkening = true) {
        pugi::xml_node layer = m_root.append_child("Layer");
        layer.append_attribute("ID") = id;
        layer.append_attribute("X") = 0;
        layer.append_attribute("Y") = 0;
        layer.append_attribute("isBlocking") = "true";
        layer.append_attribute("isDarkening") = darkening ? "true" : "false";
        return layer;
    }

    // Common path for the fixed attributes of a control, followed by the extra ones in the order
    // given. A null id leaves the ID attribute out, as is done for labels, windows and frames that
    // nothing needs to find by name.
    pugi::xml_node Control(pugi::xml_node layer, const char* type, const char* id, int x, int y, int w, int h,
                           Attrs attrs) {
        pugi::xml_node c = layer.append_child("C");
        c.append_attribute("Type") = type;
        if (id) c.append_attribute("ID") = id;
        c.append_attribute("X") = x;
        c.append_attribute("Y") = y;
        c.append_attribute("W") = w;
        c.append_attribute("H") = h;
        for (const auto& [name, value] : attrs) {
            // Matches on the prefix, so stringIDnames and stringIDscores of the score list are
            // checked along with plain stringID. An unknown string is still added to the document,
            // but ok then keeps the file from being saved.
            if (std::string(name).rfind("stringID", 0) == 0) Check(value);
            c.append_attribute(name) = value.c_str();
        }
        return c;
    }

    // The text argument is a string ID, not the words to show. The height is fixed at 44, which
    // the layouts below count on when they stack buttons.
    void Button(pugi::xml_node layer, const char* id, int x, int y, int w, const char* text) {
        Control(layer, "Button", id, x, y, w, 44, {{"animID", "A_BUTTON"}, {"FontID", "FONTID_MED"}, {"stringID", text}});
    }
    void Title(pugi::xml_node layer, int x, int y, int w, const char* text) {
        Control(layer, "Label", nullptr, x, y, w, 34,
                {{"FontID", "FONTID_ORANGE"}, {"stringID", text}, {"align", "center"}, {"valign", "vcenter"}});
    }
    // For texts that may need more than one row; use Line for a short one.
    void Text(pugi::xml_node layer, int x, int y, int w, int h, const char* text, const char* font = "FONTID_MED") {
        Control(layer, "Label", nullptr, x, y, w, h,
                {{"FontID", font}, {"stringID", text}, {"wrapText", "true"}, {"align", "center"}, {"valign", "vcenter"}});
    }
    // Spans -215 to 215, centred on the opening point, so contents should stay within that width.
    // Only the vertical placement varies.
    void Window(pugi::xml_node layer, int y, int h, const char* title) {
        Control(layer, "Window", nullptr, -215, y, 430, h, {{"animID", "A_WINDOW"}, {"FontID", "FONTID_ORANGE"}, {"stringID", title}});
    }
    void Frame(pugi::xml_node layer, int x, int y, int w, int h) {
        Control(layer, "Frame", nullptr, x, y, w, h, {{"animID", "A_FRAME"}});
    }
    // A short line centred in the upper part of a dialog. Unwrapped: wrapped labels are also
    // justified, which spreads a short line's words apart, and they ignore vertical centring.
    void Line(pugi::xml_node layer, int x, int y, int w, int h, const char* text) {
        Control(layer, "Label", nullptr, x, y, w, h,
                {{"FontID", "FONTID_MED"}, {"stringID", text}, {"align", "center"}, {"valign", "vcenter"}});
    }
    // A question with a yes and a no button under it.
    void Question(const char* layerId, const char* text, const char* yesId, const char* yesText, const char* noText) {
        // The frame covers -90 to 80. The text ends at 4 and the buttons fill 20 to 64, which
        // leaves 16 pixels below them. The buttons run from -150 to -10 and from 10 to 150, evenly
        // about the centre.
        pugi::xml_node layer = Layer(layerId);
        Frame(layer, -230, -90, 460, 170);
        Line(layer, -222, -80, 444, 84, text);
        Button(layer, yesId, -150, 20, 140, yesText);
        // The refusing button carries the shared cancel ID in every question; only the accepting
        // one has an ID of its own.
        Button(layer, "CTRL_BUT_CANCEL", 10, 20, 140, noText);
    }
    // A message with one button, which must be the cancel button to close it anywhere.
    void Message(const char* layerId, const char* text) {
        pugi::xml_node layer = Layer(layerId);
        Frame(layer, -230, -80, 460, 150);
        Line(layer, -222, -70, 444, 76, text);
        Button(layer, "CTRL_BUT_CANCEL", -70, 20, 140, "STR_UI_BUT_OK");
    }
    void NewPlayer(const char* layerId, bool cancellable) {
        // Both variants share the input box and the confirm button's ID. The non-cancellable one
        // leaves out the cancel button and centres the other, from -70 to 70.
        pugi::xml_node layer = Layer(layerId);
        Frame(layer, -240, -110, 480, 220);
        Text(layer, -220, -100, 440, 40, "STR_UI_ENTER_NAME");
        Text(layer, -220, -60, 440, 26, "STR_UI_NAME_RULES", "FONTID_SMALL");
        Control(layer, "Inputbox", "CTRL_INPUT_NEWPLAYER", -150, -22, 300, 40,
                {{"animID", "A_INPUT"}, {"FontID", "FONTID_MED"}, {"maxLen", "10"}});
        if (cancellable) {
            Button(layer, "CTRL_BUT_NEWPLAYER", -150, 44, 140, "STR_UI_BUT_OK");
            Button(layer, "CTRL_BUT_CANCEL", 10, 44, 140, "STR_UI_BUT_CANCEL");
        } else {
            Button(layer, "CTRL_BUT_NEWPLAYER", -70, 44, 140, "STR_UI_BUT_OK");
        }
    }
    void Options(const char* layerId, bool withCredits) {
        pugi::xml_node layer = Layer(layerId);
        Window(layer, -190, 380, "STR_UI_TITLE_OPTIONS");
        // Labels run from -175 to -55 and sliders from -40 to 175, so each row ends as far right
        // of the centre as it begins left of it. A further entry needs its own y, 50 below the
        // last, and the checkboxes starting at -22 would have to move down.
        const struct { const char* label; const char* slider; int y; } sliders[] = {
            {"STR_UI_SOUND", "CTRL_SLIDER_SOUNDVOL", -130}, {"STR_UI_MUSIC", "CTRL_SLIDER_MUSICVOL", -80}};
        for (const auto& s : sliders) {
            Control(layer, "Label", nullptr, -175, s.y, 120, 30, {{"FontID", "FONTID_MED"}, {"stringID", s.label}, {"valign", "vcenter"}});
            Control(layer, "Slider", s.slider, -40, s.y, 215, 30, {{"animID", "A_SLIDER"}});
        }
        Control(layer, "Checkbox", "CTRL_CHECK_FULLSCREEN", -175, -22, 30, 30,
                {{"animID", "A_CHECK"}, {"FontID", "FONTID_MED"}, {"stringID", "STR_UI_FULLSCREEN"}});
        Control(layer, "Checkbox", "CTRL_CHECK_CUSTOMCURSOR", -175, 22, 30, 30,
                {{"animID", "A_CHECK"}, {"FontID", "FONTID_MED"}, {"stringID", "STR_UI_CURSOR"}});
        // Three buttons of 120 with gaps of 15 fill -195 to 195. Without the credits button the
        // remaining two are spread about the centre, from -135 to -15 and from 15 to 135.
        if (withCredits) {
            Button(layer, "CTRL_BUT_CREDITS", -195, 100, 120, "STR_UI_BUT_CREDITS");
            Button(layer, "CTRL_BUT_OK", -60, 100, 120, "STR_UI_BUT_OK");
            Button(layer, "CTRL_BUT_CANCEL", 75, 100, 120, "STR_UI_BUT_CANCEL");
        } else {
            Button(layer, "CTRL_BUT_OK", -135, 100, 120, "STR_UI_BUT_OK");
            Button(layer, "CTRL_BUT_CANCEL", 15, 100, 120, "STR_UI_BUT_CANCEL");
        }
    }
    // The number becomes part of the layer ID, so 3 gives LAYER_ID_DIALOG3. The control is built
    // by hand rather than through Control because it has no ID or position and holds Page
    // children.
    void Dialog(int n, std::initializer_list<std::pair<const char*, int>> pages) {
        const std::string id = "LAYER_ID_DIALOG" + N(n);
        pugi::xml_node layer = Layer(id.c_str());
        pugi::xml_node c = layer.append_child("C");
        c.append_attribute("Type") = "CinematicDialog";
        c.append_attribute("animID") = "A_DIALOG";
        c.append_attribute("FontID") = "FONTID_COMIC";
        for (const auto& [text, speaker] : pages) {
            // Page strings do not pass through Control, so they have to be checked here.
            Check(text);
            // Pages are appended in list order, each with the string to show and the number of its
            // speaker.
            pugi::xml_node page = c.append_child("Page");
            page.append_attribute("stringID") = text;
            page.append_attribute("CharacterID") = speaker;
        }
    }

    // Starts true and is never set back once a check fails, so WriteInterfaces can ask a single
    // time after all layers are built.
    bool ok = true;

private:
    // Reports the missing string and carries on, so one run lists them all instead of stopping at
    // the first. Only string IDs are checked; control, font and animation names are written as
    // given.
    void Check(const std::string& id) {
        if (StringPosition(id) < 0) {
            std::fprintf(stderr, "datakit: interfaces.xml names the string %s, which strings.xml lacks\n", id.c_str());
            ok = false;
        }
    }
    pugi::xml_node m_root;
};

// Fills the document in the order of the calls. The inner blocks limit each layer handle to its
// own controls, so a control cannot land in an earlier layer by mistake.
void WriteLayers(Writer& w) {
    {
        pugi::xml_node users = w.Layer("LAYER_ID_USERS");
        w.Window(users, -230, 450, "STR_UI_TITLE_PLAYERS");
        w.Control(users, "Listbox", "CTRL_LISTBOX_USERS", -165, -165, 330, 230, {{"animID", "A_LISTBOX"}, {"FontID", "FONTID_MED"}});
        w.Button(users, "CTRL_BUT_OK", -195, 95, 120, "STR_UI_BUT_OK");
        w.Button(users, "CTRL_BUT_ADDPLAYERWND", -60, 95, 120, "STR_UI_BUT_NEW");
        w.Button(users, "CTRL_BUT_DELPLAYERWND", 75, 95, 120, "STR_UI_BUT_DELETE");
        // Sits on a second row: the three buttons above end at 139 and this one starts at 152,
        // ending at 196 inside a window that reaches 220.
        w.Button(users, "CTRL_BUT_CANCEL", -60, 152, 120, "STR_UI_BUT_CANCEL");
    }
    // The first player cannot be cancelled: without a player nothing could be saved.
    w.NewPlayer("LAYER_ID_ADDUSER", false);
    w.NewPlayer("LAYER_ID_ADDUSERCANCEL", true);
    w.Question("LAYER_ID_DELUSER", "STR_UI_CONFIRM_DELETE", "CTRL_BUT_DEL_OK", "STR_UI_BUT_YES", "STR_UI_BUT_NO");
    w.Message("LAYER_ID_MSG_NAMEEXISTS", "STR_UI_MSG_NAMEEXISTS");
    w.Message("LAYER_ID_MSG_NAMESHORT", "STR_UI_MSG_NAMESHORT");
    {
        pugi::xml_node scores = w.Layer("LAYER_ID_HIGHSCORES");
        w.Window(scores, -220, 410, "STR_UI_TITLE_HIGHSCORES");
        // Rows start at the names' and the scores' first entries (145 and 155).
        w.Control(scores, "ScoresList", "CTRL_SCORESLIST_HIGHSCORES", -160, -162, 320, 236,
                  {{"animID", "A_FRAME"}, {"FontID", "FONTID_MED"}, {"stringIDnames", "STR_HS_NAME_1"},
                   {"stringIDscores", "STR_HS_SCORE_1"}});
        // Reads OK but carries the cancel ID, as in Message: the table has nothing to confirm and
        // the button only closes it.
        w.Button(scores, "CTRL_BUT_CANCEL", -70, 110, 140, "STR_UI_BUT_OK");
    }
    w.Options("LAYER_ID_OPTIONS", false);
    // Uses the same control IDs as LAYER_ID_OPTIONS and differs only in the credits button and the
    // button spacing.
    w.Options("LAYER_ID_OPTIONSMM", true);
    // "Quit" answers the question; its other answer is to stay, which "No" beside "Quit" does not say.
    w.Question("LAYER_ID_EXITGAME", "STR_UI_CONFIRM_QUIT", "CTRL_BUT_EXITGAME", "STR_UI_BUT_QUIT", "STR_UI_BUT_CANCEL");
    {
        // Blocking, so the board and the mini-games stand still under it. No restart here: in a
        // mini-game there is no board level to restart.
        pugi::xml_node menu = w.Layer("LAYER_ID_INGAME");
        // The window reaches from -165 to 155 and the buttons stand 55 apart, the last ending at
        // 109. A fifth at 120 would end at 164, so the window would have to grow with it.
        w.Window(menu, -165, 320, "STR_UI_TITLE_PAUSED");
        w.Button(menu, "CTRL_BUT_CANCEL", -100, -100, 200, "STR_UI_BUT_RESUME");
        w.Button(menu, "CTRL_BUT_IGM_OPTIONS", -100, -45, 200, "STR_UI_BUT_OPTIONS");
        w.Button(menu, "CTRL_BUT_IGM_SCORES", -100, 10, 200, "STR_UI_BUT_SCORES");
        w.Button(menu, "CTRL_BUT_IGM_EXIT", -100, 65, 200, "STR_UI_BUT_EXITLEVEL");
    }
    // The accepting buttons here have IDs of their own, ending in OK. CTRL_BUT_IGM_EXIT in the
    // menu and CTRL_BUT_IGM_EXITOK in the question thus stay distinct.
    w.Question("LAYER_ID_IGM_RESTART", "STR_UI_CONFIRM_RESTART", "CTRL_BUT_IGM_RESTARTOK", "STR_UI_BUT_YES", "STR_UI_BUT_NO");
    w.Question("LAYER_ID_IGM_EXITGAME", "STR_UI_CONFIRM_EXITLEVEL", "CTRL_BUT_IGM_EXITOK", "STR_UI_BUT_YES", "STR_UI_BUT_NO");
    {
        // Opened at (512, 540) over the board's own results window; no cancel, or the player
        // would be left with no way on.
        pugi::xml_node end = w.Layer("LAYER_ID_LEVELEND", false);
        // With the layer opened at (512, 540) the pair covers 322 to 502 and 522 to 702 across,
        // and 590 to 634 down.
        w.Button(end, "CTRL_BUT_RESTARTLEVEL", -190, 50, 180, "STR_UI_BUT_RESTART");
        w.Button(end, "CTRL_BUT_CONTINUELEVEL", 10, 50, 180, "STR_UI_BUT_CONTINUE");
    }
    // Speakers: 0 the librarian, 1 the traveller, 2 the owl.
    w.Dialog(1, {{"STR_DIALOG1_PAGE1", 0}, {"STR_DIALOG1_PAGE2", 0}, {"STR_DIALOG1_PAGE3", 2}});
    w.Dialog(2, {{"STR_DIALOG2_PAGE1", 0}, {"STR_DIALOG2_PAGE2", 0}, {"STR_DIALOG2_PAGE3", 1}});
    w.Dialog(3, {{"STR_DIALOG3_PAGE1", 0}, {"STR_DIALOG3_PAGE2", 0}, {"STR_DIALOG3_PAGE3", 2}});
    w.Dialog(4, {{"STR_DIALOG4_PAGE1", 0}, {"STR_DIALOG4_PAGE2", 0}, {"STR_DIALOG4_PAGE3", 1}});
    // The one dialog in which all three speakers take a turn; the others give the librarian the
    // first two pages.
    w.Dialog(5, {{"STR_DIALOG5_PAGE1", 0}, {"STR_DIALOG5_PAGE2", 1}, {"STR_DIALOG5_PAGE3", 2}});
    w.Dialog(6, {{"STR_DIALOG6_PAGE1", 0}, {"STR_DIALOG6_PAGE2", 0}, {"STR_DIALOG6_PAGE3", 1}});
    w.Dialog(7, {{"STR_DIALOG7_PAGE1", 0}, {"STR_DIALOG7_PAGE2", 0}, {"STR_DIALOG7_PAGE3", 2}});
}

} // namespace

// Builds the whole document in memory and saves it only when every string was found, so a missing
// string leaves an existing interfaces.xml untouched.
bool WriteInterfaces(const fs::path& programFolder) {
    pugi::xml_document doc;
    // Has to be appended before the root element, as an XML declaration must come first in the
    // file.
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("Interfaces");
    root.append_attribute("Version") = "1";
    root.append_attribute("SpriteCollection") = "interface.bsx";
    Writer writer(root);
    WriteLayers(writer);
    // No message is needed here, since Check has already printed one for each missing string.
    if (!writer.ok) return false;

    std::error_code ec;
    // A failure to create the folder is not tested here; it surfaces as the failed save below,
    // which is reported with the path.
    fs::create_directories(programFolder / "Data" / "interfaces", ec);
    const fs::path path = programFolder / "Data" / "interfaces" / "interfaces.xml";
    if (!doc.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
        std::fprintf(stderr, "datakit: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace datakit
