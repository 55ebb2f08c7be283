// The square of a wall mark: from the surface's unit normal and the point a
// shot or a particle stopped at, the four corners of a square of the given
// half-size lying in the surface's plane, counter-clockwise seen from the
// side the normal points into. The projectiles' marks and the traced
// particles' marks both use it.
#pragma once

#include "core/Vector3.h"

struct WallDecalSquare {
    Vector3 tangent;   // first edge direction (unit)
    Vector3 bitangent; // normal x tangent (unit)
    Vector3 corners[4];
};

// Tangent: a fixed one when the normal lies along an axis (a component
// within 0.001 of 1 in size), otherwise the dominant axis crossed with the
// normal. Corners: p + (-t - b) s, p + (t - b) s, p + (t + b) s, p + (-t + b) s.
WallDecalSquare wallDecalSquare(const Vector3& normal, const Vector3& point, float halfSize);
