// Lifetime: the game's effects for the whole run; a test installs its own and puts them back.
// Where the shots' effects go: particle bursts, explosions, wall marks, the
// explosion sound and the player's pain and kill quips. By default they reach
// the game's particle system (g_particles), its decals (g_decals) and the
// game object's sound and pain quip through g_weaponHooks and its kill quip
// through g_effectsHooks (the flames' route too); a test installs its
// own ShotEffects to see each call with its numbers.
#pragma once

#include "core/Vector3.h"

class ShotEffects {
public:
    virtual ~ShotEffects() = default;
    // ParticleSystem::emit at `at`, never launched from the player.
    virtual void emit(const Vector3& at, int count, int kind);
    virtual void emitDirected(const Vector3& at, const Vector3& velocity, int count, int kind);
    virtual void spawnExplosion(const Vector3& at);
    virtual void addDecal(const Vector3& c0, const Vector3& c1, const Vector3& c2,
                          const Vector3& c3, int type);
    // The explosion sound placed at `at`, the 3D settings committed, played once.
    virtual void explosionSound(const Vector3& at);
    virtual bool painQuip();
    virtual bool killQuip();
};

// The effects in use (the game's unless a test installed its own).
ShotEffects& shotEffects();
// Installs `effects` (nullptr puts the game's back).
void setShotEffects(ShotEffects* effects);
