// The mesh file reader on tiny files: the one-face example, every refusal, v folding and the
// file with the extra block.
#include <gtest/gtest.h>

#include "MeshBytes.h"
#include "book/MeshFile.h"

namespace {

using meshtest::MeshBytes;
using meshtest::OneFace;

// The face record lists texture coordinates in the order 0, 2, 1 too, so corner 1 takes the pair
// (0, 0) and corner 2 takes (0.999, 0.999), while all three corners share normal 0.
TEST(MeshFile, OneFaceExpandsToThreeVerticesInFaceOrder) {
    const std::vector<uint8_t> bytes = OneFace();
    ASSERT_EQ(bytes.size(), 110u);
    MeshFileData mesh;
    ASSERT_EQ(ReadMeshFile(bytes.data(), bytes.size(), mesh), MeshFileError::None);
    EXPECT_STREQ(mesh.name.data(), "t");
    ASSERT_EQ(mesh.faceCount, 1u);
    ASSERT_EQ(mesh.vertices.size(), 3u);
    // Corners in the order of the face record: positions 0, 2, 1.
    EXPECT_FLOAT_EQ(mesh.vertices[1].py, 100.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].px, 100.0f);
    for (const MeshVertex& v : mesh.vertices) EXPECT_FLOAT_EQ(v.nz, -1.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].v, 0.999f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].v, 0.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].u, 0.999f);
}

// The expected value is v minus its floor: 1.25 gives 0.25 and -0.25 gives 0.75. For -1e-9 that
// rounds to exactly 1.0 in float, outside the half-open range, so 0 is expected and the check
// against 1 is strict.
TEST(MeshFile, TextureCoordinateVIsFoldedIntoZeroToOne) {
    struct Case { float v, folded; };
    for (const Case c : {Case{1.25f, 0.25f}, Case{-0.25f, 0.75f}, Case{1.0f, 0.0f}, Case{-1.0f, 0.0f},
                         Case{0.5f, 0.5f}, Case{0.0f, 0.0f}, Case{-1e-9f, 0.0f}}) {
        const std::vector<uint8_t> bytes = OneFace(0x07, c.v);
        MeshFileData mesh;
        ASSERT_EQ(ReadMeshFile(bytes.data(), bytes.size(), mesh), MeshFileError::None);
        EXPECT_NEAR(mesh.vertices[0].v, c.folded, 1e-6f) << "v = " << c.v;
        EXPECT_LT(mesh.vertices[0].v, 1.0f);
    }
}

TEST(MeshFile, RefusesFlagsWeightsIndicesAndTooManyFaces) {
    struct Case { std::vector<uint8_t> bytes; MeshFileError error; };
    MeshBytes tooMany;
    // No face records follow the count, so the count itself must be refused before the records are
    // looked for, or the result would be Truncated.
    tooMany.U8(7).U8(0).U8(0).U32(0).U32(0).U32(0).U32(MESH_MAX_FACES + 1);
    MeshBytes hostile;   // 2^32 - 1 positions: refused as short, nothing allocated for them
    hostile.U8(7).U8(0).U8(0).U32(0xFFFFFFFFu);
    // 0x03, 0x06 and 0x05 each lack a different one of the low three bits, so all three are
    // required. Position index 3 is the first one past the three positions.
    const Case cases[] = {
        {OneFace(0x03), MeshFileError::WrongFlag},
        {OneFace(0x06), MeshFileError::WrongFlag},
        {OneFace(0x05), MeshFileError::WrongFlag},
        {OneFace(0x07, 0.999f, 1), MeshFileError::Weights},
        {OneFace(0x07, 0.999f, 0, 3), MeshFileError::IndexOutOfRange},
        {tooMany.Bytes(), MeshFileError::TooManyFaces},
        {hostile.Bytes(), MeshFileError::Truncated},
    };
    for (const Case& c : cases) {
        MeshFileData mesh;
        EXPECT_EQ(ReadMeshFile(c.bytes.data(), c.bytes.size(), mesh), c.error);
        EXPECT_TRUE(mesh.vertices.empty());
    }
    // The flags the refusal names are the file's own, upper bits included.
    MeshFileData mesh;
    // 0xF3 lacks bit 0x04 and is refused, yet the flags must already be stored in the output.
    const std::vector<uint8_t> odd = OneFace(0xF3);
    ReadMeshFile(odd.data(), odd.size(), mesh);
    EXPECT_EQ(mesh.flags, 0xF3);
}

TEST(MeshFile, EveryTruncationIsRefused) {
    const std::vector<uint8_t> bytes = OneFace();
    for (size_t size = 0; size < bytes.size(); ++size) {
        MeshFileData mesh;
        EXPECT_EQ(ReadMeshFile(bytes.data(), size, mesh), MeshFileError::Truncated) << "size " << size;
    }
}

TEST(MeshFile, ExtraBlockAndItsFaceIndicesAreSkipped) {
    // Bit 0x08 adds a count with six floats and three more indices to the face. Those indices are
    // 7 although the block's count is 2, so they must be skipped without a range check.
    const std::vector<uint8_t> bytes = OneFace(0x0F);
    MeshFileData mesh;
    ASSERT_EQ(ReadMeshFile(bytes.data(), bytes.size(), mesh), MeshFileError::None);
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_FLOAT_EQ(mesh.vertices[2].px, 100.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].v, 0.0f);
    // Upper flag bits other than the extra block change nothing.
    const std::vector<uint8_t> upper = OneFace(0xF7);
    MeshFileData plain;
    ASSERT_EQ(ReadMeshFile(upper.data(), upper.size(), plain), MeshFileError::None);
    EXPECT_EQ(plain.vertices.size(), 3u);
}

} // namespace
