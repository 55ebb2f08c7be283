// The projectile update: every live projectile, in slot order, moves one
// step through the level and then hits the wall it met, or, still in
// flight, leaves its trail, hurts the player when near and hits every living
// enemy on its line. A projectile more than 100 units outside the level's
// root box is dropped, so one that left the level frees its slot.
#include "items/ProjectileHits.h"
#include "items/WeaponSystem.h"
#include "platform/Clock.h"
#include "world/World.h"

namespace {

constexpr float kOutsideMargin = 100.0f;

// Whether p lies more than the margin outside the root box (always, with
// no level to fly through).
bool leftTheLevel(const World& world, const Vector3& p)
{
    const OctreeNode* root = world.octreeRoot;
    if (!root)
        return true;
    return p.x < root->minX - kOutsideMargin || p.x > root->maxX + kOutsideMargin ||
           p.y < root->minY - kOutsideMargin || p.y > root->maxY + kOutsideMargin ||
           p.z < root->minZ - kOutsideMargin || p.z > root->maxZ + kOutsideMargin;
}

} // namespace

void WeaponSystem::updateProjectiles()
{
    projectilehits::startQuipClocks(platform::tickMs());
    World* world = g_world;
    if (!world)
        return;
    for (Projectile& shot : projectiles) {
        if (!shot.active)
            continue;
        bool hit = false;
        Vector3 normal(0.0f, 0.0f, 0.0f);
        shot.position = world->traceSmall(shot.position, shot.velocity, &hit, &normal);
        if (hit) {
            projectilehits::hitWall(shot, normal);
            shot.active = false;
            continue;
        }
        if (leftTheLevel(*world, shot.position)) {
            shot.active = false;
            continue;
        }
        shot.emitTrail();
        projectilehits::hurtPlayerNear(shot);
        for (int i = 0; i < g_enemyCount; ++i) {
            Enemy& enemy = g_enemies[i];
            if (!enemy.alive)
                continue;
            int part = enemy.hitTest(shot.position, shot.velocity, shot.weapon);
            if (part != -1) {
                projectilehits::hitEnemy(enemy, part, shot);
                shot.active = false;
            }
        }
    }
}
