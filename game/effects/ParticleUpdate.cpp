// One particle's step: expiry first, then ageing, the flame's growth, the
// motion (plain, or traced against the level for launched and blood
// particles, where a hit stops the particle, marks the wall and lets it live
// one more update), the flames' damage and the drift.
#include "effects/Particle.h"

#include "effects/FlameDamage.h"
#include "effects/HitDecal.h"
#include "effects/ParticleKinds.h"
#include "world/World.h"

namespace {

constexpr float kFlameGrowth = 3.0f;

// Half-size of the mark a particle leaves: blood and flame draw theirs.
float markHalfSize(int kind)
{
    if (kind == kBlood)
        return static_cast<float>(randomBelow(40) + 5);
    if (kind == kFlame)
        return static_cast<float>(randomBelow(60) + 10);
    return 3.0f;
}

} // namespace

Particle::Particle()
    : age(-1.0f), size(1.0f), red(1.0f), green(0.0f), blue(0.0f), alpha(0.5f), fromPlayer(false)
{}

bool Particle::update(float dt)
{
    if (age + dt >= life) {
        age = -1.0f;
        return false;
    }
    age += dt;
    if (kind == kFlame)
        size += kFlameGrowth;

    if (!fromPlayer && !collides) {
        position += velocity;
    } else if (g_world) {
        bool hit = false;
        Vector3 normal(0.0f, 0.0f, 0.0f);
        position = g_world->traceSmall(position, velocity, &hit, &normal);
        if (hit) {
            // Expires at the next update, drawn once more where it stopped.
            age = life + 1.0f;
            addHitDecal(position, normal, markHalfSize(kind), kind);
        } else if (kind == kFlame) {
            burnEnemies(position);
        }
    } else {
        // No level to meet: a traced particle flies freely.
        position += velocity;
        if (kind == kFlame)
            burnEnemies(position);
    }

    if (hasDrift)
        position += drift * (age / life);
    return true;
}
