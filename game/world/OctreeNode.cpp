// Octree node: box, corners, centre, the listed triangles' boxes and the
// release of a subtree.
#include "world/OctreeNode.h"

#include <cmath>
#include <limits>

#include "world/LevelRecords.h"

OctreeNode::OctreeNode()
    : minX(0), maxX(0), minY(0), maxY(0), minZ(0), maxZ(0), minCorner(0, 0, 0),
      maxCorner(0, 0, 0), cornerX{}, cornerY{}, cornerZ{}, children{}, polygons(nullptr),
      polygonCount(0), centre{}, hasChildren(false), bounds(nullptr), blockBounds(nullptr)
{}

// Deleting each child frees its whole subtree in turn; only the pointer list is freed here, not
// the triangles it points to.
OctreeNode::~OctreeNode()
{
    for (OctreeNode* child : children)
        delete child;
    delete[] polygons;
    delete[] bounds;
    delete[] blockBounds;
}

void OctreeNode::setCorner(float x, float y, float z, int i)
{
    cornerX[i] = x;
    cornerY[i] = y;
    cornerZ[i] = z;
}

// For a box set by setBox this is its midpoint, e.g. x0 = 0 and x1 = 10 give centre[0] = 5.
void OctreeNode::computeCentre()
{
    float sx = 0, sy = 0, sz = 0;
    for (int i = 0; i < 8; ++i) {
        sx += cornerX[i];
        sy += cornerY[i];
        sz += cornerZ[i];
    }
    centre[0] = sx / 8;
    centre[1] = sy / 8;
    centre[2] = sz / 8;
}

void OctreeNode::setBox(float x0, float x1, float y0, float y1, float z0, float z1)
{
    minX = x0;
    maxX = x1;
    minY = y0;
    maxY = y1;
    minZ = z0;
    maxZ = z1;
    minCorner = Vector3(x0, y0, z0);
    maxCorner = Vector3(x1, y1, z1);
    // Bits of i choose each end: i = 5 (binary 101) gives corner (x1, y0, z1).
    for (int i = 0; i < 8; ++i)
        setCorner((i & 1) ? x1 : x0, (i & 2) ? y1 : y0, (i & 4) ? z1 : z0, i);
    computeCentre();
}

namespace {

// Grows b on every axis by the box of the points; an axis that meets a NaN
// stays NaN at both ends (a comparison with NaN never rejects).
void growBounds(TriangleBounds& b, const TriangleBounds& add)
{
    // Once an axis of b holds NaN, the isnan check keeps it NaN for every later point, whatever
    // that point holds.
    for (int a = 0; a < 3; ++a) {
        if (std::isnan(b.lo[a]) || std::isnan(add.lo[a])) {
            b.lo[a] = b.hi[a] = std::numeric_limits<float>::quiet_NaN();
            continue;
        }
        if (add.lo[a] < b.lo[a])
            b.lo[a] = add.lo[a];
        if (add.hi[a] > b.hi[a])
            b.hi[a] = add.hi[a];
    }
}

TriangleBounds triangleBounds(const Polygon& t)
{
    const float inf = std::numeric_limits<float>::infinity();
    // An empty box (lo = +inf, hi = -inf) lets the first vertex set both ends of every axis.
    TriangleBounds b{{inf, inf, inf}, {-inf, -inf, -inf}};
    // The sweep reads vertices 0 to 2 of every listed triangle.
    for (int j = 0; j < 3; ++j) {
        const Vertex& v = t.vertices[j];
        const float p = v.x, q = v.y, r = v.z;
        growBounds(b, TriangleBounds{{p, q, r}, {p, q, r}});
    }
    return b;
}

} // namespace

void OctreeNode::buildBounds()
{
    // Old arrays are freed first, so a rebuild does not leak and an empty list leaves both
    // pointers null.
    delete[] bounds;
    delete[] blockBounds;
    bounds = nullptr;
    blockBounds = nullptr;
    if (polygonCount <= 0 || !polygons)
        return;
    const float inf = std::numeric_limits<float>::infinity();
    // Rounds up: 33 triangles give (33 + 15) / 16 = 3 blocks, the last holding one triangle.
    const int blocks = (polygonCount + kBoundsBlock - 1) / kBoundsBlock;
    bounds = new TriangleBounds[polygonCount];
    blockBounds = new TriangleBounds[blocks];
    for (int k = 0; k < blocks; ++k)
        blockBounds[k] = TriangleBounds{{inf, inf, inf}, {-inf, -inf, -inf}};
    for (int i = 0; i < polygonCount; ++i) {
        bounds[i] = triangleBounds(*polygons[i]);
        // Triangle i grows block i / kBoundsBlock, e.g. triangle 20 grows block 1.
        growBounds(blockBounds[i / kBoundsBlock], bounds[i]);
    }
}
