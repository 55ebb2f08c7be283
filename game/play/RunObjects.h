// Lifetime: for the whole run.
// The game's process-wide objects that are not sounds, the gravity step, the frame timer and the
// camera-path log. Built during static construction in the places core/InitOrder.h gives them (the
// gravity before the sound system, the timer and the log after the sounds).
#pragma once

#include "core/DebugLog.h"
#include "core/Timer.h"
#include "core/Vector3.h"

// The per-frame gravity step (0, -30, 0).
extern Vector3 g_gravity;
// The frame's clock, running from its construction.
extern Timer g_frameTimer;
// The player controller's camera-path entries; never opened.
extern DebugLog g_cameraPathLog;
