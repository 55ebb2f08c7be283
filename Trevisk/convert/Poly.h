// Poly: one convex polygon of the converted map (corners with texture
// coordinates, plane, texture id) in an intrusive list whose head owns its
// followers. Holds the corner ordering, the plane from the corners and the
// texture coordinates; the brush union's classifying, splitting and
// clipping are in Clip.h.
#pragma once

#include "Plane.h"
#include "PolyPool.h"
#include "VertexList.h"

#include <cstddef>
#include <cstdint>

namespace trevisk {

class OutputFile;

class DegeneratePolygon {}; // thrown after "Error: Degenerate polygon!"

// Writes "Polygon has less than 3 vertices!", or counts it while a
// ShortPolygonCount is alive.
void reportShortPolygon();
// Counts the messages of polygons too short for a plane into `count`
// instead of writing them, for as long as it lives, on its own thread.
class ShortPolygonCount {
public:
    explicit ShortPolygonCount(int& count);
    ~ShortPolygonCount();
    ShortPolygonCount(const ShortPolygonCount&) = delete;
    ShortPolygonCount& operator=(const ShortPolygonCount&) = delete;

private:
    int* previous;
};

class Poly {
public:
    Poly() = default;
    ~Poly();
    Poly(const Poly&) = delete;
    Poly& operator=(const Poly&) = delete;
    static void* operator new(std::size_t size) { return allocatePolyStorage(size); }
    static void operator delete(void* storage) noexcept { releasePolyStorage(storage); }

    void addVertex(const MapVertex& vertex) { vertices.push_back(vertex); }
    int vertexCount() const { return static_cast<int>(vertices.size()); }

    // Orders the corners counter-clockwise seen from the plane's front and
    // recomputes the plane from them. Throws DegeneratePolygon when no next
    // corner can be chosen, or when three or more corners all lie within
    // the point tolerance of one point (faces of an open brush meeting at
    // its apex), where no order exists and any found would be rounding.
    void sortVertices();
    // Newell's plane from the corners; false when there are fewer than three
    // or the normal is too small.
    bool calculatePlane();
    // False when a coordinate is not finite or beyond the range of the
    // level file's single-precision numbers.
    bool computeTexCoords(int width, int height, const Plane axes[2], const double scales[2]);
    // Whether every corner, and the plane of a polygon the level file
    // holds, is finite as the level file's single-precision numbers.
    bool cornersFitFloats() const;
    bool planeFitsFloats() const;

    Poly* copy() const;     // this polygon alone
    Poly* copyList() const; // this polygon and its followers
    bool operator==(const Poly& other) const;

    int count() const; // polygons in the list starting here
    // Appends a polygon or a list behind the last polygon of this list.
    void append(Poly* list);

    // Writes this polygon and its followers: the level file's records to
    // `level` and the binary twin's to `binary` (when both are given;
    // polygons with fewer than three corners are left out, the game can make
    // no triangle of them), and every polygon's lines to the readable
    // `dump` (when given). Each number is formatted once for both.
    void write(OutputFile* binary, OutputFile* level, OutputFile* dump) const;
    // Polygons of the list that write() writes.
    int writableCount() const;
    bool writable() const { return vertices.size() >= 3; }

    // The texture id sits in the corner list's spare bytes: with the plane
    // and the link the record is 208 bytes, a multiple of the pool's
    // alignment.
    [[no_unique_address]] VertexList vertices;
    std::uint32_t textureId = 0;
    Plane plane;
    Poly* next = nullptr;
};

static_assert(sizeof(Poly) <= 208, "the polygon record grew");

} // namespace trevisk
