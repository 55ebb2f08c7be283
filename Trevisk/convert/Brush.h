// Brush: a convex solid of the map as its polygons with their bounding box,
// in an intrusive list whose head owns its followers. mergeList joins an
// entity's brushes, clipping away every surface inside or against another;
// BrushUnion does the same while the brushes are read.
#pragma once

#include "Geometry.h"

#include <memory>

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

// The union of an entity's brushes built as they are read: each brush added
// is clipped by the earlier brushes whose boxes touch its own, and clips
// their surviving polygons in turn, so every brush meets the others in
// entity order as mergeList clips it, and polygons that cannot survive are
// freed before the entity ends. Where the process may use a second core,
// the brushes are joined there, in batches behind the reading, with the
// same result.
class BrushUnion {
public:
    BrushUnion();
    ~BrushUnion(); // deletes the polygons not yet handed out
    BrushUnion(const BrushUnion&) = delete;
    BrushUnion& operator=(const BrushUnion&) = delete;

    // Adds the next brush by its box and polygons (taken over): its planes
    // are kept to clip the brushes that follow.
    void add(const Vec3& min, const Vec3& max, Poly* polys);
    // The surviving polygons of every brush, in order (owned by the
    // caller); writes the messages of pieces too short for a plane, which
    // belong to the union as a whole. The union is then empty. `writable`,
    // when given, receives how many of them the level file holds.
    Poly* finish(int* writable = nullptr);
    bool empty() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace trevisk
