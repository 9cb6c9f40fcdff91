// The book's poses. A pose applies its scaling, rotations and translation in that order (row
// vectors: the product runs left to right).
#include "book/BookPoses.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include "base/Ease.h"
#include "platform/GfxDevice.h"
#include "book/InterlevelModes.h"

namespace {

// Turns a mode, step and timer value into the matrices and flags that describe the book, and
// supplies the camera they are seen through. ComputeBookPose keeps no state, so a pose depends on
// its arguments alone. Where one step hands over to the next, the formulas are chosen to meet, so
// a change to one end of a step needs the same change in its neighbour. ProjectToScreen uses the
// same camera to find where a world point lands on the screen.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kOpenDarkening = 0.8f;

// Starts from the identity and multiplies each part on the right, so the first part acts on a
// vertex first. The product overwrites its own left operand.
plat::Matrix Chain(std::initializer_list<plat::Matrix> parts) {
    plat::Matrix out;
    plat::MatrixIdentity(&out);
    for (const plat::Matrix& m : parts) plat::MatrixMultiply(&out, &out, &m);
    return out;
}
plat::Matrix S(float k) { plat::Matrix m; return *plat::MatrixScaling(&m, k, k, k); }
plat::Matrix Rx(float a) { plat::Matrix m; return *plat::MatrixRotationX(&m, a); }
plat::Matrix Ry(float a) { plat::Matrix m; return *plat::MatrixRotationY(&m, a); }
plat::Matrix Rz(float a) { plat::Matrix m; return *plat::MatrixRotationZ(&m, a); }
plat::Matrix Tr(float x, float y, float z) { plat::Matrix m; return *plat::MatrixTranslation(&m, x, y, z); }

// The closed book in the lower left corner, rocking slowly.
float MenuTilt(float t) { return 0.2f + 0.04f * std::sin(t); }

} // namespace

plat::Matrix BookProjection() {
    plat::Matrix m;
    return *plat::MatrixPerspectiveFovLH(&m, BOOK_FOV_Y, BOOK_ASPECT, BOOK_NEAR, BOOK_FAR);
}

plat::Matrix BookView() {
    const plat::Vec3 eye{0, 0, BOOK_EYE_Z}, at{0, 0, 0}, up{0, 1, 0};
    plat::Matrix m;
    return *plat::MatrixLookAtLH(&m, &eye, &at, &up);
}

plat::Matrix BookTravel(float u) {
    // u = 0 gives (-600, 0, 0), u = 0.5 gives (-540, -85, -900) and u = 1 gives (-480, -170,
    // -1800), which is 700 units in front of the eye at z = -2500.
    return Tr(-600.0f * (1.0f - u) - 480.0f * u, -170.0f * u, -1800.0f * u);
}

BookPose ComputeBookPose(int mode, int step, float T, float t) {
    BookPose p;
    const float e = Ease(T);
    switch (mode) {
    case IL_OPENING:
        // T runs from 1 to 0 here, so the covers slide in from (-2000, -1370) and end exactly on
        // the menu pose below.
        p.covers = Chain({S(1.5f), Rz(MenuTilt(t)), Tr(-1400.0f - 600.0f * T, -870.0f - 500.0f * T, 0)});
        break;
    case IL_CHAPTER_PAGE:
        p.alphaTest = true;
        if (step == 0) {
            p.darkening = kOpenDarkening * T;
            // At T = 1 the scale is 4, the offset is zero and the turn about x is a full circle,
            // which matches the unrotated sides of step 1.
            p.covers = Chain({S(2 + 2 * T), Rx(2 * kPi * T), Tr(-1400 * (1 - T), -870 * (1 - T), 0)});
        } else if (step >= 4) {
            p.darkening = kOpenDarkening * (1 - T);
            p.covers = Chain({S(4 - 2 * T), Rx(2 * kPi * (1 - T)), Tr(-1400 * T, -870 * T, 0)});
        } else {
            p.draw = BookDraw::Sides;
            p.darkening = kOpenDarkening;
            p.pageTexts = true;
            // The left side swings half a turn in step 1, stays open in step 2 and swings back in
            // step 3.
            const float turn = step == 1 ? T : step == 2 ? 1.0f : 1 - T;
            p.right = S(4);
            p.left = Chain({S(4), Ry(kPi * turn)});
        }
        break;
    case IL_START_LEVEL:
        p.alphaTest = true;
        p.darkening = step == 0 ? kOpenDarkening * T : kOpenDarkening;
        if (step == 0) {
            // Ends at scale 3.5 and (-600, 0, 0), the place BookTravel(0) gives step 1.
            p.covers = Chain({S(1.5f + 2 * T), Rx(2 * kPi * T), Tr(-1400 * (1 - T) - 600 * T, -870 * (1 - T), 0)});
        } else if (step == 1) {
            p.draw = BookDraw::Sides;
            p.right = Chain({S(3.5f), BookTravel(e)});
            p.left = Chain({S(3.5f), Ry(kPi * T), BookTravel(e)});
        } else {
            p.draw = BookDraw::Picture;
            p.alphaTest = false;
        }
        break;
    case IL_FROM_CAPTURE:
        p.alphaTest = true;
        if (step == 0) {
            p.draw = BookDraw::Sides;
            p.darkening = kOpenDarkening;
            p.capturePage = true;
            p.right = Chain({S(3.5f), BookTravel(1 - e)});
            // Step 1 of the level start run backwards: the page closes while the book travels back
            // from the screen.
            p.left = Chain({S(3.5f), Ry(kPi * (1 - T)), BookTravel(1 - e)});
        } else {
            p.darkening = kOpenDarkening * (1 - T);
            p.covers = Chain({S(3.5f - 2 * T), Rx(2 * kPi * (1 - T)), Tr(-1400 * T - 600 * (1 - T), -870 * T, 0)});
        }
        break;
    default:   // IL_MENU
        p.covers = Chain({S(1.5f), Rz(MenuTilt(t)), Tr(-1400, -870, 0)});
        break;
    }
    return p;
}

plat::Vec3 ProjectToScreen(const plat::Vec3& p, const plat::Matrix& world) {
    const plat::Matrix view = BookView(), projection = BookProjection();
    plat::Matrix m = Chain({world, view, projection});
    const float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    const float z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    // A point in the eye's plane has w = 0; it then lands on the screen centre instead of dividing
    // by zero.
    const float iw = w != 0.0f ? 1.0f / w : 0.0f;
    return {(x * iw + 1.0f) * 0.5f * plat::kFrameWidth, (1.0f - y * iw) * 0.5f * plat::kFrameHeight, z * iw};
}
