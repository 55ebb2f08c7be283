// Lifetime: for the whole run (the fire clocks start at their first use).
// What the enemy AI shares with the rest of the game: the enemy move through
// the world (the controller's gravity on the enemies moves them the same
// way), the two fire clocks of the shooting states and where the enemies'
// shots go. Enemy::update, Enemy::pickNextWaypoint and Enemy::steer (declared
// with the enemy record) are defined in EnemyUpdate.cpp and EnemyPath.cpp.
#pragma once

#include <cstdint>

#include "core/Vector3.h"

class Enemy;
class World;

// Moves the enemy, entry `index` of g_enemies, by `step` in enemy mode:
// g_currentEnemy is the enemy, the world's current packet its own
// (enemyPackets[index]), and its position the result of World::moveBody.
// A level without packets (not loaded) or an index of no packet moves nothing.
void moveEnemy(World& world, Enemy& enemy, int index, const Vector3& step);

// One clock per shooting state (3 strafing, 5 advancing), shared by all
// enemies: at most one shot is attempted per kEnemyFireIntervalMs in each
// state, by the first enemy that finds the clock expired. A clock starts at
// the tick of its first use.
constexpr uint64_t kEnemyFireIntervalMs = 1200;

struct EnemyFireClock {
    bool started = false;
    uint64_t lastShotMs = 0; // millisecond tick of the last attempt

    // True when more than the interval has passed since the last attempt
    // (ticks compared by difference).
    bool expired(uint64_t now);
};

extern EnemyFireClock g_strafeFireClock;  // state 3
extern EnemyFireClock g_advanceFireClock; // state 5

// Where the enemies' shots go: WeaponSystem::fireEnemy of the game object's
// weapons, unless a test installs another receiver.
using EnemyShot = void (*)(const Vector3& origin, const Vector3& direction, int weapon);
extern EnemyShot g_enemyShot;
void fireThroughGame(const Vector3& origin, const Vector3& direction, int weapon);
