// Mouse and keyboard state of the game, and the framework's input and window-message callbacks.
#pragma once
#include <cstdint>
#include "platform/Framework.h"
#include "base/InputState.h"

// The next edge state of a button from its state in the last frame and its raw state now.
int NextButtonState(int state, bool down);

void MouseProc(bool left, bool right, bool middle, bool x1, bool x2, int wheel, int x, int y);
// Once per frame, at the end of the frame update.
void UpdateMouseButtons();
void KeyboardProc(uint32_t vk, bool keyDown, bool altDown);
void MsgProc(plat::WindowMsg msg, uintptr_t wParam, intptr_t lParam, bool* noFurtherProcessing);
