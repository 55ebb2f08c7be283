// Picture: RGB canvas and tiling noise for the procedural demo pictures.
#include "Picture.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

std::uint8_t clampByte(double v)
{
    // The value is clamped to 0..255 and then truncated, so 300.7 gives 255, 12.9 gives 12 and -4
    // gives 0.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

// Hashes a lattice point and seed into a value from 0 to 1 inclusive, using the low 24 bits of the
// hash. All arithmetic is on unsigned 32-bit values, so overflow wraps and the same inputs always
// give the same value.
double latticeValue(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0xffffff);
}

double smooth(double t)
{
    // Smoothstep: 0 gives 0, 0.5 gives 0.5 and 1 gives 1, with zero slope at both ends, so
    // neighbouring lattice squares join without a crease.
    return t * t * (3 - 2 * t);
}

} // namespace

Rgb shade(Rgb c, double f)
{
    return {clampByte(c.r * f), clampByte(c.g * f), clampByte(c.b * f)};
}

Rgb mix(Rgb a, Rgb b, double t)
{
    return {clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t),
            clampByte(a.b + (b.b - a.b) * t)};
}

double tileNoise(double x, double y, int period, std::uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = smooth(x - x0), fy = smooth(y - y0);
    auto at = [&](int xi, int yi) {
        // The double modulo wraps negative indices too: with period 4, -1 becomes 3 and 4 becomes
        // 0. Points x and x + period therefore read the same corners, which is what makes the
        // noise tile.
        return latticeValue(((xi % period) + period) % period, ((yi % period) + period) % period,
                            seed);
    };
    const double a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    // A bilinear blend of the four corner values, so the result stays within 0..1.
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

double fractalNoise(double x, double y, int period, std::uint32_t seed, int octaves)
{
    double sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        // Each octave samples at double the frequency and double the period, so it still wraps at
        // the same place in the caller's coordinates. The seed offset gives each octave its own
        // lattice.
        sum += amplitude * tileNoise(x, y, period, seed + o * 31u);
        weight += amplitude;
        amplitude *= 0.5;
        x *= 2;
        y *= 2;
        period *= 2;
    }
    // Dividing by the summed amplitudes (1 + 0.5 + 0.25 = 1.75 for three octaves) keeps the result
    // within 0..1.
    return sum / weight;
}

Picture::Picture(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 3)
{
    for (int i = 0; i < width * height; ++i) {
        pixels_[i * 3] = fill.r;
        pixels_[i * 3 + 1] = fill.g;
        pixels_[i * 3 + 2] = fill.b;
    }
}

Rgb Picture::get(int x, int y) const
{
    // Reads outside the picture return the nearest edge pixel, whereas set drops writes outside
    // it.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

void Picture::set(int x, int y, Rgb c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
}

void Picture::fillRect(int x0, int y0, int x1, int y1, Rgb c)
{
    for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width_, x1); ++x)
            set(x, y, c);
}

void Picture::fillCircle(double cx, double cy, double radius, Rgb c)
{
    // Every pixel centre (x + 0.5, y + 0.5) is tested, so the cost grows with the whole picture,
    // not with the circle.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius)
                set(x, y, c);
}

void Picture::line(double x0, double y0, double x1, double y1, double thickness, Rgb c)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const double px = x + 0.5 - x0, py = y + 0.5 - y0;
            // Projects the pixel centre onto the segment, clamped to its ends. A zero-length
            // segment reduces to a disk of diameter `thickness` around (x0, y0).
            const double t =
                length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
            if (std::hypot(px - t * dx, py - t * dy) <= thickness / 2)
                set(x, y, c);
        }
}

void Picture::speckle(double amount, int period, std::uint32_t seed)
{
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // The noise covers `period` lattice squares across the picture, so the speckle tiles.
            // The factor ranges from 1 - amount to 1 + amount; for example, 0.18 gives 0.82 to
            // 1.18.
            const double n = fractalNoise(x * period / double(width_), y * period / double(height_),
                                          period, seed, 3);
            set(x, y, shade(get(x, y), 1 - amount + amount * 2 * n));
        }
}

std::vector<std::uint8_t> Picture::rgbBottomUp() const
{
    std::vector<std::uint8_t> out(pixels_.size());
    const std::size_t row = static_cast<std::size_t>(width_) * 3;
    for (int y = 0; y < height_; ++y)
        std::copy_n(pixels_.begin() + y * row, row, out.begin() + (height_ - 1 - y) * row);
    return out;
}

} // namespace content
