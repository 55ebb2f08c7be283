// The weapons: the seven weapons' tables (damage, speed, trail, refire
// interval, alert radius, owned, ammunition) and the pool of projectiles,
// one member of the game object.
//
// The tables, the pool and the projectile update will be built here with the
// weapons; until then init and updateProjectiles do nothing.
#pragma once

class WeaponSystem {
public:
    // Fills the weapon tables (once, at the game's start-up).
    void init() {}
    // Moves every live projectile one step and resolves its hits.
    void updateProjectiles() {}
};
