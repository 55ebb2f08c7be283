// The polygon side of the brush union against bare planes: classifying a
// polygon, splitting it, and running it through a brush's planes in order.
// A brush clips others by its polygons' planes alone, so the union keeps
// only those for every brush.
#pragma once

#include "Poly.h"

#include <cstddef>

namespace trevisk {

enum PolyClass { POLY_FRONT, POLY_BACK, POLY_SPANNING, POLY_ON };

// Tolerance for classifying a whole polygon in the brush union.
inline constexpr double kPolyEpsilon = 0.001;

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

// A box holding every point that the axis-aligned planes of a solid leave
// within the whole-polygon tolerance behind them, and then some: only a
// polygon reaching into it can lose any part to clipToPlanes. Sides no
// such plane bounds are infinite. Skipping the planes for a polygon outside
// it makes 20,000 and 200,000 brushes convert 27 to 29 % faster at best.
struct PlaneReach {
    Vec3 min, max;
};
PlaneReach reachOf(const Plane* planes, std::size_t count);

// True when the polygon (of three corners or more) lies wholly outside the
// box, so that clipToPlanes on the planes would give it back whole.
bool outsideReach(const Poly& poly, const PlaneReach& reach);

} // namespace trevisk
