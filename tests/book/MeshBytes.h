// Mesh files built byte by byte for the loader tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace meshtest {

class MeshBytes {
public:
    MeshBytes& U8(uint8_t v) { m_bytes.push_back(v); return *this; }
    MeshBytes& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
    MeshBytes& U32(uint32_t v) { for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i))); return *this; }
    MeshBytes& F32(float f) { uint32_t b; std::memcpy(&b, &f, 4); return U32(b); }
    MeshBytes& Floats(std::initializer_list<float> fs) { for (float f : fs) F32(f); return *this; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
private:
    std::vector<uint8_t> m_bytes;
};

// One triangle facing the camera: flags, name "t", three positions, one normal, three texture
// coordinates (the given v for the first corner) and one face. 110 bytes with the default flags.
inline std::vector<uint8_t> OneFace(uint8_t flags = 0x07, float v0 = 0.999f, uint8_t weights = 0,
                                    uint16_t positionIndex = 0) {
    MeshBytes m;
    m.U8(flags).U8(1).U8('t').U8(weights);
    m.U32(3).Floats({0, 0, 0, 100, 0, 0, 0, 100, 0});
    m.U32(1).Floats({0, 0, -1});
    m.U32(3).Floats({0, v0, 0.999f, 0.999f, 0, 0});
    if (flags & 0x08) m.U32(2).Floats({9, 9, 9, 8, 8, 8});
    m.U32(1);
    m.U16(positionIndex).U16(2).U16(1).U16(0).U16(0).U16(0).U16(0).U16(2).U16(1);
    if (flags & 0x08) m.U16(7).U16(7).U16(7);
    return m.Bytes();
}

} // namespace meshtest
