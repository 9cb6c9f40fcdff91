// The game states and transition types, the state the shell keeps about them, and the requests
// by which a screen, the board or the book asks the shell for another state.
#pragma once
#include <cstdint>

enum : int {
    GAME_STATE_NONE = 0,
    GAME_STATE_SPLASHES = 1,
    GAME_STATE_MAKER = 2,
    GAME_STATE_LOADING = 3,
    GAME_STATE_INTRO = 4,
    GAME_STATE_ENDING = 5,
    GAME_STATE_MAINMENU = 6,
    GAME_STATE_CREDITS = 7,
    GAME_STATE_BOARD = 8,
    GAME_STATE_BOOK = 9,
    GAME_STATE_HIDDEN_OBJECTS = 10,
    GAME_STATE_SWAP_TILES = 11,
    GAME_STATE_ROTATE_TILES = 12,
};

enum : int {
    TRANSITION_FADE = 0,
    TRANSITION_ZOOM = 1,
    TRANSITION_PAGE = 2,
    TRANSITION_CAPTURE_FADE = 3,
};

extern int g_gameState;
extern int g_subState;               // loading: its step; credits: the argument for the menu
extern uint8_t g_transitionActive;   // screens and the book ignore clicks while it is set
extern int g_transitionTarget, g_transitionArgA, g_transitionArgB;
extern int g_transitionType;
extern int g_transitionPhase;        // 0 covering, 1 uncovering
extern float g_transitionProgress;   // 0 .. 1 within the half
// Set when the running transition really copied the last frame: the book opens out of the
// capture only then, never out of whatever an older capture left in the texture.
extern bool g_transitionCaptured;

void SetGameState(int state, int argA, int argB);
void RequestGameState(int state, int argA, int argB, int type);
