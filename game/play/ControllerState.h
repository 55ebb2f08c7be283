// The player controller's process-wide state that other parts of the game
// read: the vertical field of view (60 degrees, lower while zoomed), which
// frame rendering sets as the 3D view's projection every frame.
#pragma once

extern float g_fieldOfView;
