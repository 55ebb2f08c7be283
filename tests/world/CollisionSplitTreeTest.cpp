// Body collision in a split octree, built by the level loader's octree
// build: bodies dropped on a large floor beside a cluster of small triangles
// and slides along a wall come to rest on the floor, and random walks and
// drops end where the sweep over every triangle (one root leaf listing them
// all) ends them.
#include "CollisionFixtures.h"
#include "WorldTestSupport.h"

#include "world/WorldCollision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace collisiontest;

namespace {

std::string text(const Vector3& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

int leafCount(const OctreeNode* node)
{
    if (!node->hasChildren)
        return 1;
    int n = 0;
    for (const OctreeNode* c : node->children)
        n += leafCount(c);
    return n;
}

// One body move in world units.
Vector3 moveBody(World& world, Vector3 position, Vector3 velocity)
{
    world.currentPacket = world.playerPacket;
    world.beginVisitPass();
    return fromBody(world.collideAndSlide(toBody(position), toBody(velocity), 0));
}

// A floor of two triangles over -1000 .. 1000 at y = 0, facing up, and a
// cluster of small random triangles floating in x, z 100 .. 900 and y
// 150 .. 250, enough to split the tree three levels deep: the leaves there
// hold no vertex or edge of the floor.
std::vector<Triangle> floorBesideACluster()
{
    std::vector<Triangle> tris;
    addQuad(tris, Vector3(-1000, 0, -1000), Vector3(1000, 0, -1000), Vector3(1000, 0, 1000),
            Vector3(-1000, 0, 1000), Vector3(0, 1, 0));
    std::mt19937 random(3);
    std::uniform_real_distribution<float> where(100.0f, 900.0f), high(150.0f, 250.0f),
        size(-6.0f, 6.0f);
    for (int i = 0; i < 1200; ++i) {
        Vector3 a(where(random), high(random), where(random));
        tris.push_back({a, a + Vector3(size(random), size(random), size(random)),
                        a + Vector3(size(random), size(random), size(random))});
    }
    return tris;
}

TEST(CollisionSplitTree, DroppedBodiesRestOnALargeFloorBesideACluster)
{
    World world;
    setWorld(world, floorBesideACluster(), Vector3(), Vector3(), false);
    buildOctree(world);
    ASSERT_GE(fixtures::octreeDepth(world.octreeRoot), 3)
        << "the cluster must split the tree three levels deep";

    // Bodies dropped under the cluster and beside it, falling 30 a frame.
    const Vector3 drops[] = {Vector3(125, 110, 625),   Vector3(375, 110, 875),
                             Vector3(625, 110, 125),   Vector3(880, 110, 880),
                             Vector3(40, 110, 450),    Vector3(600, 110, 600),
                             Vector3(-500, 110, -500), Vector3(980, 110, 20)};
    for (const Vector3& drop : drops) {
        Vector3 p = drop;
        for (int frame = 0; frame < 20; ++frame)
            p = moveBody(world, p, Vector3(0, -30, 0));
        // At rest 1.5 units above touching the floor.
        EXPECT_NEAR(p.y, 31.5f, 0.01f) << "dropped at " << text(drop);
        EXPECT_NEAR(p.x, drop.x, 0.01f) << "dropped at " << text(drop);
        EXPECT_NEAR(p.z, drop.z, 0.01f) << "dropped at " << text(drop);
    }
}

TEST(CollisionSplitTree, ASlideAlongAWallStaysOnTheFloor)
{
    // The floor and cluster, and a wall at x = 800 facing -x; the body walks
    // at 45 degrees into the wall with gravity every frame, then slides
    // along it past the cluster's side of the tree.
    std::vector<Triangle> tris = floorBesideACluster();
    addQuad(tris, Vector3(800, -1000, -1000), Vector3(800, 1000, -1000), Vector3(800, 1000, 1000),
            Vector3(800, -1000, 1000), Vector3(-1, 0, 0));
    World world;
    setWorld(world, tris, Vector3(), Vector3(), false);
    buildOctree(world);
    ASSERT_GE(fixtures::octreeDepth(world.octreeRoot), 3);

    for (const Vector3& start :
         {Vector3(600, 31.5f, -900), Vector3(650, 31.5f, 40), Vector3(700, 100, -300),
          Vector3(700, 31.5f, 0), Vector3(600, 31.5f, 100), Vector3(680, 60, -100)}) {
        Vector3 p = start;
        float lowest = 1e9f;
        for (int frame = 0; frame < 45; ++frame) {
            p = moveBody(world, p, Vector3(20, 0, 20));
            lowest = std::min(lowest, p.y);
            p = moveBody(world, p, Vector3(0, -30, 0));
            lowest = std::min(lowest, p.y);
            ASSERT_LT(p.x, 800.0f - 29.0f) << "frame " << frame << " from " << text(start);
        }
        EXPECT_GT(lowest, 29.0f) << "from " << text(start);
        EXPECT_NEAR(p.y, 31.5f, 0.01f) << "from " << text(start);
        EXPECT_GT(p.z, start.z + 600.0f) << "slid along the wall from " << text(start);
    }
}

// A room of 1,600 units with a floor of large tilted cells, ramps and
// pillars of large faces, and clusters of small triangles that split the
// tree deeply around them, so that most large triangles cross leaves that
// hold none of their vertices or edges.
std::vector<Triangle> splitLevel()
{
    const Vector3 lo(-800, -100, -800), hi(800, 700, 800);
    std::vector<Triangle> tris = boxRoom(lo, hi);
    auto h = [](float x, float z) { return 40.0f * std::sin(x * 0.004f) * std::cos(z * 0.005f); };
    const int cells = 4;
    const float cell = (hi.x - lo.x) / cells;
    for (int i = 0; i < cells; ++i) {
        for (int k = 0; k < cells; ++k) {
            float x0 = lo.x + i * cell, z0 = lo.z + k * cell, x1 = x0 + cell, z1 = z0 + cell;
            addQuad(tris, Vector3(x0, h(x0, z0), z0), Vector3(x0, h(x0, z1), z1),
                    Vector3(x1, h(x1, z1), z1), Vector3(x1, h(x1, z0), z0), Vector3(0, 1, 0));
        }
    }
    addQuad(tris, Vector3(-600, 0, 300), Vector3(-100, 250, 300), Vector3(-100, 250, 700),
            Vector3(-600, 0, 700), Vector3(0.5f, 1, 0)); // a ramp
    for (const Vector3& c : {Vector3(300, 0, -300), Vector3(-400, 0, -200)}) {
        const float s = 90;
        std::vector<Triangle> pillar = boxRoom(c - Vector3(s, 0, s), c + Vector3(s, 500, s));
        for (Triangle& t : pillar)
            std::swap(t[1], t[2]); // facing outwards
        tris.insert(tris.end(), pillar.begin(), pillar.end());
    }
    std::mt19937 random(9);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), size(-8.0f, 8.0f);
    for (const Vector3& centre : {Vector3(0, 60, 0), Vector3(500, 120, 500),
                                  Vector3(-500, 80, -600), Vector3(550, 300, -550)}) {
        for (int i = 0; i < 400; ++i) {
            Vector3 a = centre + Vector3(unit(random), unit(random), unit(random)) * 120.0f;
            tris.push_back({a, a + Vector3(size(random), size(random), size(random)),
                            a + Vector3(size(random), size(random), size(random))});
        }
    }
    return tris;
}

class CollisionSplitTreeSweep : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<Triangle> tris = splitLevel();
        setWorld(tree, tris, Vector3(), Vector3(), false);
        buildOctree(tree);
        // The plain sweep: every triangle in one root leaf over the same cube.
        setWorld(plain, tris, tree.octreeRoot->minCorner, tree.octreeRoot->maxCorner);
    }

    // Runs the move in both worlds from the same start; the ends must agree
    // (to rounding: the two visit triangles in different orders, so exact
    // ties may pick a different one of two equally near triangles).
    Vector3 compare(Vector3 from, Vector3 velocity, const std::string& what)
    {
        Vector3 a = moveBody(tree, from, velocity);
        const int stepsA = tree.collisionStats.lastSlideSteps;
        Vector3 b = moveBody(plain, from, velocity);
        EXPECT_NEAR(a.x, b.x, 0.01f) << what << " from " << text(from) << " by " << text(velocity);
        EXPECT_NEAR(a.y, b.y, 0.01f) << what << " from " << text(from) << " by " << text(velocity);
        EXPECT_NEAR(a.z, b.z, 0.01f) << what << " from " << text(from) << " by " << text(velocity);
        EXPECT_EQ(tree.playerPacket->foundCollision || stepsA > 1,
                  plain.playerPacket->foundCollision || plain.collisionStats.lastSlideSteps > 1)
            << what;
        ++moves;
        contacts +=
            plain.playerPacket->foundCollision || plain.collisionStats.lastSlideSteps > 1 ? 1 : 0;
        return b;
    }

    World tree;
    World plain;
    int moves = 0;
    int contacts = 0;
};

TEST_F(CollisionSplitTreeSweep, RandomWalksAndDropsEndWhereTheSweepOverAllTrianglesEndsThem)
{
    ASSERT_GT(leafCount(tree.octreeRoot), 60) << "the fixture must split the tree deeply";
    std::mt19937 random(31);
    std::uniform_real_distribution<float> where(-770.0f, 770.0f), high(50.0f, 650.0f),
        unit(-1.0f, 1.0f), length(1.0f, 80.0f);

    // Walks: random steps with a little lift, and gravity every third move.
    const int walks = 250, steps = 12;
    for (int w = 0; w < walks; ++w) {
        Vector3 p(where(random), high(random), where(random));
        for (int s = 0; s < steps; ++s) {
            Vector3 v(unit(random), unit(random) * 0.3f, unit(random));
            if (v.isZero())
                v = Vector3(1, 0, 0);
            v.setLength(length(random));
            if (s % 3 == 2)
                v = Vector3(0, -30, 0);
            p = compare(p, v, "walk " + std::to_string(w) + " move " + std::to_string(s));
            if (::testing::Test::HasFailure())
                return;
        }
    }
    // Drops: from random heights, 30 a frame until the body rests.
    for (int d = 0; d < 150; ++d) {
        Vector3 p(where(random), high(random), where(random));
        for (int frame = 0; frame < 25; ++frame) {
            p = compare(p, Vector3(0, -30, 0),
                        "drop " + std::to_string(d) + " frame " + std::to_string(frame));
            if (::testing::Test::HasFailure())
                return;
        }
        EXPECT_GT(p.y, -100.0f) << "drop " << d << " fell out of the room";
    }
    EXPECT_GT(moves, 6000);
    EXPECT_GT(contacts, moves / 3);
}

} // namespace
