// splitmix64 for the generator (tiny, well mixed, exactly reproducible) and a lattice value
// noise hashed from the seed and the cell.
#include "paint/KitRandom.h"
#include <cmath>

namespace datakit {

KitRandom::KitRandom(uint64_t seed) : m_state(seed) {}

// The state steps on by a fixed odd constant before it is mixed, so a seed of 0 works like the
// others and the state runs through all 64-bit values before it repeats. The upper half of the
// mixed word is returned.
uint32_t KitRandom::Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// The top 24 bits fit a float exactly, so the fraction ends at 16777215/16777216, just under 1.
float KitRandom::Uniform(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

int KitRandom::Range(int lo, int hi) {
    // An empty or one-value range returns without a draw, so the calls after it see an unchanged
    // sequence.
    if (hi <= lo) return lo;
    const uint32_t span = static_cast<uint32_t>(hi - lo) + 1;
    return lo + static_cast<int>(Next() % span);
}

float LatticeValue(uint32_t seed, int32_t x, int32_t y) {
    uint32_t h = seed * 0x27D4EB2Du ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Dividing by 16777215 rather than 16777216 lets the value reach exactly 1, unlike Uniform.
    return static_cast<float>(h >> 8) * (1.0f / 16777215.0f);
}

namespace {
float Smooth(float t) { return t * t * (3 - 2 * t); }
float ValueNoise(uint32_t seed, float x, float y) {
    // floor rather than a cast keeps negative coordinates in the right cell: -0.25 lies in cell -1
    // at 0.75, so the noise has no seam at zero.
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const float a = LatticeValue(seed, ix, iy), b = LatticeValue(seed, ix + 1, iy);
    const float c = LatticeValue(seed, ix, iy + 1), d = LatticeValue(seed, ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
}

float FractalNoise(uint32_t seed, float x, float y, int octaves) {
    float sum = 0, weight = 1, total = 0, scale = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += ValueNoise(seed + static_cast<uint32_t>(o) * 1013u, x * scale, y * scale) * weight;
        total += weight;
        weight *= 0.5f;
        scale *= 2.0f;
    }
    return total > 0 ? sum / total : 0.5f;
}

} // namespace datakit
