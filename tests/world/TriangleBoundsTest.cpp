// The octree's triangle boxes: the sweep that passes over triangles and
// blocks of triangles by their boxes meets exactly what the plain sweep of
// every listed triangle meets. Two worlds hold the same triangles and the
// same octree, one of them with its boxes dropped; many random traces (with
// the view taking in everything, nothing, or half of the level) and moves
// must give bit-identical results in both.
#include "CollisionFixtures.h"

#include "core/Frustum.h"
#include "world/WorldCollision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace collisiontest;

namespace {

const Vector3 kLo(-800, -100, -800), kHi(800, 700, 800);

// A room of the level's size with a rolling floor of small triangles, a
// scatter of random triangles of all sizes and orientations inside it, one
// triangle with a NaN vertex, and degenerate ones (two equal vertices,
// three on a line).
std::vector<Triangle> levelTriangles()
{
    std::vector<Triangle> tris = boxRoom(kLo, kHi);
    const int cells = 24;
    const float cell = (kHi.x - kLo.x) / cells;
    auto h = [](float x, float z) { return 10.0f * std::sin(x * 0.01f) * std::cos(z * 0.013f); };
    for (int i = 0; i < cells; ++i) {
        for (int k = 0; k < cells; ++k) {
            float x0 = kLo.x + i * cell, z0 = kLo.z + k * cell, x1 = x0 + cell, z1 = z0 + cell;
            Vector3 a(x0, h(x0, z0), z0), b(x0, h(x0, z1), z1), c(x1, h(x1, z1), z1),
                d(x1, h(x1, z0), z0);
            addQuad(tris, a, b, c, d, Vector3(0, 1, 0));
        }
    }
    std::mt19937 random(5);
    std::uniform_real_distribution<float> where(-780.0f, 780.0f), high(-50.0f, 650.0f),
        size(-80.0f, 80.0f);
    for (int i = 0; i < 1500; ++i) {
        Vector3 a(where(random), high(random), where(random));
        float scale = (i % 10 == 0) ? 5.0f : 1.0f; // now and then a large one
        Vector3 b = a + Vector3(size(random), size(random), size(random)) * scale;
        Vector3 c = a + Vector3(size(random), size(random), size(random)) * scale;
        tris.push_back({a, b, c});
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    tris.push_back({Vector3(10, 100, 10), Vector3(nan, 120, 10), Vector3(30, 100, 40)});
    tris.push_back({Vector3(50, 100, 50), Vector3(50, 100, 50), Vector3(80, 130, 60)});
    tris.push_back({Vector3(0, 200, 0), Vector3(20, 220, 20), Vector3(40, 240, 40)});
    return tris;
}

void dropBounds(OctreeNode* node)
{
    if (!node)
        return;
    delete[] node->bounds;
    delete[] node->blockBounds;
    node->bounds = nullptr;
    node->blockBounds = nullptr;
    for (OctreeNode* child : node->children)
        dropBounds(child);
}

int countNodesWithBounds(const OctreeNode* node)
{
    if (!node)
        return 0;
    int n = node->bounds && node->blockBounds ? 1 : 0;
    for (const OctreeNode* child : node->children)
        n += countNodesWithBounds(child);
    return n;
}

bool sameBits(const Vector3& a, const Vector3& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string text(const Vector3& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

// The packet fields a step writes.
void expectSamePacket(const CollisionPacket& a, const CollisionPacket& b, const std::string& what)
{
    EXPECT_EQ(a.foundCollision, b.foundCollision) << what;
    EXPECT_EQ(a.embedded, b.embedded) << what;
    EXPECT_EQ(std::memcmp(&a.nearestDistance, &b.nearestDistance, sizeof a.nearestDistance), 0)
        << what;
    EXPECT_TRUE(sameBits(a.sphereHitPoint, b.sphereHitPoint)) << what;
    EXPECT_TRUE(sameBits(a.polygonHitPoint, b.polygonHitPoint)) << what;
    EXPECT_TRUE(sameBits(a.hitNormal, b.hitNormal)) << what;
    EXPECT_TRUE(sameBits(a.lastSafePosition, b.lastSafePosition)) << what;
}

class CollisionTriangleBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(savedPlanes, g_frustum.planes, sizeof savedPlanes);
        const std::vector<Triangle> tris = levelTriangles();
        setWorld(boxed, tris, kLo, kHi, false);
        setWorld(plain, tris, kLo, kHi, false);
        buildOctree(boxed);
        buildOctree(plain);
        dropBounds(plain.octreeRoot);
    }
    void TearDown() override { std::memcpy(g_frustum.planes, savedPlanes, sizeof savedPlanes); }

    // view 0: everything in view, 1: nothing, 2: only x > 0.
    static void setView(int view)
    {
        for (auto& plane : g_frustum.planes) {
            plane[0] = plane[1] = plane[2] = 0.0f;
            plane[3] = view == 1 ? -1.0f : 1.0f;
        }
        if (view == 2) {
            g_frustum.planes[Frustum::LEFT_PLANE][0] = 1.0f;
            g_frustum.planes[Frustum::LEFT_PLANE][3] = 0.0f;
        }
    }

    World boxed;
    World plain;
    float savedPlanes[6][4];
};

TEST_F(CollisionTriangleBoxes, BuiltForEveryListingNode)
{
    ASSERT_TRUE(boxed.octreeRoot->hasChildren) << "the fixture must split the root";
    EXPECT_GT(countNodesWithBounds(boxed.octreeRoot), 8);
    EXPECT_EQ(countNodesWithBounds(plain.octreeRoot), 0);
}

TEST_F(CollisionTriangleBoxes, TracesMeetTheSameAsThePlainSweep)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> where(-790.0f, 790.0f), high(-40.0f, 680.0f),
        unit(-1.0f, 1.0f), length(0.0f, 60.0f);
    int hits = 0;
    const int traces = 4000;
    for (int view = 0; view < 3; ++view) {
        setView(view);
        for (int i = 0; i < traces; ++i) {
            Vector3 start(where(random), high(random), where(random));
            if (i % 50 == 0)
                start.x = 0.0f; // on the face shared by the root's children
            Vector3 v(unit(random), unit(random), unit(random));
            if (v.isZero())
                v = Vector3(0, -1, 0);
            v.setLength(length(random));
            bool hitA = false, hitB = false;
            Vector3 normalA, normalB;
            Vector3 endA = boxed.traceSmall(start, v, &hitA, &normalA);
            Vector3 endB = plain.traceSmall(start, v, &hitB, &normalB);
            const std::string what = "view " + std::to_string(view) + " trace " +
                                     std::to_string(i) + " from " + text(start) + " by " + text(v);
            ASSERT_EQ(hitA, hitB) << what;
            ASSERT_TRUE(sameBits(endA, endB)) << what << ": " << text(endA) << " vs " << text(endB);
            if (hitA) {
                ASSERT_TRUE(sameBits(normalA, normalB)) << what;
            }
            expectSamePacket(*boxed.currentPacket, *plain.currentPacket, what);
            hits += hitA ? 1 : 0;
        }
    }
    // The traces are worth comparing only when many of them hit something.
    EXPECT_GT(hits, 3 * traces / 20);
}

TEST_F(CollisionTriangleBoxes, MovesEndWhereThePlainSweepEndsThem)
{
    std::mt19937 random(23);
    std::uniform_real_distribution<float> where(-780.0f, 780.0f), high(0.0f, 650.0f),
        unit(-1.0f, 1.0f), length(0.0f, 80.0f);
    int contacts = 0;
    const int walks = 300, steps = 12;
    for (int w = 0; w < walks; ++w) {
        Vector3 a(where(random), high(random), where(random));
        Vector3 b = a;
        for (int s = 0; s < steps; ++s) {
            Vector3 v(unit(random), unit(random) * 0.3f, unit(random));
            if (v.isZero())
                v = Vector3(1, 0, 0);
            v.setLength(length(random));
            if (s % 3 == 2)
                v = Vector3(0, -30, 0); // gravity onto the floor or whatever lies below
            boxed.currentPacket = boxed.playerPacket;
            plain.currentPacket = plain.playerPacket;
            a = fromBody(boxed.collideAndSlide(toBody(a), toBody(v), 0));
            int stepsA = boxed.collisionStats.lastSlideSteps;
            b = fromBody(plain.collideAndSlide(toBody(b), toBody(v), 0));
            const std::string what = "walk " + std::to_string(w) + " move " + std::to_string(s);
            ASSERT_TRUE(sameBits(a, b)) << what << ": " << text(a) << " vs " << text(b);
            ASSERT_EQ(stepsA, plain.collisionStats.lastSlideSteps) << what;
            expectSamePacket(*boxed.playerPacket, *plain.playerPacket, what);
            contacts += boxed.playerPacket->foundCollision || stepsA > 1 ? 1 : 0;
        }
    }
    EXPECT_GT(contacts, walks * steps / 10);
}

} // namespace
