// What the chase camera aims at: the player's position, reached through the
// global pointer g_cameraTarget that the game start-up points at the live
// player. Until the game's player record exists this is a stand-in record
// holding only the position (the one field the camera reads).
#pragma once

#include "core/Vector3.h"

struct CameraTarget {
    Vector3 position;
};

// Null until the game start-up sets it.
extern CameraTarget* g_cameraTarget;
