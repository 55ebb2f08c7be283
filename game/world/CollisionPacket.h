// The collision state of one moving body (player, chase camera, enemy) or of a
// small-body trace: the current step's motion in ellipsoid space and the
// nearest contact the triangle sweep found for it.
#pragma once

#include "core/Vector3.h"

class CollisionPacket {
public:
    // The per-step fields are set by every step before it looks for contacts;
    // they start zeroed so that nothing reads indeterminate values.
    CollisionPacket()
        : velocity(0.0f, 0.0f, 0.0f), basePoint(0.0f, 0.0f, 0.0f), traceStart(0.0f, 0.0f, 0.0f),
          radius(0.0f, 0.0f, 0.0f), lastSafePosition(0.0f, 0.0f, 0.0f), embedded(false),
          foundCollision(false), nearestDistance(-1.0), sphereHitPoint(0.0f, 0.0f, 0.0f),
          polygonHitPoint(0.0f, 0.0f, 0.0f), hitNormal(0.0f, 0.0f, 0.0f), hasLastSafePosition(false)
    {}

    Vector3 velocity;   // motion of the current step, ellipsoid space
    Vector3 basePoint;  // start of the current step, ellipsoid space
    Vector3 traceStart; // start of a small-body trace, world space
    Vector3 radius;     // radii mapping world space to ellipsoid space
    Vector3
        lastSafePosition; // an earlier step's start; returned when a step finds the body embedded
    bool embedded;        // the step found the sphere already overlapping a triangle
    bool foundCollision;  // the step found a contact within its reach
    double
        nearestDistance; // distance along the motion to the nearest contact; -1 at a step's start
    Vector3 sphereHitPoint;  // the point of the sphere making the nearest contact
    Vector3 polygonHitPoint; // the point of the triangle the sphere touches
    Vector3 hitNormal;       // unit normal of the contact triangle, ellipsoid space

    // lastSafePosition has been stored by some step of this packet; until then
    // the first move's start stands in for it.
    bool hasLastSafePosition;
};
