// The square mark a hit leaves on a surface: two tangents in the plane of
// the hit normal, the four corners around the stop point, added to
// g_decals. Particles and projectiles both place their marks with it.
#pragma once

#include "core/Vector3.h"

struct HitTangents {
    Vector3 t1, t2; // unit vectors in the surface's plane, t1 x t2 along the normal
};

// The tangents of a unit hit normal n (fixed ones for a normal along an axis).
HitTangents hitTangents(const Vector3& n);
// The corners c0..c3 of the square of half-size s around p in n's plane,
// counter-clockwise seen from the side n points to.
void hitDecalCorners(const Vector3& p, const Vector3& n, float s, Vector3 corners[4]);
// Adds that square to g_decals with the given type (nothing without decals).
void addHitDecal(const Vector3& p, const Vector3& n, float s, int type);
