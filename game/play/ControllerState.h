// The player controller's process-wide state (it lasts the run; a level
// change and the respawn set only what they set themselves): the ground and
// jump state, the chase camera's offsets, the vertical field of view (which
// frame rendering sets as the 3D view's projection and which scales the
// mouse), the camera-path entry number and the fire and path-dump clocks.
#pragma once

#include "play/CoolDownClock.h"

// The last gravity step left the body where it was.
extern bool g_onGround;
// Frames spent in the air since the body left the ground; 0 on the ground.
extern float g_jumpTimer;
// Chase camera offsets: along the facing (negative: behind), above the
// trail point, and added to the world x coordinate.
extern float g_chaseDistance;
extern float g_chaseHeight;
extern float g_chaseSideOffset;
// Vertical field of view in degrees (60; lower while zoomed).
extern float g_fieldOfView;
// Running number of the camera-path entries (from 1).
extern int g_cameraPathIndex;
// The last fire attempt and the last camera-path check.
extern CoolDownClock g_lastShotTime;
extern CoolDownClock g_pathDumpTime;
