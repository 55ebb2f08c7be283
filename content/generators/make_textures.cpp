// make_textures: draws the demo level textures and writes them twice: as the
// WAD3 archive that the editor maps name (full miptex lumps, so editors show
// them; the converter reads their sizes) and as the 24-bit BMPs the game
// loads, "gfx/<name>.bmp" under the run folder.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BmpWriter.h"
#include "DemoLevels.h"
#include "Picture.h"
#include "Wad3Writer.h"

using namespace content;

namespace {

constexpr int kSize = 128;

Picture tiles(Rgb base, Rgb grout, int count, std::uint32_t seed)
{
    Picture p(kSize, kSize, base);
    const int step = kSize / count;
    for (int ty = 0; ty < count; ++ty)
        for (int tx = 0; tx < count; ++tx) {
            const double n = tileNoise(tx, ty, count, seed);
            p.fillRect(tx * step, ty * step, (tx + 1) * step, (ty + 1) * step,
                       shade(base, 0.85 + 0.3 * n));
        }
    for (int i = 0; i < count; ++i) {
        p.fillRect(i * step, 0, i * step + 2, kSize, grout);
        p.fillRect(0, i * step, kSize, i * step + 2, grout);
    }
    p.speckle(0.12, 8, seed + 7);
    return p;
}

Picture diamondPlate()
{
    Picture p(kSize, kSize, {150, 155, 160});
    for (int y = 0; y < kSize; y += 16)
        for (int x = 0; x < kSize; x += 16) {
            const int ox = (y / 16) % 2 ? 8 : 0;
            p.line(x + ox + 2, y + 10, x + ox + 10, y + 2, 3, {200, 205, 210});
        }
    p.speckle(0.15, 8, 11);
    return p;
}

Picture planks()
{
    Picture p(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int plank = y / 16;
            const double grain = fractalNoise(x / 16.0, y / 2.0 + plank * 5, 8, 21 + plank, 3);
            p.set(x, y, shade({170, 115, 65}, 0.75 + 0.5 * grain));
        }
    for (int y = 0; y < kSize; y += 16)
        p.fillRect(0, y, kSize, y + 1, {70, 45, 25});
    return p;
}

Picture noiseStone(Rgb a, Rgb b, std::uint32_t seed)
{
    Picture p(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            p.set(x, y, mix(a, b, fractalNoise(x / 16.0, y / 16.0, 8, seed, 4)));
    return p;
}

Picture glowGrid(Rgb base, Rgb glow, int step)
{
    Picture p(kSize, kSize, base);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double dx = std::abs((x % step) - step / 2.0) / (step / 2.0);
            const double dy = std::abs((y % step) - step / 2.0) / (step / 2.0);
            const double edge = std::pow(std::max(dx, dy), 6);
            p.set(x, y, mix(p.get(x, y), glow, edge));
        }
    p.speckle(0.1, 8, 31);
    return p;
}

Picture wallPanels()
{
    Picture p = tiles({105, 120, 140}, {55, 60, 70}, 2, 41);
    for (int y : {10, 54, 74, 118})
        for (int x : {10, 54, 74, 118})
            p.fillCircle(x, y, 3, {180, 190, 200});
    p.fillRect(0, 60, kSize, 68, {80, 90, 105});
    return p;
}

Picture stripes()
{
    Picture p(kSize, kSize, {200, 120, 40});
    for (int x = 0; x < 2 * kSize; x += 32)
        p.line(x, 0, x - kSize, kSize, 12, {60, 50, 40});
    return p;
}

Picture drawTexture(const std::string& name)
{
    if (name == "floor_tile")
        return tiles({185, 175, 150}, {90, 85, 75}, 4, 1);
    if (name == "floor_metal")
        return diamondPlate();
    if (name == "floor_stage")
        return planks();
    if (name == "floor_moss")
        return noiseStone({95, 110, 80}, {150, 160, 120}, 51);
    if (name == "floor_portal")
        return glowGrid({70, 40, 100}, {220, 150, 255}, 32);
    if (name == "wall_panel")
        return wallPanels();
    if (name == "wall_rock")
        return noiseStone({120, 95, 75}, {185, 160, 130}, 61);
    if (name == "wall_portal")
        return glowGrid({60, 45, 90}, {140, 220, 255}, 64);
    if (name == "wall_accent")
        return stripes();
    return tiles({200, 200, 205}, {120, 120, 130}, 8, 71); // ceiling_grid
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_textures RUN_FOLDER WAD_PATH\n");
        return 2;
    }
    const std::string run = argv[1];
    std::filesystem::create_directories(run + "/gfx");
    Wad3Writer wad;
    for (const std::string& name : demoTextureNames()) {
        const Picture picture = drawTexture(name);
        if (!wad.addTexture(name, kSize, kSize, picture.rgb()) ||
            !writeBmp24(run + "/gfx/" + name + ".bmp", kSize, kSize, picture.rgb())) {
            std::fprintf(stderr, "make_textures: cannot write %s\n", name.c_str());
            return 1;
        }
    }
    if (!wad.write(argv[2])) {
        std::fprintf(stderr, "make_textures: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
