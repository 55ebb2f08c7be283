// The hit-decal corner rule: the dominant axis of the normal picks the first
// tangent (fixed for an axis-aligned normal, else the axis crossed with the
// normal), the second is the normal crossed with the first.
#include "effects/HitDecal.h"

#include <cmath>

#include "effects/DecalSystem.h"

namespace {

// Within this of 1 a normal component counts as lying along its axis.
constexpr float kAxisTolerance = 0.001f;

// Length 1, or unchanged when zero.
Vector3 unit(Vector3 v)
{
    if (v.isZero())
        return v;
    return v.normalize();
}

} // namespace

HitTangents hitTangents(const Vector3& n)
{
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // x only when it beats both; y wins a tie with x; z wins every tie.
    const bool dominantX = ax > ay && ax > az;
    const bool dominantY = !dominantX && ay >= ax && ay > az;
    const bool alongAxis = std::fabs(ax - 1.0f) <= kAxisTolerance ||
                           std::fabs(ay - 1.0f) <= kAxisTolerance ||
                           std::fabs(az - 1.0f) <= kAxisTolerance;
    Vector3 t1;
    if (alongAxis) {
        if (dominantX)
            t1 = n.x > 0.0f ? Vector3(0.0f, 0.0f, -1.0f) : Vector3(0.0f, 0.0f, 1.0f);
        else if (dominantY)
            t1 = Vector3(0.0f, 0.0f, -1.0f);
        else
            t1 = Vector3(n.z, 0.0f, 0.0f);
    } else {
        const Vector3 a = dominantX   ? Vector3(1.0f, 0.0f, 0.0f)
                          : dominantY ? Vector3(0.0f, 1.0f, 0.0f)
                                      : Vector3(0.0f, 0.0f, 1.0f);
        t1 = a.cross(n);
    }
    const Vector3 t2 = n.cross(t1);
    return {unit(t1), unit(t2)};
}

void hitDecalCorners(const Vector3& p, const Vector3& n, float s, Vector3 corners[4])
{
    const HitTangents t = hitTangents(n);
    corners[0] = p + (-t.t1 - t.t2) * s;
    corners[1] = p + (t.t1 - t.t2) * s;
    corners[2] = p + (t.t1 + t.t2) * s;
    corners[3] = p + (-t.t1 + t.t2) * s;
}

void addHitDecal(const Vector3& p, const Vector3& n, float s, int type)
{
    if (!g_decals)
        return;
    Vector3 c[4];
    hitDecalCorners(p, n, s, c);
    g_decals->add(c[0], c[1], c[2], c[3], type);
}
