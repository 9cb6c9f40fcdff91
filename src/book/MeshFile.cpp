// Reading of mesh files. Every count is checked against the bytes that are left before anything
// is allocated for it, so a short or hostile file is refused instead of read past its end.
#include "book/MeshFile.h"

#include <cmath>
#include <cstring>

namespace {

class ByteCursor {
public:
    ByteCursor(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    size_t Left() const { return m_size - m_at; }
    bool Has(uint64_t n) const { return n <= Left(); }
    uint8_t U8() { return m_bytes[m_at++]; }
    uint16_t U16() {
        const uint16_t v = static_cast<uint16_t>(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
        m_at += 2;
        return v;
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | m_bytes[m_at + static_cast<size_t>(i)];
        m_at += 4;
        return v;
    }
    float F32() {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    void Skip(size_t n) { m_at += n; }
    const uint8_t* Here() const { return m_bytes + m_at; }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at = 0;
};

// A count followed by that many records of `floats` floats each.
bool ReadFloatBlock(ByteCursor& in, int floats, std::vector<float>& out, uint32_t& count) {
    if (!in.Has(4)) return false;
    count = in.U32();
    const uint64_t values = uint64_t{count} * static_cast<uint64_t>(floats);
    if (!in.Has(values * 4)) return false;
    out.resize(static_cast<size_t>(values));
    for (float& f : out) f = in.F32();
    return true;
}

} // namespace

float FoldTexCoordV(float v) {
    const float shifted = v + 1.0f;
    const float folded = shifted - std::floor(shifted);
    // A value a hair below an integer can round up to exactly 1 in float.
    return folded >= 1.0f ? 0.0f : folded;
}

MeshFileError ReadMeshFile(const uint8_t* bytes, size_t size, MeshFileData& out) {
    out = MeshFileData{};
    ByteCursor in(bytes, bytes ? size : 0);
    if (!in.Has(2)) return MeshFileError::Truncated;
    out.flags = in.U8();
    constexpr uint8_t kRequired = MESH_FLAG_POSITIONS | MESH_FLAG_NORMALS | MESH_FLAG_TEXCOORDS;
    if ((out.flags & kRequired) != kRequired) return MeshFileError::WrongFlag;
    const uint8_t nameLength = in.U8();
    if (!in.Has(nameLength)) return MeshFileError::Truncated;
    std::memcpy(out.name.data(), in.Here(), nameLength);   // 255 at most: always fits in 260
    in.Skip(nameLength);
    if (!in.Has(1)) return MeshFileError::Truncated;
    if (in.U8() != 0) return MeshFileError::Weights;

    std::vector<float> positions, normals, coords, extra;
    uint32_t P = 0, N = 0, T = 0, K = 0;
    if (!ReadFloatBlock(in, 3, positions, P) || !ReadFloatBlock(in, 3, normals, N) ||
        !ReadFloatBlock(in, 2, coords, T))
        return MeshFileError::Truncated;
    const bool extraBlock = (out.flags & MESH_FLAG_EXTRA) != 0;
    if (extraBlock && !ReadFloatBlock(in, 3, extra, K)) return MeshFileError::Truncated;

    if (!in.Has(4)) return MeshFileError::Truncated;
    const uint32_t F = in.U32();
    if (F > MESH_MAX_FACES) return MeshFileError::TooManyFaces;
    const size_t faceBytes = extraBlock ? 24 : 18;
    if (!in.Has(uint64_t{F} * faceBytes)) return MeshFileError::Truncated;

    out.vertices.resize(size_t{F} * 3);
    for (uint32_t f = 0; f < F; ++f) {
        uint16_t p[3], n[3], t[3];
        for (uint16_t& i : p) i = in.U16();
        for (uint16_t& i : n) i = in.U16();
        for (uint16_t& i : t) i = in.U16();
        // With the extra block each face carries three more indices, which nothing uses.
        if (extraBlock) in.Skip(6);
        for (int k = 0; k < 3; ++k) {
            if (p[k] >= P || n[k] >= N || t[k] >= T) {
                out.vertices.clear();
                return MeshFileError::IndexOutOfRange;
            }
            MeshVertex& v = out.vertices[size_t{f} * 3 + static_cast<size_t>(k)];
            const float* pos = &positions[size_t{p[k]} * 3];
            const float* nrm = &normals[size_t{n[k]} * 3];
            const float* uv = &coords[size_t{t[k]} * 2];
            v = MeshVertex{pos[0], pos[1], pos[2], nrm[0], nrm[1], nrm[2], uv[0], FoldTexCoordV(uv[1])};
        }
    }
    out.faceCount = F;
    return MeshFileError::None;
}
