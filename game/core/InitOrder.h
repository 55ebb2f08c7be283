// Construction order of the process-wide objects, which live in several
// source files: each definition carries KV_INIT_ORDER(<name>) so that they are
// built in the game's fixed order (sound system before the sounds, settings
// before the game object, and so on) and destroyed in the reverse order.
#pragma once

#define KV_INIT_PRIORITY_GRAVITY 1000
#define KV_INIT_PRIORITY_SOUND_SYSTEM 1010
#define KV_INIT_PRIORITY_SOUND_SYSTEM_END 1015
#define KV_INIT_PRIORITY_SOUNDS 1020
#define KV_INIT_PRIORITY_FRAME_TIMER 1030
#define KV_INIT_PRIORITY_CAMERA_PATH_LOG 1040
#define KV_INIT_PRIORITY_COLLISION_RADII 1100
#define KV_INIT_PRIORITY_POWERUP_MANAGER 1110
#define KV_INIT_PRIORITY_CUTSCENE_DIRECTOR 1120
#define KV_INIT_PRIORITY_PROGRESS_WINDOW 1130
#define KV_INIT_PRIORITY_SETTINGS 1200
#define KV_INIT_PRIORITY_GAME 1210
#define KV_INIT_PRIORITY_DEBUG_LOG 1220
#define KV_INIT_PRIORITY_FPS_TIMER 1230
#define KV_INIT_PRIORITY_FRUSTUM 1240
#define KV_INIT_PRIORITY_CAMERA 1250

#define KV_INIT_ORDER(name) __attribute__((init_priority(KV_INIT_PRIORITY_##name)))
