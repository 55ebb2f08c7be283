// The installed hooks of the weapons.
#include "items/WeaponHooks.h"

WeaponHooks g_weaponHooks;
