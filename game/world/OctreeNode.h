// One node of the octree over the level's first entity's triangles: a cube
// with its corners and centre, the triangles that touch it (pointers into the
// first entity's triangle array, in that array's order) and, once split, its
// eight children. A node owns its children and its list.
#pragma once

#include "core/Vector3.h"

struct Polygon;

// The axis-aligned box of a triangle (or of a block of listed triangles).
// An axis on which some vertex coordinate is not a number holds NaN at both
// ends, so that no box comparison rejects on it.
struct TriangleBounds {
    float lo[3];
    float hi[3];
};

// Listed triangles per block of OctreeNode::blockBounds.
constexpr int kBoundsBlock = 16;

class OctreeNode {
public:
    OctreeNode();
    ~OctreeNode();
    OctreeNode(const OctreeNode&) = delete;
    OctreeNode& operator=(const OctreeNode&) = delete;

    // Stores corner i (bit 0: max x, bit 1: max y, bit 2: max z).
    void setCorner(float x, float y, float z, int i);
    // centre = the mean of the eight corners.
    void computeCentre();
    // Sets the box, minCorner, maxCorner, the eight corners and the centre.
    void setBox(float x0, float x1, float y0, float y1, float z0, float z1);
    // Fills bounds and blockBounds from the listed triangles' vertices.
    void buildBounds();

    float minX, maxX, minY, maxY, minZ, maxZ; // the box, bounds included
    Vector3 minCorner;
    Vector3 maxCorner;
    float cornerX[8], cornerY[8], cornerZ[8];
    // Child c takes the upper half in x with bit 2, in y with bit 1, in z with bit 0.
    OctreeNode* children[8];
    Polygon** polygons; // null when no triangle touches the node
    int polygonCount;
    float centre[3];
    bool hasChildren;
    // The box of each listed triangle, in list order, and the box around each
    // run of kBoundsBlock listed triangles: they let the triangle sweep pass
    // over triangles that cannot come near a motion without reading them.
    // Null when the list is empty or was made without buildBounds.
    TriangleBounds* bounds;
    TriangleBounds* blockBounds;
};
