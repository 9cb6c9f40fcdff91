// The book's five meshes, generated: two hard covers with thickness and a rounded spine edge
// (the right one carrying the edges of the page block), two pages with a gentle curl into the
// gutter, and the screen page on the right page that shows the chapter picture.
//
// Mesh space: the spine runs along y at x = 0, the closed book's pages reach towards +x and the
// camera looks from -z. Closed, from the camera: left cover, left page (its printed side facing
// +z, towards the right page, so that it faces the camera once turned over), screen page, right
// page on the page block, right cover. The screen page is sized so that in the pose where the
// book zooms into it, it fills the 1024 x 768 screen exactly.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "Generators.h"
#include "book/MeshWriter.h"

namespace datakit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Covers.
constexpr float kCoverWidth = 290, kCoverHalfHeight = 245;
constexpr float kCoverLFront = -14, kCoverLBack = -9;
constexpr float kCoverRFront = 1, kCoverRBack = 6;
// The page block under the right page.
constexpr float kBlockWidth = 284, kBlockHalfHeight = 240, kBlockFront = -7.5f, kBlockBack = 1;
// Pages.
constexpr float kPageWidth = 280, kPageHalfHeight = 235;
constexpr float kPageRightZ = -7.5f, kPageLeftZ = -8.5f, kScreenZ = -8;
constexpr int kPageColumns = 28;
// The zoomed pose: scale 3.5, then the translation (-480, -170, -1800), seen from z = -2500.
constexpr float kZoomScale = 3.5f, kZoomX = 480, kZoomY = 170, kZoomZ = -1800, kEyeZ = -2500;
constexpr float kFovY = 0.785375f, kAspect = 1.3333334f;

// Regions of the covers texture: the tooled leather above, the page edges in a strip below.
constexpr float kCoverArtV = 0.92f;
constexpr float kLeatherU0 = 0.012f, kLeatherU1 = 0.045f;
constexpr float kEdgeV0 = 0.945f, kEdgeV1 = 0.985f;

MeshCorner Corner(float x, float y, float z, MeshPoint n, float u, float v) { return {{x, y, z}, n, {u, v}}; }

float CoverV(float y) { return (kCoverHalfHeight - y) / (2 * kCoverHalfHeight) * kCoverArtV; }

// A cover slab between two depths, its spine edge rounded into a half cylinder at x = 0.
void AddCover(MeshWriter& mesh, float front, float back) {
    const float W = kCoverWidth, H = kCoverHalfHeight;
    const auto u = [](float x) { return x / kCoverWidth; };
    mesh.AddQuad(Corner(0, H, front, {0, 0, -1}, u(0), CoverV(H)), Corner(W, H, front, {0, 0, -1}, u(W), CoverV(H)),
                 Corner(W, -H, front, {0, 0, -1}, u(W), CoverV(-H)), Corner(0, -H, front, {0, 0, -1}, u(0), CoverV(-H)));
    mesh.AddQuad(Corner(0, H, back, {0, 0, 1}, u(0), CoverV(H)), Corner(W, H, back, {0, 0, 1}, u(W), CoverV(H)),
                 Corner(W, -H, back, {0, 0, 1}, u(W), CoverV(-H)), Corner(0, -H, back, {0, 0, 1}, u(0), CoverV(-H)));
    // Top, bottom and fore edge in plain leather.
    const float l0 = kLeatherU0, l1 = kLeatherU1;
    mesh.AddQuad(Corner(0, H, front, {0, 1, 0}, l0, 0.2f), Corner(W, H, front, {0, 1, 0}, l0, 0.8f),
                 Corner(W, H, back, {0, 1, 0}, l1, 0.8f), Corner(0, H, back, {0, 1, 0}, l1, 0.2f));
    mesh.AddQuad(Corner(0, -H, front, {0, -1, 0}, l0, 0.2f), Corner(W, -H, front, {0, -1, 0}, l0, 0.8f),
                 Corner(W, -H, back, {0, -1, 0}, l1, 0.8f), Corner(0, -H, back, {0, -1, 0}, l1, 0.2f));
    mesh.AddQuad(Corner(W, H, front, {1, 0, 0}, l0, 0.1f), Corner(W, -H, front, {1, 0, 0}, l0, 0.9f),
                 Corner(W, -H, back, {1, 0, 0}, l1, 0.9f), Corner(W, H, back, {1, 0, 0}, l1, 0.1f));
    // The rounded spine edge with its two end caps.
    constexpr int kSegments = 10;
    const float r = (back - front) / 2, zc = (back + front) / 2;
    for (int s = 0; s < kSegments; ++s) {
        const float a0 = kPi * s / kSegments, a1 = kPi * (s + 1) / kSegments;
        const MeshPoint n0{-std::sin(a0), 0, -std::cos(a0)}, n1{-std::sin(a1), 0, -std::cos(a1)};
        const float x0 = r * n0.x, z0 = zc + r * n0.z, x1 = r * n1.x, z1 = zc + r * n1.z;
        const float v0 = 0.1f + 0.8f * s / kSegments, v1 = 0.1f + 0.8f * (s + 1) / kSegments;
        mesh.AddQuad(Corner(x0, H, z0, n0, l0, v0), Corner(x1, H, z1, n1, l0, v1), Corner(x1, -H, z1, n1, l1, v1),
                     Corner(x0, -H, z0, n0, l1, v0));
        for (float y : {H, -H}) {
            const MeshPoint cap{0, y > 0 ? 1.0f : -1.0f, 0};
            mesh.AddTriangle(Corner(0, y, zc, cap, l0, 0.5f), Corner(x0, y, z0, cap, l1, v0), Corner(x1, y, z1, cap, l1, v1));
        }
    }
}

// The page block's three outer edges: stacked page edges from the strip under the cover art.
void AddPageBlock(MeshWriter& mesh) {
    const float W = kBlockWidth, H = kBlockHalfHeight, f = kBlockFront, b = kBlockBack;
    mesh.AddQuad(Corner(0, H, f, {0, 1, 0}, 0.05f, kEdgeV0), Corner(W, H, f, {0, 1, 0}, 0.95f, kEdgeV0),
                 Corner(W, H, b, {0, 1, 0}, 0.95f, kEdgeV1), Corner(0, H, b, {0, 1, 0}, 0.05f, kEdgeV1));
    mesh.AddQuad(Corner(0, -H, f, {0, -1, 0}, 0.05f, kEdgeV0), Corner(W, -H, f, {0, -1, 0}, 0.95f, kEdgeV0),
                 Corner(W, -H, b, {0, -1, 0}, 0.95f, kEdgeV1), Corner(0, -H, b, {0, -1, 0}, 0.05f, kEdgeV1));
    mesh.AddQuad(Corner(W, H, f, {1, 0, 0}, 0.05f, kEdgeV0), Corner(W, -H, f, {1, 0, 0}, 0.95f, kEdgeV0),
                 Corner(W, -H, b, {1, 0, 0}, 0.95f, kEdgeV1), Corner(W, H, b, {1, 0, 0}, 0.05f, kEdgeV1));
}

// A page as a strip of columns along x, its depth z(x) curling into the gutter; facing -z
// (facing = -1) or +z (facing = +1).
template <typename Depth, typename Slope>
void AddPage(MeshWriter& mesh, float facing, Depth depth, Slope slope, bool mirrorU) {
    const float H = kPageHalfHeight;
    for (int c = 0; c < kPageColumns; ++c) {
        const float x0 = kPageWidth * c / kPageColumns, x1 = kPageWidth * (c + 1) / kPageColumns;
        const auto normal = [&](float x) {
            MeshPoint n{-facing * slope(x), 0, facing};
            const float len = std::sqrt(n.x * n.x + n.z * n.z);
            return MeshPoint{n.x / len, 0, n.z / len};
        };
        const auto u = [&](float x) { return mirrorU ? 1.0f - x / kPageWidth : x / kPageWidth; };
        // The bottom edge at 0.999: the reader folds v into [0, 1), so 1.0 would wrap to the top.
        mesh.AddQuad(Corner(x0, H, depth(x0), normal(x0), u(x0), 0.0f), Corner(x1, H, depth(x1), normal(x1), u(x1), 0.0f),
                     Corner(x1, -H, depth(x1), normal(x1), u(x1), 0.999f),
                     Corner(x0, -H, depth(x0), normal(x0), u(x0), 0.999f));
    }
}

// Depth of a page that sinks by `dip` towards the spine over the first `reach` units.
float GutterDip(float x, float dip, float reach) { return x < reach ? dip * (1 - x / reach) * (1 - x / reach) : 0.0f; }
float GutterSlope(float x, float dip, float reach) { return x < reach ? -2 * dip * (1 - x / reach) / reach : 0.0f; }

void AddScreenPage(MeshWriter& mesh) {
    // The view depth of the page in the zoomed pose, and what the camera sees there.
    const float depth = kZoomScale * kScreenZ + kZoomZ - kEyeZ;
    const float halfH = depth * std::tan(kFovY / 2), halfW = halfH * kAspect;
    const float x0 = (kZoomX - halfW) / kZoomScale, x1 = (kZoomX + halfW) / kZoomScale;
    const float y0 = (kZoomY - halfH) / kZoomScale, y1 = (kZoomY + halfH) / kZoomScale;
    const MeshPoint n{0, 0, -1};
    // The picture lies in the top 512 x 384 of its 512 x 512 texture.
    mesh.AddQuad(Corner(x0, y1, kScreenZ, n, 0, 0), Corner(x1, y1, kScreenZ, n, 1, 0), Corner(x1, y0, kScreenZ, n, 1, 0.75f),
                 Corner(x0, y0, kScreenZ, n, 0, 0.75f));
}

bool Save(const MeshWriter& mesh, const fs::path& file) {
    std::string error;
    if (mesh.Write(file, error)) return true;
    std::fprintf(stderr, "book meshes: %s\n", error.c_str());
    return false;
}

} // namespace

bool WriteBookMeshes(const fs::path& programFolder) {
    const fs::path folder = programFolder / "Data" / "3d";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "book meshes: cannot make %s\n", folder.string().c_str());
        return false;
    }
    MeshWriter coverL("coverL"), coverR("coverR"), pageLeft("pageLeft"), pageRight("pageRight"), pageScreen("pageScreen");
    AddCover(coverL, kCoverLFront, kCoverLBack);
    AddCover(coverR, kCoverRFront, kCoverRBack);
    AddPageBlock(coverR);
    // The right page sinks into the block at the gutter; the left one, which turns over onto its
    // cover, only a little, so that it never reaches into the cover.
    AddPage(pageRight, -1, [](float x) { return kPageRightZ + GutterDip(x, 2.0f, 45); },
            [](float x) { return GutterSlope(x, 2.0f, 45); }, false);
    AddPage(pageLeft, 1, [](float x) { return kPageLeftZ - GutterDip(x, 0.45f, 45); },
            [](float x) { return -GutterSlope(x, 0.45f, 45); }, true);
    AddScreenPage(pageScreen);
    return Save(coverL, folder / "coverL.mesh") && Save(coverR, folder / "coverR.mesh") &&
           Save(pageLeft, folder / "pageLeft.mesh") && Save(pageRight, folder / "pageRight.mesh") &&
           Save(pageScreen, folder / "pageScreen.mesh");
}

} // namespace datakit
