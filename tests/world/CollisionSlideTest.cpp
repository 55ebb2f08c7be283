// Collide-and-slide of the body's unit sphere in ellipsoid space: free moves,
// stops short of walls, slides, the triangle sweep's rules (facing,
// degenerate triangles, visited marks, ties), the octree gate (the swept
// sphere's box, and its modes), the embedded fallback and the bound on the
// slide.
#include "CollisionFixtures.h"

#include "world/WorldCollision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace collisiontest;

namespace {

// The box room: x and z from -300 to 300, y from 0 to 600 (world units),
// that is -10 .. 10 and 0 .. 20 in ellipsoid units.
const Vector3 kRoomLo(-300, 0, -300), kRoomHi(300, 600, 300);
const Vector3 kRootLo(-600, -600, -600), kRootHi(600, 600, 600);

// One body move as the move rules run it: a new pass of visited marks, then
// collide-and-slide.
Vector3 move(World& world, Vector3 position, Vector3 velocity, int mode = 0)
{
    world.beginVisitPass();
    return world.collideAndSlide(position, velocity, mode);
}

void expectNear(const Vector3& got, const Vector3& want, float tol, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// A single triangle wound to face along facing.
Triangle facingTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 facing)
{
    if ((b - a).cross(c - a).dot(facing) < 0.0f)
        std::swap(b, c);
    return {a, b, c};
}

struct MoveCase {
    const char* name;
    Vector3 start, velocity, expected;
    float tolerance;
};

TEST(CollideAndSlide, MovesThroughTheBoxRoom)
{
    const std::vector<MoveCase> cases = {
        {"motion under 0.05 returns the start", Vector3(0, 5, 0), Vector3(0.03f, 0.02f, 0.0f),
         Vector3(0, 5, 0), 0},
        {"free move of 1.0 moves 0.95", Vector3(0, 5, 0), Vector3(1, 0, 0), Vector3(0.95f, 5, 0),
         1e-5f},
        {"free diagonal move ends 0.05 short", Vector3(0, 5, 0), Vector3(0, 0.6f, 0.8f),
         Vector3(0, 5.57f, 0.76f), 1e-5f},
        {"straight at a wall stops 0.05 short", Vector3(8, 5, 0), Vector3(3, 0, 0),
         Vector3(8.95f, 5, 0), 1e-4f},
        {"straight down stops 0.05 above the floor", Vector3(0, 3, 2), Vector3(0, -5, 0),
         Vector3(0, 1.05f, 2), 1e-4f},
        {"along a wall at rest against it", Vector3(8.95f, 5, 0), Vector3(0, 0, 1),
         Vector3(8.95f, 5, 0.95f), 1e-5f},
        {"along a wall nearly touching it", Vector3(8.99f, 5, 0), Vector3(0, 0, 1),
         Vector3(8.99f, 5, 0.95f), 1e-5f},
        {"along the floor resting on it", Vector3(0, 1.05f, 0), Vector3(2, 0, 0),
         Vector3(1.95f, 1.05f, 0), 1e-5f},
        {"oblique into a wall slides along it", Vector3(8.5f, 5, 0), Vector3(1, 0, 3),
         Vector3(8.915542f, 5, 2.922654f), 1e-3f},
    };
    for (const auto& c : cases) {
        World world;
        setWorld(world, boxRoom(kRoomLo, kRoomHi), kRootLo, kRootHi);
        Vector3 got = move(world, c.start, c.velocity);
        expectNear(got, c.expected, c.tolerance, c.name);
    }
}

TEST(CollideAndSlide, StopsOneAndAHalfWorldUnitsShortOfAWall)
{
    World world;
    setWorld(world, boxRoom(kRoomLo, kRoomHi), kRootLo, kRootHi);
    // Body of radius 30 at x = 200 heading for the wall at x = 300.
    Vector3 end = fromBody(move(world, toBody(Vector3(200, 150, 0)), toBody(Vector3(200, 0, 0))));
    EXPECT_NEAR(end.x, 300.0f - 30.0f - 1.5f, 1e-3f);
    EXPECT_NEAR(end.y, 150.0f, 1e-4f);
    EXPECT_NEAR(world.currentPacket->hitNormal.x, -1.0f, 1e-6f);
}

struct TriangleRuleCase {
    const char* name;
    Triangle triangle;
    Vector3 start, velocity;
    bool blocks;
};

TEST(CollideAndSlide, TriangleSweepRules)
{
    // A 600 x 600 floor piece at y = 0 under the body, in world units.
    const Vector3 a(-300, 0, -300), b(300, 0, -300), c(0, 0, 300);
    const std::vector<TriangleRuleCase> cases = {
        {"a triangle facing the motion blocks", facingTriangle(a, b, c, Vector3(0, 1, 0)),
         Vector3(0, 3, 0), Vector3(0, -5, 0), true},
        {"moving away from a triangle facing the other way passes",
         facingTriangle(a, b, c, Vector3(0, 1, 0)), Vector3(0, -3, 0), Vector3(0, 5, 0), false},
        {"a triangle facing away from the motion is passed through",
         facingTriangle(a, b, c, Vector3(0, -1, 0)), Vector3(0, 3, 0), Vector3(0, -5, 0), false},
        {"passing over the back of a face below the body is free",
         facingTriangle(a, b, c, Vector3(0, -1, 0)), Vector3(0, 3, 0), Vector3(4, 0, 0), false},
        {"passing under the back of a face above the body is free",
         facingTriangle(a, b, c, Vector3(0, 1, 0)), Vector3(0, -3, 0), Vector3(0, 0, -4), false},
        {"two equal vertices: ignored", Triangle{a, a, c}, Vector3(0, 3, 0), Vector3(0, -5, 0),
         false},
        {"equal first and third vertex: ignored", Triangle{a, c, a}, Vector3(0, 3, 0),
         Vector3(0, -5, 0), false},
        {"three vertices on a line: ignored", Triangle{a, b, Vector3(0, 0, -300)},
         Vector3(0, 3, -10), Vector3(0, -5, 0), false},
    };
    for (const auto& k : cases) {
        World world;
        setWorld(world, {k.triangle}, kRootLo, kRootHi);
        Vector3 end = move(world, k.start, k.velocity);
        ASSERT_TRUE(std::isfinite(end.x) && std::isfinite(end.y) && std::isfinite(end.z)) << k.name;
        Vector3 free = k.start + k.velocity * ((k.velocity.length() - 0.05f) / k.velocity.length());
        if (k.blocks) {
            EXPECT_GT(end.y, 1.0f) << k.name;
            EXPECT_TRUE(world.currentPacket->foundCollision) << k.name;
        } else {
            expectNear(end, free, 1e-5f, k.name);
            EXPECT_FALSE(world.currentPacket->foundCollision) << k.name;
        }
    }
}

TEST(CollideAndSlide, TriangleListedInTwoAdmittedLeavesIsSweptOnce)
{
    World world;
    std::vector<Triangle> wall;
    addQuad(wall, Vector3(300, -600, -600), Vector3(300, 600, -600), Vector3(300, 600, 600),
            Vector3(300, -600, 600), Vector3(-1, 0, 0));
    setWorld(world, wall, kRootLo, kRootHi, false);
    world.octreeRoot = makeNode(world, kRootLo, kRootHi, {0, 1});
    std::array<std::vector<int>, 8> lists;
    lists[6] = {0, 1}; // x, y upper; z lower
    lists[7] = {0, 1}; // x, y, z upper
    splitNode(world, world.octreeRoot, lists);

    // From (150, 150, -30) to (150, 150, 30): the start lies in child 6, the
    // end in child 7, so both leaves are admitted.
    long long before = world.collisionStats.sweptTriangles;
    Vector3 end = move(world, toBody(Vector3(150, 150, -30)), Vector3(0, 0, 2));
    EXPECT_EQ(world.collisionStats.sweptTriangles - before, 2);
    expectNear(end, Vector3(5, 5, 0.95f), 1e-5f, "moves freely along the wall");

    // The next move is a new pass: both are swept again, once each.
    before = world.collisionStats.sweptTriangles;
    move(world, toBody(Vector3(150, 150, -30)), Vector3(0, 0, 2));
    EXPECT_EQ(world.collisionStats.sweptTriangles - before, 2);
}

TEST(CollideAndSlide, WallExaminedByTheFirstStepStillStopsTheSlide)
{
    // The wall at x = 10 (ellipsoid) is met first; a cross wall at z = 3.5,
    // facing -z, lies in the way of the slide. The first step examines it
    // too (and finds it farther); the slide must still stop at it instead of
    // running into it.
    std::vector<Triangle> tris = boxRoom(kRoomLo, kRoomHi);
    addQuad(tris, Vector3(240, 0, 105), Vector3(300, 0, 105), Vector3(300, 600, 105),
            Vector3(240, 600, 105), Vector3(0, 0, -1));
    const Vector3 start(8.5f, 5, 0), velocity(1, 0, 3);

    World world;
    setWorld(world, tris, kRootLo, kRootHi);
    long long before = world.collisionStats.sweptTriangles;
    Vector3 end = move(world, start, velocity);
    // Touching the cross wall means a centre at z = 2.5; it stops short of it.
    EXPECT_LT(end.z, 2.5f);
    EXPECT_GT(end.z, 2.4f);
    EXPECT_LT(end.x, 9.0f);
    EXPECT_GE(world.collisionStats.lastSlideSteps, 2);
    // Each step swept the room's 12 and the cross wall's 2 triangles once.
    EXPECT_EQ(world.collisionStats.sweptTriangles - before,
              14 * world.collisionStats.lastSlideSteps);

    // Without the cross wall the same move slides on along the wall.
    World open;
    setWorld(open, boxRoom(kRoomLo, kRoomHi), kRootLo, kRootHi);
    expectNear(move(open, start, velocity), Vector3(8.915542f, 5, 2.922654f), 1e-3f, "free slide");
}

TEST(CollideAndSlide, EqualContactDistancesKeepTheEarlierTriangle)
{
    // A roof ridge along z at x = 0, y = 0; a sphere straight above the ridge
    // touches both slopes at the ridge at exactly the same distance.
    const Triangle left = facingTriangle(Vector3(0, 0, -150), Vector3(0, 0, 150),
                                         Vector3(-150, -150, 0), Vector3(-1, 1, 0));
    const Triangle right = facingTriangle(Vector3(0, 0, -150), Vector3(0, 0, 150),
                                          Vector3(150, -150, 0), Vector3(1, 1, 0));
    const float s = std::sqrt(0.5f);
    struct Order {
        std::vector<int> list;
        Vector3 normal;
    };
    for (const Order& order : {Order{{0, 1}, Vector3(-s, s, 0)}, Order{{1, 0}, Vector3(s, s, 0)}}) {
        World world;
        setWorld(world, {left, right}, kRootLo, kRootHi, false);
        world.octreeRoot = makeNode(world, kRootLo, kRootHi, order.list);
        CollisionPacket& p = *world.currentPacket;
        p.basePoint = Vector3(0, 5, 0.3f);
        p.velocity = Vector3(0, -10, 0);
        p.radius = g_bodyRadius;
        p.foundCollision = false;
        p.embedded = false;
        p.nearestDistance = -1.0;
        world.beginVisitPass();
        world.collideTriangles(&p, world.octreeRoot);
        ASSERT_TRUE(p.foundCollision);
        EXPECT_NEAR(p.nearestDistance, 4.0, 1e-6);
        expectNear(p.polygonHitPoint, Vector3(0, 0, 0.3f), 1e-6f, "the ridge point");
        expectNear(p.hitNormal, order.normal, 1e-6f, "the first listed slope wins");
    }
}

TEST(CollideAndSlide, GateAdmitsTheLeavesTheSweptSphereReaches)
{
    // The wall at x = 300 is listed only in child 4 (upper x, lower y and z:
    // below y = 0); a body beside the wall reaches that leaf only when its
    // sphere, with the gate's margin of 7.5 units, reaches below y = 0.
    World world;
    std::vector<Triangle> wall;
    addQuad(wall, Vector3(300, -600, -600), Vector3(300, 600, -600), Vector3(300, 600, 600),
            Vector3(300, -600, 600), Vector3(-1, 0, 0));
    setWorld(world, wall, kRootLo, kRootHi, false);
    world.octreeRoot = makeNode(world, kRootLo, kRootHi, {0, 1});
    std::array<std::vector<int>, 8> lists;
    lists[4] = {0, 1};
    splitNode(world, world.octreeRoot, lists);

    Enemy enemy;
    enemy.position = Vector3(-300, 300, 300); // far from the body: plays no part
    const Vector3 velocity(3, 0, 0);
    auto at = [](float y) { return toBody(Vector3(240, y, -150)); };
    auto blocked = [&](float y) { return at(y) + Vector3(0.95f, 0, 0); };
    auto free = [&](float y) { return at(y) + Vector3(2.95f, 0, 0); };

    struct GateCase {
        const char* name;
        int mode;
        Enemy* enemy;
        float y;
        Vector3 expected;
    };
    const std::vector<GateCase> cases = {
        {"mode 0, sphere reaching below y = 0: the wall's leaf is admitted", 0, nullptr, 20,
         blocked(20)},
        {"mode 0, only the margin reaching below y = 0", 0, nullptr, 37, blocked(37)},
        {"mode 0, sphere well above y = 0: not admitted", 0, nullptr, 40, free(40)},
        {"mode 1 gates the packet's sphere too", 1, &enemy, 20, blocked(20)},
        {"mode 1 above y = 0, the enemy's position plays no part", 1, &enemy, 40, free(40)},
        {"mode 1 without a current enemy finds nothing", 1, nullptr, 20, free(20)},
        {"mode 2 finds nothing", 2, &enemy, 20, free(20)},
        {"mode -1 finds nothing", -1, &enemy, 20, free(20)},
    };
    for (const auto& c : cases) {
        g_currentEnemy = c.enemy;
        world.currentPacket = world.enemyPackets[3];
        Vector3 end = move(world, at(c.y), velocity, c.mode);
        expectNear(end, c.expected, 1e-4f, c.name);
    }
    g_currentEnemy = nullptr;

    // Even with every triangle in one root leaf, a mode other than 0 or 1
    // finds no node and so no contact.
    World leafWorld;
    setWorld(leafWorld, wall, kRootLo, kRootHi);
    expectNear(move(leafWorld, at(150), velocity, 0), blocked(150), 1e-4f, "root leaf, mode 0");
    expectNear(move(leafWorld, at(150), velocity, 5), free(150), 1e-4f, "root leaf, mode 5");
}

TEST(CollideAndSlide, GateBoxSpansTheWholeMotion)
{
    // Child 7 is the box 0 .. 600 on every axis.
    World world;
    setWorld(world, {}, kRootLo, kRootHi, false);
    world.octreeRoot = makeNode(world, kRootLo, kRootHi, {});
    splitNode(world, world.octreeRoot, {});
    const OctreeNode* child = world.octreeRoot->children[7];
    CollisionPacket& p = *world.currentPacket;
    p.radius = g_bodyRadius;
    struct Case {
        Vector3 start, velocity; // world units
        bool admitted;
    } cases[] = {
        {Vector3(-20, -20, -20), Vector3(0, -30, 0), true},        // within the radius of the box
        {Vector3(-40, -40, -40), Vector3(0, -30, 0), false},       // 40 away on every axis
        {Vector3(-100, -100, -100), Vector3(150, 150, 150), true}, // the motion ends inside
        {Vector3(-100, 300, 300), Vector3(0, 0, 60), false},       // beside it all the way
        {Vector3(700, 300, 300), Vector3(-200, 0, 0), true},       // from outside into it
        {Vector3(-200, 300, 300), Vector3(1200, 0, 0), true},      // through it, ends outside
    };
    for (const Case& c : cases) {
        p.basePoint = toBody(c.start);
        p.velocity = toBody(c.velocity);
        EXPECT_EQ(world.moveTouchesNode(child, &p, 0), c.admitted)
            << c.start.x << " " << c.velocity.x;
    }
}

TEST(CollideAndSlide, EmbeddedFirstMoveReturnsItsStart)
{
    // A body spawned with its centre 0.5 from the wall (radius 1): the first
    // step finds it embedded, before any step stored a safe position.
    for (int mode : {0, 1}) {
        World world;
        setWorld(world, boxRoom(kRoomLo, kRoomHi), kRootLo, kRootHi);
        Enemy holder;
        holder.position = Vector3(285, 150, 0);
        g_currentEnemy = &holder;
        world.currentPacket = mode == 0 ? world.playerPacket : world.enemyPackets[0];
        const Vector3 start(9.5f, 5, 0);
        Vector3 end = move(world, start, Vector3(1, 0, 0), mode);
        EXPECT_TRUE(world.currentPacket->embedded) << mode;
        expectNear(end, start, 0.0f, "embedded first move stays at its start");
    }
    g_currentEnemy = nullptr;
}

TEST(CollideAndSlide, EmbeddedMoveReturnsTheLastSafePosition)
{
    World world;
    setWorld(world, boxRoom(kRoomLo, kRoomHi), kRootLo, kRootHi);
    const Vector3 embeddedStart(9.5f, 5, 0);

    // Mode 0: every step stores its start, so the free move's start comes back.
    move(world, Vector3(0, 5, 0), Vector3(1, 0, 0));
    move(world, Vector3(2, 5, 0), Vector3(1, 0, 0));
    expectNear(move(world, embeddedStart, Vector3(1, 0, 0)), Vector3(2, 5, 0), 0.0f, "mode 0");

    // Mode 1: free steps store nothing; the first move's start stands.
    Enemy holder;
    holder.position = Vector3(0, 150, 0);
    g_currentEnemy = &holder;
    world.currentPacket = world.enemyPackets[1];
    move(world, Vector3(0, 5, 0), Vector3(1, 0, 0), 1);
    move(world, Vector3(2, 5, 0), Vector3(1, 0, 0), 1);
    expectNear(move(world, embeddedStart, Vector3(1, 0, 0), 1), Vector3(0, 5, 0), 0.0f, "mode 1");
    // A step with a contact stores its start in mode 1 too.
    move(world, Vector3(8, 5, 0), Vector3(3, 0, 0), 1);
    expectNear(move(world, embeddedStart, Vector3(1, 0, 0), 1), Vector3(8, 5, 0), 0.0f,
               "mode 1 after contact");
    g_currentEnemy = nullptr;
}

TEST(CollideAndSlide, SlideAlongARoundWallEndsAtTheStepBound)
{
    // The inside of a round room of 40 flat facets (radius 600). Each facet
    // is listed in a small leaf just in front of the facet before it, so
    // every slide step admits the next facet fresh and meets it: a long
    // motion along the wall would slide on from facet to facet for more
    // than 32 steps.
    const int facets = 40;
    const float radius = 600.0f, pi = 3.14159265f;
    auto rim = [&](int i, float r) {
        float a = 2.0f * pi * static_cast<float>(i) / facets;
        return Vector3(r * std::cos(a), 0, r * std::sin(a));
    };
    std::vector<Triangle> wall;
    for (int i = 0; i < facets; ++i) {
        Vector3 p0 = rim(i, radius), p1 = rim(i + 1, radius);
        addQuad(wall, p0, p1, p1 + Vector3(0, 300, 0), p0 + Vector3(0, 300, 0), -(p0 + p1));
    }
    World world;
    setWorld(world, wall, kRootLo, kRootHi, false);
    const Vector3 bigLo(-2000, -2000, -2000), bigHi(2000, 2000, 2000);
    world.octreeRoot = makeNode(world, bigLo, bigHi, {});
    world.octreeRoot->hasChildren = true;
    for (int c = 0; c < 8; ++c) {
        OctreeNode* middle = makeNode(world, bigLo, bigHi, {});
        middle->hasChildren = true;
        world.octreeRoot->children[c] = middle;
        for (int l = 0; l < 8; ++l) {
            int j = c * 8 + l;
            if (j >= facets) {
                middle->children[l] = makeNode(world, bigLo, bigLo, {});
                continue;
            }
            // The box of the band 0 .. 45 units in front of facet j, at body height.
            Vector3 q[4] = {rim(j, radius - 45), rim(j, radius), rim(j + 1, radius - 45),
                            rim(j + 1, radius)};
            Vector3 lo = q[0], hi = q[0];
            for (const Vector3& p : q) {
                lo.x = std::min(lo.x, p.x);
                lo.z = std::min(lo.z, p.z);
                hi.x = std::max(hi.x, p.x);
                hi.z = std::max(hi.z, p.z);
            }
            lo.y = 100;
            hi.y = 160;
            int next = (j + 1) % facets;
            middle->children[l] = makeNode(world, lo, hi, {2 * next, 2 * next + 1});
        }
    }

    const Vector3 a = rim(0, radius), b = rim(1, radius);
    Vector3 inward = -(a + b);
    inward.normalize();
    Vector3 along = b - a;
    along.normalize();
    const Vector3 start = toBody((a + b) * 0.5f + inward * 30.6f + Vector3(0, 150, 0));

    Vector3 capped = move(world, start, along * 250.0f);
    EXPECT_EQ(world.collisionStats.lastSlideSteps, kMaxSlideSteps);
    ASSERT_TRUE(std::isfinite(capped.x) && std::isfinite(capped.y) && std::isfinite(capped.z));
    // It ends where the last step left it: against the wall, inside the room.
    Vector3 w = fromBody(capped);
    float r = std::sqrt(w.x * w.x + w.z * w.z);
    EXPECT_LT(r, radius - 30.0f);
    EXPECT_GT(r, radius - 45.0f);
    // A longer motion takes the same 32 steps to the same place.
    Vector3 longer = move(world, start, along * 400.0f);
    EXPECT_EQ(world.collisionStats.lastSlideSteps, kMaxSlideSteps);
    expectNear(longer, capped, 1e-3f, "same end at the bound");
    // A shorter motion finishes on its own.
    move(world, start, along * 60.0f);
    EXPECT_LT(world.collisionStats.lastSlideSteps, kMaxSlideSteps);
}

} // namespace

namespace {

TEST(CollideAndSlide, MarksLeftByTheLevelLoadDoNotHideWalls)
{
    // The load leaves every triangle marked (and drawing marks what it
    // drew); a move meets the walls all the same.
    World world;
    setWorld(world, boxRoom(kRoomLo, kRoomHi), kRootLo, kRootHi);
    Polygon* t = world.worldTriangles();
    for (int i = 0; i < world.worldTriangleCount(); ++i)
        world.markVisited(&t[i]);
    Vector3 end = world.collideAndSlide(Vector3(8, 5, 0), Vector3(3, 0, 0), 0);
    expectNear(end, Vector3(8.95f, 5, 0), 1e-4f, "stops at the wall");
}

} // namespace
