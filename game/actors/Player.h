// Lifetime: g_player: set by Game::init, never cleared by the game (tests clear it).
// The one player character's record: where it stands, its health, facing and
// weapon, whether it is dead, where it respawns and which stretch of its
// model animation plays. The chase camera aims at it through g_cameraTarget
// (its first part), the other subsystems reach it through g_player.
#pragma once

#include "core/CameraTarget.h"
#include "core/Vector3.h"
#include "models/AnimationState.h"

// The frame range, frames, interpolation and loop flag come from
// AnimationState (the model drawer steps them); position and facing from
// CameraTarget.
class Player : public CameraTarget, public AnimationState {
public:
    // At the origin facing (0, 0, -1), health 100, weapon 0, alive, no trail,
    // respawning at the origin, standing range, animation speed 0.25.
    Player();

    // Back to the standing state at (x, y, z): facing (0, 0, 1), yaw 270,
    // weapon 0, alive, looping. Leaves frame, animationSpeed, trail and
    // spawnPosition as they are.
    void reset(float x, float y, float z, float newHealth);
    void setPosition(float x, float y, float z) { position = Vector3(x, y, z); }
    // The range of an animation key (firstFrame and lastFrame only; a key
    // not in the table stands).
    void setAnimation(int key);

    float health;
    Vector3* trail; // entry 0 of the chase camera's five-entry trail
    float yaw;      // degrees about the vertical axis
    int weapon;     // 0..6
    bool dead;
    Vector3 spawnPosition;
    float animationSpeed; // added to interpolation at every draw
};

// The live player (the game's start-up points it at the game's player).
extern Player* g_player;
