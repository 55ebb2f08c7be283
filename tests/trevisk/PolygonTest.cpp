// Faces to polygons: corners from plane triples, ordering, planes from
// corners, texture coordinates with their shift, and brush bounds.
#include "BrushFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace trevisk;
using namespace trevisk_test;

namespace {

int countAt(const Poly& p, const Vec3& at)
{
    // Counts the corners lying within 1e-9 of the point, so repeated corners are each counted.
    int n = 0;
    for (const MapVertex& v : p.vertices)
        if ((v.position - at).length() < 1e-9)
            ++n;
    return n;
}

// Newell's normal of the corners in their order.
Vec3 windingNormal(const Poly& p)
{
    // The cross products of consecutive corners sum to twice the area times the normal, pointing
    // the way the corners wind.
    Vec3 sum;
    const auto& v = p.vertices;
    for (std::size_t i = 0; i < v.size(); ++i)
        sum = sum + cross(v[i].position, v[(i + 1) % v.size()].position);
    return sum;
}

} // namespace

TEST(Polygons, CubeGivesSixQuadsWithEachCornerOnceAndCounterClockwise)
{
    // A 64 x 32 x 16 box, so the bounds checked below differ on each axis.
    std::unique_ptr<Brush> cube(boxBrush({0, 0, 0}, {64, 32, 16}));
    ASSERT_EQ(cube->polys->count(), 6);
    for (const Poly* p = cube->polys; p; p = p->next) {
        ASSERT_EQ(p->vertexCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(countAt(*p, p->vertices[i].position), 1);
            // Each corner lies on its own face's plane.
            EXPECT_NEAR(p->plane.distanceTo(p->vertices[i].position), 0, 1e-9);
        }
        Vec3 w = windingNormal(*p);
        w.normalize();
        EXPECT_GT(dot(w, p->plane.normal), 0.999); // counter-clockwise seen from the front
    }
    EXPECT_EQ(cube->min, Vec3(0, 0, 0));
    EXPECT_EQ(cube->max, Vec3(64, 32, 16));
}

TEST(Polygons, PyramidApexIsRepeatedOncePerTripleAndKeptTogether)
{
    const Vec3 apex(0, 1, 0);
    // A base at y = 0 and four sides meeting at the apex (0,1,0).
    std::vector<Plane> planes = {
        planeThrough({0, 0, 0}, {0, -1, 0}), planeThrough(apex, {1, 1, 0}),
        planeThrough(apex, {-1, 1, 0}),      planeThrough(apex, {0, 1, 1}),
        planeThrough(apex, {0, 1, -1}),
    };
    std::unique_ptr<Poly> polys = polysFromPlanes(planes);
    ASSERT_EQ(polys->count(), 5);
    // The base has four distinct corners.
    EXPECT_EQ(polys->vertexCount(), 4);
    for (const Poly* side = polys->next; side; side = side->next) {
        ASSERT_EQ(side->vertexCount(), 5);
        // The apex lies on all four sides, so each side gets it once from each of the other three
        // side planes, plus two base corners: five corners in all.
        EXPECT_EQ(countAt(*side, apex), 3);
        // The three copies stand side by side (cyclically).
        int runs = 0;
        // A run starts where an apex corner follows a corner that is not the apex; exactly one
        // start means the three copies are consecutive, wrapping round the end.
        for (int i = 0; i < 5; ++i) {
            bool here = countAt(*side, side->vertices[i].position) == 3 &&
                        (side->vertices[i].position - apex).length() < 1e-9;
            bool before = (side->vertices[(i + 4) % 5].position - apex).length() < 1e-9;
            if (here && !before)
                ++runs;
        }
        EXPECT_EQ(runs, 1);
    }
}

TEST(Polygons, AFacePlaneOutsideTheBrushGetsNoCorners)
{
    // A unit cube plus a plane that cuts no part of it.
    std::vector<Plane> planes = {
        planeThrough({0, 0, 0}, {-1, 0, 0}), planeThrough({1, 1, 1}, {1, 0, 0}),
        planeThrough({0, 0, 0}, {0, -1, 0}), planeThrough({1, 1, 1}, {0, 1, 0}),
        planeThrough({0, 0, 0}, {0, 0, -1}), planeThrough({1, 1, 1}, {0, 0, 1}),
        planeThrough({5, 5, 5}, {1, 1, 1}), // bounds nothing
    };
    testing::internal::CaptureStdout();
    std::unique_ptr<Poly> polys = polysFromPlanes(planes);
    std::string out = testing::internal::GetCapturedStdout();
    const Poly* last = polys.get();
    while (last->next)
        last = last->next;
    // The outside plane's polygon stays in the list with no corners at all.
    EXPECT_EQ(last->vertexCount(), 0);
    EXPECT_EQ(last->plane.normal.x, planes.back().normal.x); // keeps the face plane
    EXPECT_NE(out.find("Polygon has less than 3 vertices!\n"), std::string::npos);
    // A polygon with no corners does not count as writable.
    EXPECT_FALSE(last->writable());
}

TEST(Polygons, CornersThatCannotBeOrderedStopWithDegeneratePolygon)
{
    Poly p;
    p.plane = planeThrough({0, 0, 0}, {0, 1, 0});
    // Three identical corners give no direction to order them by.
    for (int i = 0; i < 3; ++i)
        p.addVertex(MapVertex{{2, 0, 2}, 0, 0});
    testing::internal::CaptureStdout();
    EXPECT_THROW(p.sortVertices(), DegeneratePolygon);
    // The message is printed before DegeneratePolygon is thrown.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: Degenerate polygon!\n");
}

TEST(Polygons, TextureCoordinatesFollowTheAxesAndShiftByWholeRepeats)
{
    struct Case {
        std::vector<double> u;        // wanted u before the shift
        std::vector<double> expected; // after it
    } cases[] = {
        {{2.5, 3.0, 3.5}, {0.5, 1.0, 1.5}},
        {{-1.5, 2.5}, {-0.5, 3.5}},
        {{0.5, 7.0}, {0.5, 7.0}},
        {{-3.25, -2.0}, {-1.25, 0.0}},
    };
    Plane axes[2];
    axes[0].normal = {1, 0, 0};
    axes[1].normal = {0, 1, 0};
    axes[1].d = 32; // half a repeat of a 64-texel height
    const double scales[2] = {1, 1};
    for (const Case& c : cases) {
        Poly p;
        for (double u : c.u)
            p.addVertex(MapVertex{{u * 64, 0, 0}, 0, 0});
        p.computeTexCoords(64, 64, axes, scales);
        for (std::size_t i = 0; i < c.u.size(); ++i) {
            EXPECT_DOUBLE_EQ(p.vertices[i].u, c.expected[i]) << "case starting " << c.u[0];
            EXPECT_DOUBLE_EQ(p.vertices[i].v, 0.5); // inside (-1, 1): not shifted
        }
    }
    // Scale and offset: u = x / w / scale + offset / w.
    Poly p;
    p.addVertex(MapVertex{{64, 0, 0}, 0, 0});
    axes[0].d = 16;
    const double half[2] = {0.5, 1};
    p.computeTexCoords(128, 64, axes, half);
    // 64 / 128 / 0.5 = 1 plus 16 / 128 = 0.125 gives 1.125; one whole repeat comes off, leaving
    // 0.125.
    EXPECT_DOUBLE_EQ(p.vertices[0].u, 64.0 / 128 / 0.5 + 16.0 / 128 - 1.0);
}
