// The shell's process-wide objects that other files reach (the settings,
// the debug log, the camera and the frustum have headers of their own).
#pragma once

#include "shell/Timer.h"

class Game;

// The one game object, created during static construction (null when it
// could not be allocated) and never deleted.
extern Game* g_game;
// Stopwatch of the frames-per-second figure.
extern Timer g_fpsTimer;
