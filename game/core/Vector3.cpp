// Vector3 members that need the maths library, and the float-array helpers.
#include "core/Vector3.h"

#include <cmath>

float Vector3::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

Vector3& Vector3::normalize()
{
    float inv = 1.0f / length();
    x *= inv;
    y *= inv;
    z *= inv;
    return *this;
}

Vector3& Vector3::setLength(float l)
{
    // Scales by l / length: (3, 4, 0) with l = 10 gives k = 2 and (6, 8, 0).
    float k = l / length();
    x *= k;
    y *= k;
    z *= k;
    return *this;
}

float Vector3::distanceTo(Vector3 p) const
{
    float dx = x - p.x, dy = y - p.y, dz = z - p.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void crossProduct(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void normalizeVector(float v[3])
{
    float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero length is replaced by 1, so (0, 0, 0) divides by 1 and stays; (3, 0, 4) becomes (0.6,
    // 0, 0.8).
    if (l == 0.0f)
        l = 1.0f;
    v[0] /= l;
    v[1] /= l;
    v[2] /= l;
}

void makeRotationMatrix(float degrees, float x, float y, float z, float m[16])
{
    const double degToRad = 3.14159265358979323846 / 180.0;
    float a = static_cast<float>(degrees * degToRad);
    float s = std::sin(a), c = std::cos(a);
    float l = std::sqrt(x * x + y * y + z * z);
    // i % 5 == 0 hits 0, 5, 10 and 15, the diagonal, so m starts as the identity that a zero axis
    // returns.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    if (l == 0.0f)
        return;
    x /= l;
    y /= l;
    z /= l;
    float t = 1.0f - c;
    // Axis-angle terms in column-major order, m[4 * col + row]; 90 degrees about z gives m[0] = 0,
    // m[1] = 1, m[4] = -1, m[5] = 0, taking x onto y.
    m[0] = x * x * t + c;
    m[1] = x * y * t + z * s;
    m[2] = x * z * t - y * s;
    m[4] = x * y * t - z * s;
    m[5] = y * y * t + c;
    m[6] = y * z * t + x * s;
    m[8] = x * z * t + y * s;
    m[9] = y * z * t - x * s;
    m[10] = z * z * t + c;
}
