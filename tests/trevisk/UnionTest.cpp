// The brush union: clipping an entity's brushes against each other so that
// only the outer surface remains.
#include "BrushFixtures.h"
#include "Clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace trevisk;
using namespace trevisk_test;

namespace {

// Links brushes into an entity's list (the first owns the rest).
std::unique_ptr<Brush> chain(std::vector<Brush*> brushes)
{
    for (std::size_t i = 0; i + 1 < brushes.size(); ++i)
        brushes[i]->next = brushes[i + 1];
    return std::unique_ptr<Brush>(brushes[0]);
}

// No corner of any polygon lies strictly inside the box.
bool noCornerInside(const Poly* polys, Vec3 lo, Vec3 hi)
{
    for (const Poly* p = polys; p; p = p->next)
        for (const MapVertex& v : p->vertices) {
            const Vec3& c = v.position;
            if (c.x > lo.x + 1e-6 && c.x < hi.x - 1e-6 && c.y > lo.y + 1e-6 && c.y < hi.y - 1e-6 &&
                c.z > lo.z + 1e-6 && c.z < hi.z - 1e-6)
                return false;
        }
    return true;
}

} // namespace

TEST(BrushUnion, HalfOverlappingCubesLeaveTheOuterSurface)
{
    auto brushes =
        chain({boxBrush({0, 0, 0}, {64, 64, 64}, 0), boxBrush({32, 0, 0}, {96, 64, 64}, 1)});
    std::unique_ptr<Poly> result(brushes->mergeList());
    // The union is the box 96 x 64 x 64.
    EXPECT_NEAR(totalArea(result.get()), 2 * (96 * 64 + 96 * 64 + 64 * 64), 1e-6);
    // Nothing of the surface inside the union survives, on the shared box
    // faces or strictly inside.
    EXPECT_TRUE(noCornerInside(result.get(), {0, 0, 0}, {96, 64, 64}));
    for (const Poly* p = result.get(); p; p = p->next) {
        for (const MapVertex& v : p->vertices) {
            if (p->textureId == 0)
                EXPECT_LE(v.position.x, 32 + 1e-9); // cube 0 was cut at x = 32
            else
                EXPECT_GE(v.position.x, 32 - 1e-9);
        }
        EXPECT_FALSE(std::fabs(p->plane.normal.x) > 0.5 &&
                     p->plane.normal.x * (p->textureId ? -1 : 1) > 0)
            << "an inner end face survived";
    }
    // Cube 0 keeps its -x end and four side faces cut in half; cube 1 the
    // same on its side.
    EXPECT_EQ(result->count(), 10);
}

TEST(BrushUnion, CubesTouchingFaceToFaceLoseBothTouchingFaces)
{
    std::unique_ptr<Brush> a(boxBrush({0, 0, 0}, {64, 64, 64}, 0));
    std::unique_ptr<Brush> b(boxBrush({64, 0, 0}, {128, 64, 64}, 1));
    std::unique_ptr<Brush> original(a->copyList());
    std::unique_ptr<Brush> originalB(b->copyList());
    a->next = b.release();
    std::unique_ptr<Poly> result(a->mergeList());
    ASSERT_EQ(result->count(), 10);
    EXPECT_NEAR(totalArea(result.get()), 10 * 64 * 64, 1e-6);
    // The ten survivors are the brushes' own polygons, unsplit.
    int unsplit = 0;
    for (const Poly* r = result.get(); r; r = r->next)
        for (const Brush* src : {original.get(), originalB.get()})
            for (const Poly* p = src->polys; p; p = p->next)
                if (*p == *r)
                    ++unsplit;
    EXPECT_EQ(unsplit, 10);
    for (const Poly* r = result.get(); r; r = r->next)
        EXPECT_FALSE(std::fabs(r->plane.normal.x) > 0.5 &&
                     std::fabs(r->plane.d + 64 * r->plane.normal.x) < 1e-9);
}

TEST(BrushUnion, IdenticalCubesKeepOnlyTheLaterCubesFaces)
{
    auto brushes =
        chain({boxBrush({0, 0, 0}, {32, 32, 32}, 7), boxBrush({0, 0, 0}, {32, 32, 32}, 9)});
    std::unique_ptr<Poly> result(brushes->mergeList());
    ASSERT_EQ(result->count(), 6);
    const Poly* expected = brushes->next->polys;
    for (const Poly* r = result.get(); r; r = r->next, expected = expected->next) {
        EXPECT_EQ(r->textureId, 9u);
        EXPECT_TRUE(*r == *expected);
    }
}

TEST(BrushUnion, SingleBrushAndApartBrushesComeBackUnchanged)
{
    std::unique_ptr<Brush> single(boxBrush({0, 0, 0}, {16, 16, 16}));
    std::unique_ptr<Poly> result(single->mergeList());
    ASSERT_EQ(result->count(), 6);
    const Poly* p = single->polys;
    for (const Poly* r = result.get(); r; r = r->next, p = p->next) {
        EXPECT_TRUE(*r == *p);
        EXPECT_NE(r, p); // copies
    }

    auto apart = chain({boxBrush({0, 0, 0}, {16, 16, 16}), boxBrush({16.5, 0, 0}, {32, 16, 16}),
                        new Brush /* written without faces */});
    std::unique_ptr<Poly> both(apart->mergeList());
    EXPECT_EQ(both->count(), 12);
    EXPECT_EQ(apart->count(), 3); // the brushes themselves are untouched
    EXPECT_EQ(apart->polys->count(), 6);
}

TEST(BrushUnion, PolygonWithinTheWholePolygonToleranceCountsAsOnThePlane)
{
    // The second brush's +y face lies 0.0005 above the first brush's top:
    // not split, and since it faces the same way and comes later, it is
    // the first brush's top that goes.
    auto brushes =
        chain({boxBrush({0, 0, 0}, {64, 64, 64}, 1), boxBrush({0, 32, 0}, {64, 64.0005, 64}, 2)});
    std::unique_ptr<Poly> result(brushes->mergeList());
    int tops = 0;
    for (const Poly* r = result.get(); r; r = r->next)
        if (r->plane.normal.y > 0.5) {
            ++tops;
            EXPECT_EQ(r->textureId, 2u);
            EXPECT_EQ(r->vertexCount(), 4);
        }
    EXPECT_EQ(tops, 1);
}

TEST(BrushUnion, SplitWhoseBackPieceIsOutsideReturnsThePolygonWhole)
{
    // Brush B is a thin slab crossing the plane of A's top only beside A:
    // A's side faces are spanned by B's bottom plane but their back pieces
    // lie outside B, so they come back whole, equal to the originals.
    std::unique_ptr<Brush> a(boxBrush({0, 0, 0}, {64, 64, 64}, 1));
    std::unique_ptr<Brush> b(
        boxBrush({64, 32, 64}, {128, 48, 128}, 2)); // touches A on an edge only
    std::unique_ptr<Brush> copyA(a->copyList());
    copyA->clipToBrush(*b, false);
    ASSERT_EQ(copyA->polys->count(), 6);
    const Poly* original = a->polys;
    for (const Poly* p = copyA->polys; p; p = p->next, original = original->next)
        EXPECT_TRUE(*p == *original);
}

TEST(BrushUnion, BoxTestCountsSharedFacesEdgesAndCornersAsTouching)
{
    std::unique_ptr<Brush> a(boxBrush({0, 0, 0}, {1, 1, 1}));
    struct Case {
        Vec3 lo, hi;
        bool touch;
    } cases[] = {{{1, 0, 0}, {2, 1, 1}, true},        {{1, 1, 1}, {2, 2, 2}, true},
                 {{1.002, 0, 0}, {2, 1, 1}, false},   {{1.0009, 0, 0}, {2, 1, 1}, true},
                 {{0, 0, -1}, {1, 1, -0.0009}, true}, {{0, 0, -1}, {1, 1, -0.0011}, false},
                 {{0, -2, 0}, {1, -0.5, 1}, false},   {{0.5, 0.5, 0.5}, {0.6, 0.6, 0.6}, true}};
    for (const Case& c : cases) {
        std::unique_ptr<Brush> b(boxBrush(c.lo, c.hi));
        EXPECT_EQ(a->boxesTouch(*b), c.touch);
        EXPECT_EQ(b->boxesTouch(*a), c.touch);
    }
}

TEST(BrushUnion, NearlyParallelCrossingEdgesAreSplitAtTheirSignedDistances)
{
    // Edges that cross the plane at a slope below the tolerance of the edge
    // intersection: the crossing is placed by the ends' signed distances.
    const Plane splitter = planeThrough({0, 0, 0}, {0, 0, 1});
    Poly q;
    q.addVertex(MapVertex{{0, 0, 2e-5}, 0, 0});
    q.addVertex(MapVertex{{10, 0, -2e-5}, 1, 2});
    q.addVertex(MapVertex{{0, 10, 2e-5}, 0, 4});
    q.plane = planeThrough({0, 0, 0}, {0, 0, 1});
    Poly* front = nullptr;
    Poly* back = nullptr;
    splitBy(splitter, q, front, back);
    std::unique_ptr<Poly> f(front), b(back);
    ASSERT_EQ(f->vertexCount(), 4);
    ASSERT_EQ(b->vertexCount(), 3);
    const MapVertex& crossing = f->vertices[1];
    EXPECT_NEAR(crossing.position.x, 5, 1e-9);
    EXPECT_NEAR(crossing.position.z, 0, 1e-12);
    EXPECT_NEAR(crossing.u, 0.5, 1e-9);
    EXPECT_NEAR(crossing.v, 1, 1e-9);
    EXPECT_TRUE(b->vertices[0].position == crossing.position);
    for (const Poly* piece : {f.get(), b.get()})
        for (const MapVertex& v : piece->vertices)
            EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.u));
}

// The union skips the planes of a solid for polygons wholly outside the
// reach of its axis-aligned planes: each such polygon must come through
// clipToPlanes whole, and one within the whole-polygon tolerance of a face
// (which the clip may cut) must never count as outside.
TEST(BrushUnion, PolygonsOutsideThePlanesReachComeThroughTheClipWhole)
{
    // A box from 0 to 64 with an edge cut off by an oblique plane, which
    // bounds no side of the reach.
    const std::vector<Plane> planes = {
        planeThrough({0, 0, 0}, {-1, 0, 0}),  planeThrough({64, 64, 64}, {1, 0, 0}),
        planeThrough({0, 0, 0}, {0, -1, 0}),  planeThrough({64, 64, 64}, {0, 1, 0}),
        planeThrough({0, 0, 0}, {0, 0, -1}),  planeThrough({64, 64, 64}, {0, 0, 1}),
        planeThrough({64, 56, 0}, {1, 1, 0}),
    };
    const PlaneReach reach = reachOf(planes.data(), planes.size());
    // Squares beside the +x face, reaching past the box on y and z, flat or
    // leaning away from the face, facing either way.
    const double gaps[] = {-0.5, 0, 0.0005, 0.001, 0.0015, 0.002, 0.0025, 0.003, 0.01, 1, 100};
    int outside = 0, cut = 0;
    for (double gap : gaps)
        for (double lean : {0.0, 0.5})
            for (bool flip : {false, true}) {
                Poly square;
                const double corners[4][2] = {{-8, -8}, {72, -8}, {72, 72}, {-8, 72}};
                for (int i = 0; i < 4; ++i) {
                    const auto& c = corners[flip ? 3 - i : i];
                    MapVertex v;
                    v.position = {64 + gap + lean * (c[1] + 8) / 80, c[0], c[1]};
                    v.u = c[0] / 64, v.v = c[1] / 64;
                    square.addVertex(v);
                }
                ASSERT_TRUE(square.calculatePlane());
                const bool isOutside = outsideReach(square, reach);
                // Within the tolerance never outside; well beyond it always.
                EXPECT_TRUE(gap > kPolyEpsilon || !isOutside) << "gap " << gap;
                EXPECT_TRUE(gap < 0.01 || isOutside) << "gap " << gap;
                outside += isOutside;
                for (bool clipOnPlane : {false, true}) {
                    std::unique_ptr<Poly> result(
                        clipToPlanes(planes.data(), planes.size(), square, clipOnPlane));
                    const bool whole = result && !result->next && *result == square;
                    cut += !whole;
                    EXPECT_TRUE(!isOutside || whole) << "gap " << gap << " lean " << lean;
                }
            }
    EXPECT_GT(outside, 0);
    EXPECT_GT(cut, 0); // the squares near the face are cut by the clip
    // With no axis-aligned plane nothing is outside.
    const PlaneReach open = reachOf(planes.data() + 6, 1);
    EXPECT_TRUE(std::isinf(open.max.x) && std::isinf(open.min.y));
}

namespace {

// The bytes of every number of a polygon list, so that even the sign of a
// zero (which the level file writes) counts.
std::string numberBytes(const Poly* polys)
{
    std::string bytes;
    auto add = [&](double v) { bytes.append(reinterpret_cast<const char*>(&v), sizeof v); };
    for (const Poly* p = polys; p; p = p->next) {
        add(p->plane.normal.x), add(p->plane.normal.y), add(p->plane.normal.z), add(p->plane.d);
        for (const MapVertex& c : p->vertices)
            add(c.position.x), add(c.position.y), add(c.position.z), add(c.u), add(c.v);
        bytes += '|';
    }
    return bytes;
}

} // namespace

// The union keeps each brush's planes in a small form (a tag for a normal
// that is a unit axis, with the signs of its zeros) and reads them back for
// every pair: the union must give what clipping by the planes themselves
// gives, to the bit.
TEST(BrushUnion, PlanesKeptSmallClipAsThePlanesThemselves)
{
    // A wedge of three axis planes, one with a zero of each sign, two
    // oblique ones, and a box reaching into it.
    std::vector<Plane> wedge = {
        planeThrough({4, 0, 0}, {-1, 0, 0}),     planeThrough({0, 12, 0}, {0, -1, 0}),
        planeThrough({0, 0, 0}, {0, 0, -1}),     planeThrough({48, 0, 0}, {1, 1, 0}),
        planeThrough({0, 0, 40}, {0.3, 0.2, 1}),
    };
    wedge[1].normal.x = -0.0;
    wedge[2].normal.y = -0.0;
    auto* a = new Brush;
    a->polys = polysFromPlanes(wedge).release();
    for (Poly* p = a->polys; p; p = p->next)
        if (p->plane.normal.y == 1.0 || p->plane.normal.y == -1.0)
            p->plane.normal.x = -0.0; // a zero of the other sign, as the union reads it back
    a->computeBounds();
    std::unique_ptr<Brush> b(boxBrush({-8, 0, -8}, {40, 40, 24}, 1));
    std::unique_ptr<Brush> aCopy(a->copyList()), bCopy(b->copyList());
    // The union of a then b: a clipped by b's planes (polygons on them
    // removed), then b clipped by a's.
    aCopy->clipToBrush(*b, true);
    bCopy->clipToBrush(*a, false);
    std::string expected = numberBytes(aCopy->polys) + numberBytes(bCopy->polys);
    a->next = b.release();
    std::unique_ptr<Brush> both(a);
    std::unique_ptr<Poly> result(both->mergeList());
    EXPECT_EQ(numberBytes(result.get()), expected);
    EXPECT_GT(result->count(), 8);
}
