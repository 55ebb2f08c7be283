// The option-menu level the game's start-up requires, written into the
// test's working folder: an empty "worldspawn" without textures, so a shell
// test can run Game::init and its frames without the demo content.
#pragma once

#include "LevelFileWriter.h"

#include <filesystem>

inline void writeEmptyMenuLevel()
{
    std::filesystem::create_directories("levels");
    levelfile::Level level;
    level.name = "optionmenu";
    levelfile::Entity world;
    world.className = "worldspawn";
    level.entities.push_back(world);
    levelfile::LevelFileWriter().write("levels/optionmenu.dvk", level);
}
