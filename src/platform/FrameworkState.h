// The framework's single state, shared by its parts: the window and device (Framework.cpp), the
// loop with its timer (MainLoop.cpp) and the translation of window events (InputEvents.cpp).
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include "platform/Framework.h"

namespace plat::detail {

struct FrameworkState {
    Callbacks callbacks;
    bool (*pauseAllowed)() = nullptr;

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Device> device;
    bool videoStarted = false;
    bool deviceCreated = false;   // onCreateDevice succeeded: onDestroyDevice is owed
    bool deviceReset = false;     // onResetDevice succeeded: onLostDevice is owed
    bool windowed = true;
    bool active = true;
    bool cursorShown = true;
    int workAreaWidth = kFrameWidth;
    int workAreaHeight = kFrameHeight;

    int timePauseCount = 0;
    int renderPauseCount = 0;
    double time = 0;
    uint64_t lastCounter = 0;
    bool virtualClock = false;
    double frameStep = 1.0 / 60.0;

    bool quitPosted = false;
    int quitValue = 0;
    int exitCode = 0;
    bool closeHandled = false;

    std::function<void(uint64_t)> loopHook;
    uint64_t turns = 0;
    int drawEvery = 1;   // test seam: only every n-th turn renders and presents
    std::deque<SDL_Event> injected;
    int maxTextureSizeOverride = 0;
    WindowSystemProbe windowSystemProbe;

    // The window's size as last asked of the window system (0: it could not tell).
    int realWidth = 0;
    int realHeight = 0;
    int refreshRate = 60;          // of the window's display, in Hz
    uint64_t lastPresent = 0;      // performance counter at the end of the last presented frame

    // Mouse as last reported, in frame coordinates, and the buttons left, right, middle, x1, x2.
    int mouseX = 0;
    int mouseY = 0;
    std::array<bool, 5> buttons{};
};

FrameworkState& State();

// The window's size in window pixels and in drawable pixels: the window system's real size
// where it tells, else SDL's.
void WindowSize(int& width, int& height);
void DrawableSize(int& width, int& height);
// Asks the window system for the window's real size again.
void RefreshRealWindowSize();
// The window system destroyed the window: the game hears a close.
void HandleWindowGone();

// Window pixels <-> frame pixels (1024 x 768), letterboxed as the device presents the frame.
void WindowToFrame(int wx, int wy, int& fx, int& fy);
void FrameToWindow(int fx, int fy, int& wx, int& wy);

// One event from SDL or from the test queue, through the same rules.
void HandleEvent(const SDL_Event& event);
// True when the game allows a focus loss to pause time.
bool PauseAllowed();

} // namespace plat::detail
