// The game's globals a test changes, saved when the guard is made and put
// back when it goes, so that no test hands its state to the next and no
// fixture resets them by hand: the settings, the hooks (world, effects,
// weapons), the live world, player, camera target, particle and decal
// systems, the level's enemy table, the level counter and the player
// controller's state. The clock source and the level-failure handler go
// back to none (the system clock, the real end), and a sound device the test
// installed is let go of, as at the program's start.
#pragma once

#include "core/Settings.h"
#include "effects/EffectsHooks.h"
#include "items/WeaponHooks.h"
#include "play/ControllerState.h"
#include "world/WorldHooks.h"

class CameraTarget;
class DecalSystem;
class Enemy;
class ParticleSystem;
class Player;
class World;
namespace platform {
class SoundDevice;
}

namespace testsupport {

class GlobalsGuard {
public:
    GlobalsGuard();
    ~GlobalsGuard();
    GlobalsGuard(const GlobalsGuard&) = delete;
    GlobalsGuard& operator=(const GlobalsGuard&) = delete;

private:
    Settings settings;
    WorldHooks worldHooks;
    EffectsHooks effectsHooks;
    WeaponHooks weaponHooks;
    ControllerState controller;
    World* world;
    Player* player;
    CameraTarget* cameraTarget;
    ParticleSystem* particles;
    DecalSystem* decals;
    Enemy* enemies;
    int enemyCount;
    int levelCounter;
    const platform::SoundDevice* soundDevice; // compared only, never owned
};

} // namespace testsupport
