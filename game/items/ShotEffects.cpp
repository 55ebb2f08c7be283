// The game's shot effects: the particle system, the decals, the explosion
// sound through the sound system and the quips through the game's hooks.
#include "items/ShotEffects.h"

#include "audio/Sound3D.h"
#include "audio/SoundSystem.h"
#include "effects/DecalSystem.h"
#include "effects/EffectsHooks.h"
#include "effects/ParticleSystem.h"
#include "items/WeaponHooks.h"

namespace {

// The game's effects are the default; s_effects starts pointing at them, so shotEffects() has an
// object to return before any test installs its own.
ShotEffects s_gameEffects;
ShotEffects* s_effects = &s_gameEffects;

} // namespace

void ShotEffects::emit(const Vector3& at, int count, int kind)
{
    // With no particle system the burst is dropped; every forwarder below checks its target the
    // same way.
    if (g_particles)
        g_particles->emit(at.x, at.y, at.z, count, kind, false);
}

void ShotEffects::emitDirected(const Vector3& at, const Vector3& velocity, int count, int kind)
{
    if (g_particles)
        g_particles->emitDirected(at, velocity, count, kind, false);
}

void ShotEffects::spawnExplosion(const Vector3& at)
{
    if (g_particles)
        g_particles->spawnExplosion(at);
}

void ShotEffects::addDecal(const Vector3& c0, const Vector3& c1, const Vector3& c2,
                           const Vector3& c3, int type)
{
    if (g_decals)
        g_decals->add(c0, c1, c2, c3, type);
}

void ShotEffects::explosionSound(const Vector3& at)
{
    // With no explosion hook installed, nothing is placed or played.
    Sound3D* sound = g_weaponHooks.explosion;
    if (!sound)
        return;
    sound->setPosition(at.x, at.y, at.z);
    // The 3D settings are committed after the position is set and before play.
    g_soundSystem.commit();
    sound->play(false);
}

bool ShotEffects::painQuip()
{
    Quip* quip = g_weaponHooks.painQuip;
    // False when no quip is hooked; otherwise whatever play() reports.
    return quip && quip->play();
}

bool ShotEffects::killQuip()
{
    Quip* quip = g_effectsHooks.killQuip;
    return quip && quip->play();
}

ShotEffects& shotEffects()
{
    return *s_effects;
}

void setShotEffects(ShotEffects* effects)
{
    // Passing nullptr restores the game's effects, so s_effects is never null.
    s_effects = effects ? effects : &s_gameEffects;
}
