// The wall decals: bullet marks, blood splats and scorch marks on the level's
// surfaces, 300 slots newest first, drawn every frame. A member of the game's
// stage; g_decals points at it from the asset loading on.
//
// The slots, their textures and their drawing will be built here with the
// decals; until then init, reset and render do nothing.
#pragma once

#include "core/Vector3.h"

class DecalSystem {
public:
    // Loads the three decal textures.
    void init() {}
    // Every decal disappears (at a level change).
    void reset() {}
    // A mark with these corners; `type` picks its texture.
    void add(Vector3 c0, Vector3 c1, Vector3 c2, Vector3 c3, int type)
    {
        (void)c0;
        (void)c1;
        (void)c2;
        (void)c3;
        (void)type;
    }
    // Draws the decals.
    void render() {}
};

// The live decal system (set by the asset loading).
extern DecalSystem* g_decals;
