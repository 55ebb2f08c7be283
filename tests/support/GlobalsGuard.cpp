// Saving and putting back the globals the tests change.
#include "support/GlobalsGuard.h"

#include "actors/Player.h"
#include "audio/SoundSystem.h"
#include "core/CameraTarget.h"
#include "effects/DecalSystem.h"
#include "effects/ParticleSystem.h"
#include "platform/Clock.h"
#include "world/LevelCounter.h"
#include "world/World.h"

namespace testsupport {

// Copies the settings, hooks and controller state by value, and keeps the world, player, effects
// and enemy pointers and counts as they stood; the sound device is kept only to compare against
// later.
GlobalsGuard::GlobalsGuard()
    : settings(g_settings), worldHooks(g_worldHooks), effectsHooks(g_effectsHooks),
      weaponHooks(g_weaponHooks), controller(g_controllerState), world(g_world), player(g_player),
      cameraTarget(g_cameraTarget), particles(g_particles), decals(g_decals), enemies(g_enemies),
      enemyCount(g_enemyCount), levelCounter(g_levelCounter),
      soundDevice(g_soundSystem.device.get())
{}

GlobalsGuard::~GlobalsGuard()
{
    // A device other than the saved one means the test installed its own, so the sound system is
    // released.
    if (g_soundSystem.device.get() != soundDevice)
        g_soundSystem.release();
    platform::setClockSource(nullptr);
    g_levelCounter = levelCounter;
    g_enemyCount = enemyCount;
    g_enemies = enemies;
    g_decals = decals;
    g_particles = particles;
    g_cameraTarget = cameraTarget;
    g_player = player;
    g_world = world;
    g_controllerState = controller;
    g_weaponHooks = weaponHooks;
    g_effectsHooks = effectsHooks;
    g_worldHooks = worldHooks;
    // Cleared even if the saved hooks held a handler, so the level-failure handler always ends as
    // none.
    g_worldHooks.levelFailure = nullptr;
    g_settings = settings;
}

} // namespace testsupport
