// The application framework over SDL: the game's window, its OpenGL context and drawing device,
// the device callbacks, the switch between window and full screen, pauses, quit and exit code.
#include "platform/Framework.h"
#include "platform/FrameworkGL.h"
#include "platform/FrameworkState.h"
#include "platform/FrameworkWindowSystem.h"
#include "platform/InputText.h"
#include "platform/System.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

namespace plat {

namespace detail {

FrameworkState& State() {
    static FrameworkState state;
    return state;
}

namespace {

// The frame sits centred in the window at the largest scale that fits, rounded to whole pixels
// exactly as the device presents it, so a click lands on the pixel drawn under it.
struct Letterbox {
    int offsetX = 0;
    int offsetY = 0;
    int width = kFrameWidth;    // the frame's size in the window
    int height = kFrameHeight;
};

Letterbox CurrentLetterbox() {
    Letterbox box;
    FrameworkState& s = State();
    if (!s.window) return box;
    int w = 0, h = 0;
    WindowSize(w, h);
    if (w <= 0 || h <= 0) return box;
    const double scale = std::min(static_cast<double>(w) / kFrameWidth, static_cast<double>(h) / kFrameHeight);
    box.width = std::max(1, static_cast<int>(std::lround(kFrameWidth * scale)));
    box.height = std::max(1, static_cast<int>(std::lround(kFrameHeight * scale)));
    box.offsetX = (w - box.width) / 2;
    box.offsetY = (h - box.height) / 2;
    return box;
}

} // namespace

void RefreshRealWindowSize() {
    FrameworkState& s = State();
    s.realWidth = s.realHeight = 0;
    int w = 0, h = 0;
    if (s.window && RealWindowSize(s.window, w, h)) {
        s.realWidth = w;
        s.realHeight = h;
    }
}

namespace {

// The window system's real size where it told one, else what SDL reports through `sdlSize`.
void SizeOf(void (*sdlSize)(SDL_Window*, int*, int*), int& width, int& height) {
    const FrameworkState& s = State();
    width = height = 0;
    if (s.realWidth > 0 && s.realHeight > 0) {
        width = s.realWidth;
        height = s.realHeight;
    } else if (s.window) {
        sdlSize(s.window, &width, &height);
    }
}

} // namespace

void WindowSize(int& width, int& height) { SizeOf(SDL_GetWindowSize, width, height); }

// The window system counts in pixels, as the drawable does.
void DrawableSize(int& width, int& height) { SizeOf(SDL_GL_GetDrawableSize, width, height); }

void WindowToFrame(int wx, int wy, int& fx, int& fy) {
    const Letterbox box = CurrentLetterbox();
    fx = static_cast<int>(std::floor(static_cast<double>(wx - box.offsetX) * kFrameWidth / box.width));
    fy = static_cast<int>(std::floor(static_cast<double>(wy - box.offsetY) * kFrameHeight / box.height));
    // A full screen has no outside: the bars belong to the screen's edge. In a window the position
    // may leave the client area while a button holds the mouse, as the game expects.
    if (!State().windowed) {
        fx = std::clamp(fx, 0, kFrameWidth - 1);
        fy = std::clamp(fy, 0, kFrameHeight - 1);
    }
}

void FrameToWindow(int fx, int fy, int& wx, int& wy) {
    const Letterbox box = CurrentLetterbox();
    // The centre of the frame pixel, so mapping back gives the same pixel at any scale.
    wx = box.offsetX + static_cast<int>(std::floor((fx + 0.5) * box.width / kFrameWidth));
    wy = box.offsetY + static_cast<int>(std::floor((fy + 0.5) * box.height / kFrameHeight));
}

bool PauseAllowed() {
    const FrameworkState& s = State();
    return s.pauseAllowed && s.pauseAllowed();
}

} // namespace detail

using detail::State;
using detail::RefreshRealWindowSize;
using detail::DisplaySize;
using detail::RealWindowSize;
using detail::WindowGone;

namespace {

// The work area of the window's monitor: the monitor without panels and docks.
void RecordWorkArea() {
    auto& s = State();
    if (!s.window) return;
    const int display = SDL_GetWindowDisplayIndex(s.window);
    SDL_Rect area{};
    if (display >= 0 && (SDL_GetDisplayUsableBounds(display, &area) == 0 || SDL_GetDisplayBounds(display, &area) == 0) &&
        area.w > 0 && area.h > 0) {
        s.workAreaWidth = area.w;
        s.workAreaHeight = area.h;
    } else {
        std::fprintf(stderr, "The size of the desktop is unknown (%s); taking 1024 x 768\n", SDL_GetError());
        s.workAreaWidth = kFrameWidth;
        s.workAreaHeight = kFrameHeight;
    }
}

void RecordRefreshRate() {
    auto& s = State();
    SDL_DisplayMode mode{};
    const int display = s.window ? SDL_GetWindowDisplayIndex(s.window) : -1;
    const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
    s.refreshRate = known ? mode.refresh_rate : 60;
}

// How long a window manager may take to give the window the whole display; without one the
// switch never takes, and this is how long the start waits before it goes on in a window.
constexpr auto kFullScreenWait = std::chrono::milliseconds(750);
constexpr auto kFullScreenPoll = std::chrono::milliseconds(5);

// SDL reports success, the full-screen flag and the display's size even where nothing resized
// the window (a display without a window manager); only the window system's size tells.
bool FullScreenTook() {
    auto& s = State();
    int displayW = 0, displayH = 0;
    if (!DisplaySize(s.window, displayW, displayH)) return true;   // nothing to compare with
    const auto deadline = std::chrono::steady_clock::now() + kFullScreenWait;
    for (;;) {
        SDL_PumpEvents();
        int w = 0, h = 0;
        if (!RealWindowSize(s.window, w, h)) return !WindowGone();   // this window system cannot tell
        if (w >= displayW && h >= displayH) return true;
        if (std::chrono::steady_clock::now() >= deadline) {
            std::fprintf(stderr, "Full screen did not take (the window stays %d x %d on a %d x %d display)\n", w, h,
                         displayW, displayH);
            return false;
        }
        std::this_thread::sleep_for(kFullScreenPoll);
    }
}

// Puts the window into desktop full screen or back; the frame is letterboxed into whatever size
// that gives, so no display mode is ever changed. A window still hidden is shown here, once its
// mode is set, so it never appears decorated on its way to full screen.
bool SetWindowMode(bool windowed) {
    auto& s = State();
    if (SDL_SetWindowFullscreen(s.window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "Switching to %s failed: %s\n", windowed ? "a window" : "full screen", SDL_GetError());
        return false;
    }
    if (windowed) SDL_SetWindowSize(s.window, kFrameWidth, kFrameHeight);
    if (!windowed) {
        if (SDL_GetWindowFlags(s.window) & SDL_WINDOW_HIDDEN) detail::MapFullScreen(s.window);
        SDL_ShowWindow(s.window);
        if (!FullScreenTook()) {
            RefreshRealWindowSize();
            return false;
        }
    }
    // The mouse stays on the game's screen in full screen, as a full-screen game's cursor does.
    SDL_SetWindowGrab(s.window, windowed ? SDL_FALSE : SDL_TRUE);
    s.windowed = windowed;
    RefreshRealWindowSize();
    RecordRefreshRate();
    return true;
}

// Large blocks (decoded pictures and sounds, their temporary copies) get pages of their own and
// give them back when freed. Left to itself, glibc raises that limit after the first large free,
// and the game's pictures and sounds then leave holes in the heap that stay resident for good.
void KeepLargeBlocksApart() {
    static const bool done = [] {
        constexpr int kLargeBlockBytes = 128 * 1024;
        mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
        mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
        return true;
    }();
    (void)done;
}

HRESULT ResetDeviceObjects() {
    auto& s = State();
    const HRESULT hr = s.callbacks.onResetDevice ? s.callbacks.onResetDevice(s.device.get()) : S_OK;
    s.deviceReset = SUCCEEDED(hr);
    // A reset that stopped half-way has made some objects; the lost hook releases them (the
    // game's hooks accept a release of what was never made).
    if (FAILED(hr) && s.callbacks.onLostDevice) s.callbacks.onLostDevice();
    return hr;
}

void LoseDeviceObjects() {
    auto& s = State();
    if (!s.deviceReset) return;
    s.deviceReset = false;
    if (s.callbacks.onLostDevice) s.callbacks.onLostDevice();
}

// One change of mode with the lost + reset cycle the game's device objects go through.
HRESULT ChangeDevice(bool windowed) {
    auto& s = State();
    LoseDeviceObjects();
    if (!SetWindowMode(windowed)) return E_FAIL;
    if (windowed) RecordWorkArea();
    if (!s.device) return S_OK;
    return ResetDeviceObjects();
}

void ShowGraphicsError(const char* what) {
    const std::string text = std::string("The game could not start its graphics: ") + what +
                             ".\nIt needs OpenGL 3.3.\n" + SDL_GetError();
    ShowMessageBox(u"Graphics Error", Utf8ToUtf16(text).c_str(), MsgButtons::Ok, MsgIcon::Error);
}

} // namespace

void SetCallbacks(const Callbacks& callbacks) { State().callbacks = callbacks; }
void SetPauseAllowedQuery(bool (*pauseAllowed)()) { State().pauseAllowed = pauseAllowed; }

HRESULT CreateGameWindow(const char16_t* title) {
    auto& s = State();
    const std::string title8 = Utf16ToUtf8(title ? std::u16string_view(title) : std::u16string_view());
    if (s.window) {
        // A second creation is no error, as registering an existing window class is none.
        SDL_SetWindowTitle(s.window, title8.c_str());
        return S_OK;
    }
    s.exitCode = 0;
    KeepLargeBlocksApart();
    if (!detail::StartVideo()) {
        s.exitCode = 1;
        return E_NOTAVAILABLE;
    }
    s.videoStarted = true;
    detail::SetContextAttributes();
    // Not resizable and without a maximise box: the game draws a fixed 1024 x 768 screen.
    // Hidden until its mode is set (the main loop or the switch to full screen shows it).
    s.window = SDL_CreateWindow(title8.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kFrameWidth,
                                kFrameHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!s.window) {
        std::fprintf(stderr, "The window could not be created: %s\n", SDL_GetError());
        s.exitCode = 1;
        return E_FAIL;
    }
    SDL_SetWindowMinimumSize(s.window, kFrameWidth, kFrameHeight);
    detail::WatchWindow(s.window);
    RefreshRealWindowSize();
    RecordRefreshRate();
    SDL_StartTextInput();
    s.windowed = true;
    s.active = true;
    if (s.callbacks.onMsg) {
        bool noFurther = false;
        s.callbacks.onMsg(WindowMsg::Created, 0, 0, &noFurther);
    }
    return S_OK;
}

HRESULT CreateDevice(bool windowed, int width, int height) {
    auto& s = State();
    if (!s.window) return E_FAIL;
    if (s.device) return S_OK;
    if (width != kFrameWidth || height != kFrameHeight)
        std::fprintf(stderr, "The frame is always 1024 x 768 (asked for %d x %d)\n", width, height);

    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        ShowGraphicsError("no OpenGL 3.3 context");
        s.exitCode = 1;
        return E_NOTAVAILABLE;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    // One frame per vertical retrace; drivers that cannot do it simply run unsynchronised.
    if (SDL_GL_SetSwapInterval(1) != 0) std::fprintf(stderr, "No vertical sync: %s\n", SDL_GetError());

    auto device = std::make_unique<Device>();
    if (!device->InitGL()) {
        ShowGraphicsError("the drawing device did not start");
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
        s.exitCode = 1;
        return E_NOTAVAILABLE;
    }
    s.device = std::move(device);

    if (!windowed && !SetWindowMode(false)) SetWindowMode(true);
    if (s.windowed) RecordWorkArea();

    if (s.callbacks.onCreateDevice) {
        const HRESULT hr = s.callbacks.onCreateDevice(s.device.get());
        if (FAILED(hr)) return hr;
    }
    s.deviceCreated = true;
    return ResetDeviceObjects();
}

Device* GetDevice() { return State().device.get(); }

void Shutdown() {
    auto& s = State();
    LoseDeviceObjects();
    if (s.deviceCreated) {
        s.deviceCreated = false;
        if (s.callbacks.onDestroyDevice) s.callbacks.onDestroyDevice();
    }
    // A window destroyed from outside is left to the end of the process: SDL would wait for it.
    const bool destroyable = !s.window || detail::CanDestroyWindow(s.window);
    if (s.device) {
        // The context is still current on this thread; making it current again would name a
        // drawable that no longer exists.
        if (s.context && destroyable) SDL_GL_MakeCurrent(s.window, s.context);
        s.device->ShutdownGL();
        s.device.reset();
    }
    if (s.context) {
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
    }
    if (s.window) {
        SDL_StopTextInput();
        if (destroyable) SDL_DestroyWindow(s.window);
        else std::fprintf(stderr, "The destroyed window is left to the end of the program\n");
        s.window = nullptr;
    }
    // What a run leaves behind must not leak into the next one (tests run many in one process);
    // the exit code stays readable until the next window is made.
    s.windowed = true;
    s.active = true;
    s.cursorShown = true;
    s.timePauseCount = 0;
    s.renderPauseCount = 0;
    s.time = 0;
    s.quitPosted = false;
    s.quitValue = 0;
    s.closeHandled = false;
    s.loopHook = nullptr;
    s.turns = 0;
    s.drawEvery = 1;
    s.realWidth = s.realHeight = 0;
    s.lastPresent = 0;
    s.injected.clear();
    s.mouseX = s.mouseY = 0;
    s.buttons = {};
}

HRESULT ChangeFullScreen(bool fullScreen) {
    auto& s = State();
    if (!s.window) return E_FAIL;
    const bool wasWindowed = s.windowed;
    PauseTime(true);
    PauseRendering(true);
    HRESULT hr = ChangeDevice(!fullScreen);
    if (FAILED(hr)) {
        // Undo once; a second failure leaves no usable device, so the framework gives up.
        const HRESULT back = ChangeDevice(wasWindowed);
        if (FAILED(back)) {
            std::fprintf(stderr, "Neither full screen nor the window works any more; ending\n");
            s.exitCode = 1;
            PostQuit(0);
        }
    }
    PauseTime(false);
    PauseRendering(false);
    // The letterbox moved under a mouse that did not: where the game draws its own cursor, it
    // would stay at its old place until the mouse moved.
    if (s.window && SDL_GetMouseFocus() == s.window) {
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(s.window, &wx, &wy);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(s.window);
        e.motion.x = gx - wx;
        e.motion.y = gy - wy;
        s.injected.push_back(e);
    }
    return hr;
}

bool IsWindowed() { return State().windowed; }

void PostQuit(int value) {
    auto& s = State();
    // The first quit message is the one the loop takes; later ones change nothing.
    if (s.quitPosted) return;
    s.quitPosted = true;
    s.quitValue = value;
}

bool QuitPosted() { return State().quitPosted; }
int QuitValue() { return State().quitValue; }
int GetExitCode() { return State().exitCode; }

void PauseTime(bool pause) {
    auto& s = State();
    s.timePauseCount = std::max(0, s.timePauseCount + (pause ? 1 : -1));
}

void PauseRendering(bool pause) {
    auto& s = State();
    s.renderPauseCount = std::max(0, s.renderPauseCount + (pause ? 1 : -1));
}

bool IsTimePaused() { return State().timePauseCount > 0; }
bool IsRenderingPaused() { return State().renderPauseCount > 0; }
bool IsActive() { return State().active; }
double GetTime() { return State().time; }

void GetWorkArea(int& width, int& height) {
    width = State().workAreaWidth;
    height = State().workAreaHeight;
}

void ShowSystemCursor(bool show) {
    auto& s = State();
    if (!s.videoStarted || s.cursorShown == show) return;
    s.cursorShown = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void RaiseWindow() {
    auto& s = State();
    if (!s.window) return;
    SDL_ShowWindow(s.window);
    SDL_RestoreWindow(s.window);
    SDL_RaiseWindow(s.window);
}

void SetMaxTextureSizeOverride(int size) { State().maxTextureSizeOverride = std::max(0, size); }

void SetWindowSystemProbe(WindowSystemProbe probe) {
    State().windowSystemProbe = std::move(probe);
    detail::RefreshRealWindowSize();
}

FramePlacement GetFramePlacement() {
    const detail::Letterbox box = detail::CurrentLetterbox();
    return FramePlacement{box.offsetX, box.offsetY, box.width, box.height};
}

double GetFrameInterval() { return 1.0 / std::max(1, State().refreshRate); }

} // namespace plat
