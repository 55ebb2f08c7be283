// The world drawing's two hooks that are not drawing calls (those go through
// render/Render.h): the frustum test of the octree culling and the fountains'
// particle bursts. g_worldGraphics starts with the real frustum test; tests
// put their own functions in its place.
#pragma once

class ParticleSystem;

struct WorldGraphics {
    // Frustum::containsSphere on g_frustum.
    bool (*sphereInView)(float x, float y, float z, float radius);
    // ParticleSystem::emit(x, y, z, count, kind, fromPlayer).
    void (*emitParticles)(ParticleSystem* particles, float x, float y, float z, int count, int kind,
                          bool fromPlayer);
};

// The real frustum test and particle burst (for putting them back).
WorldGraphics defaultWorldGraphics();

extern WorldGraphics g_worldGraphics;
