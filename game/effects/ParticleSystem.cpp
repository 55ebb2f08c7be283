// The minimal particle system: for now only the debug burst's kind; the
// particles, their emitters, update and drawing grow here.
#include "effects/ParticleSystem.h"

ParticleSystem* g_particles = nullptr;

void ParticleSystem::init()
{
    debugKind = 0;
}
