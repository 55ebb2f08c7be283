// The converter's double-precision vector and plane operations.
#include "Plane.h"
#include "Streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <vector>

using namespace trevisk;

TEST(Geometry, ClassifiesPointsWithTheToleranceInclusive)
{
    Plane p;
    p.normal = {0, 0, 1};
    p.d = 0;
    struct Case {
        double z;
        PointClass expected;
    } cases[] = {{1e-5, ON},          {-1e-5, ON},         {0.0, ON},
                 {1.00001e-5, FRONT}, {-1.00001e-5, BACK}, {5, FRONT}};
    for (const Case& c : cases)
        EXPECT_EQ(p.classifyPoint({3, -2, c.z}), c.expected) << c.z;
}

TEST(Geometry, PlaneFromThreePointsFollowsTheCornerOrder)
{
    Plane p;
    // The cross product (c-b) x (a-b) = (-1,1,0) x (-1,0,0) gives (0,0,1). The expected d values
    // show d is minus the normal's dot product with a corner: 0 here, and -((0,-1,0)·(0,5,0)) = 5
    // for the second plane.
    p.fromPoints({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(p.normal, Vec3(0, 0, 1));
    EXPECT_EQ(p.d, 0.0);
    p.fromPoints({0, 5, 0}, {1, 5, 0}, {0, 5, 1}); // (c-b) x (a-b) = (-1,0,1) x (-1,0,0)
    EXPECT_EQ(p.normal, Vec3(0, -1, 0));
    EXPECT_EQ(p.d, 5.0);
}

TEST(Geometry, CollinearPointsGiveAPlaneThatIsNotANumber)
{
    Plane p;
    // Collinear corners give a zero cross product, and the expected normal holds a NaN rather than
    // a zero vector.
    p.fromPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_TRUE(std::isnan(p.normal.x));
}

TEST(Geometry, ThreePlanesMeetInOnePointUnlessDependent)
{
    Plane x, y, z;
    x.normal = {1, 0, 0};
    x.d = -1;
    y.normal = {0, 1, 0};
    y.d = -2;
    z.normal = {0, 0, 1};
    z.d = 3;
    // Each plane holds the points where normal·p + d = 0. So x.d = -1 gives x = 1, y.d = -2 gives
    // y = 2, and z.d = 3 gives z = -3.
    Vec3 point;
    ASSERT_TRUE(x.intersect3(y, z, point));
    EXPECT_NEAR(point.x, 1, 1e-12);
    EXPECT_NEAR(point.y, 2, 1e-12);
    EXPECT_NEAR(point.z, -3, 1e-12);

    Plane x2 = x;
    x2.d = 4;
    // A false return must leave the output point as it was, so it is preset and checked after each
    // failure.
    Vec3 kept(7, 8, 9);
    EXPECT_FALSE(x.intersect3(x2, z, kept)); // two parallel planes
    EXPECT_EQ(kept, Vec3(7, 8, 9));
    Plane slanted;
    slanted.normal = {std::sqrt(0.5), std::sqrt(0.5), 0};
    // The slanted normal has no z part, like the normals of x and y, so the three normals lie in
    // one plane.
    EXPECT_FALSE(x.intersect3(y, slanted, kept)); // all three parallel to the z axis
    EXPECT_EQ(kept, Vec3(7, 8, 9));
}

TEST(Geometry, EdgeCrossingGivesThePointAndTheFraction)
{
    Plane p;
    p.normal = {0, 0, 1};
    p.d = -4;
    Vec3 point;
    double t = -1;
    // The edge from z = 0 to z = 10 meets z = 4 at four tenths of its length, so t is measured
    // from the first end.
    ASSERT_TRUE(p.intersectEdge({0, 0, 0}, {0, 0, 10}, point, t));
    EXPECT_NEAR(point.z, 4, 1e-12);
    EXPECT_EQ(point.x, 0);
    EXPECT_NEAR(t, 0.4, 1e-12);

    Vec3 kept(1, 1, 1);
    double keptT = 0.25;
    // An edge held at z = 1 runs parallel to the plane, so neither the point nor the fraction may
    // be written.
    EXPECT_FALSE(p.intersectEdge({0, 0, 1}, {10, 0, 1}, kept, keptT));
    EXPECT_EQ(kept, Vec3(1, 1, 1));
    EXPECT_EQ(keptT, 0.25);
}

TEST(Geometry, VectorEqualityIsExact)
{
    Vec3 a(1, 2, 3);
    // nextafter gives the very next double above 3, so any tolerance in == would make the two
    // equal.
    Vec3 b(1, 2, std::nextafter(3.0, 4.0));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == Vec3(1, 2, 3));
    EXPECT_EQ(cross({1, 0, 0}, {0, 1, 0}), Vec3(0, 0, 1));
}

TEST(Geometry, LevelNumbersMatchTheStreamsGeneralForm)
{
    const double values[] = {0.0,       -0.0,      64,          -0.70710678118, 1e-5,      1.5e-7,
                             123456,    1234567,   -98765.4321, 0.000123456789, 3.0000001, 1e300,
                             -2.5e-300, 0.1 + 0.2, 999999.5,    100000};
    for (double v : values) {
        std::ostringstream stream, fast;
        // The stream's default settings give six significant digits in general form, which G6 must
        // reproduce exactly.
        stream << v;
        fast << G6{v};
        EXPECT_EQ(fast.str(), stream.str());
    }
}

TEST(Geometry, LevelNumbersMatchPrintfOverManyValues)
{
    // Whole numbers, binary and decimal fractions, and arbitrary doubles
    // across the ranges where %g switches form.
    std::mt19937_64 random(7);
    std::vector<double> values = {1e-4, 9.99999e-5, 0.0001234565, 999999, 999999.4, 999999.5, 1e6,
                                  -1e-4, 0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 100000, 0.000100001,
                                  123456.5, 5e-324,
                                  // Ties at the sixth digit, zeros of both signs, the
                                  // smallest normal and a subnormal, the forms' edges.
                                  1234565, 12345650, 0.5, 2.5, -0.0, 0.0, 2.2250738585072014e-308,
                                  1e-310, 1e-5, 1e16, -1e16, 1e15 + 0.5};
    for (int i = 0; i < 20000; ++i) {
        // Whole numbers from -2000000 to 1999999.
        values.push_back(
            static_cast<double>(static_cast<std::int64_t>(random() % 4000000) - 2000000));
        // Halves up to 2^-11 of whole numbers, which are exact binary fractions.
        values.push_back(
            static_cast<double>(static_cast<std::int64_t>(random() % 200001) - 100000) /
            static_cast<double>(1u << (random() % 12)));
        // Whole numbers divided by a power of ten up to 1e8, which are mostly inexact decimal
        // fractions.
        values.push_back(
            static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) /
            std::pow(10.0, static_cast<double>(random() % 9)));
        // Random bits reinterpreted as a double, which can be a NaN, an infinity or a subnormal.
        std::uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
        values.push_back(
            std::ldexp(static_cast<double>(random() % 1000000), -static_cast<int>(random() % 40)));
    }
    // Sixty-four bytes hold any %g text of a double.
    char expected[64], got[64];
    // Twice over: the second time the kept texts of recent numbers answer.
    for (int pass = 0; pass < 2; ++pass)
        for (double v : values) {
            std::snprintf(expected, sizeof expected, "%g", v);
            // The comparison uses only the n bytes that formatG6 reports.
            std::size_t n = formatG6(v, got);
            ASSERT_EQ(std::string(got, n), expected) << std::hexfloat << v << " pass " << pass;
        }
}
