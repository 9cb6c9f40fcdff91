// Mouse and keyboard state of the game, and the framework's input and window-message callbacks.
#pragma once
#include <cstdint>
#include "base/content/AnimIds.h"
#include "platform/Framework.h"
#include "base/InputState.h"

// The next edge state of a button from its state in the last frame and its raw state now.
int NextButtonState(int state, bool down);

void MouseProc(bool left, bool right, bool middle, bool x1, bool x2, int wheel, int x, int y);
// Once per frame, at the end of the frame update. A press since the last update counts as down
// even when the button is up again (a tap inside one frame).
void UpdateMouseButtons();
// Drops presses not yet read (a new run of the game starts with none).
void ForgetMousePresses();
// The custom cursor's animation in the interface sprites.
// True when the game's own cursor is on and can be drawn (its sprite has a texture); only then
// may the system cursor be hidden.
bool CustomCursorDrawable();
void KeyboardProc(uint32_t vk, bool keyDown, bool altDown);
void MsgProc(plat::WindowMsg msg, uintptr_t wParam, intptr_t lParam, bool* noFurtherProcessing);
