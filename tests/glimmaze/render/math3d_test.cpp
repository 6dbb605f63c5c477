// Vectors, matrices and planes against their stated values.
#include <gtest/gtest.h>

#include <cmath>

#include "glimmaze/render/math3d.h"

namespace {

// Runs the vector, matrix and plane functions on small inputs whose answers can be worked out by
// hand. ExpectVec compares components with EXPECT_FLOAT_EQ, which allows four units in the last
// place; that is too strict near zero, so rotation terms that should vanish use EXPECT_NEAR
// instead.
void ExpectVec(const Vec3& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

TEST(Math3d, NormalizeLeavesTinyVectorsAlone)
{
    // A length of 1e-8 is left as it is and 2e-7 is scaled to 1, so the cut-off lies between them.
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-8f, 0, 0}, {1e-8f, 0, 0}},
        {{0, 0, 2e-7f}, {0, 0, 1}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{-2, 0, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 v = c.in;
        Vec3Normalize(v);
        ExpectVec(v, c.out.x, c.out.y, c.out.z);
    }
}

TEST(Math3d, CrossDotAndApproach)
{
    Vec3 out;
    Vec3Cross(out, Vec3{1, 0, 0}, Vec3{0, 1, 0});
    ExpectVec(out, 0, 0, 1);
    EXPECT_DOUBLE_EQ(Vec3Dot(Vec3{1, 2, 3}, Vec3{4, -5, 6}), 12.0);
    Vec3 v = {0, 0, 0};
    // With 10 as the last argument a call covers a tenth of the remaining way: 0 + 10 / 10 = 1,
    // then 1 + 9 / 10 = 1.9.
    Vec3Approach(Vec3{10, 0, 0}, v, 10);
    ExpectVec(v, 1, 0, 0);
    Vec3Approach(Vec3{10, 0, 0}, v, 10);
    ExpectVec(v, 1.9f, 0, 0);
}

TEST(Math3d, RotationKeepsTheDiagonalScaleAndTurnsLeftForPositiveAngles)
{
    Matrix4 m;
    Matrix4Identity(m);
    Matrix4SetRotation(m, 0, 0, M_PI / 2);
    // The matrix is stored by columns: m[0] to m[2] are the turned x axis, which a quarter turn
    // takes to +y. The cosine of M_PI / 2 is tiny but not exactly 0.
    EXPECT_NEAR(m[0], 0, 1e-7);
    EXPECT_FLOAT_EQ(m[1], 1);
    EXPECT_FLOAT_EQ(m[4], -1);
    EXPECT_NEAR(m[5], 0, 1e-7);
    EXPECT_FLOAT_EQ(m[10], 1);

    Matrix4Identity(m);
    m[0] = 2;
    // A zero turn must keep the scale of 2 in m[0]; indices divisible by 5 are the diagonal.
    Matrix4SetRotation(m, 0, 0, 0);
    for (int i = 0; i < 16; i++)
        EXPECT_FLOAT_EQ(m[i], i == 0 ? 2.0f : (i % 5 == 0 ? 1.0f : 0.0f)) << i;

    for (double a : {0.13, -0.13}) {
        Matrix4 heading;
        Matrix4Identity(heading);
        Matrix4TurnZ(heading, a);
        EXPECT_FLOAT_EQ(heading[0], (float)std::cos(a));
        EXPECT_FLOAT_EQ(heading[1], (float)std::sin(a));
        EXPECT_FLOAT_EQ(heading[2], 0);
    }
}

TEST(Math3d, MultiplyByIdentityGivesTheOtherFactor)
{
    Matrix4 identity, x, out;
    Matrix4Identity(identity);
    // The values run from -7 to 15.5, all different and exact in a float, so a swapped element
    // shows.
    for (int i = 0; i < 16; i++)
        x[i] = (float)(i * 1.5 - 7);
    Matrix4Multiply(out, identity, x);
    for (int i = 0; i < 16; i++)
        EXPECT_FLOAT_EQ(out[i], x[i]);
    Matrix4Multiply(out, x, identity);
    for (int i = 0; i < 16; i++)
        EXPECT_FLOAT_EQ(out[i], x[i]);
}

TEST(Math3d, Planes)
{
    Plane p;
    PlaneFromPoints(p, Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0});
    EXPECT_FLOAT_EQ(p.a, 0);
    EXPECT_FLOAT_EQ(p.b, 0);
    EXPECT_FLOAT_EQ(p.c, 1);
    EXPECT_FLOAT_EQ(p.d, 0);
    PlaneFromPointNormal(p, Vec3{0, 0, 2}, Vec3{0, 0, 1});
    // d is minus the dot product of normal and point: -(1 * 2) = -2.
    EXPECT_FLOAT_EQ(p.d, -2);
    Vec3 hit;
    // The first argument is the line's direction and the third a point on it: going down from (3,
    // 4, 10) meets z = 2 at (3, 4, 2).
    LinePlaneIntersect(Vec3{0, 0, -1}, p, Vec3{3, 4, 10}, hit);
    ExpectVec(hit, 3, 4, 2);
}

}  // namespace
