// Modal message boxes through SDL, with a plain-text fallback on standard error when there is no
// display, and the test seam that presets answers and records every box.
#include "platform/System.h"
#include "platform/InputText.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

ShownMessageBox g_lastBox;
std::optional<MsgAnswer> g_presetAnswer;

MsgAnswer DefaultAnswer(MsgButtons buttons) {
    // Whoever cannot be asked has not agreed: a question counts as declined.
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
}

// The headless drivers have no screen to put a box on; SDL would otherwise try X11 or Wayland
// behind their back and could block a test run on an invisible box.
bool HeadlessVideo() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = std::getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

Uint32 IconFlag(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case MsgIcon::Warning:
    case MsgIcon::Question: return SDL_MESSAGEBOX_WARNING;   // SDL has no question icon
    case MsgIcon::Information: return SDL_MESSAGEBOX_INFORMATION;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

void WriteToStderr(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
}

} // namespace

MsgAnswer ShowMessageBox(const char16_t* title, const char16_t* text, MsgButtons buttons, MsgIcon icon) {
    g_lastBox.title = title ? title : u"";
    g_lastBox.text = text ? text : u"";
    g_lastBox.buttons = buttons;
    g_lastBox.icon = icon;
    ++g_lastBox.count;
    if (g_presetAnswer) return *g_presetAnswer;

    const std::string title8 = Utf16ToUtf8(g_lastBox.title);
    const std::string text8 = Utf16ToUtf8(g_lastBox.text);
    if (HeadlessVideo()) {
        WriteToStderr(title8, text8);
        return DefaultAnswer(buttons);
    }

    enum { kIdOk = 1, kIdYes = 2, kIdNo = 3 };
    const SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdOk, "OK"},
    };
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIdYes, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdNo, "No"},
    };
    SDL_MessageBoxData data{};
    data.flags = IconFlag(icon);
    data.window = nullptr;   // no owner, so it also works before or without the game's window
    data.title = title8.c_str();
    data.message = text8.c_str();
    if (buttons == MsgButtons::YesNo) {
        data.numbuttons = 2;
        data.buttons = yesNoButtons;
    } else {
        data.numbuttons = 1;
        data.buttons = okButtons;
    }
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        WriteToStderr(title8, text8);
        return DefaultAnswer(buttons);
    }
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    // Closing the box (pressed stays -1) is no consent either.
    return pressed == kIdYes ? MsgAnswer::Yes : MsgAnswer::No;
}

void SetMessageBoxAnswer(std::optional<MsgAnswer> answer) { g_presetAnswer = answer; }

const ShownMessageBox& LastMessageBox() { return g_lastBox; }

} // namespace plat
