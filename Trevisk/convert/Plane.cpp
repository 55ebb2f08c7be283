// Plane: classification and intersections in double precision.
#include "Plane.h"

namespace trevisk {

void Plane::fromPoints(const Vec3& a, const Vec3& b, const Vec3& c)
{
    normal = cross(c - b, a - b);
    normal.normalize();
    d = -dot(normal, a);
}

bool Plane::intersect3(const Plane& q, const Plane& r, Vec3& point) const
{
    Vec3 qr = cross(q.normal, r.normal);
    double denom = dot(normal, qr);
    if (std::fabs(denom) < kEpsilon)
        return false;
    Vec3 rp = cross(r.normal, normal);
    Vec3 pq = cross(normal, q.normal);
    point = (qr * (-d) - rp * q.d - pq * r.d) / denom;
    return true;
}

bool Plane::intersectEdge(const Vec3& a, const Vec3& b, Vec3& point, double& t) const
{
    Vec3 dir = b - a;
    dir.normalize();
    double denom = dot(normal, dir);
    if (!(std::fabs(denom) >= kEpsilon))
        return false;
    double along = -distanceTo(a) / denom;
    point = a + dir * along;
    t = along / (b - a).length();
    return true;
}

} // namespace trevisk
