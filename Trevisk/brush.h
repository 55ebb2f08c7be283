// Brush: a convex solid of the map as its polygons with their bounding box,
// in an intrusive list whose head owns its followers. mergeList joins an
// entity's brushes, clipping away every surface inside or against another.
#pragma once

#include "geometry.h"

namespace trevisk {

class Poly;

class Brush {
public:
    Brush() = default;
    ~Brush();
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;

    // Bounding box of every corner of every polygon (zero without corners).
    void computeBounds();
    // Deep copy of this brush and its followers.
    Brush* copyList() const;
    // True unless the boxes are apart on some axis by more than the union's
    // polygon tolerance (shared faces touch, and so do boxes whose computed
    // corners miss each other by rounding).
    bool boxesTouch(const Brush& other) const;
    // Keeps only what of this brush's polygons lies outside the other brush.
    void clipToBrush(const Brush& other, bool clipOnPlane);
    // The outer surface of the union of this brush and its followers, as
    // new polygons (owned by the caller); the brushes are not changed.
    Poly* mergeList() const;
    // The same union, moving the brushes' polygons into the result instead
    // of copying them: the brushes are left without polygons.
    Poly* mergeAndRelease();

    int count() const; // brushes in the list starting here

    Vec3 min, max;
    Brush* next = nullptr;
    Poly* polys = nullptr;
};

} // namespace trevisk
