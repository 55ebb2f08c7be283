// One AI step of an enemy: the body spheres follow it, it faces where it
// walks, looks for the player (through walls), chooses its state by type and
// health and acts on it: wanders, walks the AI path, strafes or advances
// while shooting, or chases. Also the enemy move through the world and the
// two fire clocks the shooting states share.
#include "play/EnemyUpdate.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "actors/Player.h"
#include "core/CollisionMath.h"
#include "platform/Clock.h"
#include "play/Game.h"
#include "world/World.h"
#include "world/WorldCollision.h"

EnemyFireClock g_strafeFireClock;
EnemyFireClock g_advanceFireClock;
EnemyShot g_enemyShot = fireThroughGame;

namespace {

constexpr float kStepLength = 10.0f;
// The radius of the sphere around the player that the sight ray must meet.
constexpr double kSightRadius = 60.0;
// Enemies other than type 2 fire the launcher from this height.
constexpr float kMuzzleHeight = 80.0f;

// `d` scaled to length 10; false for a step of no direction (a zero vector,
// or one too long to measure), which is no move.
bool stepAlong(Vector3 d, Vector3& step)
{
    const float length = d.length();
    if (!(length > 0.0f) || !std::isfinite(length))
        return false;
    step = d * (kStepLength / length);
    return true;
}

// facing = d, unless d is zero (the enemy stands on the point it turns to):
// then the previous facing stays, so it never becomes a zero vector. Every
// step goes along the new direction d, so a zero d is no move.
void faceTowards(Enemy& enemy, const Vector3& d)
{
    if (!d.isZero())
        enemy.facing = d;
}

// The sight ray along the facing meets the sphere of 60 around the player
// ahead of the enemy (walls are not looked at); from inside it, it doesn't.
void lookForPlayer(Enemy& enemy, const Player& player)
{
    const double t =
        intersectRaySphere(enemy.position, enemy.facing, player.position, kSightRadius);
    if (std::trunc(t) > 0.0)
        enemy.brain.state = BrainState::kChase;
}

void walk(World& world, Enemy& enemy, int index, const Vector3& direction)
{
    Vector3 step;
    if (stepAlong(direction, step))
        moveEnemy(world, enemy, index, step);
}

// A step towards the waypoint (or a health pack); without a waypoint the
// enemy stands.
void walkAlongPath(World& world, Enemy& enemy, int index)
{
    const Vector3 d = enemy.steer();
    faceTowards(enemy, d);
    walk(world, enemy, index, d);
}

// The shot of a shooting state, when its clock has run out; the clock
// restarts whether or not the weapons let a projectile leave.
void shoot(Enemy& enemy, const Player& player, EnemyFireClock& clock)
{
    const uint64_t now = platform::tickMs();
    if (!clock.expired(now))
        return;
    if (enemy.type == EnemyType::kOptikal) {
        g_enemyShot(enemy.position, enemy.facing, WeaponId::kEnemyWeapon);
    } else {
        const Vector3 muzzle = enemy.position + Vector3(0.0f, kMuzzleHeight, 0.0f);
        g_enemyShot(muzzle, player.position - muzzle, WeaponId::kLauncher);
    }
    clock.lastShotMs = now;
}

} // namespace

bool EnemyFireClock::expired(uint64_t now)
{
    if (!started) {
        started = true;
        lastShotMs = now;
    }
    return now - lastShotMs > kEnemyFireIntervalMs;
}

void fireThroughGame(const Vector3& origin, const Vector3& direction, int weapon)
{
    if (g_game)
        g_game->weapons.fireEnemy(origin, direction, weapon);
}

void moveEnemy(World& world, Enemy& enemy, int index, const Vector3& step)
{
    if (index < 0 || index >= kMaxEnemies || !world.enemyPackets[index])
        return;
    g_currentEnemy = &enemy;
    world.currentPacket = world.enemyPackets[index];
    enemy.position = world.moveBody(enemy.position, step, 1);
}

void Enemy::update(Player* player, World* world, int index)
{
    // One collision packet per enemy: the loader keeps at most kMaxEnemies.
    assert(index >= 0 && index < kMaxEnemies);
    if (!player || !world || index < 0 || index >= kMaxEnemies)
        return;
    if (!alive)
        return;

    placeSpheres();
    if (type == EnemyType::kRekkar)
        setAnimation(AnimKey::kStand);

    const float length = facing.length();
    if (length > 0.0f && std::isfinite(length))
        facing = facing * (1.0f / length);
    // Rounding can take the dot a little past 1; acos would give no number.
    const float along = std::clamp(facing.x, -1.0f, 1.0f);
    yaw = std::acos(along) * 180.0f / 3.141592f;
    if (facing.z > 0.0f)
        yaw = -yaw;

    lookForPlayer(*this, *player);
    brain.chooseState(health, type);

    using namespace BrainState;
    switch (brain.state) {
    case kWander:
        setAnimation(AnimKey::kSlowStand);
        if (std::rand() % 50 < 15)
            turn(static_cast<float>(std::rand() % 20 + 1));
        if (std::rand() % 100 < 50)
            walk(*world, *this, index, facing);
        lookForPlayer(*this, *player);
        break;
    case kPatrol:
        if (!patrolStarted) {
            waypoint = pickNextWaypoint(-999);
            patrolStarted = true;
        }
        setAnimation(AnimKey::kRun);
        walkAlongPath(*world, *this, index);
        break;
    case kStrafe:
        faceTowards(*this, player->position - position);
        shoot(*this, *player, g_strafeFireClock);
        walk(*world, *this, index, Vector3(0.0f, 1.0f, 0.0f).cross(player->position - position));
        break;
    case kAdvance:
        faceTowards(*this, player->position - position);
        shoot(*this, *player, g_advanceFireClock);
        walk(*world, *this, index, player->position - position);
        break;
    case kChase:
        if (type != EnemyType::kRekkar)
            setAnimation(AnimKey::kRun);
        faceTowards(*this, player->position - position);
        walk(*world, *this, index, player->position - position);
        break;
    case kRoam:
        if (waypoint == -1)
            waypoint = pickNextWaypoint(-999);
        setAnimation(AnimKey::kRun);
        walkAlongPath(*world, *this, index);
        break;
    default: // kIdle, kDead
        break;
    }
}
