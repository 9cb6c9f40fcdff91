// Mouse and keyboard state of the game.
#pragma once
#include <cstdint>

enum : int { BUTTON_UP = 0, BUTTON_PRESSED = 1, BUTTON_HELD = 2, BUTTON_RELEASED = 3 };

extern int g_mouseX, g_mouseY;
extern float g_mouseXf, g_mouseYf;
extern uint8_t g_leftButtonDown, g_rightButtonDown;
extern int g_leftButton, g_rightButton;
extern uint8_t g_mouseOutside;
extern uint8_t g_quitRequested;
