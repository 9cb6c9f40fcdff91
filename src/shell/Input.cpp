// Mouse and keyboard state of the game.
#include "shell/Input.h"

int g_mouseX = 0, g_mouseY = 0;
float g_mouseXf = 0, g_mouseYf = 0;
uint8_t g_leftButtonDown = 0, g_rightButtonDown = 0;
int g_leftButton = BUTTON_UP, g_rightButton = BUTTON_UP;
uint8_t g_mouseOutside = 0;
uint8_t g_quitRequested = 0;
