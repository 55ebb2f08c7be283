// Small-body traces: one sweep of a small sphere (radii 2) through the level
// without sliding, for particles, projectiles and the weapons' line checks.
// The descent enters only nodes that hold the trace's start; a split node
// wholly inside the view frustum is swept from its own list.
#include "core/Frustum.h"
#include "world/World.h"

namespace {

// The step rule's margin, trace space (0.1 world units).
constexpr float kVeryCloseDistance = 0.05f;

} // namespace

Vector3 World::traceSmall(Vector3 start, Vector3 velocity, bool* hit, Vector3* hitNormal)
{
    CollisionPacket* packet = currentPacket;
    if (!packet) {
        // No level loaded: nothing to meet.
        *hitNormal = Vector3(0.0f, 0.0f, 0.0f);
        return start;
    }
    beginVisitPass();
    packet->traceStart = start;
    Vector3 s = start.divComponents(g_smallBodyRadius);
    Vector3 v = velocity.divComponents(g_smallBodyRadius);
    Vector3 r = traceOnce(s, v, hit);
    *hitNormal = packet->hitNormal;
    return r.mulComponents(g_smallBodyRadius);
}

Vector3 World::traceOnce(Vector3 position, Vector3 velocity, bool* hit)
{
    float speed = velocity.length();
    if (!(speed >= kVeryCloseDistance))
        return position;
    CollisionPacket* packet = currentPacket;
    packet->velocity = velocity;
    packet->basePoint = position;
    packet->foundCollision = false;
    packet->embedded = false;
    packet->nearestDistance = -1.0;
    packet->radius = g_smallBodyRadius;

    traceNode(packet, octreeRoot);

    if (!packet->foundCollision) {
        Vector3 v = velocity;
        v.setLength(speed - kVeryCloseDistance);
        return position + v;
    }
    *hit = true;
    return packet->polygonHitPoint;
}

void World::traceNode(CollisionPacket* packet, OctreeNode* node)
{
    if (!node || !traceStartsInNode(node, packet))
        return;
    if (!node->hasChildren) {
        collideTriangles(packet, node);
        return;
    }
    bool wholeInView = true;
    for (int i = 0; i < 8 && wholeInView; ++i)
        wholeInView =
            g_frustum.containsSphere(node->cornerX[i], node->cornerY[i], node->cornerZ[i], 0.0f);
    if (wholeInView) {
        collideTriangles(packet, node);
        return;
    }
    for (OctreeNode* child : node->children)
        traceNode(packet, child);
}

bool World::traceStartsInNode(const OctreeNode* node, const CollisionPacket* packet) const
{
    const Vector3& p = packet->traceStart;
    return p.x >= node->minX && p.x <= node->maxX && p.y >= node->minY && p.y <= node->maxY &&
           p.z >= node->minZ && p.z <= node->maxZ;
}
