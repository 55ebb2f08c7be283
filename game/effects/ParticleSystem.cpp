// The pool's bursts and its per-frame update: emit, emitDirected and
// spawnExplosion fill the lowest free slots; update ages every live particle
// and lets the force field's particles kill the player.
#include "effects/ParticleSystem.h"

#include "actors/Player.h"
#include "core/Camera.h"
#include "core/Settings.h"
#include "effects/ParticleKinds.h"
#include "images/PictureUpload.h"

ParticleSystem* g_particles = nullptr;

namespace {

// The force field kills a player closer than this to one of its particles.
constexpr float kForceFieldReach = 20.0f;

// Blood and gore bursts scaled by the gore level, truncated towards zero.
// Nothing below zero, and no more than the pool can take.
int goreScaled(int count)
{
    const float scaled = static_cast<float>(count) * g_settings.goreLevel;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= static_cast<float>(kParticleSlots))
        return kParticleSlots;
    return static_cast<int>(scaled);
}

// The eye in first-person view, else 10 above the player.
Vector3 launchPosition()
{
    if (g_settings.firstPersonMode || !g_player)
        return g_camera.getPosition();
    return g_player->position + Vector3(0.0f, 10.0f, 0.0f);
}

// Along the view in first-person view, else along the player's facing.
Vector3 launchDirection()
{
    if (g_settings.firstPersonMode || !g_player)
        return g_camera.getView();
    return g_player->facing;
}

} // namespace

void ParticleSystem::init()
{
    emitOrigin = Vector3(0.0f, 0.0f, 0.0f);
    debugKind = 0;
    liveCount = 0;
    textures[0].load("gfx/part_blood_test.bmp");
    uploadTexture(textures[0]);
    textures[1].load("gfx/part.bmp");
    uploadTexture(textures[1]);
}

template <class Fill>
int ParticleSystem::fillSlots(int count, bool fromPlayer, Fill fill)
{
    // A full pool takes nothing: return before the walk (trails make many
    // such calls a frame).
    if (liveCount >= kParticleSlots || count <= 0)
        return -1;
    int launched = -1;
    int i = firstFree;
    for (; i < kParticleSlots; ++i) {
        Particle& p = particles[i];
        if (p.isLive())
            continue;
        if (liveCount >= kParticleSlots || count <= 0)
            break;
        if (!fill(p))
            return -1; // a kind without a row fills nothing
        --count;
        ++liveCount;
        if (fromPlayer) {
            p.fromPlayer = true;
            launched = i;
            count = 0;
        }
    }
    // The walk stopped at a free slot or ran off the end: every slot below
    // is live.
    firstFree = i;
    return launched;
}

void ParticleSystem::emit(float x, float y, float z, int count, int kind, bool fromPlayer)
{
    if (kind == kBlood || kind == kGore)
        count = goreScaled(count);
    emitOrigin = Vector3(x, y, z);
    const int launched = fillSlots(count, fromPlayer,
                                   [&](Particle& p) { return fillParticle(p, kind, emitOrigin); });
    // Only a slot this call filled is launched.
    if (launched >= 0) {
        Particle& p = particles[launched];
        p.position = launchPosition();
        p.velocity = withLength(launchDirection(), 25.0f);
    }
}

void ParticleSystem::emitDirected(Vector3 origin, Vector3 velocity, int count, int kind,
                                  bool fromPlayer)
{
    if (kind == kBlood || kind == kGore)
        count = goreScaled(count);
    emitOrigin = origin;
    const int launched = fillSlots(count, fromPlayer, [&](Particle& p) {
        return fillDirectedParticle(p, kind, emitOrigin, velocity);
    });
    if (launched >= 0) {
        Particle& p = particles[launched];
        const bool eye = g_settings.firstPersonMode;
        p.position = launchPosition();
        p.velocity = withLength(launchDirection(), eye ? 45.0f : 30.0f);
        p.life = eye ? 10.0f : 3.0f;
    }
}

void ParticleSystem::spawnExplosion(Vector3 position)
{
    emit(position.x, position.y, position.z, 400, kFireball, false);
    emit(position.x, position.y, position.z, 100, kSmoke, false);
    emit(position.x, position.y, position.z, 100, kFlame, false);
}

void ParticleSystem::update(float now)
{
    const float dt = now - lastTime;
    lastTime = now;
    if (liveCount == 0)
        return;
    int toVisit = liveCount;
    for (int i = 0; i < kParticleSlots && toVisit > 0; ++i) {
        Particle& p = particles[i];
        if (!p.isLive())
            continue;
        --toVisit;
        if (!p.update(dt)) {
            --liveCount;
            if (i < firstFree)
                firstFree = i;
        }
        // Also on the particle's last update.
        if (p.kind == kForceField && g_player &&
            g_player->position.distanceTo(p.position) < kForceFieldReach)
            g_player->health = 0.0f;
    }
}
