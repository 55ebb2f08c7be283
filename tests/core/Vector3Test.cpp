// Vector3, the rotation matrix and the float-array helpers: the cases where a
// sign, an index or a missing guard shows.
#include "core/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares each component within tol; a tol of 0 demands an exact match.
void expectVec(const Vector3& v, float x, float y, float z, float tol = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

// Applies the upper-left 3 x 3 part of a column-major matrix. Row i, column j sits at m[4 * j +
// i], so the input's x, y and z scale columns 0, 1 and 2.
Vector3 turn(const float m[16], const Vector3& v)
{
    float r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = m[i] * v.x + m[4 + i] * v.y + m[8 + i] * v.z;
    return Vector3(r[0], r[1], r[2]);
}

TEST(RotationMatrix, QuarterTurnAboutZTurnsXIntoY)
{
    float m[16];
    makeRotationMatrix(90, 0, 0, 1, m);
    Vector3 v(1, 0, 0);
    float r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = m[i] * v.x + m[4 + i] * v.y + m[8 + i] * v.z;
    EXPECT_NEAR(r[0], 0.0f, 1e-6f);
    EXPECT_NEAR(r[1], 1.0f, 1e-6f);
    EXPECT_NEAR(r[2], 0.0f, 1e-6f);
    // m[4] is row 0, column 1; the -1 there sends y to -x for this quarter turn about z.
    EXPECT_FLOAT_EQ(m[4], -1.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
}

TEST(RotationMatrix, MatchesTheTurnsOfEachAxis)
{
    // degrees, axis, input, expected output of the 3 x 3 part.
    struct Case {
        float degrees, ax, ay, az;
        Vector3 in, out;
    };
    // For example, a third of a full turn about (1, 1, 1) sends x to y, and 0 degrees leaves any
    // input unchanged whatever the axis.
    const Case cases[] = {
        {90, 0, 0, 1, {1, 0, 0}, {0, 1, 0}},         {90, 0, 0, 1, {0, 1, 0}, {-1, 0, 0}},
        {90, 1, 0, 0, {0, 1, 0}, {0, 0, 1}},         {90, 0, 1, 0, {0, 0, 1}, {1, 0, 0}},
        {-90, 0, 1, 0, {1, 0, 0}, {0, 0, 1}},        {180, 0, 1, 0, {1, 0, 0}, {-1, 0, 0}},
        {90, 0, 2, 0, {0, 0, 1}, {1, 0, 0}},  // non-unit axis
        {120, 1, 1, 1, {1, 0, 0}, {0, 1, 0}}, // cycles the axes
        {0, 3, -4, 5, {0.3f, -2, 7}, {0.3f, -2, 7}},
    };
    for (const Case& c : cases) {
        float m[16];
        makeRotationMatrix(c.degrees, c.ax, c.ay, c.az, m);
        SCOPED_TRACE(::testing::Message()
                     << c.degrees << " about (" << c.ax << "," << c.ay << "," << c.az << ")");
        expectVec(turn(m, c.in), c.out.x, c.out.y, c.out.z);
        // Outside the 3 x 3 part, every entry is exactly 0 except m[15], which is 1.
        EXPECT_EQ(m[3], 0.0f);
        EXPECT_EQ(m[7], 0.0f);
        EXPECT_EQ(m[11], 0.0f);
        EXPECT_EQ(m[12], 0.0f);
        EXPECT_EQ(m[13], 0.0f);
        EXPECT_EQ(m[14], 0.0f);
        EXPECT_EQ(m[15], 1.0f);
    }
}

TEST(RotationMatrix, ZeroAxisGivesExactlyTheIdentity)
{
    float m[16];
    // Filling with 7 first shows that every one of the 16 entries gets written.
    for (float& f : m)
        f = 7.0f;
    makeRotationMatrix(45, 0, 0, 0, m);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
}

TEST(RotationMatrix, AxisLengthDoesNotMatter)
{
    // Axes (0, 1, 0) and (0, 2, 0) give the same matrix, so only the axis direction is used.
    float unit[16], twice[16];
    makeRotationMatrix(37, 0, 1, 0, unit);
    makeRotationMatrix(37, 0, 2, 0, twice);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(unit[i], twice[i]) << i;
}

TEST(FloatArrayHelpers, NormalizeVectorGuardsZero)
{
    // The zero vector stays zero instead of being divided by its zero length.
    float zero[3] = {0, 0, 0};
    normalizeVector(zero);
    EXPECT_EQ(zero[0], 0.0f);
    EXPECT_EQ(zero[1], 0.0f);
    EXPECT_EQ(zero[2], 0.0f);
    // The length is 5, so (3, 0, 4) becomes (0.6, 0, 0.8).
    float v[3] = {3, 0, 4};
    normalizeVector(v);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[1], 0.0f);
    EXPECT_FLOAT_EQ(v[2], 0.8f);
}

TEST(FloatArrayHelpers, CrossProductIsRightHanded)
{
    const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    float out[3];
    crossProduct(x, y, out);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 1.0f);
    const float a[3] = {2, 3, 4}, b[3] = {5, 6, 7};
    crossProduct(a, b, out);
    // (2, 3, 4) x (5, 6, 7) = (3*7 - 4*6, 4*5 - 2*7, 2*6 - 3*5) = (-3, 6, -3).
    EXPECT_EQ(out[0], -3.0f);
    EXPECT_EQ(out[1], 6.0f);
    EXPECT_EQ(out[2], -3.0f);
    // A Vector3 passes as a float array, and agrees with its own cross.
    Vector3 va(2, 3, 4), vb(5, 6, 7), vo;
    // &va.x can be passed as three floats because Vector3 is exactly three packed floats, as
    // IsThreePackedFloats checks.
    crossProduct(&va.x, &vb.x, &vo.x);
    expectVec(va.cross(vb), vo.x, vo.y, vo.z, 0);
}

TEST(Vector3Ops, ArithmeticTable)
{
    Vector3 a(1, -2, 3), b(4, 5, -6);
    expectVec(a + b, 5, 3, -3, 0);
    expectVec(a - b, -3, -7, 9, 0);
    expectVec(-a, -1, 2, -3, 0);
    expectVec(a * 2.5f, 2.5f, -5, 7.5f, 0);
    expectVec(a.mulComponents(b), 4, -10, -18, 0);
    // The dot product is 1*4 + (-2)*5 + 3*(-6) = -24.
    EXPECT_EQ(a.dot(b), 4 - 10 - 18);
    Vector3 c = a;
    // += returns a reference to the vector itself.
    Vector3& r = (c += b);
    EXPECT_EQ(&r, &c);
    expectVec(c, 5, 3, -3, 0);
    // sqrt(9 + 16 + 144) = 13. The second pair differs by (3, 4, 0), so their distance is 5.
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).length(), 13.0f);
    EXPECT_FLOAT_EQ(Vector3(1, 2, 3).distanceTo(Vector3(4, 6, 3)), 5.0f);
}

TEST(Vector3Ops, EllipsoidSpaceRoundTrip)
{
    Vector3 radii(30, 30, 30);
    // Dividing by radii of 30 gives 60/30 = 2, 30/30 = 1 and -15/30 = -0.5; multiplying back
    // restores the input within 1e-4.
    Vector3 e = Vector3(60, 30, -15).divComponents(radii);
    expectVec(e, 2, 1, -0.5f);
    expectVec(e.mulComponents(radii), 60, 30, -15, 1e-4f);
}

TEST(Vector3Ops, NormalizeAndSetLength)
{
    Vector3 v(0, 3, 4);
    // Length 5 scaled to 25 multiplies each component by 5, giving (0, 15, 20), and the call
    // returns the vector itself.
    Vector3& r = v.setLength(25);
    EXPECT_EQ(&r, &v);
    expectVec(v, 0, 15, 20);
    Vector3 n(0, -5, 0);
    n.normalize();
    expectVec(n, 0, -1, 0, 0);
    // No guard: the zero vector is not finite afterwards, unlike normalizeVector.
    Vector3 z(0, 0, 0);
    z.normalize();
    EXPECT_FALSE(std::isfinite(z.x));
}

TEST(Vector3Ops, IsZeroHasNoTolerance)
{
    EXPECT_TRUE(Vector3(0, 0, 0).isZero());
    // -0.0f compares equal to 0.0f, so it counts as zero, while 1e-30 in any component does not.
    EXPECT_TRUE(Vector3(-0.0f, 0, 0).isZero());
    EXPECT_FALSE(Vector3(0, 0, 1e-30f).isZero());
    EXPECT_FALSE(Vector3(1e-30f, 0, 0).isZero());
}

TEST(Vector3Ops, IsThreePackedFloats)
{
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    Vector3 v(1, 2, 3);
    const float* f = &v.x;
    EXPECT_EQ(f[1], 2.0f);
    EXPECT_EQ(f[2], 3.0f);
}

} // namespace
