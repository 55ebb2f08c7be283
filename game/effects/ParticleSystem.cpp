// The minimal particle system: the place where the particle issue puts the
// particles, their emitters, update and drawing.
#include "effects/ParticleSystem.h"

void ParticleSystem::init()
{
    debugKind = 0;
}
