// The particle system, for now in the minimal form the game needs: the kind
// that the debug burst emits (the window's digit key 0 steps it through the
// 14 particle kinds), and the update, drawing and emitting that the game
// calls, which do nothing yet.
#pragma once

#include "core/Vector3.h"

class ParticleSystem {
public:
    // Sets debugKind to 0.
    void init();
    // Ages and moves the particles; `seconds` is the game's particle clock.
    void update(float seconds) { (void)seconds; }
    // Draws the live particles.
    void render() {}
    // A burst of `count` particles of `kind` at (x, y, z).
    void emit(float x, float y, float z, int count, int kind, bool fromPlayer)
    {
        (void)x;
        (void)y;
        (void)z;
        (void)count;
        (void)kind;
        (void)fromPlayer;
    }

    // Like emit for kinds 0..8, every particle taking `velocity`.
    void emitDirected(Vector3 origin, Vector3 velocity, int count, int kind, bool fromPlayer)
    {
        (void)origin;
        (void)velocity;
        (void)count;
        (void)kind;
        (void)fromPlayer;
    }
    // 400 particles of kind 12, then 100 of kind 4 and 100 of kind 9.
    void spawnExplosion(Vector3 position) { (void)position; }

    int debugKind = 0;
};

// The live particle system (set by the game's start-up).
extern ParticleSystem* g_particles;
