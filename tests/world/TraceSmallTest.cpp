// Small-body traces (radius 2): stop rules, the hit point and normal, the
// caller's hit flag, the descent by the start point and the split node swept
// whole when it lies wholly in view.
#include "CollisionFixtures.h"

#include "core/Frustum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace collisiontest;

namespace {

const Vector3 kRoomLo(-300, 0, -300), kRoomHi(300, 600, 300);
const Vector3 kRootLo(-600, -600, -600), kRootHi(600, 600, 600);

void expectNear(const Vector3& got, const Vector3& want, float tol, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Sets every frustum plane so that all points are inside (or all outside)
// and puts the previous planes back afterwards.
class FrustumOverride {
public:
    // Every plane gets a zero normal, so a point's distance to it is just plane[3]: +1 puts every
    // point in view, -1 puts none in view.
    explicit FrustumOverride(bool everythingInView)
    {
        // The planes are copied out before being overwritten, so that the destructor can restore
        // them and later tests see the frustum they had before.
        std::memcpy(saved, g_frustum.planes, sizeof saved);
        for (auto& plane : g_frustum.planes) {
            plane[0] = plane[1] = plane[2] = 0.0f;
            plane[3] = everythingInView ? 1.0f : -1.0f;
        }
    }
    ~FrustumOverride() { std::memcpy(g_frustum.planes, saved, sizeof saved); }

private:
    float saved[6][4];
};

// hitBefore is the value of the caller's hit flag before the trace, so a case can check that a
// miss leaves true as it was.
struct TraceCase {
    const char* name;
    Vector3 start, velocity;
    bool hitBefore;
    bool expectHit;
    Vector3 expected;
    Vector3 normal; // checked when the trace hits
};

TEST(TraceSmall, StopsAndHitsInTheBoxRoom)
{
    // With nothing in view, no node is swept whole; the trace goes down only into the nodes that
    // hold its start.
    FrustumOverride outOfView(false);
    // A hit returns the point where the radius-2 body touches the surface. For the oblique case,
    // the body meets z = 300 when its centre reaches z = 298, which is 18 of the 40 units, so y =
    // 100 + 10 × 0.45 = 104.5. The start at x = 700 lies outside the root box, so the walls at x =
    // 300 and -300 are never met, and the trace ends 0.1 short at 700 - 1199.9.
    const std::vector<TraceCase> cases = {
        {"under 0.1 units returns the start",
         Vector3(0, 100, 0),
         Vector3(0.08f, 0, 0),
         false,
         false,
         Vector3(0, 100, 0),
         {}},
        {"meeting nothing ends 0.1 short",
         Vector3(0, 100, 0),
         Vector3(10, 0, 0),
         false,
         false,
         Vector3(9.9f, 100, 0),
         {}},
        {"a miss leaves the caller's hit alone",
         Vector3(0, 100, 0),
         Vector3(0, 0, -10),
         true,
         true,
         Vector3(0, 100, -9.9f),
         {}},
        {"a wall hit returns the surface point", Vector3(290, 100, 0), Vector3(20, 0, 0), false,
         true, Vector3(300, 100, 0), Vector3(-1, 0, 0)},
        {"a floor hit returns the surface point", Vector3(10, 5, 20), Vector3(0, -30, 0), false,
         true, Vector3(10, 0, 20), Vector3(0, 1, 0)},
        {"an oblique hit on the far wall", Vector3(0, 100, 280), Vector3(0, 10, 40), false, true,
         Vector3(0, 104.5f, 300), Vector3(0, 0, -1)},
        {"a start outside the root box finds nothing",
         Vector3(700, 100, 0),
         Vector3(-1200, 0, 0),
         false,
         false,
         Vector3(-499.9f, 100, 0),
         {}},
    };
    for (const auto& c : cases) {
        // Each case builds a new world, so marks and packet state from one case cannot carry over
        // into the next.
        World world;
        setWorld(world, boxRoom(kRoomLo, kRoomHi), kRootLo, kRootHi);
        bool hit = c.hitBefore;
        // The normal is seeded with (9, 9, 9), so a normal the trace never wrote cannot pass for a
        // unit normal.
        Vector3 normal(9, 9, 9);
        Vector3 end = world.traceSmall(c.start, c.velocity, &hit, &normal);
        EXPECT_EQ(hit, c.expectHit) << c.name;
        expectNear(end, c.expected, 2e-3f, c.name);
        if (c.expectHit && !c.hitBefore) {
            expectNear(normal, c.normal, 1e-6f, c.name);
            EXPECT_NEAR(normal.length(), 1.0f, 1e-6f) << c.name;
        }
    }
}

TEST(TraceSmall, ClearsTheMarksItselfAndKeepsTheSafePosition)
{
    FrustumOverride outOfView(false);
    World world;
    setWorld(world, boxRoom(kRoomLo, kRoomHi), kRootLo, kRootHi);
    // A level load leaves every triangle marked; a trace still sees them.
    Polygon* t = world.worldTriangles();
    for (int i = 0; i < world.worldTriangleCount(); ++i)
        world.markVisited(&t[i]);
    // A known safe position is set so the test can tell whether the trace writes it.
    world.playerPacket->lastSafePosition = Vector3(1, 2, 3);
    bool hit = false;
    Vector3 normal;
    world.traceSmall(Vector3(290, 100, 0), Vector3(20, 0, 0), &hit, &normal);
    EXPECT_TRUE(hit);
    expectNear(world.playerPacket->lastSafePosition, Vector3(1, 2, 3), 0.0f,
               "trace leaves the safe position");
    expectNear(world.playerPacket->traceStart, Vector3(290, 100, 0), 0.0f,
               "trace start is kept in world space");
    // A second trace in a row hits again (a new pass of marks).
    hit = false;
    world.traceSmall(Vector3(290, 100, 0), Vector3(20, 0, 0), &hit, &normal);
    EXPECT_TRUE(hit);
}

TEST(TraceSmall, DescendsOnlyIntoNodesHoldingTheStart)
{
    // The wall at x = 300 is listed by the root and by the upper-x children
    // only; a trace starting at x = -50 lies in a lower-x child.
    std::vector<Triangle> wall;
    addQuad(wall, Vector3(300, -600, -600), Vector3(300, 600, -600), Vector3(300, 600, 600),
            Vector3(300, -600, 600), Vector3(-1, 0, 0));
    // The root lists both triangles of the quad, and so do children 4 to 7 (the upper-x half).
    // Children 0 to 3 list nothing.
    auto build = [&](World& world) {
        setWorld(world, wall, kRootLo, kRootHi, false);
        world.octreeRoot = makeNode(world, kRootLo, kRootHi, {0, 1});
        std::array<std::vector<int>, 8> lists;
        for (int c = 4; c < 8; ++c)
            lists[c] = {0, 1};
        splitNode(world, world.octreeRoot, lists);
    };
    // Both starts reach x = 300 within the 400-unit velocity. Only nearStart lies in an upper-x
    // child, and a miss ends at start.x + 399.9.
    const Vector3 farStart(-50, 100, 10), nearStart(250, 100, 10), velocity(400, 0, 0);

    struct DescentCase {
        const char* name;
        bool rootInView;
        Vector3 start;
        bool expectHit;
    };
    const std::vector<DescentCase> cases = {
        {"out of view, start beside the wall's leaf: miss", false, farStart, false},
        {"out of view, start in the wall's leaf: hit", false, nearStart, true},
        {"root wholly in view: its own list is swept, hit", true, farStart, true},
    };
    for (const auto& c : cases) {
        // With the root wholly in view, its own list is swept whole, so even the far start hits
        // the wall.
        FrustumOverride view(c.rootInView);
        World world;
        build(world);
        bool hit = false;
        Vector3 normal;
        Vector3 end = world.traceSmall(c.start, velocity, &hit, &normal);
        EXPECT_EQ(hit, c.expectHit) << c.name;
        if (c.expectHit)
            EXPECT_NEAR(end.x, 300.0f, 1e-3f) << c.name;
        else
            EXPECT_NEAR(end.x, c.start.x + 399.9f, 1e-3f) << c.name;
    }
}

TEST(TraceSmall, NodeBoundsIncludeTheStart)
{
    World world;
    setWorld(world, {}, kRootLo, kRootHi);
    // traceStartsInNode reads the start from the packet, so each case writes traceStart into the
    // world's current packet. The bounds are inclusive: 600 counts as inside, while 600.01 and
    // -600.1 count as outside.
    CollisionPacket& p = *world.currentPacket;
    struct BoundCase {
        Vector3 start;
        bool inside;
    };
    for (const BoundCase& c :
         {BoundCase{Vector3(600, 600, 600), true}, BoundCase{Vector3(-600, 0, 0), true},
          BoundCase{Vector3(600.01f, 0, 0), false}, BoundCase{Vector3(0, -600.1f, 0), false}}) {
        p.traceStart = c.start;
        EXPECT_EQ(world.traceStartsInNode(world.octreeRoot, &p), c.inside)
            << c.start.x << " " << c.start.y;
    }
}

} // namespace
