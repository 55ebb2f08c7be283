// Classify, split and clip polygons against planes, with the union's two
// tolerances: 0.001 for whole polygons, 1e-5 for single corners and for
// telling whether two coplanar polygons face the same way.
#include "Clip.h"

#include <cmath>
#include <vector>

namespace trevisk {
namespace {

bool facesSameWay(const Plane& plane, const Poly& poly)
{
    double facing = dot(plane.normal, poly.plane.normal) - 1.0;
    return facing > -kEpsilon && facing < kEpsilon;
}

} // namespace

PolyClass classifyAgainst(const Plane& plane, const Poly& poly)
{
    bool front = false, back = false;
    for (const MapVertex& c : poly.vertices) {
        double d = dot(plane.normal, c.position) + plane.d;
        if (d > kPolyEpsilon) {
            if (back)
                return POLY_SPANNING;
            front = true;
        } else if (d < -kPolyEpsilon) {
            if (front)
                return POLY_SPANNING;
            back = true;
        }
    }
    if (front)
        return POLY_FRONT;
    if (back)
        return POLY_BACK;
    return POLY_ON;
}

void splitBy(const Plane& plane, const Poly& poly, Poly*& front, Poly*& back)
{
    const int n = poly.vertexCount();
    PointClass few[16];
    std::vector<PointClass> many;
    PointClass* classes = few;
    if (n > 16) {
        many.resize(n);
        classes = many.data();
    }
    for (int i = 0; i < n; ++i)
        classes[i] = plane.classifyPoint(poly.vertices[i].position);

    front = new Poly;
    back = new Poly;
    front->textureId = back->textureId = poly.textureId;
    front->plane = back->plane = poly.plane;

    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const MapVertex& vi = poly.vertices[i];
        const MapVertex& vj = poly.vertices[j];
        if (classes[i] == FRONT)
            front->addVertex(vi);
        else if (classes[i] == BACK)
            back->addVertex(vi);
        else {
            front->addVertex(vi);
            back->addVertex(vi);
        }
        if ((classes[i] == ON) != (classes[j] == ON))
            continue;
        if (classes[i] == classes[j])
            continue;
        MapVertex crossing;
        double t = 0.0;
        if (!plane.intersectEdge(vi.position, vj.position, crossing.position, t)) {
            // Nearly parallel edge whose ends still lie on opposite sides:
            // place the crossing by the signed distances of its ends.
            double di = plane.distanceTo(vi.position), dj = plane.distanceTo(vj.position);
            t = di / (di - dj);
            if (!(t >= 0.0))
                t = 0.0;
            if (t > 1.0)
                t = 1.0;
            crossing.position = vi.position + (vj.position - vi.position) * t;
        }
        crossing.u = vi.u + t * (vj.u - vi.u);
        crossing.v = vi.v + t * (vj.v - vi.v);
        front->addVertex(crossing);
        back->addVertex(crossing);
    }
    // A piece whose plane cannot be computed from its corners (a sliver)
    // keeps the plane of the polygon it was cut from.
    if (!front->calculatePlane())
        front->plane = poly.plane;
    if (!back->calculatePlane())
        back->plane = poly.plane;
}

Poly* clipToPlanes(const Plane* planes, std::size_t count, const Poly& poly, bool clipOnPlane)
{
    if (count == 0)
        return nullptr;
    const Plane& plane = planes[0];
    switch (classifyAgainst(plane, poly)) {
    case POLY_FRONT:
        return poly.copy();
    case POLY_ON:
        if (facesSameWay(plane, poly) && !clipOnPlane)
            return poly.copy();
        [[fallthrough]];
    case POLY_BACK:
        return clipToPlanes(planes + 1, count - 1, poly, clipOnPlane);
    case POLY_SPANNING:
        break;
    }
    Poly* front = nullptr;
    Poly* back = nullptr;
    splitBy(plane, poly, front, back);
    if (count == 1) {
        delete back;
        return front;
    }
    Poly* rest = clipToPlanes(planes + 1, count - 1, *back, clipOnPlane);
    if (!rest) {
        delete back;
        return front;
    }
    if (*rest == *back) {
        // The back piece came through whole: so does the polygon.
        delete front;
        delete back;
        delete rest;
        return poly.copy();
    }
    delete back;
    front->next = rest;
    return front;
}

ClipFate clipFate(const Plane* planes, std::size_t count, const Poly& poly, bool clipOnPlane,
                  std::size_t& first)
{
    if (count == 0)
        return ClipFate::Keep; // a solid without faces removes nothing
    for (std::size_t i = 0; i < count; ++i) {
        switch (classifyAgainst(planes[i], poly)) {
        case POLY_FRONT:
            return ClipFate::Keep;
        case POLY_ON:
            if (facesSameWay(planes[i], poly) && !clipOnPlane)
                return ClipFate::Keep;
            break;
        case POLY_BACK:
            break;
        case POLY_SPANNING:
            first = i;
            return ClipFate::Split;
        }
    }
    return ClipFate::Drop;
}

} // namespace trevisk
