// The weapon tables as the game starts with them, the projectile record and
// the trail each projectile leaves in flight.
#include <cstdlib>

#include "effects/Particle.h"
#include "items/ShotEffects.h"
#include "items/WeaponSystem.h"

namespace {

// The trail a projectile leaves in flight (Projectile::trailType).
enum Trail : int {
    kNoTrail = 0,
    kDartTrail = 1,
    kLauncherTrail = 2,
    kFlameTrail = 3,
    kEnemyTrail = 4
};

struct WeaponRow {
    float damage;
    float speed;
    int trailType;
    float refireInterval;
    float alertRadius;
    bool owned;
};

// By weapon number. The flame sleeve fires particles, so of its row only
// the refire interval counts; weapon 6 is the enemies' and never the
// player's: not owned, no ammunition.
constexpr WeaponRow kWeaponRows[kWeaponCount] = {
    {10, 30, kNoTrail, 1200, 1400, true},       // handgun
    {10, 60, kNoTrail, 40, 1400, true},         // machine gun
    {50, 60, kDartTrail, 200, 100, false},      // ASR
    {50, 50, kLauncherTrail, 500, 3000, false}, // anti-matter launcher
    {100, 40, kFlameTrail, 0, 200, false},      // flame sleeve
    {50, 25, kNoTrail, 90, 9000, false},        // the one no pickup gives
    {1000, 50, kEnemyTrail, 500, 3000, false},  // the enemies' weapon
};

} // namespace

Projectile::Projectile(const Vector3& origin, const Vector3& direction, float damage_, float speed_,
                       int trailType_, int weapon_)
    : position(origin), velocity(direction), active(true), damage(damage_), speed(speed_),
      trailType(trailType_), weapon(weapon_)
{
    velocity.normalize();
    velocity = velocity * speed;
}

void Projectile::emitTrail()
{
    ShotEffects& fx = shotEffects();
    switch (trailType) {
    case kDartTrail:
        fx.emit(position, 5, kBlueTrail);
        break;
    case kLauncherTrail:
        fx.emit(position, std::rand() % 16 + 10, kSmoke);
        fx.emit(position, std::rand() % 5 + 5, kSpark);
        break;
    case kFlameTrail:
        fx.emit(position, std::rand() % 5 + 5, kFlame);
        break;
    case kEnemyTrail:
        fx.emit(position, std::rand() % 15 + 15, kBlueGlow);
        fx.emit(position, std::rand() % 5 + 5, kBlueSpark);
        fx.emit(position, std::rand() % 10, kFountainSpray);
        break;
    default:
        break;
    }
}

void WeaponSystem::init()
{
    for (int w = 0; w < kWeaponCount; ++w) {
        const WeaponRow& row = kWeaponRows[w];
        damage[w] = row.damage;
        speed[w] = row.speed;
        trailType[w] = row.trailType;
        refireInterval[w] = row.refireInterval;
        alertRadius[w] = row.alertRadius;
        owned[w] = row.owned;
        ammo[w] = 0;
    }
}
