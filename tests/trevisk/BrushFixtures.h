// Brushes built in memory in the engine's axes, the way the parser builds
// them: faces with outward planes, corners, ordering and texture coordinates.
#pragma once

#include "Brush.h"
#include "Face.h"
#include "Geometry.h"
#include "Poly.h"

#include <memory>
#include <vector>

namespace trevisk_test {

// A face plane through a point with an outward normal.
trevisk::Plane planeThrough(trevisk::Vec3 point, trevisk::Vec3 normal);

// Faces of a convex solid from its planes (texture axes U = x, V = -z).
std::unique_ptr<trevisk::Face> facesFromPlanes(const std::vector<trevisk::Plane>& planes);

// The polygons of those faces, sorted, with coordinates for a 64 x 64 texture.
std::unique_ptr<trevisk::Poly> polysFromPlanes(const std::vector<trevisk::Plane>& planes);

// An axis-aligned box brush with its polygons and bounds.
trevisk::Brush* boxBrush(trevisk::Vec3 min, trevisk::Vec3 max, std::uint32_t textureId = 0);

// Total area of a polygon list.
double totalArea(const trevisk::Poly* polys);
double area(const trevisk::Poly& poly);

} // namespace trevisk_test
