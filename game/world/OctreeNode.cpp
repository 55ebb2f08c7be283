// Octree node: box, corners, centre and the release of a subtree.
#include "world/OctreeNode.h"

OctreeNode::OctreeNode()
    : minX(0), maxX(0), minY(0), maxY(0), minZ(0), maxZ(0), minCorner(0, 0, 0), maxCorner(0, 0, 0),
      cornerX{}, cornerY{}, cornerZ{}, children{}, polygons(nullptr), polygonCount(0), centre{},
      hasChildren(false)
{
}

OctreeNode::~OctreeNode()
{
    for (OctreeNode* child : children)
        delete child;
    delete[] polygons;
}

void OctreeNode::setCorner(float x, float y, float z, int i)
{
    cornerX[i] = x;
    cornerY[i] = y;
    cornerZ[i] = z;
}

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
    for (int i = 0; i < 8; ++i)
        setCorner((i & 1) ? x1 : x0, (i & 2) ? y1 : y0, (i & 4) ? z1 : z0, i);
    computeCentre();
}
