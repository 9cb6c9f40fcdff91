// The board's Mersenne Twister generator.
// Placeholder until the helpers are built.
#pragma once

class CRandom {
public:
};

extern CRandom g_random;
