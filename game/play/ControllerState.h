// Lifetime: for the whole run (a level change keeps it).
// The player controller's state, built at the start and kept across level changes (a level change,
// the respawn and the death set only what they set themselves; reset() is for tests). It holds the
// ground and jump state, the chase camera's offsets, the vertical field of view (which frame
// rendering sets as the 3D view's projection and which scales the mouse), the camera-path entry
// number and the fire and path-dump clocks.
#pragma once

#include "play/CoolDownClock.h"

struct ControllerState {
    // The last gravity step left the body where it was.
    bool onGround = false;
    // Frames spent in the air since the body left the ground; 0 on the ground.
    float jumpTimer = 0.0f;
    // Chase camera offsets: along the facing (negative: behind), above the
    // trail point, and added to the world x coordinate.
    float chaseDistance = -120.0f;
    float chaseHeight = 40.0f;
    float chaseSideOffset = 0.0f;
    // Vertical field of view in degrees (60; lower while zoomed).
    float fieldOfView = 60.0f;
    // Running number of the camera-path entries (from 1).
    int cameraPathIndex = 1;
    // The last fire attempt and the last camera-path check.
    CoolDownClock lastShotTime;
    CoolDownClock pathDumpTime;

    // Every value as at the start of the run.
    void reset() { *this = ControllerState{}; }
};

extern ControllerState g_controllerState;

// The names the game's code uses for the fields.
inline bool& g_onGround = g_controllerState.onGround;
inline float& g_jumpTimer = g_controllerState.jumpTimer;
inline float& g_chaseDistance = g_controllerState.chaseDistance;
inline float& g_chaseHeight = g_controllerState.chaseHeight;
inline float& g_chaseSideOffset = g_controllerState.chaseSideOffset;
inline float& g_fieldOfView = g_controllerState.fieldOfView;
inline int& g_cameraPathIndex = g_controllerState.cameraPathIndex;
inline CoolDownClock& g_lastShotTime = g_controllerState.lastShotTime;
inline CoolDownClock& g_pathDumpTime = g_controllerState.pathDumpTime;
