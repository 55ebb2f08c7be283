// The weapon tables, the shots and the projectile update. For now they leave
// the tables and the pool as they are; the weapons are built here.
#include "items/WeaponSystem.h"

Projectile::Projectile(const Vector3& origin, const Vector3& direction, float damage_, float speed_,
                       int trailType_, int weapon_)
    : position(origin), velocity(direction), active(true), damage(damage_), speed(speed_),
      trailType(trailType_), weapon(weapon_)
{}

void Projectile::emitTrail() {}

void WeaponSystem::init() {}

void WeaponSystem::firePlayer(const Vector3& position, const Vector3& direction, int weapon)
{
    (void)position;
    (void)direction;
    (void)weapon;
}

void WeaponSystem::fireEnemy(const Vector3& origin, const Vector3& direction, int weapon)
{
    (void)origin;
    (void)direction;
    (void)weapon;
}

void WeaponSystem::updateProjectiles() {}
