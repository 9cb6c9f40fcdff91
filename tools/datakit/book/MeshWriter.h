// Writes the book's mesh files: triangles are added with their corners' positions, normals and
// texture coordinates; the writer keeps one list of each (shared where equal) and faces that
// index them, in the mesh file layout the game reads.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace datakit {

struct MeshPoint { float x = 0, y = 0, z = 0; };
struct MeshUv { float u = 0, v = 0; };
struct MeshCorner {
    MeshPoint position;
    MeshPoint normal;
    MeshUv uv;
};

class MeshWriter {
public:
    explicit MeshWriter(std::string name) : m_name(std::move(name)) {}

    // One triangle, turned if need be so that it is a front face for a viewer on the side its
    // normals point to (clockwise as that viewer sees it, in the game's left-handed space).
    void AddTriangle(MeshCorner a, MeshCorner b, MeshCorner c);
    // A quad given round its edge, as two triangles.
    void AddQuad(const MeshCorner& a, const MeshCorner& b, const MeshCorner& c, const MeshCorner& d);

    int FaceCount() const { return static_cast<int>(m_faces.size()); }
    std::vector<uint8_t> Bytes() const;
    bool Write(const std::filesystem::path& file, std::string& error) const;

private:
    template <typename T, typename Key>
    static uint16_t Intern(std::vector<T>& list, std::map<Key, uint16_t>& seen, const T& value, const Key& key);

    std::string m_name;
    std::vector<MeshPoint> m_positions, m_normals;
    std::vector<MeshUv> m_uvs;
    std::map<std::tuple<float, float, float>, uint16_t> m_positionIds, m_normalIds;
    std::map<std::tuple<float, float>, uint16_t> m_uvIds;
    std::vector<std::array<uint16_t, 9>> m_faces;   // p0 p1 p2, n0 n1 n2, t0 t1 t2
};

} // namespace datakit
