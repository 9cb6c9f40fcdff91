// The one high-score call the screens make of the shell: builds the table the menu shows and
// its strings, and returns the current player's row (10 when the player is not in it).
#pragma once

int BuildHighScoreTable();
