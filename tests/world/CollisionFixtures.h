// Small fixture rooms for the collision and trace tests: fills a World's
// first entity with triangles directly, gives it a hand-made octree and the
// collision packets, so a test controls exactly which node lists what.
#pragma once

#include "world/World.h"

#include <array>
#include <cstdio>
#include <vector>

namespace collisiontest {

using Triangle = std::array<Vector3, 3>;

// Appends the quad a-b-c-d as the triangles (a, b, c) and (a, c, d), wound
// so that their normal points along facing.
inline void addQuad(std::vector<Triangle>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d,
                    Vector3 facing)
{
    Vector3 n = (b - a).cross(c - a);
    if (n.dot(facing) < 0.0f)
        std::swap(b, d);
    out.push_back({a, b, c});
    out.push_back({a, c, d});
}

// The inside of the box lo..hi: six faces, normals pointing inwards.
inline std::vector<Triangle> boxRoom(Vector3 lo, Vector3 hi)
{
    std::vector<Triangle> t;
    addQuad(t, Vector3(lo.x, lo.y, lo.z), Vector3(hi.x, lo.y, lo.z), Vector3(hi.x, lo.y, hi.z),
            Vector3(lo.x, lo.y, hi.z), Vector3(0, 1, 0)); // floor
    addQuad(t, Vector3(lo.x, hi.y, lo.z), Vector3(hi.x, hi.y, lo.z), Vector3(hi.x, hi.y, hi.z),
            Vector3(lo.x, hi.y, hi.z), Vector3(0, -1, 0)); // ceiling
    addQuad(t, Vector3(lo.x, lo.y, lo.z), Vector3(lo.x, hi.y, lo.z), Vector3(lo.x, hi.y, hi.z),
            Vector3(lo.x, lo.y, hi.z), Vector3(1, 0, 0)); // wall at lo.x
    addQuad(t, Vector3(hi.x, lo.y, lo.z), Vector3(hi.x, hi.y, lo.z), Vector3(hi.x, hi.y, hi.z),
            Vector3(hi.x, lo.y, hi.z), Vector3(-1, 0, 0)); // wall at hi.x
    addQuad(t, Vector3(lo.x, lo.y, lo.z), Vector3(hi.x, lo.y, lo.z), Vector3(hi.x, hi.y, lo.z),
            Vector3(lo.x, hi.y, lo.z), Vector3(0, 0, 1)); // wall at lo.z
    addQuad(t, Vector3(lo.x, lo.y, hi.z), Vector3(hi.x, lo.y, hi.z), Vector3(hi.x, hi.y, hi.z),
            Vector3(lo.x, hi.y, hi.z), Vector3(0, 0, -1)); // wall at hi.z
    return t;
}

// A node with the box lo..hi (a cube is not required here) listing the
// given triangles of the world's first entity, in the given order.
inline OctreeNode* makeNode(World& world, Vector3 lo, Vector3 hi, const std::vector<int>& listed)
{
    OctreeNode* node = new OctreeNode;
    node->setBox(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
    node->polygonCount = static_cast<int>(listed.size());
    if (!listed.empty()) {
        node->polygons = new Polygon*[listed.size()];
        for (size_t i = 0; i < listed.size(); ++i)
            node->polygons[i] = &world.entities[0].polygons[listed[i]];
    }
    return node;
}

// Splits node into eight children (by the octree's child numbering) whose
// lists come from listsOfChild[c].
inline void splitNode(World& world, OctreeNode* node,
                      const std::array<std::vector<int>, 8>& listsOfChild)
{
    float mx = (node->maxX - node->minX) * 0.5f + node->minX;
    float my = (node->maxY - node->minY) * 0.5f + node->minY;
    float mz = (node->maxZ - node->minZ) * 0.5f + node->minZ;
    node->hasChildren = true;
    for (int c = 0; c < 8; ++c) {
        Vector3 lo((c & 4) ? mx : node->minX, (c & 2) ? my : node->minY, (c & 1) ? mz : node->minZ);
        Vector3 hi((c & 4) ? node->maxX : mx, (c & 2) ? node->maxY : my, (c & 1) ? node->maxZ : mz);
        node->children[c] = makeNode(world, lo, hi, listsOfChild[c]);
    }
}

inline std::vector<int> allIndices(size_t n)
{
    std::vector<int> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<int>(i);
    return v;
}

// Makes the triangles the world's only entity ("worldspawn"), with fresh
// packets (the player's current) and, unless told otherwise, a root leaf over
// the cube lo..hi listing every triangle. The world must be freshly
// constructed; its destructor releases everything set here.
inline void setWorld(World& world, const std::vector<Triangle>& triangles, Vector3 lo, Vector3 hi,
                     bool rootLeaf = true)
{
    world.entityCount = 1;
    world.entities = new Entity[1];
    Entity& e = world.entities[0];
    std::snprintf(e.className, sizeof e.className, "%s", "worldspawn");
    const int n = static_cast<int>(triangles.size());
    e.polygonCount = n;
    e.polygons = new Polygon[n > 0 ? n : 1];
    e.triangleVertices = new Vertex[n > 0 ? 3 * n : 1]();
    for (int i = 0; i < n; ++i) {
        Polygon& p = e.polygons[i];
        p.vertexCount = 3;
        p.indexCount = 3;
        p.vertices = &e.triangleVertices[3 * i];
        p.triangleId = i;
        for (int k = 0; k < 3; ++k) {
            p.vertices[k].x = triangles[i][k].x;
            p.vertices[k].y = triangles[i][k].y;
            p.vertices[k].z = triangles[i][k].z;
        }
        Vector3 normal =
            (triangles[i][1] - triangles[i][0]).cross(triangles[i][2] - triangles[i][0]);
        if (!normal.isZero())
            normal.normalize();
        p.normal = normal;
        p.plane[0] = normal.x;
        p.plane[1] = normal.y;
        p.plane[2] = normal.z;
        p.plane[3] = p.planeD = -normal.dot(triangles[i][0]);
    }
    world.playerPacket = new CollisionPacket;
    world.cameraPacket = new CollisionPacket;
    for (CollisionPacket*& p : world.enemyPackets)
        p = new CollisionPacket;
    world.currentPacket = world.playerPacket;
    if (rootLeaf)
        world.octreeRoot = makeNode(world, lo, hi, allIndices(triangles.size()));
}

// Replaces the hand-made root with the level loader's octree build.
inline void buildOctree(World& world)
{
    delete world.octreeRoot;
    world.octreeRoot = new OctreeNode;
    world.createOctreeRoot(world.octreeRoot);
    world.assembleOctreeNode(world.octreeRoot);
}

// World space <-> ellipsoid space of the standard body.
inline Vector3 toBody(Vector3 world)
{
    return world.divComponents(g_bodyRadius);
}
inline Vector3 fromBody(Vector3 e)
{
    return e.mulComponents(g_bodyRadius);
}

} // namespace collisiontest
