// Writing the player's files (progress, player list, settings, high scores). A save that fails
// (a full disk, a read-only folder) keeps the previous file and is told to the player once per
// run, naming the folder; the game goes on.
#pragma once
#include <cstddef>

// WriteFileAtomically, and on its failure the once-per-run message box (callers log each one).
bool SaveUserFile(const char16_t* path, const void* data, size_t size);

// A new run of the game: the next failure is told again.
void ResetSaveFailureNotice();
