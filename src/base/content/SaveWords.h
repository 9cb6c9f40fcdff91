// The words of a player's progress record (<name>.sav, 350 signed 32-bit words) by name. Stored
// files rely on these positions: a name's number never changes.
#pragma once

enum SaveWord : int {
    WORD_TOTAL_SCORE = 0,
    WORD_LEVEL_INDEX = 1,
    WORD_GAME_MODE = 2,            // 0 swap, 1 chain
    WORD_INTRO_SEEN = 10,

    // One-shot flags of the first-time hints, set once a hint has been shown.
    WORD_HINT_CHAIN_INTRO = 50,
    WORD_HINT_SWAP_INTRO = 51,
    WORD_HINT_POWER_UP_FULL = 52,
    WORD_HINT_CRATE = 53,
    WORD_HINT_STONE = 54,
    WORD_HINT_LOCKED = 55,
    WORD_HINT_FROZEN = 56,
    WORD_HINT_ITEM_B = 57,
    WORD_HINT_ITEM_A = 58,
    WORD_HINT_ITEM_C = 59,
    WORD_HINT_PORTAL = 61,
    WORD_HINT_ZOOM_OUT = 62,
    WORD_HINT_EXIT = 63,
    WORD_HINT_ITEM_STORED = 64,
    WORD_HINT_BOOK_START = 65,
    WORD_HINT_BOOK_MODES = 66,
    WORD_HINT_HIDDEN = 67,
    WORD_HINT_HIDDEN_ROTATED = 68,
    WORD_HINT_ROTATE = 69,
    WORD_HINT_SWAP_TILES = 70,
    WORD_HINT_TREASURE = 71,
    WORD_HINT_JOKER = 72,
    WORD_HINT_OBSTACLE_A = 73,

    // One-shot flags of the story dialogs 1 .. 7.
    WORD_DIALOG1 = 81,
    WORD_DIALOG2 = 82,
    WORD_DIALOG3 = 83,
    WORD_DIALOG4 = 84,
    WORD_DIALOG5 = 85,
    WORD_DIALOG6 = 86,
    WORD_DIALOG7 = 87,

    WORD_LEVEL_RESULTS = 101,      // one word per campaign position, 101 .. 205
    WORD_CHAPTER_INTRO_SHOWN = 210, // one word per chapter, 210 .. 216
};
