// The pickups: the eight pickup models and the level's weapons, ammunition
// boxes and health packs, built from each level's entity table and drawn
// every frame. The one instance is g_powerups.
//
// The models, the pickups built from the entities and their drawing will be
// built here with the pickups; until then the operations do nothing.
#pragma once

#include "core/Vector3.h"

class Model;
struct Entity;

// One pickup of the level. Types 0..5 are weapons, 1000..1004 ammunition
// (weapons 0, 1, 2, 4, 3), 1005..1007 small, medium and large health packs.
struct Powerup {
    Powerup() : position(0.0f, 0.0f, 0.0f) {}

    Vector3 position;
    int type = 0;
    int amount = 0; // ammunition or health it gives
    bool available = false;
};

class PowerupManager {
public:
    // Loads the eight pickup models.
    void loadModels() {}
    // Builds the level's pickups from entities / entityCount.
    void buildFromEntities() {}
    // Draws the pickups still available.
    void render() {}

    Powerup* items = nullptr; // the level's pickups
    int itemCount = 0;
    int entityCount = 0;
    Entity* entities = nullptr;
    // The game's gun-set model: weapon pickups are drawn with its gun meshes.
    Model* weaponPickupModels = nullptr;
};

extern PowerupManager g_powerups;
