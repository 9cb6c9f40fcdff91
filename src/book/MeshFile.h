// The book's mesh file: a binary list of positions, normals and texture coordinates with faces
// that index each of them separately. Reading expands every face into three vertices of its own,
// in the layout the mesh buffers hold (position, normal, u, v: 32 bytes).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int MESH_NAME_CHARS = 260;
// 3 x 21845 = 65535 vertices: one more face and the 16-bit indices would wrap.
constexpr uint32_t MESH_MAX_FACES = 21845;
// Files bigger than this are not meshes of ours; reading stops before allocating for them.
constexpr size_t MESH_MAX_FILE_BYTES = 64u << 20;

enum : uint8_t {
    MESH_FLAG_POSITIONS = 0x01,
    MESH_FLAG_NORMALS = 0x02,
    MESH_FLAG_TEXCOORDS = 0x04,
    MESH_FLAG_EXTRA = 0x08,
};

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(MeshVertex) == 32);

enum class MeshFileError {
    None,
    WrongFlag,        // bits 0..2 not all set
    Weights,          // the weights byte is not 0
    Truncated,        // a count or a record runs past the end of the file
    TooManyFaces,     // more faces than 16-bit indices can number
    IndexOutOfRange,  // a face names a position, normal or coordinate that does not exist
};

struct MeshFileData {
    uint8_t flags = 0;
    std::array<char, MESH_NAME_CHARS> name{};   // zero-padded, never terminated by the file
    uint32_t faceCount = 0;
    std::vector<MeshVertex> vertices;           // 3 per face, corner k of face f at 3f + k
};

// The fractional part of v + 1, in [0, 1): 1.0 becomes 0.0 and -0.25 becomes 0.75.
float FoldTexCoordV(float v);

// Parses a whole mesh file. On any error `out` holds what was read before it (flags, name).
MeshFileError ReadMeshFile(const uint8_t* bytes, size_t size, MeshFileData& out);
