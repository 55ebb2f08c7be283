// The game's receivers of the world's hooks: each level's entity table goes
// to the pickup manager, then to the cut-scene director; particle bursts
// (the fountains', and the force field's of frame rendering) go to the
// particle system.
#pragma once

class ParticleSystem;

// Installs the receivers in g_worldHooks and the weapons' sound and quips
// (the game installs its move rules itself).
void installWorldHooks();

// A burst through the installed particle sink (nothing without one).
void emitParticles(ParticleSystem* particles, float x, float y, float z, int count, int kind,
                   bool fromPlayer);
