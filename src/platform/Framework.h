// The application framework: the window, the device, the main loop with its timer and pause
// counters, the switch between window and full screen, and the callbacks into the game.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "platform/GfxDevice.h"
#include "platform/Result.h"

namespace plat {

// Window messages the game's message callback sees.
enum class WindowMsg {
    Created, Close, SetCursor, Char, MouseMove, MouseButton, MouseWheel, MouseLeave, MouseEnter,
    Activate,     // wParam 1 activated, 0 deactivated
};

// Key codes are the Windows virtual-key numbers.
enum : uint32_t {
    VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
    VK_PAUSE = 19, VK_ESCAPE = 27, VK_SPACE = 32, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39,
    VK_DOWN = 40, VK_DELETE = 46, VK_F1 = 112, VK_F4 = 115, VK_F12 = 123,
};
uint32_t VirtualKeyFromSdl(int sdlKeycode);   // 0 when the key has no code

struct Callbacks {
    HRESULT (*onCreateDevice)(Device*) = nullptr;
    HRESULT (*onResetDevice)(Device*) = nullptr;
    void (*onLostDevice)() = nullptr;
    void (*onDestroyDevice)() = nullptr;
    void (*onFrameMove)(Device*, double time, float elapsed) = nullptr;
    void (*onFrameRender)(Device*, double time, float elapsed) = nullptr;
    void (*onKeyboard)(uint32_t vk, bool keyDown, bool altDown) = nullptr;
    void (*onMouse)(bool left, bool right, bool middle, bool x1, bool x2, int wheel, int x, int y) = nullptr;
    // wParam: for Char the UTF-16 unit, for Activate 1/0.
    void (*onMsg)(WindowMsg msg, uintptr_t wParam, intptr_t lParam, bool* noFurtherProcessing) = nullptr;
    // Alt+Enter: the game's switch between window and full screen.
    void (*onToggleFullScreen)() = nullptr;
};
void SetCallbacks(const Callbacks& callbacks);

// Window 1024 x 768, not resizable, with the given title.
HRESULT CreateGameWindow(const char16_t* title);
// Creates the GL context and the device, then calls onCreateDevice and onResetDevice.
HRESULT CreateDevice(bool windowed, int width, int height);
Device* GetDevice();

// Checks the device (largest texture, alpha compare) and runs the loop until the quit message.
// Returns 0, or the failure of the check when the player declines to go on.
HRESULT MainLoop();
// Releases device and window (runs onLostDevice and onDestroyDevice when a device exists).
// Safe when nothing was made and when called twice; clears the quit message, the pauses and the
// loop hook for a next run, while GetExitCode keeps its value until the next window is made.
void Shutdown();

// The platform half of the switch: pause time and rendering, change mode (a lost + reset cycle
// of the callbacks), resume. Returns the result; IsWindowed() tells the outcome. A failed switch
// is undone once; when that fails too the framework posts the quit message and fails its exit
// code. May be called from inside onFrameMove. Full screen is the desktop's size, with the frame
// letterboxed and the mouse reported in frame coordinates.
HRESULT ChangeFullScreen(bool fullScreen);
bool IsWindowed();

void PostQuit(int value);
bool QuitPosted();
int QuitValue();
int GetExitCode();

// The game's rule for pausing on focus loss (it allows it only once loading has ended). Without a
// query, a focus loss never pauses time.
void SetPauseAllowedQuery(bool (*pauseAllowed)());

// Pause counters (clamped at 0). Pause(true, ...) increments, Pause(false, ...) decrements.
void PauseTime(bool pause);
void PauseRendering(bool pause);
bool IsTimePaused();
bool IsRenderingPaused();
bool IsActive();
double GetTime();

// The work area of the window's monitor, recorded at each change to a windowed device.
void GetWorkArea(int& width, int& height);
void ShowSystemCursor(bool show);
void RaiseWindow();

// Test seams. The virtual clock also skips the loop's idle sleeps, so stepped turns never wait.
void UseVirtualClock(bool on, double frameStep = 1.0 / 60.0);   // each turn advances time by frameStep
void SetLoopHook(std::function<void(uint64_t turn)> hook);      // called at the start of every turn
void InjectMouseMove(int x, int y);                             // frame coordinates 0..1023, 0..767
void InjectMouseButton(int button, bool down);                  // 0 left, 1 right, 2 middle
void InjectKey(uint32_t vk, bool down, bool alt = false);
void InjectText(const char* utf8);
void InjectFocus(bool gained);
void InjectClose();
void SetMaxTextureSizeOverride(int size);                       // 0: the real value
uint64_t TurnCount();
// Long stepped runs that look at no pixels draw only every n-th turn (n <= 1: every turn); the
// frame move runs in every turn all the same. Shutdown puts it back to every turn.
void SetDrawEvery(int n);
void InjectWindowGone();                                        // the window system destroyed the window

// Test seam: plays the window system's side of the size questions (for instance one that
// ignores the switch to full screen). An empty function asks the real window system; false
// means "cannot tell".
struct WindowSystemProbe {
    std::function<bool(int& width, int& height)> windowSize;    // the game window's real size
    std::function<bool(int& width, int& height)> displaySize;   // the display it is on
};
void SetWindowSystemProbe(WindowSystemProbe probe);

// Where the frame is presented in the window, in window pixels (letterboxed at whole pixels).
struct FramePlacement { int x = 0, y = 0, width = 0, height = 0; };
FramePlacement GetFramePlacement();
// The shortest time between two presented frames: one retrace of the window's display, 1/60 s
// when the display does not tell. The loop sleeps for the rest where the swap does not wait.
double GetFrameInterval();

} // namespace plat
