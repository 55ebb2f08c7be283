// The game's one 3D vector type and the float-array helpers (cross product,
// guarded normalisation, rotation matrix in OpenGL's column-major layout).
#pragma once

class Vector3 {
public:
    float x, y, z;

    // Components are left unset: every user assigns before reading.
    Vector3() {}
    Vector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
    Vector3& operator+=(const Vector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator*(float s) const { return Vector3(x * s, y * s, z * s); }

    Vector3 mulComponents(const Vector3& o) const { return Vector3(x * o.x, y * o.y, z * o.z); }
    Vector3 divComponents(const Vector3& o) const
    {
        return Vector3(x * (1.0f / o.x), y * (1.0f / o.y), z * (1.0f / o.z));
    }
    float dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector3 cross(const Vector3& o) const
    {
        return Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    float length() const;
    // No zero guard: a zero vector becomes non-finite.
    Vector3& normalize();
    Vector3& setLength(float l);
    float distanceTo(Vector3 p) const;
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
};

// out = a x b; out must be a third array.
void crossProduct(const float a[3], const float b[3], float out[3]);
// Divides by the length; a zero vector is left unchanged.
void normalizeVector(float v[3]);
// The rotation glRotatef multiplies in; a zero axis gives the identity.
void makeRotationMatrix(float degrees, float x, float y, float z, float m[16]);
