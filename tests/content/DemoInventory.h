// The files the game reads by fixed name, spelt exactly (letter case
// included) as the game asks for them, for the demo content tests.
#pragma once

#include <string>
#include <vector>

namespace content_test {

struct LevelInfo {
    const char* file;   // level file the game loads
    const char* aiFile; // AI path file the game reads for it
    int levelCounter;   // a level-counter value that loads it
};

// The six levels in the order of the level sequence.
const std::vector<LevelInfo>& demoLevels();

// Meshes with the skins the game loads them with, and the fewest key frames
// the game plays on each (1 for meshes drawn in one pose).
struct MeshInfo {
    const char* mesh;
    const char* skin;
    int minFrames;
};
const std::vector<MeshInfo>& demoMeshes();

// HUD and effect pictures (24-bit BMP, black transparent).
const std::vector<std::string>& demoPictures();

// Every sound the game loads by a fixed name, and whether it is played as a
// 3D sound (those must be mono).
struct SoundInfo {
    std::string path;
    bool is3d;
};
const std::vector<SoundInfo>& demoSounds();

// The six crystal tones, gem 0 to 5.
const std::vector<std::string>& puzzleTones();

// Properties of a level file as (class name, key, value without line end).
struct LevelProperty {
    std::string className;
    std::string key;
    std::string value;
};
std::vector<LevelProperty> levelProperties(const std::string& levelPath);
// The TEXTURE names of a level file.
std::vector<std::string> levelTextures(const std::string& levelPath);

} // namespace content_test
