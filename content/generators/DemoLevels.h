// DemoLevels: the six levels of the demo content, drawn as cell pictures and
// filled with the entities the game reads (player start, lights, options,
// enemies, pickups, the crystal puzzle, the cut-scene script, ...).
#pragma once

#include <string>
#include <vector>

#include "MapBuilder.h"

namespace content {

struct DemoLevel {
    std::string name;   // file stem: maps/<name>.map becomes levels/<name>.dvk
    std::string aiFile; // the AI path file this level's waypoints make ("" for none)
    std::string aiUser; // the AI path file the game reads while this level is loaded
    MapBuilder map;
};

// The WAD3 archive that every demo map names (relative to the converter's
// working folder) and the level textures it holds.
inline constexpr const char* kDemoWadName = "kelvaron.wad";
std::vector<std::string> demoTextureNames();

// All six levels in the order of the game's level sequence. Throws
// std::runtime_error when a layout breaks one of its own rules.
std::vector<DemoLevel> buildDemoLevels();

// Height of AI waypoints above the floor.
inline constexpr int kWaypointHeight = 40;

} // namespace content
