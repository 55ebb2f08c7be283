// FaceCorners: which triples of a brush's face planes meet at a corner of
// the brush. A corner is the point where three planes meet (i < j < k) that
// lies in front of no face plane. Trying every triple against every plane
// grows with the fourth power of the face count; the search here first
// outlines each face (its plane clipped by all the others, widened by a
// margin) so that only planes reaching that outline are paired with it,
// then tests those triples exactly as the full search does. Both give the
// same corners, computed the same way, in the same order.
#pragma once

#include "Plane.h"

#include <cstddef>
#include <vector>

namespace trevisk {

// Thrown when a brush's corners cannot be found within bounded work: a
// brush too open or too ill-shaped for the outlines and too large for the
// full search, or one where so many planes meet that its corners would
// exhaust memory.
class BrushTooComplex {};

struct CornerTriple {
    int i, j, k; // face indices, i < j < k
    Vec3 position;
};

// Every triple i < j < k whose planes meet at a corner, in ascending
// (i, j, k) order, with the point as Plane::intersect3 on i gives it.
std::vector<CornerTriple> findCorners(const std::vector<const Plane*>& planes);
// The same into `corners` (emptied first), reusing its memory.
void findCorners(const std::vector<const Plane*>& planes, std::vector<CornerTriple>& corners);

// The same by trying every triple against every plane (the reference the
// outline search must agree with; also used for small brushes).
std::vector<CornerTriple> findCornersByTriples(const std::vector<const Plane*>& planes);
void findCornersByTriples(const std::vector<const Plane*>& planes,
                          std::vector<CornerTriple>& corners);

} // namespace trevisk
