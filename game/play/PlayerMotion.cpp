// The vector steps of the player's motion (see PlayerMotion.h).
#include "play/PlayerMotion.h"

#include <algorithm>
#include <cmath>

namespace {

bool finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// Also rejects a vector whose computed length is not above zero, which setLength cannot scale. The
// result is checked again because scaling can itself overflow.
Vector3 scaledOrZero(Vector3 v, float length)
{
    if (v.isZero() || !finite(v) || !(v.length() > 0.0f))
        return Vector3(0.0f, 0.0f, 0.0f);
    v.setLength(length);
    return finite(v) ? v : Vector3(0.0f, 0.0f, 0.0f);
}

Vector3 horizontalOf(const Vector3& direction)
{
    return Vector3(direction.x, 0.0f, direction.z);
}

Vector3 leftOf(const Vector3& direction)
{
    // The result is not normalised: its length is the direction's horizontal length, e.g.
    // direction (0, 0, 1) gives (1, 0, 0).
    Vector3 left = Vector3(0.0f, 1.0f, 0.0f).cross(direction);
    left.y = 0.0f;
    return left;
}

Vector3 turnedAboutUp(const Vector3& d, float degrees)
{
    float m[16];
    makeRotationMatrix(degrees, 0.0f, 1.0f, 0.0f, m);
    // Column-major: the matrix times the column vector.
    return Vector3(m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
                   m[2] * d.x + m[6] * d.y + m[10] * d.z);
}

float yawOfFacing(const Vector3& facing)
{
    // The clamp keeps acos defined when rounding leaves the dot just past 1. E.g. facing (0, 0, 1)
    // gives 90, then -90 because z > 0.
    const float dot = std::clamp(facing.dot(Vector3(1.0f, 0.0f, 0.0f)), -1.0f, 1.0f);
    float yaw = std::acos(dot) * 180.0f / 3.141592f;
    if (facing.z > 0.0f)
        yaw = -yaw;
    return yaw;
}

void normalizeUnlessZero(Vector3& v)
{
    if (!v.isZero() && v.length() > 0.0f)
        v.normalize();
}
