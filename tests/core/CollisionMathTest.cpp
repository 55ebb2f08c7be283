// Table tests of the collision geometry functions: plane classification,
// point-in-triangle, ray against plane and sphere, closest points.
#include "core/CollisionMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct ClassifyCase {
    const char* name;
    Vector3 p;
    int expected;
};

// The plane y = 0 cases put the On/Front/Behind boundary between 0.001 and 0.0011 on either side,
// with the 0.001 end still counted as On.
TEST(CollisionMath, ClassifyPointToPlaneUsesTolerance)
{
    // Plane y = 0 with normal +y: points above are in front.
    const Vector3 origin(0, 0, 0), normal(0, 1, 0);
    const std::vector<ClassifyCase> cases = {
        {"well above", Vector3(5, 3, 1), kPlaneFront},
        {"well below", Vector3(5, -3, 1), kPlaneBehind},
        {"on the plane", Vector3(7, 0, -2), kPlaneOn},
        {"at +0.001", Vector3(0, 0.001f, 0), kPlaneOn},
        {"at -0.001", Vector3(0, -0.001f, 0), kPlaneOn},
        {"at +0.0011", Vector3(0, 0.0011f, 0), kPlaneFront},
        {"at -0.0011", Vector3(0, -0.0011f, 0), kPlaneBehind},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyPointToPlane(c.p, origin, normal), c.expected) << c.name;
    // Shifted and tilted plane.
    const Vector3 n2 = Vector3(1, 1, 0) * (1.0f / std::sqrt(2.0f));
    // The plane passes through (1, 0, 0) with normal (1, 1, 0)/√2. The offset from that point is
    // dotted with the normal, so (10, 10, 0) gives 19/√2 (front), (0, 0, 5) gives −1/√2 (behind),
    // and (0, 1, 5) gives exactly 0 (on).
    EXPECT_EQ(classifyPointToPlane(Vector3(10, 10, 0), Vector3(1, 0, 0), n2), kPlaneFront);
    EXPECT_EQ(classifyPointToPlane(Vector3(0, 0, 5), Vector3(1, 0, 0), n2), kPlaneBehind);
    EXPECT_EQ(classifyPointToPlane(Vector3(0, 1, 5), Vector3(1, 0, 0), n2), kPlaneOn);
}

struct TriangleCase {
    const char* name;
    Vector3 p;
    bool inside;
};

TEST(CollisionMath, PointInTriangle)
{
    // The triangle is a right triangle in the z = 0 plane with legs of 4, so BC lies on x + y = 4.
    // That is why (3, 3) is outside. The vertices and edges count as inside, and a point above the
    // triangle's interior but off its plane does not.
    const Vector3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    const std::vector<TriangleCase> cases = {
        {"centroid", Vector3(4.0f / 3, 4.0f / 3, 0), true},
        {"near a vertex inside", Vector3(0.1f, 0.1f, 0), true},
        {"on edge AB", Vector3(2, 0, 0), true},
        {"on edge BC", Vector3(2, 2, 0), true},
        {"on vertex A", a, true},
        {"on vertex B", b, true},
        {"on vertex C", c, true},
        {"extension of edge AB", Vector3(6, 0, 0), false},
        {"extension of edge CA", Vector3(0, -3, 0), false},
        {"outside beyond hypotenuse", Vector3(3, 3, 0), false},
        {"above the centroid off the plane", Vector3(4.0f / 3, 4.0f / 3, 3), false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(pointInTriangle(k.p, a, b, c), k.inside) << k.name;

    // The centroid of a few arbitrary triangles.
    const Vector3 tris[][3] = {
        {Vector3(-3, 1, 2), Vector3(5, 2, -1), Vector3(0, 7, 3)},
        {Vector3(100, 0, 0), Vector3(0, 0, 100), Vector3(0, 100, 0)},
        {Vector3(0, 0, 0), Vector3(10, 0.5f, 0), Vector3(0, 0, 0.7f)},
    };
    for (const auto& t : tris) {
        // The centroid is always strictly inside, which checks triangles that are tilted, large or
        // thin rather than lying in an axis plane.
        Vector3 g = (t[0] + t[1] + t[2]) * (1.0f / 3.0f);
        EXPECT_TRUE(pointInTriangle(g, t[0], t[1], t[2]));
    }
}

struct RayPlaneCase {
    const char* name;
    Vector3 origin, direction, planeOrigin, planeNormal;
    double expected;
};

TEST(CollisionMath, IntersectRayPlane)
{
    // The expected value is the ray parameter in units of the direction's length. For example,
    // direction (0, −2, 0) from y = 5 reaches y = 0 at 2.5. A plane behind the ray gives a
    // negative parameter instead of being rejected, and a parallel ray gives −1.
    const std::vector<RayPlaneCase> cases = {
        {"straight down to y=0", Vector3(0, 5, 0), Vector3(0, -1, 0), Vector3(0, 0, 0),
         Vector3(0, 1, 0), 5.0},
        {"in units of direction length", Vector3(0, 5, 0), Vector3(0, -2, 0), Vector3(3, 0, 3),
         Vector3(0, 1, 0), 2.5},
        {"plane behind the ray", Vector3(0, 5, 0), Vector3(0, 1, 0), Vector3(0, 0, 0),
         Vector3(0, 1, 0), -5.0},
        {"parallel", Vector3(0, 5, 0), Vector3(1, 0, 0), Vector3(0, 0, 0), Vector3(0, 1, 0), -1.0},
        {"oblique", Vector3(0, 0, 0), Vector3(1, 1, 0), Vector3(4, 0, 0), Vector3(1, 0, 0), 4.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(intersectRayPlane(c.origin, c.direction, c.planeOrigin, c.planeNormal),
                    c.expected, 1e-6)
            << c.name;
    // The parallel case must return exactly −1, not merely something near it.
    EXPECT_EQ(
        intersectRayPlane(Vector3(0, 5, 0), Vector3(0, 0, 1), Vector3(0, 0, 0), Vector3(0, 1, 0)),
        -1.0);
}

struct RaySphereCase {
    const char* name;
    Vector3 origin, direction, centre;
    double radius;
    double expected;
};

TEST(CollisionMath, IntersectRaySphere)
{
    // The results are the smaller root. Off axis by 0.6, the chord half-length is √(1 − 0.36) =
    // 0.8, so the hit is at 10 − 0.8 = 9.2. A sphere behind the ray returns −11, not −1. A ray
    // starting inside the sphere counts as a miss.
    const std::vector<RaySphereCase> cases = {
        {"head on", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(10, 0, 0), 1.0, 9.0},
        {"radius 2", Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 10), 2.0, 8.0},
        {"off axis", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(10, 0.6f, 0), 1.0, 9.2},
        {"misses", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(10, 1.5f, 0), 1.0, -1.0},
        {"starts inside", Vector3(10, 0, 0), Vector3(1, 0, 0), Vector3(10, 0, 0), 1.0, -1.0},
        {"sphere behind", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(-10, 0, 0), 1.0, -11.0},
    };
    // The tolerance of 1e-5 absorbs the inexact float 0.6f.
    for (const auto& c : cases)
        EXPECT_NEAR(intersectRaySphere(c.origin, c.direction, c.centre, c.radius), c.expected, 1e-5)
            << c.name;
    // A miss is exactly -1.
    EXPECT_EQ(intersectRaySphere(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(10, 5, 0), 1.0), -1.0);
}

struct LineCase {
    const char* name;
    Vector3 p, expected;
};

// Compares each component separately so that a failure names the case and the axis.
void expectVectorNear(const Vector3& got, const Vector3& want, float tol, const char* name)
{
    EXPECT_NEAR(got.x, want.x, tol) << name;
    EXPECT_NEAR(got.y, want.y, tol) << name;
    EXPECT_NEAR(got.z, want.z, tol) << name;
}

// Projections are clamped to the segment ends. (3, 5, −2) projects to a parameter of 0.3, which
// lands on (3, 0, 0).
TEST(CollisionMath, ClosestPointOnLine)
{
    const Vector3 a(0, 0, 0), b(10, 0, 0);
    const std::vector<LineCase> cases = {
        {"beyond b", Vector3(15, 3, 0), b},
        {"before a", Vector3(-4, -2, 1), a},
        {"beside the segment", Vector3(3, 5, -2), Vector3(3, 0, 0)},
        {"on the segment", Vector3(7, 0, 0), Vector3(7, 0, 0)},
    };
    for (const auto& c : cases)
        expectVectorNear(closestPointOnLine(a, b, c.p), c.expected, 1e-5f, c.name);
    // A degenerate segment gives its one point instead of a non-finite result.
    expectVectorNear(closestPointOnLine(a, a, Vector3(3, 4, 5)), a, 0.0f, "zero-length segment");
}

TEST(CollisionMath, ClosestPointOnTriangle)
{
    const Vector3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    // Every expected result lies on an edge. A point above the plane has its height dropped, and a
    // point past B clamps to B on both of its edges.
    const std::vector<LineCase> cases = {
        {"below AB", Vector3(2, -3, 0), Vector3(2, 0, 0)},
        {"beyond BC", Vector3(3, 3, 0), Vector3(2, 2, 0)},
        {"left of CA", Vector3(-2, 1, 0), Vector3(0, 1, 0)},
        {"past vertex B", Vector3(6, -1, 0), b},
        {"above the plane over AB", Vector3(1, -1, 5), Vector3(1, 0, 0)},
    };
    for (const auto& k : cases)
        expectVectorNear(closestPointOnTriangle(a, b, c, k.p), k.expected, 1e-5f, k.name);
    // (1, 1) lies 1 from AB and 1 from CA: the edge tried first wins.
    Vector3 tie = closestPointOnTriangle(a, b, c, Vector3(1, 1, 0));
    expectVectorNear(tie, Vector3(1, 0, 0), 1e-6f, "tie keeps AB");
    // In the vertex order (c, a, b) the edges run CA, AB, BC, so CA is tried first and gives (0,
    // 1, 0).
    Vector3 tie2 = closestPointOnTriangle(c, a, b, Vector3(1, 1, 0));
    expectVectorNear(tie2, Vector3(0, 1, 0), 1e-6f, "tie keeps the first edge of the order");
}

// (5, 5, 5) lies exactly 2 from (5, 5, 7), so a distance equal to the radius still counts as
// inside, while 2.01 does not.
TEST(CollisionMath, PointInSphereIncludesTheSurface)
{
    EXPECT_TRUE(pointInSphere(Vector3(1, 0, 0), Vector3(0, 0, 0), 1.0));
    EXPECT_TRUE(pointInSphere(Vector3(0.5f, 0.5f, 0), Vector3(0, 0, 0), 1.0));
    EXPECT_FALSE(pointInSphere(Vector3(1.001f, 0, 0), Vector3(0, 0, 0), 1.0));
    EXPECT_TRUE(pointInSphere(Vector3(5, 5, 5), Vector3(5, 5, 7), 2.0));
    EXPECT_FALSE(pointInSphere(Vector3(5, 5, 5), Vector3(5, 5, 7.01f), 2.0));
}

} // namespace
