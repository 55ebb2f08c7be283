// make_textures: draws the demo level textures and writes them twice: as the
// WAD3 archive that the editor maps name (full miptex lumps, so editors show
// them; the converter reads their sizes) and as the 24-bit BMPs the game
// loads, "gfx/<name>.bmp" under the run folder.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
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

// A 5 x 7 pixel letter of the few words the option pads name, rows top
// first, the high bit of 5 the left column.
const std::uint8_t* glyph(char c)
{
    static const std::map<char, std::array<std::uint8_t, 7>> letters = {
        {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
        {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
        {'G', {14, 17, 16, 23, 17, 17, 15}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
        {'L', {16, 16, 16, 16, 16, 16, 31}}, {'M', {17, 27, 21, 21, 17, 17, 17}},
        {'N', {17, 25, 21, 19, 17, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
        {'R', {30, 17, 17, 30, 20, 18, 17}}, {'S', {15, 16, 16, 14, 1, 1, 30}},
        {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
        {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'+', {0, 4, 4, 31, 4, 4, 0}},
        {'-', {0, 0, 0, 31, 0, 0, 0}},
    };
    const auto found = letters.find(c);
    return found == letters.end() ? nullptr : found->second.data();
}

// Writes `text` centred on row `top`, each font pixel `scale` pixels wide.
void writeText(Picture& p, const std::string& text, int top, int scale, Rgb ink)
{
    const int width = (static_cast<int>(text.size()) * 6 - 1) * scale;
    int x = (p.width() - width) / 2;
    for (char c : text) {
        if (const std::uint8_t* rows = glyph(c))
            for (int r = 0; r < 7; ++r)
                for (int b = 0; b < 5; ++b)
                    if (rows[r] & (16 >> b))
                        p.fillRect(x + b * scale, top + r * scale, x + (b + 1) * scale,
                                   top + (r + 1) * scale, ink);
        x += 6 * scale;
    }
}

// An option pad as it reads: a dark plate in a bright border of the
// option's colour, the setting's name and a large + or -. The floor shows
// only the middle kPadShown texels of the picture, the reach of the pad's
// trigger, so the plate fills that square and the rest is the plate's dark.
constexpr int kPadShown = 80;
Picture uprightPad(const std::string& word, bool up, Rgb colour)
{
    Picture p(kSize, kSize, {30, 30, 36});
    const int lo = (kSize - kPadShown) / 2, hi = lo + kPadShown;
    p.fillRect(lo, lo, hi, lo + 6, colour);
    p.fillRect(lo, hi - 6, hi, hi, colour);
    p.fillRect(lo, lo, lo + 6, hi, colour);
    p.fillRect(hi - 6, lo, hi, hi, colour);
    writeText(p, word, lo + 12, 1, {245, 245, 235});
    writeText(p, up ? "+" : "-", lo + 28, 6, colour);
    return p;
}

// The pad as it lies on the floor: turned half round, so that it reads the
// right way up to a player walking south onto it (the way the option menu's
// avenue runs from its start).
Picture optionPad(const std::string& word, bool up, Rgb colour)
{
    const Picture upright = uprightPad(word, up, colour);
    Picture p(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            p.set(kSize - 1 - x, kSize - 1 - y, upright.get(x, y));
    return p;
}

// The frame of a level end: a glowing white-green border around a dark
// core, bands that read from far off.
Picture endFrame()
{
    Picture p(kSize, kSize, {20, 60, 40});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double edge = std::min({x, y, kSize - 1 - x, kSize - 1 - y}) / 64.0;
            const double band = 0.5 + 0.5 * std::cos(edge * 3.14159265 * 6);
            p.set(x, y, mix({40, 120, 80}, {235, 255, 235}, band));
        }
    return p;
}

// The face of a ledge: yellow and black bands, a step the eye catches.
Picture edgeStripes()
{
    Picture p(kSize, kSize, {235, 200, 40});
    for (int x = 0; x < 2 * kSize; x += 32)
        p.line(x, 0, x - kSize, kSize, 10, {30, 30, 30});
    p.fillRect(0, 0, kSize, 6, {255, 250, 220});
    return p;
}

Picture bricks(Rgb brick, Rgb mortar, std::uint32_t seed)
{
    Picture p(kSize, kSize, mortar);
    for (int row = 0; row < 8; ++row)
        for (int b = -1; b < 4; ++b) {
            const int x0 = b * 32 + (row % 2) * 16;
            const double n = tileNoise(b + 1, row, 8, seed);
            p.fillRect(x0 + 2, row * 16 + 2, x0 + 32, row * 16 + 16, shade(brick, 0.8 + 0.4 * n));
        }
    p.speckle(0.12, 8, seed + 3);
    return p;
}

Picture drawTexture(const std::string& name)
{
    static const std::map<std::string, std::pair<const char*, Rgb>> pads = {
        {"pad_diff", {"DIFFICULTY", {230, 70, 50}}},
        {"pad_gore", {"GORE", {200, 30, 30}}},
        {"pad_music", {"MUSIC", {70, 140, 255}}},
        {"pad_sound", {"SOUND", {60, 220, 90}}},
    };
    for (const auto& [stem, look] : pads)
        for (const char* end : {"_plus", "_minus"})
            if (name == stem + end)
                return optionPad(look.first, std::strcmp(end, "_plus") == 0, look.second);
    if (name == "end_frame")
        return endFrame();
    if (name == "edge_stripe")
        return edgeStripes();
    if (name == "wall_brick")
        return bricks({150, 70, 50}, {90, 85, 80}, 81);
    if (name == "wall_plaster")
        return noiseStone({150, 165, 150}, {200, 210, 190}, 91);
    if (name == "wall_tile")
        return tiles({90, 140, 150}, {40, 60, 65}, 4, 101);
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
