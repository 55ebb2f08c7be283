// Where an enemy's shot goes: the enemy AI fires through fireEnemyShot and
// the game, which owns the weapon system above the actors, installs the
// receiver (WeaponSystem::fireEnemy). Without one a shot goes nowhere.
#pragma once

#include "core/Vector3.h"

using EnemyShotReceiver = void (*)(const Vector3& origin, const Vector3& direction, int weapon);

extern EnemyShotReceiver g_enemyShotReceiver;

// An enemy's shot of `weapon` from `origin` along `direction`.
void fireEnemyShot(const Vector3& origin, const Vector3& direction, int weapon);
