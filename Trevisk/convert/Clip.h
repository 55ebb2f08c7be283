// The polygon side of the brush union against bare planes: classifying a
// polygon, splitting it, and running it through a brush's planes in order.
// A brush clips others by its polygons' planes alone, so the union keeps
// only those for every brush.
#pragma once

#include "Poly.h"

#include <cstddef>

namespace trevisk {

// The class of the polygon against the plane, with the whole-polygon
// tolerance.
PolyClass classifyAgainst(const Plane& plane, const Poly& poly);

// Cuts the polygon by the plane into a front and a back piece (new
// polygons with its texture id and, unless their corners give one, its
// plane).
void splitBy(const Plane& plane, const Poly& poly, Poly*& front, Poly*& back);

// What survives of the polygon outside the convex solid bounded by the
// planes, given in the order of its polygons: new polygons (a copy when it
// comes through whole), or none.
Poly* clipToPlanes(const Plane* planes, std::size_t count, const Poly& poly, bool clipOnPlane);

// What clipToPlanes would do, found without building anything when the
// answer is the whole polygon or nothing; no planes keep it whole. For
// Split, `first` is the first plane the polygon spans: the planes before it
// only pass it on, so clipToPlanes from that plane gives the same result.
enum class ClipFate { Keep, Drop, Split };
ClipFate clipFate(const Plane* planes, std::size_t count, const Poly& poly, bool clipOnPlane,
                  std::size_t& first);

} // namespace trevisk
