// Plane: a unit normal and an offset (normal . p + d = 0), with point
// classification and the intersections the brush geometry needs. The same
// record holds a face's texture axis (direction and offset in texels).
#pragma once

#include "Geometry.h"

namespace trevisk {

struct Plane {
    Vec3 normal;
    double d = 0.0;

    double distanceTo(const Vec3& p) const { return dot(normal, p) + d; }
    // Inline: the corner search and the splitting call it for every corner.
    PointClass classifyPoint(const Vec3& p) const
    {
        double dist = distanceTo(p);
        if (dist > kEpsilon)
            return FRONT;
        if (dist < -kEpsilon)
            return BACK;
        return ON;
    }
    // Plane through three points; the normal is (c - b) x (a - b), normalised.
    void fromPoints(const Vec3& a, const Vec3& b, const Vec3& c);
    // The one point common to this plane and q and r; false (point untouched)
    // when the three normals are nearly dependent. Inline: the corner search
    // tries every triple of a brush's planes.
    bool intersect3(const Plane& q, const Plane& r, Vec3& point) const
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
    // Where the segment a-b crosses this plane; t is the fraction from a to b.
    // False (outputs untouched) when the segment is nearly parallel.
    bool intersectEdge(const Vec3& a, const Vec3& b, Vec3& point, double& t) const;
};

} // namespace trevisk
