// Window events into the game's callbacks: keys through the key table, typed text as UTF-16
// units, the mouse in frame coordinates, focus with its pause rules, and the close. Injected test
// events are SDL events too, so they take exactly the same path.
#include "platform/Framework.h"
#include "platform/FrameworkState.h"
#include "platform/FrameworkWindowSystem.h"
#include "platform/InputText.h"
#include "platform/KeyTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace plat {

using detail::State;

namespace {

constexpr int kWheelDelta = 120;   // one notch, in the units the game's mouse callback expects

void SendMsg(WindowMsg msg, uintptr_t wParam = 0, intptr_t lParam = 0) {
    auto& s = State();
    if (!s.callbacks.onMsg) return;
    bool noFurther = false;
    s.callbacks.onMsg(msg, wParam, lParam, &noFurther);
}

intptr_t PackPosition(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

bool InsideWindow(int wx, int wy) {
    int w = 0, h = 0;
    detail::WindowSize(w, h);
    return wx >= 0 && wy >= 0 && wx < w && wy < h;
}

void Mouse(WindowMsg msg, int wx, int wy, int wheel) {
    auto& s = State();
    detail::WindowToFrame(wx, wy, s.mouseX, s.mouseY);
    // The cursor is chosen before each mouse message over the window, as the game expects.
    if (InsideWindow(wx, wy)) SendMsg(WindowMsg::SetCursor);
    const auto& b = s.buttons;
    if (s.callbacks.onMouse) s.callbacks.onMouse(b[0], b[1], b[2], b[3], b[4], wheel, s.mouseX, s.mouseY);
    SendMsg(msg, 0, PackPosition(s.mouseX, s.mouseY));
}

int ButtonSlot(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

void Activate(bool active) {
    auto& s = State();
    SendMsg(WindowMsg::Activate, active ? 1 : 0);
    s.active = active;
    if (active) {
        PauseTime(false);
        PauseRendering(false);
    } else if (detail::PauseAllowed() && !IsTimePaused()) {
        // Only time stops: rendering goes on so the game can show that it is paused.
        PauseTime(true);
    }
}

void Close() {
    auto& s = State();
    // The window manager may send both a window close and a quit for one click on the cross.
    if (s.closeHandled) return;
    s.closeHandled = true;
    SendMsg(WindowMsg::Close);
    PostQuit(0);
}

void Key(const SDL_KeyboardEvent& key) {
    auto& s = State();
    const uint32_t vk = VirtualKeyFromSdl(key.keysym.sym);
    if (vk == 0) return;
    const bool down = key.type == SDL_KEYDOWN;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    // Repeats arrive as further downs: a held Backspace keeps deleting.
    if (s.callbacks.onKeyboard) s.callbacks.onKeyboard(vk, down, alt);
    // The framework's only key of its own; a held Alt+Enter must not flip the screen back and forth.
    if (down && alt && vk == VK_RETURN && !key.repeat && s.callbacks.onToggleFullScreen)
        s.callbacks.onToggleFullScreen();
}

void Text(const char* utf8) {
    for (const char16_t unit : Utf8ToUtf16(utf8)) SendMsg(WindowMsg::Char, unit);
}

uint32_t OurWindowId() { return State().window ? SDL_GetWindowID(State().window) : 0; }

// Events of some other window of this process (a test's hidden one) are not the game's.
bool ForOtherWindow(uint32_t windowId) {
    const uint32_t ours = OurWindowId();
    return windowId != 0 && ours != 0 && windowId != ours;
}

void WindowDamaged() {
    if (State().device) State().device->WindowDamaged();
}

void WindowEvent(const SDL_WindowEvent& w) {
    if (ForOtherWindow(w.windowID)) return;
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE: Close(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Activate(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Activate(false); break;
    case SDL_WINDOWEVENT_ENTER: SendMsg(WindowMsg::MouseEnter); break;
    case SDL_WINDOWEVENT_LEAVE: SendMsg(WindowMsg::MouseLeave); break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        detail::RefreshRealWindowSize();
        WindowDamaged();
        break;
    // What the window showed is gone: an unchanged frame must be shown again all the same.
    case SDL_WINDOWEVENT_EXPOSED: WindowDamaged(); break;
    default: break;
    }
}

} // namespace

namespace detail {

void HandleEvent(const SDL_Event& e) {
    auto& s = State();
    switch (e.type) {
    case SDL_QUIT: Close(); break;   // also SIGINT and SIGTERM, which SDL turns into a quit
    case SDL_WINDOWEVENT: WindowEvent(e.window); break;
    case SDL_SYSWMEVENT:
        if (IsWindowDestroyedEvent(e)) MarkWindowGone();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (!ForOtherWindow(e.key.windowID)) Key(e.key);
        break;
    case SDL_TEXTINPUT:
        if (!ForOtherWindow(e.text.windowID)) Text(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        if (ForOtherWindow(e.motion.windowID) || e.motion.which == SDL_TOUCH_MOUSEID) break;
        Mouse(WindowMsg::MouseMove, e.motion.x, e.motion.y, 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (ForOtherWindow(e.button.windowID) || e.button.which == SDL_TOUCH_MOUSEID) break;
        const int slot = ButtonSlot(e.button.button);
        if (slot < 0) break;
        // A double click is just another press.
        s.buttons[static_cast<size_t>(slot)] = e.type == SDL_MOUSEBUTTONDOWN;
        Mouse(WindowMsg::MouseButton, e.button.x, e.button.y, 0);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (ForOtherWindow(e.wheel.windowID) || e.wheel.which == SDL_TOUCH_MOUSEID) break;
        int notches = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        int wx = 0, wy = 0;
        FrameToWindow(s.mouseX, s.mouseY, wx, wy);
        Mouse(WindowMsg::MouseWheel, wx, wy, notches * kWheelDelta);
        break;
    }
    default: break;
    }
}

void HandleWindowGone() {
    if (State().closeHandled) return;
    std::fprintf(stderr, "The window was destroyed from outside; closing\n");
    Close();
}

} // namespace detail

// The injected events carry our window's id, as SDL's own do.

void InjectMouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = OurWindowId();
    detail::FrameToWindow(x, y, e.motion.x, e.motion.y);
    State().injected.push_back(e);
}

void InjectMouseButton(int button, bool down) {
    static constexpr uint8_t kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    if (button < 0 || button > 2) return;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = OurWindowId();
    e.button.button = kButtons[button];
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // At the position of the last mouse report, which the queue may not have reached yet.
    int fx = State().mouseX, fy = State().mouseY;
    for (const SDL_Event& queued : State().injected) {
        if (queued.type != SDL_MOUSEMOTION) continue;
        detail::WindowToFrame(queued.motion.x, queued.motion.y, fx, fy);
    }
    detail::FrameToWindow(fx, fy, e.button.x, e.button.y);
    State().injected.push_back(e);
}

void InjectKey(uint32_t vk, bool down, bool alt) {
    const int sym = detail::SdlKeyFromVirtualKey(vk);
    if (sym == 0) {
        std::fprintf(stderr, "Injected key %u has no key on the keyboard table; dropped\n", vk);
        return;
    }
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = OurWindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    State().injected.push_back(e);
}

void InjectText(const char* utf8) {
    if (!utf8) return;
    std::string_view rest(utf8);
    constexpr size_t kCapacity = sizeof(SDL_TextInputEvent::text) - 1;
    while (!rest.empty()) {
        // Cut only between characters, never inside one.
        size_t n = std::min(rest.size(), kCapacity);
        while (n < rest.size() && n > 0 && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) --n;
        if (n == 0) n = std::min(rest.size(), kCapacity);
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = OurWindowId();
        std::memcpy(e.text.text, rest.data(), n);
        e.text.text[n] = '\0';
        State().injected.push_back(e);
        rest.remove_prefix(n);
    }
}

void InjectFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = OurWindowId();
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    State().injected.push_back(e);
}

void InjectWindowGone() { detail::MarkWindowGone(); }

void InjectClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = OurWindowId();
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    State().injected.push_back(e);
}

} // namespace plat
