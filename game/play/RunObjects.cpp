// The game's process-wide objects that are not sounds.
#include "play/RunObjects.h"

#include "core/InitOrder.h"

Vector3 g_gravity KV_INIT_ORDER(GRAVITY)(0.0f, -30.0f, 0.0f);
Timer g_frameTimer KV_INIT_ORDER(FRAME_TIMER);
DebugLog g_cameraPathLog KV_INIT_ORDER(CAMERA_PATH_LOG);
