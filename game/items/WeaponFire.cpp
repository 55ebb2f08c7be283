// Firing: the launch into the lowest free slot of the pool, the player's
// shot with its ammunition and its alert of idle enemies, and the enemies'
// shot with its check of the first 60 units.
#include <cmath>

#include "actors/GameNumbers.h"
#include "actors/Player.h"
#include "items/ProjectileHits.h"
#include "items/WeaponSystem.h"
#include "world/World.h"

namespace {

constexpr float kEnemyShotClearance = 60.0f;

bool isWeapon(int w)
{
    return w >= 0 && w < kWeaponCount;
}

// A direction a projectile can fly along: finite and not zero.
bool usableDirection(const Vector3& d)
{
    const float l = d.length();
    return std::isfinite(l) && l > 0.0f;
}

} // namespace

int WeaponSystem::launch(const Vector3& origin, const Vector3& direction, int weapon)
{
    if (!isWeapon(weapon) || !usableDirection(direction))
        return -1;
    Projectile shot(origin, direction, damage[weapon], speed[weapon], trailType[weapon], weapon);
    const float step = shot.velocity.length();
    if (!std::isfinite(step) || step <= 0.0f)
        return -1;
    for (int i = 0; i < kProjectileSlots; ++i) {
        if (!projectiles[i].active) {
            projectiles[i] = shot;
            return i;
        }
    }
    return -1;
}

void WeaponSystem::firePlayer(const Vector3& position, const Vector3& direction, int weapon)
{
    if (!isWeapon(weapon) || ammo[weapon] <= 0)
        return;
    ammo[weapon] -= 1;
    launch(position, direction, weapon);

    // The alert, by the player's current weapon, also when the pool was full.
    Vector3 from = g_player ? g_player->position : position;
    int current = g_player && isWeapon(g_player->weapon) ? g_player->weapon : weapon;
    const float radius = alertRadius[current];
    for (int i = 0; i < g_enemyCount; ++i) {
        Enemy& enemy = g_enemies[i];
        if (enemy.brain.state == BrainState::kIdle &&
            projectilehits::wholeDistance(enemy.position, from) < radius)
            enemy.brain.state = BrainState::kWander;
    }
}

void WeaponSystem::fireEnemy(const Vector3& origin, const Vector3& direction, int weapon)
{
    if (!usableDirection(direction))
        return;
    if (g_world) {
        Vector3 reach = direction;
        reach.setLength(kEnemyShotClearance);
        bool hit = false;
        Vector3 normal;
        g_world->traceSmall(origin, reach, &hit, &normal);
        if (hit)
            return;
    }
    launch(origin, direction, weapon);
}
