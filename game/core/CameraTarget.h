// Lifetime: g_cameraTarget: set by Game::init, for the rest of the run.
// What the chase camera aims at: the player's position, reached through the
// global pointer g_cameraTarget that the game start-up points at the live
// player. The player record carries it as its first part, so the camera,
// below the actors, reads the fields it needs: the position it aims at, and
// the facing that turns a view straight down or up at the player.
#pragma once

#include "core/Vector3.h"

struct CameraTarget {
    Vector3 position;
    Vector3 facing = Vector3(0.0f, 0.0f, 1.0f);
};

// Null until the game start-up sets it.
extern CameraTarget* g_cameraTarget;
