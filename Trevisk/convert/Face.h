// Face: one face of a brush as read from the map: its plane, its two texture
// axes with their scales and its texture. Faces exist only while a brush is
// read; createPolys turns a brush's faces into its polygons.
#pragma once

#include "FaceCorners.h"
#include "Plane.h"

#include <vector>

namespace trevisk {

class Poly;
class TextureEntry;

class Face {
public:
    Face() = default;
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    int count() const; // faces in the list starting here

    Face* next = nullptr;
    Plane plane;
    Plane texAxis[2];             // U then V: direction and offset in texels
    double scale[2] = {1.0, 1.0}; // U then V
    TextureEntry* texture = nullptr;
};

// Working memory of createPolys that a caller keeps from brush to brush;
// after a call `corners` holds the brush's corners.
struct PolyScratch {
    std::vector<const Plane*> planes;
    std::vector<CornerTriple> corners;
    std::vector<Poly*> polys;
};

// One polygon per face, in face order, each holding the corners where three
// face planes meet inside the brush (repeated where more planes meet).
// Throws BrushTooComplex (FaceCorners.h) for a brush whose corners cannot be
// found within bounded work.
Poly* createPolys(const Face* faces);
Poly* createPolys(const Face* faces, PolyScratch& scratch);

} // namespace trevisk
