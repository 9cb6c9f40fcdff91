// Mouse and keyboard state of the game, and the framework's input and window-message callbacks.
#pragma once
#include <cstdint>
#include "platform/Framework.h"

enum : int { BUTTON_UP = 0, BUTTON_PRESSED = 1, BUTTON_HELD = 2, BUTTON_RELEASED = 3 };

extern int g_mouseX, g_mouseY;
extern float g_mouseXf, g_mouseYf;
extern uint8_t g_leftButtonDown, g_rightButtonDown;
extern int g_leftButton, g_rightButton;
extern uint8_t g_mouseOutside;
extern uint8_t g_quitRequested;

// Shows (true: the system arrow) or removes the system cursor. Every cursor change of the game
// goes through it; tests point it elsewhere to see what the player would see.
extern void (*g_setSystemCursor)(bool show);

// The next edge state of a button from its state in the last frame and its raw state now.
int NextButtonState(int state, bool down);

void MouseProc(bool left, bool right, bool middle, bool x1, bool x2, int wheel, int x, int y);
// Once per frame, at the end of the frame update.
void UpdateMouseButtons();
void KeyboardProc(uint32_t vk, bool keyDown, bool altDown);
void MsgProc(plat::WindowMsg msg, uintptr_t wParam, intptr_t lParam, bool* noFurtherProcessing);
// Opens the in-game menu during play; also the menu button of the board and the mini-games.
void OnEscape();
