// The content kit's own seeded generator and value noise: varied art, yet the same bytes on
// every run (the game's rand and the C library's are never used for content).
#pragma once
#include <cstdint>

namespace datakit {

class KitRandom {
public:
    explicit KitRandom(uint64_t seed);
    uint32_t Next();                            // 32 random bits
    float Uniform(float lo, float hi);          // lo <= v < hi
    int Range(int lo, int hi);                  // lo <= v <= hi
private:
    uint64_t m_state;
};

// A value in 0..1 hashed from the seed and a lattice cell: the same cell always gives the same value.
float LatticeValue(uint32_t seed, int32_t x, int32_t y);

// Smooth value noise in 0..1, summed over octaves (each half the size and weight of the last).
float FractalNoise(uint32_t seed, float x, float y, int octaves);

} // namespace datakit
