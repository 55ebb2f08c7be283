// Game::changeLevel: the level sequence. The counter advances and selects
// the next level file with its music and ambience (1 level 1, 3 level 2,
// 4 level 3, 5 the portal, every other value the credits); the world is
// rebuilt, the enemies get new voices, the player starts afresh at the
// level's start and the decals go.
#include "play/Game.h"

#include <ostream>

#include "audio/SoundSystem.h"
#include "core/Camera.h"
#include "core/DebugLog.h"
#include "core/Settings.h"
#include "play/EnemyVoices.h"
#include "play/GameSounds.h"
#include "world/LevelCounter.h"
#include "world/LevelFailure.h"

namespace {

// The level file of the counter's value.
const char* levelFileOfCounter(int counter)
{
    switch (counter) {
    case 1:
        return "levels/level1.dvk";
    case 3:
        return "levels/level2.dvk";
    case 4:
        return "levels/level3.dvk";
    case 5:
        return "levels/portal.dvk";
    default:
        return "levels/Credits.dvk";
    }
}

// The row of the level table for the counter's new value: its stops, the
// load and its plays, in the row's order. The load's status.
int loadLevelOfCounter(World& world, int counter)
{
    const char* const file = levelFileOfCounter(counter);
    switch (counter) {
    case 1: {
        g_settings.inMenu = false;
        int status = world.load(file);
        g_portalWarp.stop();
        g_song1.play(true);
        g_ambient1.play(true);
        return status;
    }
    case 3: {
        int status = world.load(file);
        g_song1.stop();
        g_ambient1.stop();
        g_ambient2.play(true);
        return status;
    }
    case 4: {
        int status = world.load(file);
        g_song1.play(true);
        return status;
    }
    case 5: {
        g_ambient2.stop();
        g_song1.stop();
        int status = world.load(file);
        g_portalWarp.play(true);
        return status;
    }
    default: {
        g_portalWarp.stop();
        int status = world.load(file);
        g_songRap.play(false);
        return status;
    }
    }
}

} // namespace

void Game::changeLevel()
{
    g_debugLog << "--- CHANGING LEVELS ---" << std::endl;
    g_world = &stage.world;
    stopEnemyVoices();
    ++g_levelCounter;

    int status = loadLevelOfCounter(stage.world, g_levelCounter);
    if (status != kLoadOk)
        endOnFailedLevel(levelFileOfCounter(g_levelCounter), status, stage.world.loadFault);

    // The old level's voices go with their buffers; the HUD takes the new
    // level's enemies before anything draws again.
    replaceEnemyVoices();
    stage.hud.enemies = g_enemies;
    g_soundSystem.commit();

    Vector3 start = g_camera.getPosition();
    player.reset(start.x, start.y, start.z, 100.0f);
    g_debugLog << "PLAYER INIT AT: " << start.x << " " << start.y << " " << start.z << std::endl;
    player.spawnPosition = start;

    stage.decals.reset();
    g_debugLog << "Decals Reset for new level" << std::endl;
    g_settings.levelChangeRequested = false;
    respawn(false);
    g_settings.firstPersonMode = false;
    g_settings.fixedCameraMode = false;
}
