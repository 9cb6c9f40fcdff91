// The window system's own answers about the game's window. On X11 the window's attributes give
// its real size, and an error handler of ours turns "that window no longer exists" into a
// close instead of Xlib's default of printing the error and exiting with 1. The X functions are
// taken from the X library SDL has loaded already, so the game needs no X library of its own at
// link time and runs unchanged on other drivers.
#include "platform/FrameworkWindowSystem.h"
#include "platform/FrameworkState.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#endif
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace plat::detail {

namespace {

std::atomic<bool> g_windowGone{false};

#if defined(SDL_VIDEO_DRIVER_X11)

using GetWindowAttributesFn = Status (*)(Display*, Window, XWindowAttributes*);
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandlerFn = ErrorHandler (*)(ErrorHandler);
using InternAtomFn = Atom (*)(Display*, const char*, Bool);
using ChangePropertyFn = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
using GetNormalHintsFn = Status (*)(Display*, Window, XSizeHints*, long*);
using SetNormalHintsFn = void (*)(Display*, Window, XSizeHints*);

struct XFunctions {
    GetWindowAttributesFn getWindowAttributes = nullptr;
    SetErrorHandlerFn setErrorHandler = nullptr;
    InternAtomFn internAtom = nullptr;
    ChangePropertyFn changeProperty = nullptr;
    GetNormalHintsFn getNormalHints = nullptr;
    SetNormalHintsFn setNormalHints = nullptr;
};

const XFunctions& X() {
    static const XFunctions functions = [] {
        XFunctions f;
        // Only a library that is loaded already: without X in the process there is no X window.
        void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!library) return f;
        f.getWindowAttributes = reinterpret_cast<GetWindowAttributesFn>(dlsym(library, "XGetWindowAttributes"));
        f.setErrorHandler = reinterpret_cast<SetErrorHandlerFn>(dlsym(library, "XSetErrorHandler"));
        f.internAtom = reinterpret_cast<InternAtomFn>(dlsym(library, "XInternAtom"));
        f.changeProperty = reinterpret_cast<ChangePropertyFn>(dlsym(library, "XChangeProperty"));
        f.getNormalHints = reinterpret_cast<GetNormalHintsFn>(dlsym(library, "XGetWMNormalHints"));
        f.setNormalHints = reinterpret_cast<SetNormalHintsFn>(dlsym(library, "XSetWMNormalHints"));
        return f;
    }();
    return functions;
}

std::atomic<unsigned long> g_watchedWindow{0};
ErrorHandler g_previousHandler = nullptr;
bool g_handlerInstalled = false;

// Runs inside whatever X call received the error, so it only records.
int OnXError(Display* display, XErrorEvent* error) {
    const unsigned long watched = g_watchedWindow.load();
    const bool aboutOurWindow = watched != 0 && error->resourceid == watched;
    // Once the window is gone, every call still queued for it fails in its own way (drawing,
    // the GL swap, its destruction at shut-down); none of them matters any more.
    if (aboutOurWindow || g_windowGone.load()) {
        g_windowGone.store(true);
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

bool X11Window(SDL_Window* window, Display*& display, Window& xwindow) {
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr && xwindow != 0;
}

#endif

} // namespace

bool RealWindowSize(SDL_Window* window, int& width, int& height) {
    const auto& probe = State().windowSystemProbe.windowSize;
    if (probe) return probe(width, height);
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (g_windowGone.load() || !X().getWindowAttributes || !X11Window(window, display, xwindow)) return false;
    XWindowAttributes attributes{};
    if (X().getWindowAttributes(display, xwindow, &attributes) == 0 || g_windowGone.load()) return false;
    if (attributes.width <= 0 || attributes.height <= 0) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

bool DisplaySize(SDL_Window* window, int& width, int& height) {
    const auto& probe = State().windowSystemProbe.displaySize;
    if (probe) return probe(width, height);
    const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
    SDL_Rect bounds{};
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return false;
    width = bounds.w;
    height = bounds.h;
    return true;
}

void WatchWindow(SDL_Window* window) {
    g_windowGone.store(false);
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Window(window, display, xwindow)) return;
    g_watchedWindow.store(xwindow);
    // SDL reports the raw destruction of the window only when asked for raw events.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (!g_handlerInstalled && X().setErrorHandler) {
        // Installed for the rest of the process: errors about a destroyed window can still
        // arrive while the display closes.
        g_previousHandler = X().setErrorHandler(OnXError);
        g_handlerInstalled = true;
    }
#else
    (void)window;
#endif
}

bool WindowGone() { return g_windowGone.load(); }

bool CanDestroyWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    return !(g_windowGone.load() && X11Window(window, display, xwindow));
#else
    (void)window;
    return true;
#endif
}

void MapFullScreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X().internAtom || !X().changeProperty || !X11Window(window, display, xwindow)) return;
    // The initial state of a window not yet mapped: the window manager reads it when it maps.
    const Atom state = X().internAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = X().internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    if (state == None || fullScreen == None) return;
    X().changeProperty(display, xwindow, state, XA_ATOM, 32, PropModeReplace,
                       reinterpret_cast<const unsigned char*>(&fullScreen), 1);
    // The fixed window's size limits would keep the full-screen window at 1024 x 768 until SDL
    // lifts them after the mapping; lifted now (SDL sets them again when it goes back).
    if (X().getNormalHints && X().setNormalHints) {
        XSizeHints hints{};
        long supplied = 0;
        if (X().getNormalHints(display, xwindow, &hints, &supplied) != 0) {
            hints.flags &= ~(PMinSize | PMaxSize);
            X().setNormalHints(display, xwindow, &hints);
        }
    }
#else
    (void)window;
#endif
}

void MarkWindowGone() { g_windowGone.store(true); }

bool IsWindowDestroyedEvent(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    const unsigned long watched = g_watchedWindow.load();
    return x.type == DestroyNotify && watched != 0 && x.xdestroywindow.window == watched;
#else
    (void)event;
    return false;
#endif
}

} // namespace plat::detail
