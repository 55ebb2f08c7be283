// Geometry functions of the swept-sphere collision: ray against plane and
// sphere, point-in-triangle by the angle sum, closest points on segments and
// triangles, and point classification against a plane. Distances along rays
// are 64-bit floats.
#pragma once

#include "core/Vector3.h"

// Vector3::length and Vector3::normalize with the same float arithmetic,
// inline for the sweep's inner loop.
inline float vectorLength(const Vector3& v)
{
    return __builtin_sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
}
inline void normalizeInPlace(Vector3& v)
{
    float inv = 1.0f / vectorLength(v);
    v.x *= inv;
    v.y *= inv;
    v.z *= inv;
}

// Results of classifyPointToPlane.
constexpr int kPlaneBehind = 1;
constexpr int kPlaneFront = 16;
constexpr int kPlaneOn = 256;

// Ray parameter (in units of rayDirection's length) where the ray crosses the
// plane; -1.0 when the ray runs parallel to it.
double intersectRayPlane(Vector3 rayOrigin, Vector3 rayDirection, Vector3 planeOrigin,
                         Vector3 planeNormal);

// Distance along the unit direction to the sphere's surface; -1.0 when the ray
// misses. A ray starting inside the sphere gets a negative result.
double intersectRaySphere(Vector3 rayOrigin, Vector3 rayDirection, Vector3 sphereCentre,
                          double radius);

// True when p lies inside the triangle (or on its edges or vertices): the
// angles it sees between the vertices add up to a full turn.
bool pointInTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);

// The point of the segment a..b nearest to p.
Vector3 closestPointOnLine(const Vector3& a, const Vector3& b, const Vector3& p);

// The point on the triangle's edges nearest to p (edges tried AB, BC, CA; the
// earlier wins a tie).
Vector3 closestPointOnTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 p);

// True when p lies within radius of centre (bounds included).
bool pointInSphere(Vector3 p, Vector3 centre, double radius);

// kPlaneBehind, kPlaneFront (the side the normal points to) or kPlaneOn
// (within 0.001 of the plane).
int classifyPointToPlane(Vector3 p, Vector3 planeOrigin, Vector3 planeNormal);
