// Vector and matrix maths for drawing. Row vectors, left-handed, as the game's drawing code
// expects: a point p is transformed as p * M, and M1 * M2 applies M1 first.
#pragma once
#include <cstdint>

namespace plat {

struct Vec2 { float x = 0, y = 0; };
struct Vec3 { float x = 0, y = 0, z = 0; };
struct Vec4 { float x = 0, y = 0, z = 0, w = 0; };

struct Matrix {
    float m[4][4] = {};                 // m[row][col]; translation lives in row 3
    float& operator()(int r, int c) { return m[r][c]; }
    float operator()(int r, int c) const { return m[r][c]; }
};

Matrix* MatrixIdentity(Matrix* out);
Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b);     // a then b
Matrix* MatrixScaling(Matrix* out, float sx, float sy, float sz);
Matrix* MatrixTranslation(Matrix* out, float x, float y, float z);
Matrix* MatrixRotationX(Matrix* out, float angle);
Matrix* MatrixRotationY(Matrix* out, float angle);
Matrix* MatrixRotationZ(Matrix* out, float angle);
// Returns null (and leaves out untouched) when m is singular; det may be null.
Matrix* MatrixInverse(Matrix* out, float* det, const Matrix* m);
// scale * C^-1 * R * C * T: centre and translation may be null.
Matrix* MatrixAffineTransformation2D(Matrix* out, float scaling, const Vec2* rotationCentre,
                                     float rotation, const Vec2* translation);
Matrix* MatrixLookAtLH(Matrix* out, const Vec3* eye, const Vec3* at, const Vec3* up);
Matrix* MatrixOrthoOffCenterLH(Matrix* out, float l, float r, float b, float t, float zn, float zf);
Matrix* MatrixPerspectiveFovLH(Matrix* out, float fovy, float aspect, float zn, float zf);

Vec2* Vec2TransformCoord(Vec2* out, const Vec2* v, const Matrix* m);       // divides by w
Vec2* Vec2Normalize(Vec2* out, const Vec2* v);                             // zero stays zero
Vec3* Vec3Normalize(Vec3* out, const Vec3* v);
Vec2* Vec2Hermite(Vec2* out, const Vec2* p1, const Vec2* t1, const Vec2* p2, const Vec2* t2, float s);

} // namespace plat
