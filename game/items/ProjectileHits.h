// The parts of the projectile update: a projectile's wall hit, its hit on
// the player and its hit on an enemy, with the update's two quip clocks.
// Shared by the files of the weapon system only.
#pragma once

#include <cstdint>

class Enemy;
class Projectile;
class Vector3;

namespace projectilehits {

// The player-hurt and kill quip clocks: millisecond ticks, both taken at the
// first projectile update and compared by difference.
struct QuipClocks {
    bool started = false;
    uint64_t playerHurt = 0;
    uint64_t kill = 0;
};
QuipClocks& quipClocks();
// Takes both clocks from `now` unless they have been taken already.
void startQuipClocks(uint64_t now);

// The distance between two points, truncated to a whole number (as a float,
// so that far points need no integer conversion).
float wholeDistance(const Vector3& a, const Vector3& b);

// The projectile met the level at its position with the wall's normal:
// dust, then the launcher's explosion with its splash or a wall mark.
void hitWall(const Projectile& shot, const Vector3& normal);
// A weapon 3 or 6 projectile within 30 of the player hurts it (it flies on).
void hurtPlayerNear(const Projectile& shot);
// The hit of `enemy` at body part `part`: damage, head shot, the chase or
// the kill, and the blood by weapon.
void hitEnemy(Enemy& enemy, int part, const Projectile& shot);

} // namespace projectilehits
