// Plane: classification and intersections in double precision.
#include "Plane.h"

namespace trevisk {

void Plane::fromPoints(const Vec3& a, const Vec3& b, const Vec3& c)
{
    normal = cross(c - b, a - b);
    normal.normalize();
    d = -dot(normal, a);
}

bool Plane::intersectEdge(const Vec3& a, const Vec3& b, Vec3& point, double& t) const
{
    Vec3 dir = b - a;
    dir.normalize();
    double denom = dot(normal, dir);
    // Written as a negation so that a NaN denominator also returns false.
    if (!(std::fabs(denom) >= kEpsilon))
        return false;
    // along is the distance from a along the unit direction; for example, a lying 2 in front with
    // denom -1 gives along 2, and a 4-long segment then gives t 0.5.
    double along = -distanceTo(a) / denom;
    point = a + dir * along;
    t = along / (b - a).length();
    return true;
}

} // namespace trevisk
