// Picture: a small RGB canvas for the procedural demo pictures (level
// textures, skins, HUD icons, effect sprites), with the few drawing
// operations they need and a repeatable noise source.
#pragma once

#include <cstdint>
#include <vector>

namespace content {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Scales a colour by f (clamped to 0..255 per channel).
Rgb shade(Rgb c, double f);
// Linear mix: t = 0 gives a, 1 gives b.
Rgb mix(Rgb a, Rgb b, double t);

// Repeatable value noise in 0..1 over a period (so textures tile).
double tileNoise(double x, double y, int period, std::uint32_t seed);
// Several octaves of tileNoise, still 0..1 and tiling over `period`.
double fractalNoise(double x, double y, int period, std::uint32_t seed, int octaves);

class Picture {
public:
    Picture(int width, int height, Rgb fill = {});

    int width() const { return width_; }
    int height() const { return height_; }

    Rgb get(int x, int y) const;
    void set(int x, int y, Rgb c);                        // ignores points outside
    void fillRect(int x0, int y0, int x1, int y1, Rgb c); // x1, y1 exclusive
    void fillCircle(double cx, double cy, double radius, Rgb c);
    void line(double x0, double y0, double x1, double y1, double thickness, Rgb c);
    // Multiplies every pixel by 1 - amount + amount * 2 * noise (a speckle).
    void speckle(double amount, int period, std::uint32_t seed);

    // Rows top to bottom, 3 bytes a pixel.
    const std::vector<std::uint8_t>& rgb() const { return pixels_; }
    // The same picture upside down (bottom row first).
    std::vector<std::uint8_t> rgbBottomUp() const;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace content
