// The flame damage pass. Dead enemies are not skipped: one in the flames
// takes the kill branch again without a quip, and a dead end boss in
// deathmatch is moved to another deathmatch start.
#include "effects/FlameDamage.h"

#include "actors/Enemy.h"
#include "core/Settings.h"
#include "effects/EffectsHooks.h"
#include "platform/Clock.h"
#include "world/World.h"

EffectsHooks g_effectsHooks;

namespace {

constexpr float kFlameReach = 150.0f;
constexpr float kFlameDamage = 0.1f;
constexpr uint64_t kKillQuipMs = 5000;
constexpr int kEndBoss = 3;
// Animation keys and AI states of the reaction.
constexpr int kChaseAnimation = 40;
constexpr int kBossDeathAnimation = 184;
constexpr int kDeathAnimation = 178;
constexpr int kChaseState = 7;
constexpr int kDeadState = 8;
constexpr int kRoamState = 9;

// The tick of the last kill quip; taken from the tick at the first pass.
bool s_quipClockSet = false;
uint64_t s_lastQuipMs = 0;

void kill(Enemy& enemy)
{
    const uint64_t now = platform::tickMs();
    const bool wasAlive = enemy.alive;
    if (wasAlive && now - s_lastQuipMs > kKillQuipMs) {
        if (g_effectsHooks.playKillQuip)
            g_effectsHooks.playKillQuip();
        s_lastQuipMs = now;
    }
    enemy.loop = 0;
    enemy.alive = false;
    enemy.setAnimation(enemy.type == kEndBoss ? kBossDeathAnimation : kDeathAnimation);
    enemy.brain.state = kDeadState;
    if (enemy.type != kEndBoss)
        return;
    if (g_settings.deathmatchMode) {
        enemy.setAnimation(kChaseAnimation);
        enemy.brain.state = kRoamState;
        if (g_world)
            enemy.position = g_world->randomDeathmatchStart();
        enemy.loop = 1;
        enemy.alive = true;
    } else if (wasAlive) {
        // The level's end waits for the boss: a flame kill counts like a shot.
        g_settings.bossKilled = true;
    }
}

} // namespace

void burnEnemies(const Vector3& position)
{
    if (!s_quipClockSet) {
        s_quipClockSet = true;
        s_lastQuipMs = platform::tickMs();
    }
    for (int i = 0; i < g_enemyCount; ++i) {
        Enemy& enemy = g_enemies[i];
        // The whole distance below 150 is the distance below 150 (it is never
        // negative); comparing as a float keeps a far-off or broken position
        // out of an integer conversion.
        if (!(position.distanceTo(enemy.position) < kFlameReach))
            continue;
        enemy.health -= kFlameDamage;
        if (enemy.health > 0.0f) {
            enemy.brain.state = kChaseState;
            enemy.setAnimation(kChaseAnimation);
        } else {
            kill(enemy);
        }
    }
}

void resetFlameQuipClock()
{
    s_quipClockSet = false;
    s_lastQuipMs = 0;
}
