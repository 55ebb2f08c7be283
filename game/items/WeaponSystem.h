// The weapons: the seven weapons' tables (damage, speed, trail, refire
// interval, alert radius, owned, ammunition) and the pool of 1000
// projectiles, one member of the game object. Weapon numbers: 0 handgun,
// 1 machine gun, 2 ASR, 3 anti-matter launcher, 4 flame sleeve, 5 the one no
// pickup gives, 6 the enemies' weapon.
#pragma once

#include "core/Vector3.h"

constexpr int kWeaponCount = 7;
constexpr int kProjectileSlots = 1000;

// One shot in flight; a new slot is inactive.
class Projectile {
public:
    Projectile() : position(0.0f, 0.0f, 0.0f), velocity(0.0f, 0.0f, 0.0f) {}
    // A live projectile whose velocity is `direction` scaled to `speed`.
    Projectile(const Vector3& origin, const Vector3& direction, float damage, float speed,
               int trailType, int weapon);

    // The particles it leaves this frame, by its trail type.
    void emitTrail();

    Vector3 position;
    Vector3 velocity; // step per frame
    bool active = false;
    float damage = 0.0f;
    float speed = 0.0f;
    int trailType = 0;
    int weapon = 0;
};

class WeaponSystem {
public:
    // Fills the weapon tables (once, at the game's start-up).
    void init();
    // The player's shot of weapon `weapon` from `position` along `direction`:
    // one unit of ammunition, the launch, then the alert of idle enemies.
    void firePlayer(const Vector3& position, const Vector3& direction, int weapon);
    // An enemy's shot; dropped when its first 60 units meet the level.
    void fireEnemy(const Vector3& origin, const Vector3& direction, int weapon);
    // Moves every live projectile one step and resolves its hits.
    void updateProjectiles();

    // Puts a projectile of the weapon's row into the lowest inactive slot;
    // the slot's index, or -1 when the pool is full or the direction gives no
    // velocity (zero or not a number).
    int launch(const Vector3& origin, const Vector3& direction, int weapon);

    float damage[kWeaponCount] = {};
    float speed[kWeaponCount] = {};
    int trailType[kWeaponCount] = {};
    float refireInterval[kWeaponCount] = {}; // ms between two of the player's fire attempts
    float alertRadius[kWeaponCount] = {};
    bool owned[kWeaponCount] = {};
    int ammo[kWeaponCount] = {};
    Projectile projectiles[kProjectileSlots];
};
