// What a projectile does where it hits: at a wall dust and a mark, or the
// launcher's explosion with its sound and its splash on every enemy near;
// near the player the hurt of the launcher and the enemies' weapon; on an
// enemy the damage, the head shot, the chase or the kill with its quip, and
// the blood by weapon.
#include "items/ProjectileHits.h"

#include <cmath>
#include <cstdlib>

#include "actors/GameNumbers.h"
#include "actors/Player.h"
#include "core/Settings.h"
#include "effects/EnemyDeath.h"
#include "effects/HitDecal.h"
#include "effects/Particle.h"
#include "items/ShotEffects.h"
#include "items/WeaponSystem.h"
#include "platform/Clock.h"
#include "world/World.h"

namespace projectilehits {

namespace {

using WeaponId::kEnemyWeapon;
using WeaponId::kLauncher;
constexpr int kHeadPart = 5;
constexpr float kSplashRadius = 150.0f;
constexpr float kPlayerReach = 30.0f;
constexpr float kPlayerHurt = 20.0f;
constexpr float kMarkHalfSize = 3.0f;
constexpr int kMarkType = 0;
constexpr uint64_t kQuipPause = 5000;

QuipClocks s_clocks;

// Plays a quip when more than 5000 ms have passed since `clock`, which
// then restarts.
void quipAfterPause(uint64_t& clock, bool (ShotEffects::*quip)())
{
    const uint64_t now = platform::tickMs();
    if (now - clock > kQuipPause) {
        (shotEffects().*quip)();
        clock = now;
    }
}

Vector3 partCentre(const Enemy& enemy, int part)
{
    return part >= 0 && part < kEnemySpheres ? enemy.sphereCentre[part] : enemy.position;
}

void killEnemy(Enemy& enemy, int part)
{
    // A shot only reaches the living (Enemy::hitTest), so every kill plays
    // the quip after its pause and the end boss's always counts, deathmatch
    // or not.
    quipAfterPause(s_clocks.kill, &ShotEffects::killQuip);
    setEnemyDead(enemy, part == kHeadPart ? AnimKey::kHeadDeath : AnimKey::kDeath);
    if (enemy.type == EnemyType::kEndBoss)
        g_settings.bossKilled = true;
}

void bleed(const Enemy& enemy, int part, const Projectile& shot)
{
    ShotEffects& fx = shotEffects();
    Vector3 velocity = shot.velocity;
    velocity.setLength(static_cast<float>(std::rand() % 20 + 1));
    int count;
    switch (shot.weapon) {
    case WeaponId::kAsr:
        count = std::rand() % 100 + 30;
        velocity.setLength(200.0f);
        break;
    case WeaponId::kMachineGun:
        count = std::rand() % 10 + 10;
        break;
    case kLauncher:
        fx.spawnExplosion(shot.position);
        count = std::rand() % 200 + 50;
        break;
    default:
        count = std::rand() % 20 + 10;
        break;
    }
    const Vector3 centre = partCentre(enemy, part);
    fx.emitDirected(centre, velocity, std::rand() % 5 + 1, kBlood);
    fx.emit(centre, count, kGore);
}

} // namespace

QuipClocks& quipClocks()
{
    return s_clocks;
}

void startQuipClocks(uint64_t now)
{
    if (s_clocks.started)
        return;
    s_clocks.started = true;
    s_clocks.playerHurt = now;
    s_clocks.kill = now;
}

float wholeDistance(const Vector3& a, const Vector3& b)
{
    return std::trunc(std::fabs((a - b).length()));
}

void hitWall(const Projectile& shot, const Vector3& normal)
{
    ShotEffects& fx = shotEffects();
    fx.emit(shot.position, std::rand() % 16 + 1, kDust);
    if (shot.weapon != kLauncher) {
        Vector3 c[4];
        hitDecalCorners(shot.position, normal, kMarkHalfSize, c);
        fx.addDecal(c[0], c[1], c[2], c[3], kMarkType);
        return;
    }
    fx.explosionSound(shot.position);
    fx.spawnExplosion(shot.position);
    // The splash reaches through walls and the dead, and never kills.
    for (int i = 0; i < g_enemyCount; ++i) {
        Enemy& enemy = g_enemies[i];
        if (wholeDistance(enemy.position, shot.position) < kSplashRadius) {
            enemy.health -= shot.damage;
            fx.emit(enemy.sphereCentre[1], 40, kGore);
        }
    }
}

void hurtPlayerNear(const Projectile& shot)
{
    Player* player = g_player;
    if (!player || (shot.weapon != kEnemyWeapon && shot.weapon != kLauncher))
        return;
    if (wholeDistance(shot.position, player->position) > kPlayerReach)
        return;
    player->health -= kPlayerHurt;
    quipAfterPause(s_clocks.playerHurt, &ShotEffects::painQuip);
    ShotEffects& fx = shotEffects();
    fx.emitDirected(player->position, shot.velocity, std::rand() % 5 + 1, kBlood);
    fx.emit(player->position, std::rand() % 30 + 10, kGore);
}

void hitEnemy(Enemy& enemy, int part, const Projectile& shot)
{
    enemy.health -= shot.damage;
    if (part == kHeadPart)
        enemy.health = 0.0f;
    if (enemy.health > 0.0f) {
        enemy.brain.state = BrainState::kChase;
        enemy.setAnimation(AnimKey::kRun);
    } else {
        killEnemy(enemy, part);
    }
    bleed(enemy, part, shot);
}

} // namespace projectilehits
