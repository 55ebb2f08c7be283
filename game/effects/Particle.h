// One slot of the particle pool: a short-lived coloured square that ages in
// seconds, moves by its velocity and drift once per game frame and, when
// launched by the player or made of blood, is traced against the level so
// that it stops at walls and leaves a wall mark.
#pragma once

#include "core/Vector3.h"

// The fourteen particle kinds.
enum ParticleKind : int {
    kSpark = 0,
    kWhiteBurst = 1,
    kBlood = 2,
    kGore = 3,
    kSmoke = 4,
    kFountainSpray = 5,
    kDust = 6,
    kBlueTrail = 7,
    kFlash = 8,
    kFlame = 9,
    kBlueGlow = 10,
    kBlueSpark = 11,
    kFireball = 12,
    kForceField = 13,
};
constexpr int kParticleKinds = 14;

class Particle {
public:
    // A free slot: age -1, size 1, colour (1, 0, 0, 0.5), not launched.
    Particle();

    // Advances the particle by dt seconds of age and one frame of motion;
    // false when it expired in this call (the slot is then free).
    bool update(float dt);

    bool isLive() const { return age >= 0.0f; }

    float age;        // seconds lived; below 0 the slot is free
    float life;       // it dies when age would reach it
    float size;       // half the square's edge; negative turns the square half a turn
    Vector3 velocity; // per frame
    Vector3 position;
    float red, green, blue, alpha; // 0..255
    bool hasDrift;
    Vector3 drift;   // per frame, scaled by the fraction of life used
    bool fromPlayer; // launched: traced against the level
    bool collides;   // traced although not launched (blood)
    int kind;
};
