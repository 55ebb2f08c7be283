// Geometry functions of the swept-sphere collision. Every normalisation here
// guards the zero vector, which the plain Vector3::normalize does not.
#include "core/CollisionMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFullTurn = 6.283184;
constexpr double kAngleTolerance = 0.005;
constexpr float kPlaneTolerance = 0.001f;

double length64(const Vector3& v)
{
    double x = v.x, y = v.y, z = v.z;
    return std::sqrt(x * x + y * y + z * z);
}

// Rounding in the normalised vectors can push the dot product just past ±1, where acos would give
// NaN.
float clampedDot(const Vector3& a, const Vector3& b)
{
    float d = a.dot(b);
    return std::clamp(d, -1.0f, 1.0f);
}

} // namespace

// The plane is n·x + d = 0 with d = -n·planeOrigin, so numerator is the ray origin's signed plane
// value and the result is -numerator/denominator. Example: normal (0,1,0) through the origin, ray
// from (0,5,0) along (0,-2,0) gives 5 / -2, so t = 2.5 and the hit is (0,0,0).
double intersectRayPlane(Vector3 rayOrigin, Vector3 rayDirection, Vector3 planeOrigin,
                         Vector3 planeNormal)
{
    float d = -planeNormal.dot(planeOrigin);
    float numerator = planeNormal.dot(rayOrigin) + d;
    float denominator = planeNormal.dot(rayDirection);
    // Only an exactly parallel ray is caught; a nearly parallel one gets a very large t.
    if (denominator == 0.0f)
        return -1.0;
    return -(static_cast<double>(numerator) / static_cast<double>(denominator));
}

// c is the distance from the ray origin to the centre and w the projection onto the direction, so
// c*c - w*w is the squared distance of the centre from the ray. Example: centre (0,0,10), radius
// 2, ray from the origin along (0,0,1) gives d = 4 and a result of 10 - 2 = 8.
double intersectRaySphere(Vector3 rayOrigin, Vector3 rayDirection, Vector3 sphereCentre,
                          double radius)
{
    Vector3 q = sphereCentre - rayOrigin;
    double c = vectorLength(q);
    double w = q.dot(rayDirection);
    double d = radius * radius - (c * c - w * w);
    if (d < 0.0)
        return -1.0;
    return w - std::sqrt(d);
}

bool pointInTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c)
{
    Vector3 da = p - a, db = p - b, dc = p - c;
    // A point on a vertex sees no angle there: it belongs to the triangle.
    if (da.isZero() || db.isZero() || dc.isZero())
        return true;
    normalizeInPlace(da);
    normalizeInPlace(db);
    normalizeInPlace(dc);
    // Seen from a point inside, the three angles between the vertex directions add to a full turn;
    // from outside they add to less.
    double sum = std::acos(static_cast<double>(clampedDot(da, db))) +
                 std::acos(static_cast<double>(clampedDot(db, dc))) +
                 std::acos(static_cast<double>(clampedDot(dc, da)));
    return std::fabs(sum - kFullTurn) <= kAngleTolerance;
}

Vector3 closestPointOnLine(const Vector3& a, const Vector3& b, const Vector3& p)
{
    Vector3 c = p - a;
    Vector3 edge = b - a;
    // A segment of zero length is the point a.
    if (edge.isZero())
        return a;
    float d = vectorLength(edge);
    Vector3 v = edge;
    normalizeInPlace(v);
    // t is the distance along the edge of p's projection, kept to 0..d so the result stays on the
    // segment.
    float t = v.dot(c);
    if (t < 0.0f)
        return a;
    if (t > d)
        return b;
    return a + v * t;
}

Vector3 closestPointOnTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 p)
{
    Vector3 rab = closestPointOnLine(a, b, p);
    Vector3 rbc = closestPointOnLine(b, c, p);
    Vector3 rca = closestPointOnLine(c, a, p);
    // Each candidate's distance is compared in double precision.
    double dab = length64(p - rab);
    double dbc = length64(p - rbc);
    double dca = length64(p - rca);
    Vector3 best = rab;
    double bestDistance = dab;
    if (dbc < bestDistance) {
        best = rbc;
        bestDistance = dbc;
    }
    if (dca < bestDistance)
        best = rca;
    return best;
}

bool pointInSphere(Vector3 p, Vector3 centre, double radius)
{
    float d = vectorLength(p - centre);
    return d <= radius;
}

int classifyPointToPlane(Vector3 p, Vector3 planeOrigin, Vector3 planeNormal)
{
    // d is negative when p is on the side the normal points to. Example: normal (0,1,0) through
    // the origin with p = (0,1,0) gives d = -1, which is front.
    float d = (planeOrigin - p).dot(planeNormal);
    if (d < -kPlaneTolerance)
        return kPlaneFront;
    if (d > kPlaneTolerance)
        return kPlaneBehind;
    return kPlaneOn;
}
