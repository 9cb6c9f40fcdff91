// The game's rand: the classic C runtime linear congruential sequence, range 0..32767, which
// every random choice of the game scales by / 32767.
#include "base/GameRand.h"

namespace {
uint32_t g_randState = 1;   // as the C runtime starts before any seeding
}

void GameSRand(uint32_t seed) { g_randState = seed; }

int GameRand() {
    g_randState = g_randState * 214013u + 2531011u;
    return static_cast<int>((g_randState >> 16) & 0x7FFF);
}

float GameRandRange(float a, float b) {
    return a + (b - a) * static_cast<float>(GameRand()) / static_cast<float>(GAME_RAND_MAX);
}
