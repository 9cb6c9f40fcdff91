// The mesh file writer.
#include "book/MeshWriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace datakit {
namespace {

// Builds an indexed triangle mesh in memory and serialises it as little-endian bytes. Each added
// triangle is first wound to agree with its normals, then its corners are split into positions,
// normals and texture coordinates, which are interned separately, so a face holds nine independent
// 16-bit indices. Bytes lays out the lists and then the faces that index them; Write checks that
// the lists fit those indices before it opens the file.
MeshPoint Sub(const MeshPoint& a, const MeshPoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
MeshPoint Cross(const MeshPoint& a, const MeshPoint& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const MeshPoint& a, const MeshPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void PutU8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Shifting takes the low byte first whatever the host's byte order: 0x01020304 goes out as 04 03
// 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}

} // namespace

// Values match by exact float comparison, with no tolerance; 0.0 and -0.0 count as equal, and the
// first one stored is kept. An id is the value's place in the list, so entries must never be
// reordered or removed. The cast holds only up to 65535, which is why Write limits the list sizes.
template <typename T, typename Key>
uint16_t MeshWriter::Intern(std::vector<T>& list, std::map<Key, uint16_t>& seen, const T& value, const Key& key) {
    const auto found = seen.find(key);
    if (found != seen.end()) return found->second;
    const auto id = static_cast<uint16_t>(list.size());
    list.push_back(value);
    seen.emplace(key, id);
    return id;
}

void MeshWriter::AddTriangle(MeshCorner a, MeshCorner b, MeshCorner c) {
    // In a left-handed space a triangle whose edge cross product points at the viewer runs
    // clockwise for that viewer.
    const MeshPoint facing = Cross(Sub(b.position, a.position), Sub(c.position, a.position));
    const MeshPoint normal{a.normal.x + b.normal.x + c.normal.x, a.normal.y + b.normal.y + c.normal.y,
                           a.normal.z + b.normal.z + c.normal.z};
    // Only the sign matters, so the summed normal needs no scaling. For (0,0,0), (1,0,0), (0,1,0)
    // the cross product is (0,0,1); with normals of (0,0,-1) the dot product is -1 and b and c
    // swap, taking their normals and texture coordinates along. Zero keeps the given order.
    if (Dot(facing, normal) < 0) std::swap(b, c);
    std::array<uint16_t, 9> face{};
    const MeshCorner* corners[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        const MeshCorner& m = *corners[k];
        face[static_cast<size_t>(k)] = Intern(m_positions, m_positionIds, m.position,
                                              std::make_tuple(m.position.x, m.position.y, m.position.z));
        face[static_cast<size_t>(3 + k)] =
            Intern(m_normals, m_normalIds, m.normal, std::make_tuple(m.normal.x, m.normal.y, m.normal.z));
        face[static_cast<size_t>(6 + k)] = Intern(m_uvs, m_uvIds, m.uv, std::make_tuple(m.uv.u, m.uv.v));
    }
    m_faces.push_back(face);
}

// Splits along the a-c diagonal; each half settles its own winding, and interning lets both share
// the entries of a and c.
void MeshWriter::AddQuad(const MeshCorner& a, const MeshCorner& b, const MeshCorner& c, const MeshCorner& d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

std::vector<uint8_t> MeshWriter::Bytes() const {
    std::vector<uint8_t> out;
    PutU8(out, 0x07);   // positions, normals, texture coordinates; no extra block
    // The length is stored in one byte, so a longer name is cut to 255 bytes.
    const size_t nameLength = std::min<size_t>(m_name.size(), 255);
    PutU8(out, static_cast<uint8_t>(nameLength));
    for (size_t i = 0; i < nameLength; ++i) PutU8(out, static_cast<uint8_t>(m_name[i]));
    PutU8(out, 0);      // no weights
    PutU32(out, static_cast<uint32_t>(m_positions.size()));
    for (const MeshPoint& p : m_positions) { PutF32(out, p.x); PutF32(out, p.y); PutF32(out, p.z); }
    PutU32(out, static_cast<uint32_t>(m_normals.size()));
    for (const MeshPoint& n : m_normals) { PutF32(out, n.x); PutF32(out, n.y); PutF32(out, n.z); }
    PutU32(out, static_cast<uint32_t>(m_uvs.size()));
    for (const MeshUv& t : m_uvs) { PutF32(out, t.u); PutF32(out, t.v); }
    PutU32(out, static_cast<uint32_t>(m_faces.size()));
    for (const auto& face : m_faces)
        for (uint16_t i : face) PutU16(out, i);
    return out;
}

bool MeshWriter::Write(const std::filesystem::path& file, std::string& error) const {
    // Checked before fopen, since "wb" would already have emptied an existing file.
    if (m_positions.size() > 0xFFFF || m_normals.size() > 0xFFFF || m_uvs.size() > 0xFFFF) {
        error = "too many distinct corners for 16-bit indices in " + file.string();
        return false;
    }
    const std::vector<uint8_t> bytes = Bytes();
    FILE* out = std::fopen(file.string().c_str(), "wb");
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write; it can
    // also report buffered data that failed to reach the disk.
    if (std::fclose(out) != 0 || !ok) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace datakit
