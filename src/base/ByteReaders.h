// Little-endian readers for the level files. A short read gives 0, never stale memory.
#pragma once
#include <cstdint>
#include <cstdio>

uint8_t ReadU8(FILE* file);
uint16_t ReadU16(FILE* file);
