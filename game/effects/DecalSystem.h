// Lifetime: g_decals: set by Stage::loadAssets, cleared by ~Stage.
// The wall decals: bullet marks, blood splats and scorch marks on the
// level's surfaces, the last 300 added since the last init or reset, newest
// first, drawn every frame with a polygon offset towards the viewer. A
// member of the game's stage; g_decals points at it from the asset loading
// on.
#pragma once

#include "core/Vector3.h"
#include "images/Texture.h"

constexpr int kDecalSlots = 300;

class Decal {
public:
    Vector3 corners[4]; // world space, in drawing order
    int type = 0;       // 2 blood, 9 scorch, anything else a dark mark
    int textureIndex = 0;
    bool active = false;
};

class DecalSystem {
public:
    DecalSystem() = default;
    DecalSystem(const DecalSystem&) = delete;
    DecalSystem& operator=(const DecalSystem&) = delete;

    // Loads and uploads "gfx/part.bmp", "gfx/blood.bmp" and
    // "gfx/blood2.bmp", then empties every slot.
    void init();
    // Every decal disappears (at a level change).
    void reset();
    // A new decal in slot 0; the others move one slot down and the oldest
    // falls off the end.
    void add(Vector3 c0, Vector3 c1, Vector3 c2, Vector3 c3, int type);
    // Draws the active decals; the caller leaves the model-view matrix at
    // the identity.
    void render();

    // Slot i, 0 the newest.
    const Decal& slot(int i) const { return decals[(head + i) % kDecalSlots]; }

    bool primed = false;
    Texture textures[3]; // 0: "gfx/part.bmp", 1: "gfx/blood.bmp", 2: "gfx/blood2.bmp"
    // A ring: the newest decal sits at `head`, slot i at head + i. A new
    // decal moves the head back one place instead of copying every slot.
    Decal decals[kDecalSlots];

private:
    int head = 0;
};

// The live decal system (set by the asset loading).
extern DecalSystem* g_decals;
