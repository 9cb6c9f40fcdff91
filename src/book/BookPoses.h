// Where the three-dimensional book stands in each mode and step: the camera, and for every
// step the world transforms of the groups of meshes, the darkening behind the book and whether
// the page cut-outs are alpha tested. Pure maths, so the poses can be checked without a device.
#pragma once
#include "platform/GfxMath.h"

// What a step draws in three dimensions.
enum class BookDraw {
    Covers,       // both covers, closed, as one group
    Sides,        // the right side (cover, page, screen page), then the left side over it
    Picture,      // no meshes: the chapter picture fills the screen
};

struct BookPose {
    BookDraw draw = BookDraw::Covers;
    float darkening = -1.0f;     // opacity of the black quad behind the book; below 0: none
    bool alphaTest = false;      // the meshes are drawn with the page cut-out test
    bool pageTexts = false;      // the chapter title and text sit on the right page
    bool capturePage = false;    // the screen page shows the last frame instead of the picture
    plat::Matrix covers;         // Covers
    plat::Matrix right, left;    // Sides
};

constexpr float BOOK_FOV_Y = 0.785375f;
constexpr float BOOK_ASPECT = 1.3333334f;
constexpr float BOOK_NEAR = 1.0f;
constexpr float BOOK_FAR = 10000.0f;
constexpr float BOOK_EYE_Z = -2500.0f;

plat::Matrix BookProjection();
plat::Matrix BookView();

// P(u): the travel from the book's place beside the screen centre to the place where its
// screen page fills the screen.
plat::Matrix BookTravel(float u);

// The pose of mode and step at step timer T (see CInterlevel) and book time t.
BookPose ComputeBookPose(int mode, int step, float T, float t);

// Where a point of the world lands on the 1024 x 768 screen (x right, y down) and its depth.
plat::Vec3 ProjectToScreen(const plat::Vec3& p, const plat::Matrix& world);
