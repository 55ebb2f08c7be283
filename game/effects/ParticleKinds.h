// The kind tables: how a new particle of each kind starts (colour, life,
// size, velocity, drift), for a burst at a point and for a burst whose
// particles all take one velocity. Every value is drawn afresh from rand().
#pragma once

#include "core/Vector3.h"

class Particle;

// rand() % n.
int randomBelow(int n);
// (rand() - rand()) over the generator's range: a value from -1 to 1.
float randomSpread();
// v scaled to `length`; a zero vector stays zero.
Vector3 withLength(Vector3 v, float length);

// Fills a slot as a new particle of `kind` at `origin`; false (the slot
// untouched) for a kind outside 0..13.
bool fillParticle(Particle& p, int kind, const Vector3& origin);
// The same for a particle moving with `velocity`, kinds 0..8 only.
bool fillDirectedParticle(Particle& p, int kind, const Vector3& origin, const Vector3& velocity);
