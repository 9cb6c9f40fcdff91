// The mouse and keyboard state the shell keeps for every subsystem, and the one input request
// the board and the mini-games make of it.
#pragma once
#include <cstdint>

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

// Opens the in-game menu during play; also the menu button of the board and the mini-games.
void OnEscape();
