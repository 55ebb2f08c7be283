// Lifetime: for the whole run.
// The shell's own process-wide object: the frames-per-second stopwatch (the
// settings, the debug log, the camera, the frustum and the game object have
// headers of their own).
#pragma once

#include "core/Timer.h"

// Stopwatch of the frames-per-second figure.
extern Timer g_fpsTimer;
