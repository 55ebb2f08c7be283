// Lifetime: g_worldGraphics: for the whole run (tests replace it).
// The world drawing's one hook that is not a drawing call (those go through
// render/Render.h): the frustum test of the octree culling. g_worldGraphics
// starts with the real frustum test; tests put their own function in its
// place. The fountains' bursts go to the particle sink of world/WorldHooks.h.
#pragma once

struct WorldGraphics {
    // Frustum::containsSphere on g_frustum.
    bool (*sphereInView)(float x, float y, float z, float radius);
};

// The real frustum test (for putting it back).
WorldGraphics defaultWorldGraphics();

extern WorldGraphics g_worldGraphics;
