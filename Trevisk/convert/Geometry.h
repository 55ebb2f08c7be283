// The converter's double-precision geometry values: the vector `Vec3`, the
// polygon corner `MapVertex` and the point classes with their tolerance.
// They are the converter's own and share nothing with the game.
#pragma once

#include <cfloat>
#include <cmath>

namespace trevisk {

// Tolerance for point classification, three-plane and edge intersection.
inline constexpr double kEpsilon = 1e-5;

enum PointClass { FRONT, BACK, ON };

struct Vec3 {
    double x = 0.0, y = 0.0, z = 0.0;

    Vec3() = default;
    Vec3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

    Vec3 operator+(const Vec3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vec3 operator-(const Vec3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(double s) const { return {x / s, y / s, z / s}; }
    // Exact comparison, no tolerance.
    bool operator==(const Vec3& b) const { return x == b.x && y == b.y && z == b.z; }

    double length() const { return std::sqrt(x * x + y * y + z * z); }
    // Divides by the length; a zero vector becomes not-a-number.
    void normalize()
    {
        double l = length();
        x /= l;
        y /= l;
        z /= l;
    }
};

inline double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Whether a number, or every coordinate of a vector, is finite as a
// single-precision number, as the level file holds them (false for NaN).
inline bool fitsFloat(double value)
{
    return std::fabs(value) <= double(FLT_MAX);
}

inline bool fitsFloats(const Vec3& v)
{
    return fitsFloat(v.x) && fitsFloat(v.y) && fitsFloat(v.z);
}

// A polygon corner with its texture coordinates (in texture widths/heights).
struct MapVertex {
    Vec3 position;
    double u = 0.0, v = 0.0;
};

} // namespace trevisk
