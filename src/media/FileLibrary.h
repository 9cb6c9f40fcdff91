// The packed sound library.
// Placeholder until the sound library is read.
#pragma once

class CFileLibrary {
public:
};

extern CFileLibrary g_fileLibrary;
