// Constants and small helpers the three mini-games share: which game a screen state is, the
// tile states of the two picture puzzles, and the colour arithmetic of their fades.
#pragma once
#include <cstdint>

enum : int { MINIGAME_NONE = 0, MINIGAME_HIDDEN_OBJECTS = 1, MINIGAME_SWAP = 2, MINIGAME_ROTATE = 3 };

// Tile states of the swap game.
enum : int {
    BACK_TILE_FREE = 0,
    BACK_TILE_SWAP_OUT = 1,
    BACK_TILE_SWAP_IN = 2,
    BACK_TILE_PLACED = 3,
    BACK_TILE_LOCKED = 4,
};
// Tile states of the rotate game (free is shared).
enum : int {
    BACK_TILE_TURN_LEFT = -1,
    BACK_TILE_TURN_RIGHT = 1,
    BACK_TILE_ROW_DONE = 2,
    BACK_TILE_ROW_LOCKED = 3,
};

// Where the tile grid sits on the screen.
constexpr int TILE_GRID_LEFT = 162;
constexpr int TILE_GRID_TOP = 34;

int MiniGameKind(int backState);
// trunc(alpha x 255), kept within 0..255.
uint32_t MiniGameAlphaByte(float alpha);
// White with that alpha.
uint32_t MiniGameWhite(float alpha);
// Grey g in every colour channel, opaque.
inline uint32_t MiniGameGrey(uint32_t g) { return 0xFF000000u | (g << 16) | (g << 8) | g; }
