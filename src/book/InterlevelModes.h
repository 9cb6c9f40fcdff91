// The book's modes, its buttons and the fixed places on its screen.
#pragma once
#include "base/content/AnimIds.h"

enum : int {
    IL_MENU = 0,            // the open book waits for the player
    IL_OPENING = 1,         // the book opens after Load
    IL_CHAPTER_PAGE = 2,    // the chapter page turns in, waits for a click and turns out
    IL_START_LEVEL = 3,     // the book closes and the next level is requested
    IL_FROM_CAPTURE = 4,    // the book opens out of the captured last frame
};

enum : int {
    BOOK_BUTTON_START = 0,
    BOOK_BUTTON_SWAP = 1,
    BOOK_BUTTON_CHAIN = 2,
    BOOK_BUTTON_MENU = 3,
    BOOK_BUTTON_CORNER = 9,
    BOOK_BUTTON_SLOTS = 10,
};

constexpr int BOOK_MARKERS = 15;
// The lower left corner that shows the chapter tooltip; a click in the wider corner region
// (x below 200, y above 568) opens the chapter page.
constexpr int BOOK_CORNER_X = 0, BOOK_CORNER_Y = 600, BOOK_CORNER_W = 145, BOOK_CORNER_H = 170;
constexpr int BOOK_CORNER_CLICK_X = 200, BOOK_CORNER_CLICK_Y = 568;
