// The wall decals: bullet marks, blood splats and scorch marks on the level's
// surfaces, 300 slots newest first, drawn every frame. A member of the game's
// stage; g_decals points at it from the asset loading on.
//
// The slots, their textures and their drawing will be built here with the
// decals; until then init, reset and render do nothing.
#pragma once

class DecalSystem {
public:
    // Loads the three decal textures.
    void init() {}
    // Every decal disappears (at a level change).
    void reset() {}
    // Draws the decals.
    void render() {}
};

// The live decal system (set by the asset loading).
extern DecalSystem* g_decals;
