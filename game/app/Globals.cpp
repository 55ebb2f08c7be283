// The frames-per-second timer, running from its place in the construction
// order (see core/InitOrder.h: after the settings, the game object and the
// debug log, before the frustum and the camera).
#include "app/Globals.h"

#include "core/InitOrder.h"

Timer g_fpsTimer KV_INIT_ORDER(FPS_TIMER);
