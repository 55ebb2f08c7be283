// Pixel boxes of captured frames and the projection into the 3D view.
#include "LevelOneFrames.h"

#include <algorithm>
#include <cmath>

namespace route::levelone {

namespace {

// The window size every box and the projection assume; frames of another size are not rescaled.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vector3 unit(Vector3 v)
{
    const float length = v.length();
    // A zero vector comes back as it is instead of being divided by zero.
    return length > 0.0f ? v * (1.0f / length) : v;
}

template <typename F>
void forEachPixel(const render::CapturedFrame& frame, const Box& box, F f)
{
    // The box is clipped to the frame, so a box wholly outside it visits no pixel. Pixels are
    // three bytes each, row by row: (2, 1) in an 800-wide frame starts at byte (800 + 2) * 3 =
    // 2406.
    const int x0 = std::max(box.x0, 0), x1 = std::min(box.x1, frame.width - 1);
    const int y0 = std::max(box.y0, 0), y1 = std::min(box.y1, frame.height - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            f(&frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3]);
    }
}

} // namespace

int countIn(const render::CapturedFrame& frame, const Box& box,
            const std::function<bool(int r, int g, int b)>& test)
{
    int n = 0;
    forEachPixel(frame, box, [&](const unsigned char* p) { n += test(p[0], p[1], p[2]); });
    return n;
}

std::vector<unsigned char> pixelsIn(const render::CapturedFrame& frame, const Box& box)
{
    std::vector<unsigned char> out;
    forEachPixel(frame, box, [&](const unsigned char* p) { out.insert(out.end(), p, p + 3); });
    return out;
}

double brightness(const render::CapturedFrame& frame, const Box& box)
{
    double sum = 0.0;
    int n = 0;
    forEachPixel(frame, box, [&](const unsigned char* p) {
        sum += p[0] + p[1] + p[2];
        ++n;
    });
    // An empty box gives 0 instead of dividing by zero.
    return n ? sum / n : 0.0;
}

bool lit(int r, int g, int b)
{
    return r + g + b > 30;
}

bool red(int r, int g, int b)
{
    return r > 60 && g * 3 < r && b * 3 < r;
}

bool clockColour(int r, int g, int b)
{
    // (123, 95, 40) scaled by the font's grey: green about 0.77 of red, blue
    // about a third.
    return r > 50 && g * 10 > r * 6 && g * 10 < r * 9 && b * 10 > r * 15 / 10 && b * 2 < r;
}

bool white(int r, int g, int b)
{
    return r > 200 && g > 200 && b > 200;
}

bool project(const Eye& eye, const Vector3& point, int& x, int& y)
{
    // As the view is set up: looking along `view` from `position` with
    // `up`, a perspective of `fieldOfView` over the middle band.
    const Vector3 f = unit(eye.view);
    // The side vector s and the true up u are both square to the view, even when `up` is not.
    const Vector3 s = unit(cross(f, eye.up));
    const Vector3 u = cross(s, f);
    const Vector3 d = point - eye.position;
    const double depth = d.dot(f);
    // Points behind the eye or within one unit in front of it are not projected.
    if (depth <= 1.0)
        return false;
    // With 600 rows the band starts at row 75 and is 450 high, so the aspect is 800 / 450, about
    // 1.78.
    const double bandTop = kHeight / 8;
    const double bandHeight = 3 * kHeight / 4;
    // Half of fieldOfView in radians: 60 degrees gives tan 30 degrees, about 0.577, as the
    // half-height at depth 1.
    const double halfHeight = std::tan(eye.fieldOfView * 3.14159265358979 / 360.0);
    const double aspect = kWidth / bandHeight;
    const double nx = d.dot(s) / (depth * halfHeight * aspect);
    const double ny = d.dot(u) / (depth * halfHeight);
    if (std::fabs(nx) >= 1.0 || std::fabs(ny) >= 1.0)
        return false;
    // A point straight ahead (nx = ny = 0) lands at (400, 300). Rows count from the bottom, so a
    // larger ny gives a larger y.
    x = static_cast<int>((nx + 1.0) / 2.0 * kWidth);
    y = static_cast<int>(bandTop + (ny + 1.0) / 2.0 * bandHeight);
    return true;
}

} // namespace route::levelone
