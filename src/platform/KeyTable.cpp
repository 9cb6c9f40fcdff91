// The one table from SDL keycodes to the Windows virtual-key numbers the game compares with.
#include "platform/Framework.h"
#include "platform/KeyTable.h"

#include <SDL_keycode.h>
#include <array>
#include <utility>

namespace plat {

namespace {

// Keys that SDL and Windows both name one by one. Letters, digits and function keys are ranges
// (below). Left and right modifiers share one code, as in a Windows key-down message.
constexpr std::array<std::pair<SDL_Keycode, uint32_t>, 56> kKeys{{
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB}, {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RSHIFT, VK_SHIFT}, {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU}, {SDLK_RALT, VK_MENU}, {SDLK_PAUSE, VK_PAUSE}, {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE}, {SDLK_PAGEUP, 33}, {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35}, {SDLK_HOME, 36}, {SDLK_LEFT, VK_LEFT}, {SDLK_UP, VK_UP}, {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN}, {SDLK_PRINTSCREEN, 44}, {SDLK_INSERT, 45}, {SDLK_DELETE, VK_DELETE},
    {SDLK_LGUI, 91}, {SDLK_RGUI, 92}, {SDLK_APPLICATION, 93},
    {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109}, {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111}, {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
    {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187}, {SDLK_COMMA, 188}, {SDLK_MINUS, 189}, {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191}, {SDLK_BACKQUOTE, 192}, {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
    {SDLK_KP_0, 96}, {SDLK_KP_1, 97}, {SDLK_KP_2, 98}, {SDLK_KP_3, 99}, {SDLK_KP_4, 100}, {SDLK_KP_5, 101},
    {SDLK_KP_6, 102}, {SDLK_KP_7, 103}, {SDLK_KP_8, 104}, {SDLK_KP_9, 105},
}};

constexpr std::array<SDL_Keycode, 12> kFunctionKeys{
    SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5, SDLK_F6, SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12,
};

} // namespace

uint32_t VirtualKeyFromSdl(int sdlKeycode) {
    // SDL names letters by their lower-case character; Windows by the upper-case one.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return static_cast<uint32_t>(sdlKeycode - SDLK_a + 'A');
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return static_cast<uint32_t>(sdlKeycode);
    for (size_t i = 0; i < kFunctionKeys.size(); ++i)
        if (kFunctionKeys[i] == sdlKeycode) return VK_F1 + static_cast<uint32_t>(i);
    for (const auto& [sdl, vk] : kKeys)
        if (sdl == sdlKeycode) return vk;
    return 0;
}

namespace detail {

int SdlKeyFromVirtualKey(uint32_t vk) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<int>(SDLK_a + (vk - 'A'));
    if (vk >= '0' && vk <= '9') return static_cast<int>(vk);
    if (vk >= VK_F1 && vk <= VK_F12) return kFunctionKeys[vk - VK_F1];
    for (const auto& [sdl, code] : kKeys)
        if (code == vk) return sdl;
    return 0;
}

} // namespace detail

} // namespace plat
