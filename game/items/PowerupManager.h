// Lifetime: g_powerups: for the whole run; its pickups reset at each level load.
// The pickups: the eight pickup models and the level's weapons, ammunition
// boxes and health packs, built from each level's entity table and drawn
// every frame while not taken. The one instance is g_powerups.
#pragma once

#include "core/Vector3.h"
#include "models/Model.h"

struct Entity;

// One pickup of the level. Types 0..5 are weapons (WeaponId), the others
// ammunition boxes and health packs (PickupType, actors/GameNumbers.h).
struct Powerup {
    Powerup() : position(0.0f, 0.0f, 0.0f) {}

    Vector3 position;
    int type = 0;
    int amount = 0; // ammunition or health it gives
    bool available = false;
};

constexpr int kPickupModels = 8;

class PowerupManager {
public:
    PowerupManager() = default;
    ~PowerupManager();
    PowerupManager(const PowerupManager&) = delete;
    PowerupManager& operator=(const PowerupManager&) = delete;

    // Loads the eight pickup models (init, then load) in the slot order
    // 0, 1, 2, 3, 4, 6, 5, 7; itemCount becomes 0.
    void loadModels();
    // Builds the level's pickups from entities / entityCount, replacing (and
    // freeing) the previous level's.
    void buildFromEntities();
    // Draws the pickups still available.
    void render();

    // 0..2 small, medium and large health; 3 handgun, 4 ASR, 5 flame-sleeve
    // ammunition; 6 the energy cube (launcher); 7 machine-gun ammunition.
    Model models[kPickupModels];
    Powerup* items = nullptr; // the level's pickups
    int itemCount = 0;
    int entityCount = 0;
    Entity* entities = nullptr;
    // The game's gun-set model: weapon pickups are drawn with its gun meshes.
    Model* weaponPickupModels = nullptr;
};

extern PowerupManager g_powerups;
