// The process-wide objects of the shell, constructed in the game's fixed order
// (see InitOrder.h): the settings first (they read "kelvaron.ini"), then the
// game object, the debug log (closed until the window's creation opens it)
// and the frames-per-second timer (running from here). The frustum and the
// camera follow in their own files.
#include "shell/Globals.h"

#include "play/Game.h"
#include "shell/DebugLog.h"
#include "shell/InitOrder.h"
#include "shell/Settings.h"

#include <new>

Settings g_settings KV_INIT_ORDER(SETTINGS);

Game* g_game = nullptr;

namespace {

// Creates the game object at its place in the construction order.
struct GameCreation {
    GameCreation() { g_game = new (std::nothrow) Game; }
};

GameCreation s_gameCreation KV_INIT_ORDER(GAME);

} // namespace

DebugLog g_debugLog KV_INIT_ORDER(DEBUG_LOG);
Timer g_fpsTimer KV_INIT_ORDER(FPS_TIMER);
