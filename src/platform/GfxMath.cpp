// Vector and matrix maths in the row-vector, left-handed convention the drawing code is written
// in: p' = p * M, and the translation sits in row 3.
#include "platform/GfxMath.h"

#include <cmath>

namespace plat {

namespace {

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Operand order sets the sign: (0, 1, 0) crossed with (0, 0, 1) gives (1, 0, 0), and swapping them
// gives (-1, 0, 0). MatrixLookAtLH depends on this for an x axis that points right.
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

Matrix* MatrixIdentity(Matrix* out) {
    *out = Matrix{};
    for (int i = 0; i < 4; ++i) out->m[i][i] = 1.0f;
    return out;
}

// The order of the operands matters: translating by 1 in x and then scaling by 2 leaves 2 in
// m[3][0], while scaling first leaves 1.
Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b) {
    // Through a temporary: callers often multiply into one of the operands.
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

Matrix* MatrixScaling(Matrix* out, float sx, float sy, float sz) {
    MatrixIdentity(out);
    out->m[0][0] = sx;
    out->m[1][1] = sy;
    out->m[2][2] = sz;
    return out;
}

Matrix* MatrixTranslation(Matrix* out, float x, float y, float z) {
    MatrixIdentity(out);
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

// The angle is in radians. With row vectors each axis is carried to its own row, so (0, 1, 0)
// becomes (0, c, s) and a positive angle turns y towards z.
Matrix* MatrixRotationX(Matrix* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    MatrixIdentity(out);
    out->m[1][1] = c;
    out->m[1][2] = s;
    out->m[2][1] = -s;
    out->m[2][2] = c;
    return out;
}

// Row 2 is (s, 0, c), so a positive angle turns z towards x. That puts the minus sign above the
// diagonal, while the X and Z rotations have it below.
Matrix* MatrixRotationY(Matrix* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    MatrixIdentity(out);
    out->m[0][0] = c;
    out->m[0][2] = -s;
    out->m[2][0] = s;
    out->m[2][2] = c;
    return out;
}

// A quarter turn makes row 0 equal to (0, 1, 0), so x turns towards y.
Matrix* MatrixRotationZ(Matrix* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    MatrixIdentity(out);
    out->m[0][0] = c;
    out->m[0][1] = s;
    out->m[1][0] = -s;
    out->m[1][1] = c;
    return out;
}

Matrix* MatrixInverse(Matrix* out, float* det, const Matrix* src) {
    // Cofactor expansion over 2x2 sub-determinants of the upper and lower row pairs.
    const auto& m = src->m;
    // s0..s5 come from rows 0 and 1, c0..c5 from rows 2 and 3. An s and a c whose numbers add up
    // to 5 use complementary columns, which is how they pair up in the determinant.
    const float s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    const float s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    const float s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    const float s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    const float s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    const float s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    const float c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    const float c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    const float c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    const float c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    const float c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    const float c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    const float d = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Stored before the test below, so the caller learns the determinant even when null is
    // returned.
    if (det) *det = d;
    // Only an exact zero, an infinity or a NaN is refused; a very small determinant still yields
    // an inverse with large elements.
    if (d == 0.0f || !std::isfinite(d)) return nullptr;
    const float k = 1.0f / d;
    Matrix r;
    // For a scaling by (2, 4, 1), s0 = 8 and c5 = 1, so d = 8 and this element is 4 * 1 / 8 = 0.5.
    // The results gather in r because out may be the source matrix, which is read until the last
    // element.
    r.m[0][0] = (m[1][1] * c5 - m[1][2] * c4 + m[1][3] * c3) * k;
    r.m[0][1] = (-m[0][1] * c5 + m[0][2] * c4 - m[0][3] * c3) * k;
    r.m[0][2] = (m[3][1] * s5 - m[3][2] * s4 + m[3][3] * s3) * k;
    r.m[0][3] = (-m[2][1] * s5 + m[2][2] * s4 - m[2][3] * s3) * k;
    r.m[1][0] = (-m[1][0] * c5 + m[1][2] * c2 - m[1][3] * c1) * k;
    r.m[1][1] = (m[0][0] * c5 - m[0][2] * c2 + m[0][3] * c1) * k;
    r.m[1][2] = (-m[3][0] * s5 + m[3][2] * s2 - m[3][3] * s1) * k;
    r.m[1][3] = (m[2][0] * s5 - m[2][2] * s2 + m[2][3] * s1) * k;
    r.m[2][0] = (m[1][0] * c4 - m[1][1] * c2 + m[1][3] * c0) * k;
    r.m[2][1] = (-m[0][0] * c4 + m[0][1] * c2 - m[0][3] * c0) * k;
    r.m[2][2] = (m[3][0] * s4 - m[3][1] * s2 + m[3][3] * s0) * k;
    r.m[2][3] = (-m[2][0] * s4 + m[2][1] * s2 - m[2][3] * s0) * k;
    r.m[3][0] = (-m[1][0] * c3 + m[1][1] * c1 - m[1][2] * c0) * k;
    r.m[3][1] = (m[0][0] * c3 - m[0][1] * c1 + m[0][2] * c0) * k;
    r.m[3][2] = (-m[3][0] * s3 + m[3][1] * s1 - m[3][2] * s0) * k;
    r.m[3][3] = (m[2][0] * s3 - m[2][1] * s1 + m[2][2] * s0) * k;
    *out = r;
    return out;
}

// The scale works about the origin, not about the rotation centre. With scaling 2, centre (10, 0)
// and a quarter turn, the point (11, 0) goes to (22, 0), (12, 0), (0, 12) and finally (10, 12),
// before any translation.
Matrix* MatrixAffineTransformation2D(Matrix* out, float scaling, const Vec2* rotationCentre, float rotation,
                                     const Vec2* translation) {
    // S * C^-1 * R * C * T, with the scale in x and y only.
    Matrix m, t;
    MatrixScaling(&m, scaling, scaling, 1.0f);
    if (rotationCentre) {
        MatrixTranslation(&t, -rotationCentre->x, -rotationCentre->y, 0.0f);
        MatrixMultiply(&m, &m, &t);
    }
    MatrixRotationZ(&t, rotation);
    MatrixMultiply(&m, &m, &t);
    if (rotationCentre) {
        MatrixTranslation(&t, rotationCentre->x, rotationCentre->y, 0.0f);
        MatrixMultiply(&m, &m, &t);
    }
    if (translation) {
        MatrixTranslation(&t, translation->x, translation->y, 0.0f);
        MatrixMultiply(&m, &m, &t);
    }
    *out = m;
    return out;
}

// Builds the view axes from the viewing direction and up, then moves the eye to the origin. The
// eye must differ from the target and up must not be parallel to the view, or normalising leaves
// zero axes.
Matrix* MatrixLookAtLH(Matrix* out, const Vec3* eye, const Vec3* at, const Vec3* up) {
    Vec3 z = Sub(*at, *eye);
    Vec3Normalize(&z, &z);
    Vec3 x = Cross(*up, z);
    Vec3Normalize(&x, &x);
    // Needs no normalising, since z and x are already perpendicular unit vectors.
    const Vec3 y = Cross(z, x);
    MatrixIdentity(out);
    out->m[0][0] = x.x; out->m[0][1] = y.x; out->m[0][2] = z.x;
    out->m[1][0] = x.y; out->m[1][1] = y.y; out->m[1][2] = z.y;
    out->m[2][0] = x.z; out->m[2][1] = y.z; out->m[2][2] = z.z;
    // The eye is projected on the new axes because the translation applies after the rotation. An
    // eye at (0, 0, -5) looking along +z gets 5 in m[3][2], so the world origin lies at depth 5.
    out->m[3][0] = -Dot(x, *eye);
    out->m[3][1] = -Dot(y, *eye);
    out->m[3][2] = -Dot(z, *eye);
    return out;
}

// Maps x and y to -1..1 and depth zn..zf to 0..1. With l = 0, r = 1024, b = 768 and t = 0, the
// point (0, 0) lands at (-1, 1), so y may run downwards. The two ends of each range must differ.
Matrix* MatrixOrthoOffCenterLH(Matrix* out, float l, float r, float b, float t, float zn, float zf) {
    MatrixIdentity(out);
    out->m[0][0] = 2.0f / (r - l);
    out->m[1][1] = 2.0f / (t - b);
    out->m[2][2] = 1.0f / (zf - zn);
    out->m[3][0] = (l + r) / (l - r);
    out->m[3][1] = (t + b) / (b - t);
    out->m[3][2] = zn / (zn - zf);
    return out;
}

// fovy is the full vertical angle in radians. Depth comes out as 0 at zn and 1 at zf after the
// division by w: with zn = 1 and zf = 101, z = 101 gives (102.01 - 1.01) / 101 = 1.
Matrix* MatrixPerspectiveFovLH(Matrix* out, float fovy, float aspect, float zn, float zf) {
    const float yScale = 1.0f / std::tan(fovy / 2.0f);
    *out = Matrix{};
    out->m[0][0] = yScale / aspect;
    out->m[1][1] = yScale;
    out->m[2][2] = zf / (zf - zn);
    // Copies view depth into w. The matrix starts from zeros rather than the identity so that
    // m[3][3] adds nothing to it.
    out->m[2][3] = 1.0f;
    out->m[3][2] = -zn * zf / (zf - zn);
    return out;
}

// Treats the point as (x, y, 0, 1), so row 2 of the matrix plays no part. The matrix must give a
// non-zero w; all sums are finished before out is written, so out may be v.
Vec2* Vec2TransformCoord(Vec2* out, const Vec2* v, const Matrix* m) {
    const float x = v->x * m->m[0][0] + v->y * m->m[1][0] + m->m[3][0];
    const float y = v->x * m->m[0][1] + v->y * m->m[1][1] + m->m[3][1];
    const float w = v->x * m->m[0][3] + v->y * m->m[1][3] + m->m[3][3];
    out->x = x / w;
    out->y = y / w;
    return out;
}

Vec2* Vec2Normalize(Vec2* out, const Vec2* v) {
    const float len = std::sqrt(v->x * v->x + v->y * v->y);
    if (len == 0.0f) {
        *out = Vec2{};
    } else {
        out->x = v->x / len;
        out->y = v->y / len;
    }
    return out;
}

Vec3* Vec3Normalize(Vec3* out, const Vec3* v) {
    const float len = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    if (len == 0.0f) {
        *out = Vec3{};
    } else {
        out->x = v->x / len;
        out->y = v->y / len;
        out->z = v->z / len;
    }
    return out;
}

Vec2* Vec2Hermite(Vec2* out, const Vec2* p1, const Vec2* t1, const Vec2* p2, const Vec2* t2, float s) {
    const float s2 = s * s, s3 = s2 * s;
    const float h1 = 2 * s3 - 3 * s2 + 1;
    const float h2 = s3 - 2 * s2 + s;
    const float h3 = -2 * s3 + 3 * s2;
    const float h4 = s3 - s2;
    const Vec2 r{h1 * p1->x + h2 * t1->x + h3 * p2->x + h4 * t2->x, h1 * p1->y + h2 * t1->y + h3 * p2->y + h4 * t2->y};
    *out = r;
    return out;
}

} // namespace plat
