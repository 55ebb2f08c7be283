// The generated level of the world benchmarks: 25,000 hexagonal floor tiles
// (six vertices each, so 100,000 triangles) on a terraced 10,000-unit
// field, with 8 lights and 4 small textures, written by the level file
// writer into the current folder.
#pragma once

#include <cmath>
#include <string>

#include "LevelFileWriter.h"

namespace worldbench {

inline levelfile::Level generatedLevel()
{
    levelfile::Level level;
    level.wads = {"bench.wad"};
    level.textures = {"stone", "metal", "grass", "brick"};
    levelfile::Entity world;
    world.className = "worldspawn";
    world.property("wad", "bench.wad");
    const int side = 158; // 158 x 158 = 24,964 tiles
    const double size = 64;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            const double x = (i - side / 2) * size, z = (j - side / 2) * size;
            const double y = std::floor(std::sin(i * 0.1) * std::cos(j * 0.13) * 4) * 32;
            const double h = size / 2;
            // A hexagon inside the tile, counter-clockwise seen from above.
            levelfile::Polygon p = levelfile::polygonWithPlane(static_cast<unsigned>((i + j) % 4),
                                                               {{x, y, z, 0, 0},
                                                                {x, y, z + h, 0, 0.5},
                                                                {x + h, y, z + size, 0.5, 1},
                                                                {x + size, y, z + size, 1, 1},
                                                                {x + size, y, z + h, 1, 0.5},
                                                                {x + h, y, z, 0.5, 0}});
            world.polygons.push_back(std::move(p));
        }
    }
    level.entities.push_back(std::move(world));
    levelfile::Entity start;
    start.className = "PlayerStart";
    start.origin(0, 200, 0);
    level.entities.push_back(start);
    for (int k = 0; k < 8; ++k) {
        levelfile::Entity light;
        light.className = "Light";
        light.origin(std::cos(k * 0.785) * 3000, 300, std::sin(k * 0.785) * 3000);
        light.property("radius", "2500").property("color", "0.8 0.7 0.6 1");
        if (k < 2)
            light.property("Type", k == 0 ? "1" : "2");
        level.entities.push_back(light);
    }
    return level;
}

// Writes the level once; returns its path.
inline std::string writeGeneratedLevel()
{
    static const std::string path = "world_bench_100k.dvk";
    static bool written = levelfile::LevelFileWriter().write(path, generatedLevel());
    return written ? path : std::string();
}

} // namespace worldbench
