// What only the window system itself can tell about the game's window: its real size (SDL may
// report a full-screen size the window never got) and whether the window still exists.
#pragma once
#include <SDL.h>

namespace plat::detail {

// The window's size in pixels as the window system has it, through the test probe when one is
// set; false when neither can tell (a driver other than X11).
bool RealWindowSize(SDL_Window* window, int& width, int& height);
// The size of the display the window is on, through the test probe when one is set.
bool DisplaySize(SDL_Window* window, int& width, int& height);

// Starts watching the window: window-system errors about it (the window was destroyed from
// outside) mark it gone instead of ending the process. Safe to call for every new window.
void WatchWindow(SDL_Window* window);
// True once the window system has destroyed the watched window.
bool WindowGone();
void MarkWindowGone();
// True for SDL's raw window-system event that says the watched window was destroyed.
bool IsWindowDestroyedEvent(const SDL_Event& event);
// False when the window system's window is gone: SDL's destruction would then wait for good for
// the window's unmapping, which never comes. The process lets the window go with it instead.
bool CanDestroyWindow(SDL_Window* window);
// Asks the window manager, before the hidden window is first shown, to map it full screen at
// once, so it never appears decorated on its way there. No effect off X11.
void MapFullScreen(SDL_Window* window);

} // namespace plat::detail
