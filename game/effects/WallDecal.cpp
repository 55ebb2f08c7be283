// The square of a wall mark around a stop point, in the surface's plane.
#include "effects/WallDecal.h"

#include <cmath>

namespace {

// Axis number of the normal's largest component: y wins a tie with x, z
// wins every tie.
int dominantAxis(const Vector3& n)
{
    float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ay < ax)
        return az < ax ? 0 : 2;
    return az < ay ? 1 : 2;
}

bool alongAnAxis(const Vector3& n)
{
    constexpr float kTolerance = 0.001f;
    return std::fabs(std::fabs(n.x) - 1.0f) <= kTolerance ||
           std::fabs(std::fabs(n.y) - 1.0f) <= kTolerance ||
           std::fabs(std::fabs(n.z) - 1.0f) <= kTolerance;
}

// Normalised; a zero vector stays zero (a degenerate normal gives a point).
Vector3 unit(Vector3 v)
{
    float l = v.length();
    return l > 0.0f ? v * (1.0f / l) : v;
}

} // namespace

WallDecalSquare wallDecalSquare(const Vector3& n, const Vector3& p, float s)
{
    const int k = dominantAxis(n);
    Vector3 t;
    if (alongAnAxis(n)) {
        if (k == 1 || (k == 0 && n.x > 0.0f))
            t = Vector3(0.0f, 0.0f, -1.0f);
        else if (k == 0)
            t = Vector3(0.0f, 0.0f, 1.0f);
        else
            t = Vector3(n.z, 0.0f, 0.0f);
    } else {
        const Vector3 axis = k == 0   ? Vector3(1, 0, 0)
                             : k == 1 ? Vector3(0, 1, 0)
                                      : Vector3(0, 0, 1);
        t = axis.cross(n);
    }
    Vector3 b = n.cross(t);
    WallDecalSquare sq;
    sq.tangent = unit(t);
    sq.bitangent = unit(b);
    const Vector3& T = sq.tangent;
    const Vector3& B = sq.bitangent;
    sq.corners[0] = p + (-T - B) * s;
    sq.corners[1] = p + (T - B) * s;
    sq.corners[2] = p + (T + B) * s;
    sq.corners[3] = p + (-T + B) * s;
    return sq;
}
