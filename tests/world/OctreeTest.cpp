// The octree over the first entity's triangles: the root cube, membership by
// triangle-box overlap (checked against clipping), the split above 150
// triangles with its bounds (no split that leaves a child as full as its
// parent or lists slivers about twice over again, the depth and edge limits),
// the progress numbers that run on from load to load, and the box tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "WorldTestSupport.h"

using namespace fixtures;

namespace {

levelfile::Polygon tri(double x, double y, double z, double size = 1)
{
    return levelfile::polygonWithPlane(
        0, {vtx(x, y, z), vtx(x, y, z + size), vtx(x + size, y, z + size)});
}

levelfile::Polygon tri3(levelfile::Vertex a, levelfile::Vertex b, levelfile::Vertex c)
{
    return levelfile::polygonWithPlane(0, {a, b, c});
}

// Array index of each listed triangle.
std::vector<int> indices(const World& world, const OctreeNode* node)
{
    std::vector<int> out;
    for (int i = 0; i < node->polygonCount; ++i)
        out.push_back(static_cast<int>(node->polygons[i] - world.worldTriangles()));
    return out;
}

void forEachNode(const OctreeNode* node, const std::function<void(const OctreeNode*)>& f)
{
    f(node);
    if (node->hasChildren) {
        for (const OctreeNode* c : node->children)
            forEachNode(c, f);
    }
}

// Whether anything of the triangle is left after clipping it to the node's
// box, one face plane after the other (bounds included, with a hair of
// slack): an independent way of telling whether the triangle touches it.
bool clippedToBox(const Polygon& t, const OctreeNode* node)
{
    std::vector<std::array<double, 3>> poly;
    for (int k = 0; k < 3; ++k)
        poly.push_back({t.vertices[k].x, t.vertices[k].y, t.vertices[k].z});
    const double lo[3] = {node->minX, node->minY, node->minZ},
                 hi[3] = {node->maxX, node->maxY, node->maxZ};
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            // Inside when s(p) >= 0.
            auto s = [&](const std::array<double, 3>& p) {
                return side == 0 ? p[axis] - lo[axis] + 1e-6 : hi[axis] - p[axis] + 1e-6;
            };
            std::vector<std::array<double, 3>> out;
            for (size_t i = 0; i < poly.size(); ++i) {
                const auto& a = poly[i];
                const auto& b = poly[(i + 1) % poly.size()];
                const double sa = s(a), sb = s(b);
                if (sa >= 0)
                    out.push_back(a);
                if ((sa >= 0) != (sb >= 0)) {
                    const double f = sa / (sa - sb);
                    out.push_back({a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f,
                                   a[2] + (b[2] - a[2]) * f});
                }
            }
            poly = out;
            if (poly.empty())
                return false;
        }
    }
    return true;
}

class OctreeTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        g_octreeNodeNumber = 0;
        g_octreeProgressCycle = 0;
    }
};

} // namespace

TEST_F(OctreeTest, TheRootIsACubeOverAllAxes)
{
    levelfile::Level level = levelWith({tri3(vtx(0, 0, -500), vtx(1000, 10, 0), vtx(500, 5, 500))});
    ASSERT_EQ(loadLevel(level), kLoadOk);
    const OctreeNode* root = world.octreeRoot;
    for (float v : {root->minX, root->minY, root->minZ})
        EXPECT_EQ(v, -500.0f);
    for (float v : {root->maxX, root->maxY, root->maxZ})
        EXPECT_EQ(v, 1000.0f);
    EXPECT_EQ(root->cornerX[1], 1000.0f);
    EXPECT_EQ(root->cornerY[2], 1000.0f);
    EXPECT_EQ(root->cornerZ[4], 1000.0f);
    EXPECT_EQ(root->cornerX[6], -500.0f);
    EXPECT_EQ(root->centre[0], 250.0f);
    EXPECT_FALSE(root->hasChildren);
    EXPECT_TRUE(logHas("Octree Parent Node Created"));
}

TEST_F(OctreeTest, ANodeSplitsAbove150Triangles)
{
    for (int count : {150, 151}) {
        std::vector<levelfile::Polygon> polygons;
        for (int i = 0; i < count; ++i)
            polygons.push_back(tri(i % 2 ? 90 : 0, 0, i % 3 ? 90 : 0, 9));
        ASSERT_EQ(loadLevel(levelWith(polygons)), kLoadOk);
        EXPECT_EQ(world.octreeRoot->polygonCount, count);
        EXPECT_EQ(world.octreeRoot->hasChildren, count == 151) << count;
    }
    // The triangles lie in y = 0: the upper children are empty, with no
    // list and no children.
    for (int c : {2, 3, 6, 7}) {
        const OctreeNode* child = world.octreeRoot->children[c];
        EXPECT_EQ(child->polygonCount, 0);
        EXPECT_EQ(child->polygons, nullptr);
        EXPECT_FALSE(child->hasChildren);
    }
    EXPECT_GT(world.octreeRoot->children[0]->polygonCount, 0);
}

TEST_F(OctreeTest, ASplitOnceGivesNineNodesAndEveryNodeListsWhatTouchesIt)
{
    // 19 small triangles in each octant of the cube 0 .. 1000, and one on
    // the face x = 500 shared by the lower and upper children.
    std::vector<levelfile::Polygon> polygons;
    for (int c = 0; c < 8; ++c) {
        for (int i = 0; i < 19; ++i)
            polygons.push_back(
                tri((c & 4 ? 600 : 100) + i, c & 2 ? 600 : 100, (c & 1 ? 600 : 100) + i, 10));
    }
    polygons.push_back(tri3(vtx(500, 100, 100), vtx(500, 110, 100), vtx(500, 100, 110)));
    polygons.push_back(tri3(vtx(0, 0, 0), vtx(1000, 1000, 1000), vtx(0, 0, 1)));
    ASSERT_EQ(loadLevel(levelWith(polygons)), kLoadOk);
    ASSERT_EQ(world.octreeRoot->polygonCount, 154);
    ASSERT_TRUE(world.octreeRoot->hasChildren);
    EXPECT_EQ(world.octreeNodeCount, 9);
    EXPECT_TRUE(logHas("Octree Created with 9 Nodes"));

    const OctreeNode* low = world.octreeRoot->children[0];
    const OctreeNode* high = world.octreeRoot->children[4];
    EXPECT_EQ(low->maxX, 500.0f);
    EXPECT_EQ(high->minX, 500.0f);
    EXPECT_EQ(high->maxY, 500.0f);
    const std::vector<int> lowList = indices(world, low);
    const std::vector<int> highList = indices(world, high);
    EXPECT_EQ(std::count(lowList.begin(), lowList.end(), 152), 1);
    EXPECT_EQ(std::count(highList.begin(), highList.end(), 152), 1);

    // Every node's list is in array order, holds exactly the triangles that
    // touch it, and a split node's is the union of its children's.
    const Polygon* triangles = world.worldTriangles();
    forEachNode(world.octreeRoot, [&](const OctreeNode* node) {
        std::vector<int> list = indices(world, node);
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        std::vector<int> touching;
        for (int i = 0; i < world.worldTriangleCount(); ++i) {
            if (clippedToBox(triangles[i], node))
                touching.push_back(i);
        }
        EXPECT_EQ(list, touching);
        if (node->hasChildren) {
            std::set<int> all;
            for (const OctreeNode* c : node->children) {
                std::vector<int> l = indices(world, c);
                all.insert(l.begin(), l.end());
            }
            EXPECT_EQ(std::vector<int>(all.begin(), all.end()), list);
        }
    });
}

TEST_F(OctreeTest, ATriangleIsListedWhereverItTouchesTheBox)
{
    // The node is the box [0, 10] x [-5, 5] x [0, 10].
    struct Case {
        const char* name;
        levelfile::Polygon triangle;
        bool listed;
    };
    const std::vector<Case> cases = {
        {"a small triangle with a vertex inside", tri(2, 0, 2, 1), true},
        {"an edge through the box", tri3(vtx(-20, 0, 5), vtx(20, 0, 5), vtx(0, 0, 50)), true},
        {"a large face crossing the box, no vertex or edge near it",
         tri3(vtx(-1000, 0, -1000), vtx(3000, 0, -1000), vtx(-1000, 0, 3000)), true},
        {"a steep face through the box",
         tri3(vtx(-500, -900, 5), vtx(500, -900, 5), vtx(0, 900, 5.5)), true},
        {"a face touching the top of the box",
         tri3(vtx(-1000, 5, -1000), vtx(3000, 5, -1000), vtx(-1000, 5, 3000)), true},
        {"a face just above the box",
         tri3(vtx(-1000, 5.01, -1000), vtx(3000, 5.01, -1000), vtx(-1000, 5.01, 3000)), false},
        {"a face whose plane cuts the box beside the face",
         tri3(vtx(20, 0, -1000), vtx(3000, 0, -1000), vtx(20, 0, 3000)), false},
        {"a tilted face passing beside a corner",
         tri3(vtx(-100, 50, 12), vtx(100, -50, 12), vtx(0, 0, 400)), false},
    };
    std::vector<levelfile::Polygon> polygons;
    for (const Case& c : cases)
        polygons.push_back(c.triangle);
    ASSERT_EQ(loadLevel(levelWith(polygons)), kLoadOk);
    OctreeNode node;
    node.setBox(0, 10, -5, 5, 0, 10);
    world.assembleOctreeNode(&node);
    const std::vector<int> list = indices(world, &node);
    for (size_t i = 0; i < cases.size(); ++i) {
        const bool listed = std::find(list.begin(), list.end(), static_cast<int>(i)) != list.end();
        EXPECT_EQ(listed, cases[i].listed) << cases[i].name;
        EXPECT_EQ(clippedToBox(world.worldTriangles()[i], &node), cases[i].listed)
            << "oracle: " << cases[i].name;
    }
}

TEST_F(OctreeTest, MembershipAgreesWithClippingOverRandomTriangles)
{
    // Triangles of every size and slant around the faces, edges and corners
    // of the children of a 1000-unit root.
    std::mt19937 random(41);
    std::uniform_real_distribution<double> where(0, 1000), spread(-300, 300);
    std::vector<levelfile::Polygon> polygons;
    for (int i = 0; i < 1500; ++i) {
        const double x = where(random), y = where(random), z = where(random);
        const double s = i % 3 == 0 ? 1.0 : 0.2;
        polygons.push_back(
            tri3(vtx(x, y, z),
                 vtx(x + spread(random) * s, y + spread(random) * s, z + spread(random) * s),
                 vtx(x + spread(random) * s, y + spread(random) * s, z + spread(random) * s)));
    }
    polygons.push_back(tri3(vtx(0, 0, 0), vtx(1000, 0, 0), vtx(0, 0, 1000)));
    polygons.push_back(tri3(vtx(1000, 1000, 1000), vtx(1000, 0, 0), vtx(0, 0, 1000)));
    ASSERT_EQ(loadLevel(levelWith(polygons)), kLoadOk);
    ASSERT_TRUE(world.octreeRoot->hasChildren);
    const Polygon* triangles = world.worldTriangles();
    int checked = 0;
    forEachNode(world.octreeRoot, [&](const OctreeNode* node) {
        std::vector<int> list = indices(world, node);
        std::vector<int> touching;
        for (int i = 0; i < world.worldTriangleCount(); ++i) {
            if (clippedToBox(triangles[i], node))
                touching.push_back(i);
        }
        EXPECT_EQ(list, touching) << "node at " << node->minX << " " << node->minY << " "
                                  << node->minZ << " size " << node->maxX - node->minX;
        ++checked;
    });
    EXPECT_GT(checked, 9);
}

TEST_F(OctreeTest, ProgressNumbersRunOnFromLoadToLoad)
{
    levelfile::Level level = levelWith({tri(0, 0, 0)});
    auto barAfterNode = [&](int node) {
        const std::string text = "text Assembling Octree -- Node #" + std::to_string(node);
        for (size_t i = 0; i + 1 < progress.calls.size(); ++i) {
            if (progress.calls[i] == text)
                return progress.calls[i + 1];
        }
        return std::string("none");
    };
    ASSERT_EQ(loadLevel(level), kLoadOk);
    EXPECT_EQ(barAfterNode(1), "bar 0");
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(loadLevel(level), kLoadOk);
    EXPECT_EQ(barAfterNode(4), "bar 0");
    ASSERT_EQ(loadLevel(level), kLoadOk);
    EXPECT_EQ(barAfterNode(5), "bar 1");
    EXPECT_EQ(world.octreeNodeCount, 1);
    g_octreeNodeNumber = 499;
    g_octreeProgressCycle = 499;
    ASSERT_EQ(loadLevel(level), kLoadOk);
    EXPECT_EQ(barAfterNode(500), "bar 100");
    ASSERT_EQ(loadLevel(level), kLoadOk);
    EXPECT_EQ(barAfterNode(501), "bar 0");
    EXPECT_EQ(g_octreeProgressCycle, 0);
}

TEST_F(OctreeTest, ANodeWhoseChildrenWouldListAllItsTrianglesAgainStaysALeaf)
{
    // Pages of a book around the edge along x at y = z = at x size: every
    // child that holds a piece of the edge lists every page, however small.
    auto book = [](double size, int pages, double at) {
        std::vector<levelfile::Polygon> out;
        const double mid = size * at, r = size * std::min(at, 1 - at) * 0.98;
        for (int i = 0; i < pages; ++i) {
            const double a = 3.14159265 * i / pages;
            out.push_back(tri3(vtx(0, mid, mid), vtx(size, mid, mid),
                               vtx(mid, mid + r * std::cos(a), mid + r * std::sin(a))));
        }
        return out;
    };
    struct Case {
        const char* name;
        std::vector<levelfile::Polygon> polygons;
        int triangles;
    };
    const std::vector<Case> cases = {
        {"book of 1024 units, spine through the middle", book(1024, 151, 0.5), 151},
        {"book of 16384 units", book(16384, 151, 0.5), 151},
        {"book of 1024 units, spine through two children", book(1024, 151, 0.75), 151},
        {"book of 64 units, 400 pages", book(64, 400, 0.5), 400},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(loadLevel(levelWith(c.polygons)), kLoadOk) << c.name;
        ASSERT_EQ(world.worldTriangleCount(), c.triangles) << c.name;
        EXPECT_EQ(world.octreeNodeCount, 1) << c.name;
        EXPECT_FALSE(world.octreeRoot->hasChildren) << c.name;
        EXPECT_EQ(world.octreeRoot->polygonCount, c.triangles) << c.name;
    }

    // A book beside a cluster of small triangles: the root splits, the nodes
    // along the spine stop as soon as they list nothing but the pages.
    std::vector<levelfile::Polygon> polygons = book(1024, 151, 0.75);
    for (int i = 0; i < 200; ++i)
        polygons.push_back(tri(20 + (i % 20) * 24, 20, 20 + (i / 20) * 48, 4));
    ASSERT_EQ(loadLevel(levelWith(polygons)), kLoadOk);
    EXPECT_TRUE(world.octreeRoot->hasChildren);
    EXPECT_LT(world.octreeNodeCount, 100);
    int fullLeaves = 0;
    forEachNode(world.octreeRoot, [&](const OctreeNode* node) {
        if (!node->hasChildren && node->polygonCount > 150) {
            ++fullLeaves;
            const std::vector<int> list = indices(world, node);
            EXPECT_EQ(list.back(), 150)
                << "only the pages are left: " << node->minX << " " << node->minY << " "
                << node->minZ << " size " << node->maxX - node->minX;
        }
    });
    EXPECT_GT(fullLeaves, 0);

    // A cluster of detail in one corner of a node beside a floor that
    // crosses the whole level: one child lists all of the node's triangles,
    // and its own children separate them.
    std::vector<levelfile::Polygon> corner = {
        tri3(vtx(-1000, 0, -1000), vtx(1000, 0, -1000), vtx(1000, 0, 1000)),
        tri3(vtx(-1000, 0, -1000), vtx(1000, 0, 1000), vtx(-1000, 0, 1000))};
    for (int i = 0; i < 400; ++i)
        corner.push_back(tri(100 + (i % 20) * 40, 200, 100 + (i / 20) * 40, 5));
    ASSERT_EQ(loadLevel(levelWith(corner)), kLoadOk);
    EXPECT_GE(fixtures::octreeDepth(world.octreeRoot), 2);
    forEachNode(world.octreeRoot, [&](const OctreeNode* node) {
        if (!node->hasChildren) {
            EXPECT_LE(node->polygonCount, 150);
        }
    });
}

TEST_F(OctreeTest, AManyCorneredPolygonsFanOfSliversIsNotSplitWithoutEnd)
{
    // A round polygon of n corners becomes a fan of n - 2 slivers from its
    // first corner across the disc. Any box away from that corner is crossed
    // by slivers that run on beyond it, and its children list them again
    // about twice over: splitting on while more than 150 cross a box made
    // hundreds of thousands of nodes, each keeping its list.
    const struct {
        int corners;
        double radius;
    } cases[] = {{3000, 1000}, {6000, 100}, {2000, 30000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.corners) + " corners, radius " + std::to_string(c.radius));
        std::vector<levelfile::Vertex> ring;
        for (int i = 0; i < c.corners; ++i) {
            // The first corner lies on none of the children's common faces.
            const double a = 0.3 - 2 * 3.14159265358979 * i / c.corners;
            ring.push_back(vtx(c.radius * (1 + std::cos(a)), 5, c.radius * (1 + std::sin(a))));
        }
        ASSERT_EQ(loadLevel(levelWith({levelfile::polygonWithPlane(0, ring)})), kLoadOk);
        const int triangles = world.worldTriangleCount();
        ASSERT_EQ(triangles, c.corners - 2);
        long listed = 0;
        forEachNode(world.octreeRoot,
                    [&](const OctreeNode* node) { listed += node->polygonCount; });
        EXPECT_LT(listed, 64L * triangles)
            << "slivers are listed in fewer than 64 nodes on average";
        EXPECT_LT(world.octreeNodeCount, triangles / 4);
        EXPECT_TRUE(world.octreeRoot->hasChildren) << "the nodes around the first corner split";
    }
}

TEST_F(OctreeTest, AChainOfSingleFullChildrenEndsAtTheLimits)
{
    // A fan of 151 triangles around the root's corner: only the corner's
    // child lists them all, level after level, down to the limits; eight
    // nodes a level.
    for (double radius : {100000.0, 50.0}) {
        std::vector<levelfile::Vertex> ring = {vtx(0, 0, 0)};
        for (int i = 0; i < 152; ++i) {
            const double a = 3.14159265 * 0.5 * i / 151;
            ring.push_back(vtx(radius * std::cos(a), 0, radius * std::sin(a)));
        }
        ASSERT_EQ(loadLevel(levelWith({levelfile::polygonWithPlane(0, ring)})), kLoadOk);
        const int depth = fixtures::octreeDepth(world.octreeRoot);
        EXPECT_EQ(depth, radius > 1000 ? 16 : 6) << radius;
        EXPECT_LE(world.octreeNodeCount, 1 + 8 * depth) << radius;
        const OctreeNode* node = world.octreeRoot;
        while (node->hasChildren)
            node = node->children[0];
        EXPECT_EQ(node->polygonCount, 151) << radius;
    }
}

TEST_F(OctreeTest, TheDepthAndEdgeLimitsStillBoundTheTree)
{
    // A fan of 151 triangles around the origin and, for each depth d, one
    // small triangle that lies in the node of depth d around the origin but
    // outside its child: each split shrinks the node around the origin by
    // one triangle, so only the limits stop it.
    for (double radius : {100000.0, 50.0}) {
        std::vector<levelfile::Vertex> ring = {vtx(0, 0, 0)};
        for (int i = 0; i < 152; ++i) {
            const double a = 3.14159265 * 0.5 * i / 151;
            ring.push_back(vtx(radius * std::cos(a), 0, radius * std::sin(a)));
        }
        std::vector<levelfile::Polygon> polygons = {levelfile::polygonWithPlane(0, ring)};
        for (int d = 0; d < 20; ++d) {
            const double edge = radius / std::pow(2.0, d);
            polygons.push_back(tri(edge * 0.75, 0, edge * 0.75, edge * 0.1));
        }
        ASSERT_EQ(loadLevel(levelWith(polygons)), kLoadOk);
        const int depth = fixtures::octreeDepth(world.octreeRoot);
        // 100000 / 2^16 is above the minimum edge, 50 / 2^6 below it.
        EXPECT_EQ(depth, radius > 1000 ? 16 : 6) << radius;
        forEachNode(world.octreeRoot, [&](const OctreeNode* node) {
            EXPECT_GE(node->maxX - node->minX, radius > 1000 ? 1.0f : 0.5f);
        });
        // The leaf around the origin keeps the fan and the triangles of the
        // depths below the limit.
        const OctreeNode* node = world.octreeRoot;
        while (node->hasChildren)
            node = node->children[0];
        EXPECT_EQ(node->polygonCount, 151 + 20 - depth) << radius;
    }
}

TEST_F(OctreeTest, AnEmptyFirstEntityGetsARootLeafWithoutAList)
{
    levelfile::Level level = levelWith({});
    levelfile::Entity door;
    door.className = "func_door";
    door.polygons = {tri(0, 0, 0)};
    level.entities.push_back(door);
    ASSERT_EQ(loadLevel(level), kLoadOk);
    ASSERT_NE(world.octreeRoot, nullptr);
    EXPECT_EQ(world.octreeRoot->polygonCount, 0);
    EXPECT_EQ(world.octreeRoot->polygons, nullptr);
    EXPECT_FALSE(world.octreeRoot->hasChildren);
    EXPECT_TRUE(logHas("Octree Created with 1 Nodes"));

    writeFile("none.dvk", "DRAVEK 1\nNAME L\nNUMWADS 0\nNUMTEXTURES 0\nNUMENTITIES 0\n");
    ASSERT_EQ(world.load("none.dvk"), kLoadOk);
    EXPECT_EQ(world.octreeRoot->polygonCount, 0);
}

TEST(OctreeBoxTest, OutcodesAndSegments)
{
    const Vector3 lo(0, 0, 0), hi(10, 10, 10);
    EXPECT_EQ(World::boxOutcode(lo, hi, Vector3(11, 5, -1)), 17);
    EXPECT_EQ(World::boxOutcode(lo, hi, Vector3(10, 0, 5)), 0);
    EXPECT_EQ(World::boxOutcode(lo, hi, Vector3(-1, 11, 11)), 2 + 4 + 32);
    EXPECT_EQ(World::boxOutcode(lo, hi, Vector3(5, -1, 5)), 8);

    struct Case {
        Vector3 a, b;
        bool hits;
    } cases[] = {
        {Vector3(-5, 5, 5), Vector3(15, 5, 5), true},    // straight through
        {Vector3(-5, 12, 5), Vector3(15, 12, 5), false}, // passes above: shares the y bit
        {Vector3(-5, 8, 5), Vector3(8, 21, 5),
         false}, // ends on opposite sides, passes beside the corner
        {Vector3(-5, 5, 5), Vector3(5, 5, 5), true},      // ends inside
        {Vector3(5, -5, 5), Vector3(5, 15, 5), true},     // through the y faces
        {Vector3(5, 5, 20), Vector3(5, 5, -20), true},    // through the z faces
        {Vector3(-10, 0, 0), Vector3(0, -10, 0), false},  // touches nothing
        {Vector3(-10, 10, 5), Vector3(10, -10, 5), true}, // through the corner edge (0, 0)
    };
    for (const Case& c : cases)
        EXPECT_EQ(World::segmentHitsBox(lo, hi, c.a, c.b), c.hits)
            << c.a.x << "," << c.a.y << "," << c.a.z << " -> " << c.b.x << "," << c.b.y << ","
            << c.b.z;
}
