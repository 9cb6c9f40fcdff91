// Small figures every screen of the screen object shares: opacity bytes and uniform random
// values drawn from the game's rand.
#pragma once
#include <cstdint>
#include "base/GameRand.h"
#include "base/TickTable.h"

// Opacity 0..1 as a colour's alpha byte, truncated as every fade of the game is.
inline uint32_t OpacityByte(float opacity) {
    const float byte = opacity * 255.0f;
    if (!(byte > 0.0f)) return 0;
    if (byte >= 255.0f) return 255;
    return static_cast<uint32_t>(byte);
}

// White art at that alpha byte.
inline uint32_t WhiteAlpha(uint32_t alphaByte) { return (alphaByte << 24) | 0xFFFFFFu; }

// a + (b - a) x rand() / 32767: one draw per value.
inline float RandRange(float a, float b) {
    return a + (b - a) * static_cast<float>(GameRand()) / static_cast<float>(GAME_RAND_MAX);
}

// Whether the period of `ms` milliseconds ended in this frame.
inline bool TickFired(int ms) {
    const int slot = ms / g_tickTable.periodMs;
    return g_tickTable.fired && slot >= 0 && slot < g_tickTable.count && g_tickTable.fired[slot] != 0;
}
