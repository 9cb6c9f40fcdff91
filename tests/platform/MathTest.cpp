// The drawing maths against matrices and points worked out by hand, in the row-vector,
// left-handed convention (p' = p * M).
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include "platform/GfxMath.h"

using namespace plat;

namespace {

// Compares results of the plat matrix and vector functions with numbers worked out by hand.
// Expected matrices are typed in through Rows and checked entry by entry with ExpectMatrix. Apply
// sends a point through a matrix with its own arithmetic, so a check that uses it does not lean on
// the library's transform. The tests share no state and can run in any order.
constexpr float kPi = 3.14159265358979f;

// Values are taken row by row, so the last four form the translation row. The list must hold
// sixteen values, because the iterator moves on that often without a check against the end.
Matrix Rows(std::initializer_list<float> v) {
    Matrix m;
    auto it = v.begin();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = *it++;
    return m;
}

// EXPECT_NEAR lets the loop go on after a mismatch, so one failing matrix reports its wrong
// entries together. The tolerance is absolute.
void ExpectMatrix(const Matrix& actual, const Matrix& expected, const std::string& what) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual(r, c), expected(r, c), 1e-5f) << what << " [" << r << "][" << c << "]";
}

// Takes w as 1 and does not divide by the result, so it fits matrices whose last column is 0, 0,
// 0, 1, but not a perspective matrix.
Vec3 Apply(const Vec3& p, const Matrix& m) {
    return {p.x * m(0, 0) + p.y * m(1, 0) + p.z * m(2, 0) + m(3, 0),
            p.x * m(0, 1) + p.y * m(1, 1) + p.z * m(2, 1) + m(3, 1),
            p.x * m(0, 2) + p.y * m(1, 2) + p.z * m(2, 2) + m(3, 2)};
}

// build is a std::function because some of the cases capture the test's local vectors, which a
// plain function pointer cannot do.
struct MatrixCase {
    const char* name;
    std::function<void(Matrix*)> build;
    Matrix expected;
};

TEST(Math, MatricesMatchHandComputedValues) {
    // These give the 11, 19 of the affine case: the origin scales to (0, 0), less the centre is
    // (-1, 0), turns to (0, -1), plus the centre is (1, -1), plus the move is (11, 19).
    const Vec2 centre{1, 0}, move{10, 20};
    const Vec3 eye{0, 0, -2500}, origin{0, 0, 0}, up{0, 1, 0};
    const Vec3 eye2{3, 0, 0};
    const MatrixCase cases[] = {
        {"scaling", [](Matrix* m) { MatrixScaling(m, 2, 3, 4); },
         Rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1})},
        {"translation", [](Matrix* m) { MatrixTranslation(m, 5, 6, 7); },
         Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1})},
        // A quarter turn about z takes x to y: row 0 is the image of the x axis.
        {"rotation z", [](Matrix* m) { MatrixRotationZ(m, kPi / 2); },
         Rows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"rotation x", [](Matrix* m) { MatrixRotationX(m, kPi / 2); },
         Rows({1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1})},
        {"rotation y", [](Matrix* m) { MatrixRotationY(m, kPi / 2); },
         Rows({0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1})},
        // Scale first, then the turn about the centre, then the move.
        {"affine 2-D", [&](Matrix* m) { MatrixAffineTransformation2D(m, 2, &centre, kPi / 2, &move); },
         Rows({0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 1, 0, 11, 19, 0, 1})},
        {"affine 2-D without centre or move", [](Matrix* m) { MatrixAffineTransformation2D(m, 3, nullptr, 0, nullptr); },
         Rows({3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"scale then translate", [](Matrix* m) {
             Matrix s, t;
             MatrixScaling(&s, 2, 2, 2);
             MatrixTranslation(&t, 10, 0, 0);
             // The scale comes first, so the shift stays 10; the other order would double it to
             // 20.
             MatrixMultiply(m, &s, &t);
         },
         Rows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 0, 0, 1})},
        // The book's camera: looking down +z from z = -2500 is a plain shift.
        {"look-at on the z axis", [&](Matrix* m) { MatrixLookAtLH(m, &eye, &origin, &up); },
         Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2500, 1})},
        // From +x looking at the origin: the view's z is world -x, its x is world +z.
        {"look-at from the side", [&](Matrix* m) { MatrixLookAtLH(m, &eye2, &origin, &up); },
         Rows({0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 3, 1})},
        {"ortho of the frame", [](Matrix* m) { MatrixOrthoOffCenterLH(m, 0, 1024, 768, 0, 0, 1); },
         Rows({2.0f / 1024, 0, 0, 0, 0, -2.0f / 768, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1})},
        {"ortho with depth", [](Matrix* m) { MatrixOrthoOffCenterLH(m, -2, 2, -1, 1, 1, 3); },
         Rows({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0, -0.5f, 1})},
        {"perspective", [](Matrix* m) { MatrixPerspectiveFovLH(m, kPi / 2, 2, 1, 101); },
         Rows({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0})},
    };
    for (const MatrixCase& c : cases) {
        Matrix m;
        c.build(&m);
        ExpectMatrix(m, c.expected, c.name);
    }
}

// The centre is a fixed point only because the scale is 1 and the move is zero. Scaling happens
// before the centre is subtracted, so a scale of 2 would shift it.
TEST(Math, AffineTransformKeepsTheCentreOfRotation) {
    const Vec2 centre{100, 50}, move{0, 0};
    Matrix m;
    MatrixAffineTransformation2D(&m, 1, &centre, 1.234f, &move);
    Vec2 p;
    Vec2TransformCoord(&p, &centre, &m);
    EXPECT_NEAR(p.x, 100, 1e-3f);
    EXPECT_NEAR(p.y, 50, 1e-3f);
}

TEST(Math, InverseUndoesAndRefusesSingularMatrices) {
    Matrix a, b, m, inv, product, identity;
    MatrixRotationY(&a, 0.7f);
    MatrixTranslation(&b, 3, -4, 5);
    MatrixMultiply(&m, &a, &b);
    // With this entry doubled, transposing the rotation part no longer gives the inverse, so a
    // general inversion is needed to pass.
    m.m[0][0] *= 2;   // not orthogonal any more
    float det = 0;
    ASSERT_NE(MatrixInverse(&inv, &det, &m), nullptr);
    // The rotation rows (2c, 0, -s), (0, 1, 0), (s, 0, c) give 2c² + s², about 1.585 for 0.7; the
    // translation adds nothing.
    EXPECT_NEAR(det, 2 * std::cos(0.7f) * std::cos(0.7f) + std::sin(0.7f) * std::sin(0.7f), 1e-5f);
    MatrixMultiply(&product, &m, &inv);
    ExpectMatrix(product, *MatrixIdentity(&identity), "m * inverse");
    // The world-to-screen mapping of a scaled, moved board comes back exactly.
    Vec3 p = Apply(Apply({7, 8, 9}, m), inv);
    EXPECT_NEAR(p.x, 7, 1e-4f);
    EXPECT_NEAR(p.y, 8, 1e-4f);
    EXPECT_NEAR(p.z, 9, 1e-4f);

    // Filled with nines so that a partial write to the output would show.
    Matrix singular, untouched = Rows({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    MatrixScaling(&singular, 1, 0, 1);
    Matrix out = untouched;
    EXPECT_EQ(MatrixInverse(&out, &det, &singular), nullptr);
    // det still held about 1.585 from the first inversion, so a zero here shows that it is written
    // even on refusal.
    EXPECT_EQ(det, 0.0f);
    ExpectMatrix(out, untouched, "left alone");
}

TEST(Math, MultiplyIntoAnOperand) {
    Matrix s, t, expected;
    MatrixScaling(&s, 2, 2, 2);
    MatrixTranslation(&t, 1, 2, 3);
    MatrixMultiply(&expected, &s, &t);
    // A product written straight into s would overwrite entries still needed for later sums.
    MatrixMultiply(&s, &s, &t);
    ExpectMatrix(s, expected, "out == a");
}

TEST(Math, VectorHelpers) {
    // The coordinate transform divides by w.
    Matrix m;
    MatrixIdentity(&m);
    // For the point (1, 4) this makes w 2, hence the expected (0.5, 2).
    m.m[0][3] = 1;   // w = x + 1
    const Vec2 v{1, 4};
    Vec2 out;
    Vec2TransformCoord(&out, &v, &m);
    EXPECT_FLOAT_EQ(out.x, 0.5f);
    EXPECT_FLOAT_EQ(out.y, 2.0f);

    const Vec2 zero{}, slanted{3, 4};
    // out still holds (0.5, 2) from above, so the zeros must really be written.
    Vec2Normalize(&out, &zero);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
    Vec2Normalize(&out, &slanted);
    EXPECT_FLOAT_EQ(out.x, 0.6f);
    EXPECT_FLOAT_EQ(out.y, 0.8f);
    Vec3 n;
    const Vec3 v3{0, 0, -5}, z3{};
    Vec3Normalize(&n, &v3);
    EXPECT_FLOAT_EQ(n.z, -1.0f);
    Vec3Normalize(&n, &z3);
    // A NaN from dividing by zero length would fail this comparison too.
    EXPECT_EQ(n.x + n.y + n.z, 0.0f);
}

TEST(Math, HermiteCurve) {
    // With these ends and tangents the polynomial reduces to x = s, so each expected x equals its
    // s.
    const Vec2 p1{0, 0}, t1{1, 0}, p2{1, 0}, t2{1, 0};
    struct Case { float s; float x; };
    // (2s^3 - 3s^2 + 1) p1 + (s^3 - 2s^2 + s) t1 + (-2s^3 + 3s^2) p2 + (s^3 - s^2) t2
    const Case cases[] = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0.25f, 0.25f}};
    for (const Case& c : cases) {
        Vec2 out;
        Vec2Hermite(&out, &p1, &t1, &p2, &t2, c.s);
        EXPECT_NEAR(out.x, c.x, 1e-6f) << "s = " << c.s;
    }
    // With one nonzero input, the first tangent's weight is tested alone: 4 x 0.125 = 0.5.
    const Vec2 q1{0, 0}, u1{0, 4}, q2{0, 0}, u2{0, 0};
    Vec2 out;
    Vec2Hermite(&out, &q1, &u1, &q2, &u2, 0.5f);   // tangent weight 0.125
    EXPECT_NEAR(out.y, 0.5f, 1e-6f);
}

} // namespace
