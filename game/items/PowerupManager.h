// The pickups: the eight pickup models and the level's weapons, ammunition
// boxes and health packs, built from each level's entity table and drawn
// every frame. The one instance is g_powerups.
//
// The models, the pickups built from the entities and their drawing will be
// built here with the pickups; until then the operations do nothing.
#pragma once

class Model;
struct Entity;

class PowerupManager {
public:
    // Loads the eight pickup models.
    void loadModels() {}
    // Builds the level's pickups from entities / entityCount.
    void buildFromEntities() {}
    // Draws the pickups still available.
    void render() {}

    int itemCount = 0;
    int entityCount = 0;
    Entity* entities = nullptr;
    // The game's gun-set model: weapon pickups are drawn with its gun meshes.
    Model* weaponPickupModels = nullptr;
};

extern PowerupManager g_powerups;
