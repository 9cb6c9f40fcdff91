// Where the fifteen level markers of a chapter stand on the book's arc, and the next game state
// that each campaign position leads to.
#pragma once

struct BookMarkerPlace {
    float x = 0, y = 0;
    float angle = 0;     // θ of the arc, also the markers' turning phase
    float scale = 1;     // the mini-game positions 0, 7 and 14 are drawn larger
};

// Marker i (0..14) on the arc about (512, 470) of radius 280.
BookMarkerPlace BookMarker(int i);

struct BookNextState {
    int state = 0;
    int argA = 0;
    int argB = 0;
};

// The state the start button leads to from campaign position `level` in game mode `mode`.
BookNextState NextStateForLevel(int level, int mode);

// The chapter the book shows for a campaign position; past the last level, the last chapter.
int BookChapter(int level);
