// The one pickup manager, built at its place in the construction order
// (after the collision radii, before the cut-scene director).
#include "items/PowerupManager.h"

#include "core/InitOrder.h"

PowerupManager g_powerups KV_INIT_ORDER(POWERUP_MANAGER);
