// The process-wide objects of the shell, constructed in the game's fixed order
// (see InitOrder.h): the settings first (they read "kelvaron.ini"), then the
// debug log (closed until the window's creation opens it).
#include "shell/DebugLog.h"
#include "shell/InitOrder.h"
#include "shell/Settings.h"

Settings g_settings KV_INIT_ORDER(SETTINGS);
DebugLog g_debugLog KV_INIT_ORDER(DEBUG_LOG);
