// Lifetime: g_particles: set by Game::init, for the rest of the run.
// The one particle system: a fixed pool of 2000 particles and their two
// textures. Emitters (the world's fountains, contact damage, death, the
// player's debug burst and flame sleeve, the projectiles and the force
// field) fill slots with emit, emitDirected and spawnExplosion; the game
// frame ages and moves them with update and frame rendering draws them with
// render. Live particles carry over a level change.
#pragma once

#include "core/Vector3.h"
#include "effects/Particle.h"
#include "images/Texture.h"

constexpr int kParticleSlots = 2000;

class ParticleSystem {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Empties the counts, loads and uploads "gfx/part_blood_test.bmp" and
    // "gfx/part.bmp".
    void init();
    // Ages and moves every live particle; `now` is the particle clock
    // (seconds since the first frame).
    void update(float now);
    // Draws the live particles as camera-facing additive squares; the
    // model-view matrix must hold the view transform.
    void render();
    // A burst of up to `count` particles of `kind` (0..13) at (x, y, z), or
    // exactly one launched from the player when `fromPlayer` is set.
    void emit(float x, float y, float z, int count, int kind, bool fromPlayer);
    // Like emit for kinds 0..8, every particle taking `velocity`.
    void emitDirected(Vector3 origin, Vector3 velocity, int count, int kind, bool fromPlayer);
    // 400 fireball, 100 smoke and 100 flame particles at `position`.
    void spawnExplosion(Vector3 position);

    Texture textures[2]; // 0: "gfx/part_blood_test.bmp", 1: "gfx/part.bmp"
    int liveCount = 0;
    int debugKind = 0;     // the debug burst's kind; key 0 steps it
    float lastTime = 0.0f; // the clock of the previous update
    Vector3 emitOrigin{0.0f, 0.0f, 0.0f};
    Particle particles[kParticleSlots];

private:
    // Fills up to `count` free slots from the lowest up with `fill` (which
    // returns false for a kind it has no row for); with `fromPlayer` only
    // one, marked launched. The launched slot, or -1.
    template <class Fill>
    int fillSlots(int count, bool fromPlayer, Fill fill);

    // Every slot below it is live; emits start their walk here.
    int firstFree = 0;
};

// The live particle system (set by the game's start-up).
extern ParticleSystem* g_particles;
