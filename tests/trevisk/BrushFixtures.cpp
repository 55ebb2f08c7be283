// Brushes built in memory for the polygon and union tests.
#include "BrushFixtures.h"

#include <cmath>

using namespace trevisk;

namespace trevisk_test {

Plane planeThrough(Vec3 point, Vec3 normal)
{
    // Normalized first so d is a signed distance: normal (2, 0, 0) through (64, 0, 0) gives normal
    // (1, 0, 0) and d = -64, satisfying n·x + d = 0.
    normal.normalize();
    Plane p;
    p.normal = normal;
    p.d = -dot(normal, point);
    return p;
}

// Links one face per plane, in the planes' order, through next pointers, with the same texture
// axes on each; no planes give an empty pointer.
std::unique_ptr<Face> facesFromPlanes(const std::vector<Plane>& planes)
{
    std::unique_ptr<Face> head;
    Face* tail = nullptr;
    for (const Plane& plane : planes) {
        Face* f = new Face;
        f->plane = plane;
        f->texAxis[0].normal = {1, 0, 0};
        f->texAxis[1].normal = {0, 0, -1};
        if (tail)
            tail->next = f;
        else
            head.reset(f);
        tail = f;
    }
    return head;
}

std::unique_ptr<Poly> polysFromPlanes(const std::vector<Plane>& planes)
{
    std::unique_ptr<Face> faces = facesFromPlanes(planes);
    std::unique_ptr<Poly> polys(createPolys(faces.get()));
    Poly* p = polys.get();
    // Walks the faces and polygons in step, so createPolys must give one polygon per face in the
    // same order.
    for (const Face* f = faces.get(); f; f = f->next, p = p->next) {
        p->plane = f->plane;
        p->sortVertices();
        p->computeTexCoords(64, 64, f->texAxis, f->scale);
    }
    return polys;
}

Brush* boxBrush(Vec3 lo, Vec3 hi, std::uint32_t textureId)
{
    std::vector<Plane> planes = {
        planeThrough(lo, {-1, 0, 0}), planeThrough(hi, {1, 0, 0}),  planeThrough(lo, {0, -1, 0}),
        planeThrough(hi, {0, 1, 0}),  planeThrough(lo, {0, 0, -1}), planeThrough(hi, {0, 0, 1}),
    };
    // The caller owns the returned brush.
    auto* b = new Brush;
    b->polys = polysFromPlanes(planes).release();
    for (Poly* p = b->polys; p; p = p->next)
        p->textureId = textureId;
    b->computeBounds();
    return b;
}

// For a planar polygon the summed cross products of consecutive corners are twice its vector area,
// e.g. a unit square gives length 2, area 1.
double area(const Poly& poly)
{
    Vec3 sum;
    const auto& v = poly.vertices;
    for (std::size_t i = 0; i < v.size(); ++i)
        sum = sum + cross(v[i].position, v[(i + 1) % v.size()].position);
    return 0.5 * sum.length();
}

double totalArea(const Poly* polys)
{
    double a = 0;
    for (const Poly* p = polys; p; p = p->next)
        a += area(*p);
    return a;
}

} // namespace trevisk_test
