// What the chase camera aims at: the player's position, reached through the
// global pointer g_cameraTarget that the game start-up points at the live
// player. The player record carries it as its first part, so the camera,
// below the actors, reads the one field it needs: the position.
#pragma once

#include "core/Vector3.h"

struct CameraTarget {
    Vector3 position;
};

// Null until the game start-up sets it.
extern CameraTarget* g_cameraTarget;
