// The book's poses as matrices: where steps hand over, the poses join; the generated screen
// page fills the screen exactly in the zoomed pose (which checks projection, view, the order of
// the world transforms, the depth range and the mesh generator together); every generated
// triangle is a front face for the side its normal shows; the opening zoom covers the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "book/BookOpening.h"
#include "book/BookPoses.h"
#include "book/InterlevelModes.h"
#include "book/MeshFile.h"

namespace {

namespace fs = std::filesystem;

::testing::AssertionResult SameMatrix(const plat::Matrix& a, const plat::Matrix& b, float tol = 1e-3f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a.m[r][c] - b.m[r][c]) > tol)
                return ::testing::AssertionFailure() << "differs at [" << r << "][" << c << "]: " << a.m[r][c]
                                                     << " vs " << b.m[r][c];
    return ::testing::AssertionSuccess();
}

plat::Matrix ScaleThenMove(float k, float x, float y, float z) {
    plat::Matrix s, t, out;
    plat::MatrixScaling(&s, k, k, k);
    plat::MatrixTranslation(&t, x, y, z);
    return *plat::MatrixMultiply(&out, &s, &t);
}

MeshFileData ReadKitMesh(const std::string& name) {
    const fs::path file = fs::path(TOLVAREN_BIN_DIR) / "Data" / "3d" / name;
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MeshFileData mesh;
    EXPECT_EQ(ReadMeshFile(bytes.data(), bytes.size(), mesh), MeshFileError::None) << file;
    return mesh;
}

TEST(BookPoses, StepsJoinWhereTheyHandOver) {
    const float t = 0.7f;
    struct Join { plat::Matrix end, start; const char* what; };
    const Join joins[] = {
        {ComputeBookPose(IL_OPENING, 0, 0.0f, t).covers, ComputeBookPose(IL_MENU, 0, 0.0f, t).covers, "opening -> menu"},
        {ComputeBookPose(IL_START_LEVEL, 0, 1.0f, t).covers, ComputeBookPose(IL_START_LEVEL, 1, 0.0f, t).right,
         "closing -> zoom (right)"},
        {ComputeBookPose(IL_START_LEVEL, 0, 1.0f, t).covers, ComputeBookPose(IL_START_LEVEL, 1, 0.0f, t).left,
         "closing -> zoom (left, still closed)"},
        {ComputeBookPose(IL_START_LEVEL, 1, 0.0f, t).right, ScaleThenMove(3.5f, -600, 0, 0), "zoom start"},
        {ComputeBookPose(IL_FROM_CAPTURE, 0, 0.0f, t).right, ScaleThenMove(3.5f, -480, -170, -1800), "capture start"},
        {ComputeBookPose(IL_FROM_CAPTURE, 0, 1.0f, t).right, ComputeBookPose(IL_FROM_CAPTURE, 1, 0.0f, t).covers,
         "capture -> closing"},
        {ComputeBookPose(IL_CHAPTER_PAGE, 0, 1.0f, t).covers, ComputeBookPose(IL_CHAPTER_PAGE, 1, 0.0f, t).right,
         "chapter in -> page"},
        {ComputeBookPose(IL_CHAPTER_PAGE, 1, 1.0f, t).left, ComputeBookPose(IL_CHAPTER_PAGE, 2, 0.0f, t).left,
         "page turned"},
        {ComputeBookPose(IL_CHAPTER_PAGE, 3, 1.0f, t).left, ComputeBookPose(IL_CHAPTER_PAGE, 4, 0.0f, t).covers,
         "page closed -> chapter out"},
    };
    for (const Join& j : joins) EXPECT_TRUE(SameMatrix(j.end, j.start, 0.05f)) << j.what;
}

TEST(BookPoses, DarkeningAndAlphaTestByStep) {
    struct Case { int mode, step; float T; float darkening; bool alphaTest; BookDraw draw; };
    const Case cases[] = {
        {IL_MENU, 0, 0, -1, false, BookDraw::Covers},          {IL_OPENING, 0, 0.5f, -1, false, BookDraw::Covers},
        {IL_CHAPTER_PAGE, 0, 0.5f, 0.4f, true, BookDraw::Covers}, {IL_CHAPTER_PAGE, 2, 0.5f, 0.8f, true, BookDraw::Sides},
        {IL_CHAPTER_PAGE, 4, 0.25f, 0.6f, true, BookDraw::Covers}, {IL_START_LEVEL, 0, 0.5f, 0.4f, true, BookDraw::Covers},
        {IL_START_LEVEL, 1, 0.5f, 0.8f, true, BookDraw::Sides},   {IL_START_LEVEL, 2, 0, 0.8f, false, BookDraw::Picture},
        {IL_FROM_CAPTURE, 0, 0.5f, 0.8f, true, BookDraw::Sides},  {IL_FROM_CAPTURE, 1, 0.5f, 0.4f, true, BookDraw::Covers},
    };
    for (const Case& c : cases) {
        const BookPose p = ComputeBookPose(c.mode, c.step, c.T, 0.0f);
        EXPECT_NEAR(p.darkening, c.darkening, 1e-5f) << c.mode << "/" << c.step;
        EXPECT_EQ(p.alphaTest, c.alphaTest) << c.mode << "/" << c.step;
        EXPECT_EQ(p.draw, c.draw) << c.mode << "/" << c.step;
        EXPECT_EQ(p.pageTexts, c.mode == IL_CHAPTER_PAGE && c.step >= 1 && c.step <= 3);
        EXPECT_EQ(p.capturePage, c.mode == IL_FROM_CAPTURE && c.step == 0);
    }
}

TEST(BookPoses, ScreenPageFillsTheScreenWhenTheBookZoomsIn) {
    const MeshFileData page = ReadKitMesh("pageScreen.mesh");
    ASSERT_FALSE(page.vertices.empty());
    const plat::Matrix zoomed = ComputeBookPose(IL_START_LEVEL, 1, 1.0f, 0.0f).right;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const MeshVertex& v : page.vertices) {
        const plat::Vec3 s = ProjectToScreen({v.px, v.py, v.pz}, zoomed);
        x0 = std::min(x0, s.x); x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y); y1 = std::max(y1, s.y);
        EXPECT_GT(s.z, 0.0f);   // inside the depth range
        EXPECT_LT(s.z, 1.0f);
        // The picture's top edge on the screen's top row, at v = 0; its bottom at v = 0.75.
        EXPECT_NEAR(v.v, s.y < 384 ? 0.0f : 0.75f, 1e-6f);
    }
    EXPECT_NEAR(x0, 0.0f, 1.0f);
    EXPECT_NEAR(y0, 0.0f, 1.0f);
    EXPECT_NEAR(x1, 1024.0f, 1.0f);
    EXPECT_NEAR(y1, 768.0f, 1.0f);
    // In the chapter page pose the same page sits between the title and the text box.
    const plat::Vec3 centre = ProjectToScreen({(page.vertices[0].px + page.vertices[1].px + page.vertices[2].px) / 3, 0, 0},
                                              ComputeBookPose(IL_CHAPTER_PAGE, 2, 0.0f, 0.0f).right);
    EXPECT_GT(centre.x, 600.0f);
    EXPECT_LT(centre.x, 830.0f);
}

// On the y-down screen a front face runs clockwise: its signed area (x right, y down) is positive.
float ScreenArea(const plat::Vec3& a, const plat::Vec3& b, const plat::Vec3& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST(BookPoses, GeneratedFacesFaceTheWayTheirNormalsShow) {
    // Seen in its pose, a triangle whose normal points at the camera must be a front face and
    // one whose normal points away a back face, or culling would cut away the wrong side.
    struct Case { const char* mesh; int mode, step; bool left; };
    const Case cases[] = {{"coverL.mesh", IL_MENU, 0, false}, {"coverR.mesh", IL_CHAPTER_PAGE, 2, false},
                          {"pageRight.mesh", IL_CHAPTER_PAGE, 2, false}, {"pageScreen.mesh", IL_CHAPTER_PAGE, 2, false},
                          {"pageLeft.mesh", IL_CHAPTER_PAGE, 2, true}, {"coverL.mesh", IL_CHAPTER_PAGE, 2, true}};
    for (const Case& c : cases) {
        const MeshFileData mesh = ReadKitMesh(c.mesh);
        const BookPose pose = ComputeBookPose(c.mode, c.step, 0.0f, 0.0f);
        const plat::Matrix& world = pose.draw == BookDraw::Covers ? pose.covers : (c.left ? pose.left : pose.right);
        int front = 0, checked = 0;
        for (size_t f = 0; f + 2 < mesh.vertices.size(); f += 3) {
            const MeshVertex* v = &mesh.vertices[f];
            // Only faces clearly towards or away from the eye (not edge-on sides).
            const auto transform = [&](float x, float y, float z, float w) {
                return plat::Vec3{x * world.m[0][0] + y * world.m[1][0] + z * world.m[2][0] + w * world.m[3][0],
                                  x * world.m[0][1] + y * world.m[1][1] + z * world.m[2][1] + w * world.m[3][1],
                                  x * world.m[0][2] + y * world.m[1][2] + z * world.m[2][2] + w * world.m[3][2]};
            };
            const plat::Vec3 n = transform(v[0].nx, v[0].ny, v[0].nz, 0);
            const plat::Vec3 p = transform(v[0].px, v[0].py, v[0].pz, 1);
            const plat::Vec3 view{p.x, p.y, p.z - BOOK_EYE_Z};
            const float facing = (n.x * view.x + n.y * view.y + n.z * view.z) /
                                 std::sqrt((n.x * n.x + n.y * n.y + n.z * n.z) * (view.x * view.x + view.y * view.y + view.z * view.z));
            if (std::fabs(facing) < 0.2f) continue;
            const float nz = facing;
            const float area = ScreenArea(ProjectToScreen({v[0].px, v[0].py, v[0].pz}, world),
                                          ProjectToScreen({v[1].px, v[1].py, v[1].pz}, world),
                                          ProjectToScreen({v[2].px, v[2].py, v[2].pz}, world));
            ++checked;
            if ((area > 0) == (nz < 0)) ++front;
        }
        EXPECT_GT(checked, 0) << c.mesh;
        EXPECT_EQ(front, checked) << c.mesh;
    }
}

TEST(BookOpening, LayerCoversTheScreenAllThroughTheOpening) {
    for (float T : {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}) {
        const plat::Matrix m = OpeningLayerTransform(T);
        // Where the layer's corners land: the top-left never inside the screen, the
        // bottom-right never short of it, so no clear colour shows at an edge.
        const float left = m.m[3][0], top = m.m[3][1];
        const float right = 1024 * m.m[0][0] + m.m[3][0], bottom = 768 * m.m[1][1] + m.m[3][1];
        EXPECT_LE(left, 0.0f) << T;
        EXPECT_LE(top, 0.0f) << T;
        EXPECT_GE(right, 1024.0f) << T;
        EXPECT_GE(bottom, 768.0f) << T;
        EXPECT_NEAR(512 * m.m[0][0] + m.m[3][0], 512.0f, 1e-3f);   // the centre stays put
    }
    EXPECT_NEAR(OpeningLayerTransform(1.0f).m[0][0], 1.3f, 1e-5f);
    EXPECT_NEAR(OpeningLayerTransform(0.0f).m[0][0], 1.0f, 1e-5f);
}

} // namespace
