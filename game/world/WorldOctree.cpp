// The octree over the first entity's triangles (stage 17 of a level load):
// the root cube, the recursive node assembly with its progress texts and its
// triangle-box membership test, the outcode and segment-against-box tests.
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include "core/DebugLog.h"
#include "core/ProgressWindow.h"

namespace {

// A node holding more triangles than this is split.
constexpr int kLeafCapacity = 150;
// A node becomes a leaf, whatever its count, at this depth or when its edge
// is shorter than kMinEdge (besides when its split would separate nothing,
// see assembleOctreeNode).
constexpr int kMaxDepth = 16;
constexpr float kMinEdge = 1.0f;

// Whether the triangle touches the node's box (bounds included): a vertex
// inside, an edge crossing it, or the box crossing the triangle's face. The
// separating-axis test of a box and a triangle: the three box axes, the
// triangle's normal and the nine products of an edge with a box axis. The
// box is taken a hair larger, so that a triangle that only touches it is
// not lost to rounding; a coordinate that is not a number separates on no
// axis, so such a triangle touches every node.
bool touchesNode(const OctreeNode* node, const Polygon& t)
{
    const double c[3] = {(static_cast<double>(node->minX) + node->maxX) * 0.5,
                         (static_cast<double>(node->minY) + node->maxY) * 0.5,
                         (static_cast<double>(node->minZ) + node->maxZ) * 0.5};
    double h[3] = {(static_cast<double>(node->maxX) - node->minX) * 0.5,
                   (static_cast<double>(node->maxY) - node->minY) * 0.5,
                   (static_cast<double>(node->maxZ) - node->minZ) * 0.5};
    for (int a = 0; a < 3; ++a)
        h[a] += 1e-6 * (h[a] + std::fabs(c[a])) + 1e-9;
    double v[3][3];
    for (int k = 0; k < 3; ++k) {
        const Vertex& p = t.vertices[k];
        v[k][0] = p.x - c[0];
        v[k][1] = p.y - c[1];
        v[k][2] = p.z - c[2];
    }
    // A vertex inside the box touches it: most members of a node are found
    // here without the axis tests.
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(v[k][0]) <= h[0] && std::fabs(v[k][1]) <= h[1] && std::fabs(v[k][2]) <= h[2])
            return true;
    }
    // True when the projections of the triangle on the axis lie wholly
    // beyond the box's projection radius on one side.
    auto separates = [&](const double axis[3]) {
        const double r =
            h[0] * std::fabs(axis[0]) + h[1] * std::fabs(axis[1]) + h[2] * std::fabs(axis[2]);
        double lo = 0.0, hi = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double d = axis[0] * v[k][0] + axis[1] * v[k][1] + axis[2] * v[k][2];
            if (std::isnan(d))
                return false;
            if (k == 0 || d < lo)
                lo = d;
            if (k == 0 || d > hi)
                hi = d;
        }
        return lo > r || hi < -r;
    };
    for (int a = 0; a < 3; ++a) {
        const double axis[3] = {a == 0 ? 1.0 : 0.0, a == 1 ? 1.0 : 0.0, a == 2 ? 1.0 : 0.0};
        if (separates(axis))
            return false;
    }
    double e[3][3];
    for (int k = 0; k < 3; ++k) {
        for (int a = 0; a < 3; ++a)
            e[k][a] = v[(k + 1) % 3][a] - v[k][a];
    }
    const double normal[3] = {e[0][1] * e[1][2] - e[0][2] * e[1][1],
                              e[0][2] * e[1][0] - e[0][0] * e[1][2],
                              e[0][0] * e[1][1] - e[0][1] * e[1][0]};
    if (separates(normal))
        return false;
    for (int k = 0; k < 3; ++k) {
        // Edge k crossed with the x, y and z axes.
        const double ax[3] = {0.0, -e[k][2], e[k][1]};
        const double ay[3] = {e[k][2], 0.0, -e[k][0]};
        const double az[3] = {-e[k][1], e[k][0], 0.0};
        if (separates(ax) || separates(ay) || separates(az))
            return false;
    }
    return true;
}

} // namespace

void World::buildOctree()
{
    octreeRoot = new OctreeNode;
    createOctreeRoot(octreeRoot);
    assembleOctreeNode(octreeRoot);
    g_debugLog << "Octree Created with " << octreeNodeCount << " Nodes" << std::endl;
    Polygon* triangles = worldTriangles();
    for (int i = 0, n = worldTriangleCount(); i < n; ++i)
        markVisited(&triangles[i]);
}

void World::createOctreeRoot(OctreeNode* root)
{
    ProgressWindow::setTask("Creating Octree");
    const Polygon* triangles = worldTriangles();
    const int count = worldTriangleCount();
    // A level whose first entity has no triangles gets an empty root at the origin.
    float lo = 0.0f;
    float hi = 0.0f;
    if (count > 0) {
        const Vertex& first = triangles[0].vertices[0];
        float minV[3] = {first.x, first.y, first.z};
        float maxV[3] = {first.x, first.y, first.z};
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < triangles[i].vertexCount; ++j) {
                const Vertex& v = triangles[i].vertices[j];
                const float p[3] = {v.x, v.y, v.z};
                for (int a = 0; a < 3; ++a) {
                    if (p[a] < minV[a])
                        minV[a] = p[a];
                    if (p[a] > maxV[a])
                        maxV[a] = p[a];
                }
            }
        }
        hi = maxV[0];
        lo = minV[0];
        for (int a = 1; a < 3; ++a) {
            if (maxV[a] > hi)
                hi = maxV[a];
            if (minV[a] < lo)
                lo = minV[a];
        }
    }
    root->setBox(lo, hi, lo, hi, lo, hi);
    root->hasChildren = false;
    g_debugLog << "Octree Parent Node Created" << std::endl;
    octreeNodeCount = 0;
}

void World::assembleOctreeNode(OctreeNode* node)
{
    Polygon* triangles = worldTriangles();
    const int count = worldTriangleCount();
    std::vector<Polygon*> all(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        all[static_cast<size_t>(i)] = &triangles[i];
    assembleOctreeNode(node, membersOf(node, all), 0);
}

// The candidates that touch the node, in their order (the parent's list, or
// the whole triangle array for the root: a triangle that touches a node
// also touches its parent, so the members and their order are the same).
std::vector<Polygon*> World::membersOf(const OctreeNode* node,
                                       const std::vector<Polygon*>& candidates)
{
    std::vector<Polygon*> members;
    for (Polygon* t : candidates) {
        t->inNode = 0;
        if (touchesNode(node, *t)) {
            t->inNode = 1;
            members.push_back(t);
        }
    }
    return members;
}

void World::assembleOctreeNode(OctreeNode* node, std::vector<Polygon*> members, int depth)
{
    ++g_octreeNodeNumber;
    if (g_octreeProgressCycle == 500)
        g_octreeProgressCycle = 0;
    else
        ++g_octreeProgressCycle;
    ++octreeNodeCount;
    char task[64];
    std::snprintf(task, sizeof task, "Assembling Octree -- Node #%d", g_octreeNodeNumber);
    ProgressWindow::setTask(task);
    ProgressWindow::setProgress(g_octreeProgressCycle * 100 / 500);

    node->hasChildren = false;
    if (members.empty())
        return;

    const int count = static_cast<int>(members.size());
    node->polygons = new Polygon*[count];
    for (int i = 0; i < count; ++i)
        node->polygons[i] = members[i];
    node->polygonCount = count;
    node->buildBounds();

    if (count <= kLeafCapacity || depth >= kMaxDepth || node->maxX - node->minX < kMinEdge)
        return;

    const float midX = (node->maxX - node->minX) * 0.5f + node->minX;
    const float midY = (node->maxY - node->minY) * 0.5f + node->minY;
    const float midZ = (node->maxZ - node->minZ) * 0.5f + node->minZ;
    OctreeNode* children[8];
    std::vector<Polygon*> lists[8];
    int full = 0;
    size_t listed = 0, largest = 0;
    for (int c = 0; c < 8; ++c) {
        children[c] = new OctreeNode;
        children[c]->setBox((c & 4) ? midX : node->minX, (c & 4) ? node->maxX : midX,
                            (c & 2) ? midY : node->minY, (c & 2) ? node->maxY : midY,
                            (c & 1) ? midZ : node->minZ, (c & 1) ? node->maxZ : midZ);
        children[c]->hasChildren = false;
        lists[c] = membersOf(children[c], members);
        full += lists[c].size() == members.size() ? 1 : 0;
        listed += lists[c].size();
        largest = std::max(largest, lists[c].size());
    }
    // When two or more children would list every triangle of this node
    // again (all of them touch one point or edge on the children's common
    // faces, as the pages of a book touch its spine), splitting separates
    // nothing and, repeated down to the limits, would make nodes by the
    // million along that edge. A single full child is split on: its own
    // children may still separate the triangles (a cluster of detail that
    // lies in one corner of the node), and a chain of single full children
    // grows by only eight nodes a level.
    // Nor does a split whose children list this node's triangles again 1.8
    // times over or more while none of them keeps nine tenths of them: the
    // triangles are slivers that run on beyond the node (the fan of a
    // polygon of many corners), and each further split would list them about
    // twice over again. A child that keeps nearly all of them still leads on
    // towards what they share. The splits of the demo levels list at most
    // 1.66 times over and are all kept; a polygon of 100,000 corners took
    // 6.7 s and a peak of 1.5 GB for 140,097 nodes, and now 0.8 s and
    // 218 MB for 537 (at radius 2,000 in place of 100: 368 s, 9.8 GB and
    // 2,994,473 nodes, now 1.2 s, 250 MB and 1,065).
    const bool slivers = listed * 10 >= members.size() * 18 && largest * 10 < members.size() * 9;
    if (full >= 2 || slivers) {
        for (OctreeNode* child : children)
            delete child;
        return;
    }
    members.clear();
    members.shrink_to_fit();

    node->hasChildren = true;
    for (int c = 0; c < 8; ++c)
        node->children[c] = children[c];
    for (int c = 0; c < 8; ++c) {
        assembleOctreeNode(node->children[c], std::move(lists[c]), depth + 1);
        lists[c] = std::vector<Polygon*>();
    }
}

int World::boxOutcode(const Vector3& min, const Vector3& max, const Vector3& p)
{
    int code = 0;
    if (p.x > max.x)
        code += 1;
    if (p.x < min.x)
        code += 2;
    if (p.y > max.y)
        code += 4;
    if (p.y < min.y)
        code += 8;
    if (p.z > max.z)
        code += 32;
    if (p.z < min.z)
        code += 16;
    return code;
}

bool World::segmentHitsBox(const Vector3& min, const Vector3& max, const Vector3& a,
                           const Vector3& b)
{
    const int ca = boxOutcode(min, max, a);
    if (ca == 0)
        return true;
    const int cb = boxOutcode(min, max, b);
    if (cb == 0)
        return true;
    if (ca & cb)
        return false;
    // The ends lie beyond no common face, so on every axis whose face a lies
    // beyond, b lies elsewhere and the division below is by a non-zero span.
    auto within = [](double v, float lo, float hi) { return lo <= v && v <= hi; };
    if (ca & 3) {
        const double X = (ca & 1) ? max.x : min.x;
        const double f = (X - a.x) / (static_cast<double>(b.x) - a.x);
        const double y = (static_cast<double>(b.y) - a.y) * f + a.y;
        const double z = (static_cast<double>(b.z) - a.z) * f + a.z;
        if (within(y, min.y, max.y) && within(z, min.z, max.z))
            return true;
    }
    if (ca & 12) {
        const double Y = (ca & 4) ? max.y : min.y;
        const double f = (Y - a.y) / (static_cast<double>(b.y) - a.y);
        const double x = (static_cast<double>(b.x) - a.x) * f + a.x;
        const double z = (static_cast<double>(b.z) - a.z) * f + a.z;
        if (within(x, min.x, max.x) && within(z, min.z, max.z))
            return true;
    }
    if (ca & 48) {
        const double Z = (ca & 32) ? max.z : min.z;
        const double f = (Z - a.z) / (static_cast<double>(b.z) - a.z);
        const double x = (static_cast<double>(b.x) - a.x) * f + a.x;
        const double y = (static_cast<double>(b.y) - a.y) * f + a.y;
        if (within(x, min.x, max.x) && within(y, min.y, max.y))
            return true;
    }
    return false;
}
