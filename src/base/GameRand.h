// The game's "rand": the classic C runtime sequence with range 0..32767, seeded at start-up.
#pragma once
#include <cstdint>

constexpr int GAME_RAND_MAX = 32767;
void GameSRand(uint32_t seed);
int GameRand();
// A uniform value from a to b: a + (b - a) x rand / 32767, one draw.
float GameRandRange(float a, float b);
