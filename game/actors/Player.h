// The one player character's record: where it stands, its health, facing and
// weapon, whether it is dead, where it respawns and its animation state. The
// chase camera aims at it through g_cameraTarget, the other subsystems reach
// it through g_player.
//
// The player's operations (reset, setPosition, setAnimation with the key
// table) will be built here with the player; until then they leave the
// record as it is.
#pragma once

#include "core/CameraTarget.h"
#include "core/Vector3.h"
#include "models/AnimationState.h"

class Player : public CameraTarget, public AnimationState {
public:
    Player() : facing(0.0f, 0.0f, -1.0f), trail(nullptr), spawnPosition(0.0f, 0.0f, 0.0f)
    {
        position = Vector3(0.0f, 0.0f, 0.0f);
    }

    // Back to the standing state at (x, y, z) with the given health.
    void reset(float x, float y, float z, float newHealth)
    {
        (void)x;
        (void)y;
        (void)z;
        (void)newHealth;
    }
    void setPosition(float x, float y, float z)
    {
        (void)x;
        (void)y;
        (void)z;
    }
    void setAnimation(int key) { (void)key; }

    // position comes from CameraTarget; the frame range, frames,
    // interpolation and loop flag from AnimationState.
    float health = 100.0f;
    Vector3 facing;
    Vector3* trail; // entry 0 of the chase camera's five-entry trail
    float yaw = 270.0f;
    int weapon = 0; // 0..6
    bool dead = false;
    Vector3 spawnPosition;
    float animationSpeed = 0.25f;
};

// The live player (the game's start-up points it at the game's player).
extern Player* g_player;
