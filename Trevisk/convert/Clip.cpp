// Classify, split and clip polygons against planes, with the union's two
// tolerances: 0.001 for whole polygons, 1e-5 for single corners and for
// telling whether two coplanar polygons face the same way.
#include "Clip.h"

#include <cmath>
#include <limits>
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
        const int j = i + 1 == n ? 0 : i + 1;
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

// Why a polygon outside the box survives whole: clipToPlanes drops a piece
// only when every corner of it lies within the tolerance behind every plane
// (or, at the last plane, a corner of it lies behind them all). The pieces'
// corners are the polygon's own and points on its edges, so they stay
// within its bounding box up to rounding; a plane with the normal (1, 0, 0)
// measures a point's distance as x + d exactly but for that rounding. The
// box is therefore the planes' bounds moved out by the tolerance and a
// slack far above any rounding of the corners.
namespace {

double reachSlack(double bound)
{
    return 2 * kPolyEpsilon + 1e-9 * std::fabs(bound);
}

// Narrows the reach on one axis by a plane whose normal is that axis (sign
// +1) or its opposite (-1): x + d <= tolerance bounds x from above, -x + d
// from below.
void bound(double sign, double d, double& lo, double& hi)
{
    if (sign == 1.0)
        hi = std::min(hi, -d + reachSlack(d));
    else if (sign == -1.0)
        lo = std::max(lo, d - reachSlack(d));
}

} // namespace

PlaneReach reachOf(const Plane* planes, std::size_t count)
{
    const double inf = std::numeric_limits<double>::infinity();
    PlaneReach reach{{-inf, -inf, -inf}, {inf, inf, inf}};
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3& n = planes[i].normal;
        const double d = planes[i].d;
        if (n.y == 0.0 && n.z == 0.0)
            bound(n.x, d, reach.min.x, reach.max.x);
        else if (n.x == 0.0 && n.z == 0.0)
            bound(n.y, d, reach.min.y, reach.max.y);
        else if (n.x == 0.0 && n.y == 0.0)
            bound(n.z, d, reach.min.z, reach.max.z);
    }
    return reach;
}

bool outsideReach(const Poly& poly, const PlaneReach& reach)
{
    if (poly.vertexCount() < 3)
        return false; // its pieces would report themselves too short
    const MapVertex* begin = poly.vertices.begin();
    const MapVertex* end = poly.vertices.end();
    // Whether every corner lies beyond one side of the box; a number that
    // is not one lies beyond no side.
    auto beyond = [&](auto side) {
        for (const MapVertex* c = begin; c != end; ++c)
            if (!side(c->position))
                return false;
        return true;
    };
    return beyond([&](const Vec3& p) { return p.x > reach.max.x; }) ||
           beyond([&](const Vec3& p) { return p.x < reach.min.x; }) ||
           beyond([&](const Vec3& p) { return p.y > reach.max.y; }) ||
           beyond([&](const Vec3& p) { return p.y < reach.min.y; }) ||
           beyond([&](const Vec3& p) { return p.z > reach.max.z; }) ||
           beyond([&](const Vec3& p) { return p.z < reach.min.z; });
}

} // namespace trevisk
