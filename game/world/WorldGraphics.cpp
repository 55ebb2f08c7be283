// The world drawing's hooks on the real frustum and particle system.
#include "world/WorldGraphics.h"

#include "core/Frustum.h"

namespace {

bool sphereInView(float x, float y, float z, float radius) { return g_frustum.containsSphere(x, y, z, radius); }

void emitParticles(ParticleSystem* particles, float x, float y, float z, int count, int kind, bool fromPlayer)
{
    // PARTICLE ISSUE: particles->emit(x, y, z, count, kind, fromPlayer) once
    // the particle system can emit; until then the fountains' bursts go nowhere.
    (void)particles;
    (void)x;
    (void)y;
    (void)z;
    (void)count;
    (void)kind;
    (void)fromPlayer;
}

} // namespace

WorldGraphics defaultWorldGraphics()
{
    return WorldGraphics{sphereInView, emitParticles};
}

WorldGraphics g_worldGraphics = {sphereInView, emitParticles};
