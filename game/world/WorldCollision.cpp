// Body collision: the swept unit sphere in ellipsoid space with
// collide-and-slide, the octree gate of a move (every leaf that the swept
// sphere's box overlaps) and the triangle sweep that body moves and
// small-body traces share.
#include "world/WorldCollision.h"
#include "core/CollisionMath.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

Enemy* g_currentEnemy = nullptr;

namespace {

// The closest the sphere is moved to a contact, ellipsoid units.
constexpr float kVeryCloseDistance = 0.05f;
constexpr double kSphereRadius = 1.0;
// Slack of the quick distance rejection in collideTriangles: far above the
// rounding of ellipsoid-space coordinates, far below any meaningful distance.
constexpr float kRejectMargin = 0.01f;
// The plane tolerance of classifyPointToPlane.
constexpr float kBehindTolerance = 0.001f;
// How far beyond the swept sphere the octree gate reaches, ellipsoid units:
// a contact may be recorded a little outside a large triangle (the
// point-in-triangle test's angle tolerance), and the gate must still admit
// a leaf that lists that triangle.
constexpr float kGateMargin = 0.25f;

} // namespace

Vector3 World::collideAndSlide(Vector3 position, Vector3 velocity, int mode)
{
    collisionStats.lastSlideSteps = 0;
    CollisionPacket* packet = currentPacket;
    if (!packet)
        return position; // no level loaded: nothing to move through

    // A packet that no step has stored a safe position in yet (a body that
    // spawned close to a wall) falls back to the start of its first move.
    if (!packet->hasLastSafePosition) {
        packet->lastSafePosition = position;
        packet->hasLastSafePosition = true;
    }

    // Each pass of the loop is one step of the slide. Every step is a pass
    // of visited marks of its own: a triangle listed in several leaves is
    // swept once per step, and a wall that an earlier step examined still
    // stops the slide (sharing the marks across the steps let a slide run
    // through the second wall of a corner and out of the level).
    for (int step = 0; step < kMaxSlideSteps; ++step) {
        float speed = velocity.length();
        if (!(speed >= kVeryCloseDistance))
            return position;
        ++collisionStats.lastSlideSteps;
        beginVisitPass();

        Vector3 destination = position + velocity;
        packet->velocity = velocity;
        packet->basePoint = position;
        packet->foundCollision = false;
        packet->embedded = false;
        packet->nearestDistance = -1.0;
        packet->radius = g_bodyRadius;

        collideNode(packet, octreeRoot, mode);

        if (!packet->foundCollision) {
            Vector3 v = velocity;
            v.setLength(speed - kVeryCloseDistance);
            if (mode != 1)
                packet->lastSafePosition = position;
            return position + v;
        }
        if (packet->embedded)
            return packet->lastSafePosition;

        Vector3 newBase = packet->basePoint;
        if (packet->nearestDistance >= kVeryCloseDistance) {
            Vector3 v = velocity;
            v.setLength(static_cast<float>(packet->nearestDistance - kVeryCloseDistance));
            newBase = packet->basePoint + v;
        }

        // Slide: project the destination onto the plane through the contact
        // point whose normal points from the contact to the sphere's centre.
        Vector3 slideOrigin = packet->polygonHitPoint;
        Vector3 slideNormal = newBase - slideOrigin;
        double t = intersectRayPlane(destination, slideNormal, slideOrigin, slideNormal);
        Vector3 newDestination = destination + slideNormal * static_cast<float>(t);
        Vector3 newVelocity = newDestination - slideOrigin;

        packet->lastSafePosition = position;

        position = newBase;
        velocity = newVelocity;
    }
    // The slide took every step it is allowed: the move ends where it stands.
    return position;
}

void World::collideNode(CollisionPacket* packet, OctreeNode* node, int mode)
{
    if (!node || !moveTouchesNode(node, packet, mode))
        return;
    if (!node->hasChildren) {
        collideTriangles(packet, node);
        return;
    }
    for (OctreeNode* child : node->children)
        collideNode(packet, child, mode);
}

bool World::moveTouchesNode(const OctreeNode* node, const CollisionPacket* packet, int mode) const
{
    // Player and camera moves (mode 0) and enemy moves (mode 1, which need a
    // current enemy) are gated alike; any other mode meets nothing.
    if (mode != 0 && (mode != 1 || !g_currentEnemy))
        return false;
    // The box of the swept sphere in world space: start to end, grown by
    // the radius and a margin beyond the sweep's own rounding slack. Every
    // triangle that the step can touch crosses this box, so it is listed in
    // some leaf that the box overlaps.
    const Vector3 start = packet->basePoint;
    const Vector3 end = packet->basePoint + packet->velocity;
    const float grow = static_cast<float>(kSphereRadius) + kGateMargin;
    const float lo[3] = {(std::min(start.x, end.x) - grow) * packet->radius.x,
                         (std::min(start.y, end.y) - grow) * packet->radius.y,
                         (std::min(start.z, end.z) - grow) * packet->radius.z};
    const float hi[3] = {(std::max(start.x, end.x) + grow) * packet->radius.x,
                         (std::max(start.y, end.y) + grow) * packet->radius.y,
                         (std::max(start.z, end.z) + grow) * packet->radius.z};
    // A box that is not a number on some axis admits every node.
    return !(lo[0] > node->maxX || hi[0] < node->minX || lo[1] > node->maxY || hi[1] < node->minY ||
             lo[2] > node->maxZ || hi[2] < node->minZ);
}

namespace {

// What one step's sweep compares every triangle with: the motion in
// ellipsoid space and its reach, and the same bound as a box in world space.
struct SweepSetup {
    Vector3 source;
    Vector3 v;
    Vector3 nv;
    float reach;
    float limit;
    Vector3 inverseRadius;
    Vector3 boxLo;
    Vector3 boxHi;
};

// True when the box lies wholly beyond one face of the sweep's box. With the
// exact bounds of a triangle's vertices this is the same as all three
// vertices lying beyond that face (a NaN axis never rejects on either side).
inline bool outsideSweepBox(const TriangleBounds& b, const SweepSetup& w)
{
    return b.lo[0] > w.boxHi.x || b.hi[0] < w.boxLo.x || b.lo[2] > w.boxHi.z ||
           b.hi[2] < w.boxLo.z || b.lo[1] > w.boxHi.y || b.hi[1] < w.boxLo.y;
}

// The exact test of one triangle that lies within the sweep's box: records a
// nearer contact, or an overlap, in the packet.
inline void sweepTriangle(CollisionPacket* packet, const Polygon* triangle, const SweepSetup& w)
{
    const Vertex* vx = triangle->vertices;
    const Vector3& source = w.source;
    const Vector3& v = w.v;
    const Vector3& nv = w.nv;
    const float reach = w.reach;
    const float limit = w.limit;
    Vector3 p0 = Vector3(vx[0].x, vx[0].y, vx[0].z).mulComponents(w.inverseRadius);
    Vector3 p1 = Vector3(vx[1].x, vx[1].y, vx[1].z).mulComponents(w.inverseRadius);
    Vector3 p2 = Vector3(vx[2].x, vx[2].y, vx[2].z).mulComponents(w.inverseRadius);

    Vector3 e1 = p1 - p0;
    Vector3 e2 = p2 - p0;
    if (e1.isZero() || e2.isZero())
        return; // two equal vertices
    Vector3 n = e1.cross(e2);
    if (n.isZero())
        return; // three vertices on one line: no plane
    normalizeInPlace(n);
    if (n.dot(nv) > 0.0f)
        return; // faces away from the motion

    // Signed distance of the sphere's centre from the triangle's plane.
    const float centreDistance = (source - p0).dot(n);
    if (std::fabs(centreDistance) > limit)
        return;
    // A sphere wholly behind the plane (beyond the back of a face, such
    // as the underside of the floor brush below a walking body) cannot
    // reach the triangle while it does not move towards its front; it
    // must not count as cutting the plane.
    if (centreDistance < -(static_cast<float>(kSphereRadius) + kBehindTolerance))
        return;
    // A motion that keeps the sphere clear of the plane from start to
    // end (walking above a floor) can neither touch nor overlap it.
    const float clear = static_cast<float>(kSphereRadius) + kRejectMargin;
    if (centreDistance > clear && centreDistance + n.dot(v) > clear)
        return;

    // The point of the sphere nearest to the triangle's plane.
    Vector3 s = source - n;
    double t;
    Vector3 p;
    if (classifyPointToPlane(s, p0, n) == kPlaneBehind) {
        // The sphere already cuts the plane: go along the normal.
        t = intersectRayPlane(s, n, p0, n);
        p = s + n * static_cast<float>(t);
    } else {
        t = intersectRayPlane(s, nv, p0, n);
        p = s + nv * static_cast<float>(t);
    }
    Vector3 q = p;
    double distance = t;

    if (!pointInTriangle(p, p0, p1, p2)) {
        q = closestPointOnTriangle(p0, p1, p2, p);
        distance = intersectRaySphere(q, -nv, source, kSphereRadius);
        if (distance > 0.0)
            s = q - nv * static_cast<float>(distance);
    }

    if (pointInSphere(q, source, kSphereRadius))
        packet->embedded = true;

    if (distance > 0.0 && distance <= reach &&
        (!packet->foundCollision || distance < packet->nearestDistance)) {
        packet->nearestDistance = distance;
        packet->sphereHitPoint = s;
        packet->polygonHitPoint = q;
        packet->foundCollision = true;
        packet->hitNormal = n;
    }
}

} // namespace

void World::collideTriangles(CollisionPacket* packet, const OctreeNode* node)
{
    if (!node || node->polygonCount <= 0)
        return;

    SweepSetup w;
    w.source = packet->basePoint;
    w.v = packet->velocity;
    w.reach = vectorLength(w.v);
    w.nv = w.v;
    if (!(w.reach > 0.0f))
        return; // no motion, no direction: nothing can be met
    normalizeInPlace(w.nv);
    w.inverseRadius =
        Vector3(1.0f / packet->radius.x, 1.0f / packet->radius.y, 1.0f / packet->radius.z);

    // Every contact or overlap this step can record lies on the triangle
    // within reach + 1 of the source; triangles that stay farther away on
    // some axis or from their plane are passed over (the margin keeps the
    // test on the safe side of rounding).
    w.limit = w.reach + static_cast<float>(kSphereRadius) + kRejectMargin;

    // A contact lies within 1 of the motion's segment, an overlap within 1
    // of its start: so on the triangle, inside the box of the swept sphere
    // (start to end, grown by 1 and the margin). As a box in world space it
    // passes over far triangles before any arithmetic on their vertices.
    const Vector3 end = w.source + w.v;
    const float grow = static_cast<float>(kSphereRadius) + kRejectMargin;
    w.boxLo = Vector3(std::min(w.source.x, end.x) - grow, std::min(w.source.y, end.y) - grow,
                      std::min(w.source.z, end.z) - grow)
                  .mulComponents(packet->radius);
    w.boxHi = Vector3(std::max(w.source.x, end.x) + grow, std::max(w.source.y, end.y) + grow,
                      std::max(w.source.z, end.z) + grow)
                  .mulComponents(packet->radius);

    if (node->bounds && node->blockBounds) {
        // The box stays the same for the whole pass, so a triangle outside it
        // is outside it in every node that lists it: it is passed over
        // without a mark, and a block of triangles wholly outside it is
        // passed over at once. The triangles inside it are swept in list
        // order, each once per pass, as by the plain loop below.
        const int count = node->polygonCount;
        // Counted here and added once: a store into the world per triangle
        // would make the loop reload what it reads through `this`.
        long long swept = 0;
        for (int first = 0; first < count; first += kBoundsBlock) {
            if (outsideSweepBox(node->blockBounds[first / kBoundsBlock], w))
                continue;
            const int end = std::min(first + kBoundsBlock, count);
            for (int i = first; i < end; ++i) {
                if (outsideSweepBox(node->bounds[i], w))
                    continue;
                Polygon* triangle = node->polygons[i];
                if (isVisited(triangle))
                    continue;
                markVisited(triangle);
                ++swept;
                sweepTriangle(packet, triangle, w);
            }
        }
        collisionStats.sweptTriangles += swept;
        return;
    }

    // A node without triangle boxes: every triangle is marked, then tested.
    const Vector3& boxLo = w.boxLo;
    const Vector3& boxHi = w.boxHi;
    long long swept = 0;
    for (int i = 0; i < node->polygonCount; ++i) {
        Polygon* triangle = node->polygons[i];
        if (isVisited(triangle))
            continue;
        markVisited(triangle);
        ++swept;

        const Vertex* vx = triangle->vertices;
        if ((vx[0].x > boxHi.x && vx[1].x > boxHi.x && vx[2].x > boxHi.x) ||
            (vx[0].x < boxLo.x && vx[1].x < boxLo.x && vx[2].x < boxLo.x) ||
            (vx[0].z > boxHi.z && vx[1].z > boxHi.z && vx[2].z > boxHi.z) ||
            (vx[0].z < boxLo.z && vx[1].z < boxLo.z && vx[2].z < boxLo.z) ||
            (vx[0].y > boxHi.y && vx[1].y > boxHi.y && vx[2].y > boxHi.y) ||
            (vx[0].y < boxLo.y && vx[1].y < boxLo.y && vx[2].y < boxLo.y))
            continue;
        sweepTriangle(packet, triangle, w);
    }
    collisionStats.sweptTriangles += swept;
}
