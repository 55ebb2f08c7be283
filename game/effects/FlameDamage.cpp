// The flame damage pass. Dead enemies are not skipped: one in the flames
// takes the kill branch again without a quip, and a dead end boss in
// deathmatch is moved to another deathmatch start.
#include "effects/FlameDamage.h"

#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "core/Settings.h"
#include "effects/EffectsHooks.h"
#include "effects/EnemyDeath.h"
#include "platform/Clock.h"
#include "world/World.h"

namespace {

constexpr float kFlameReach = 150.0f;
constexpr float kFlameDamage = 0.1f;
constexpr uint64_t kKillQuipMs = 5000;

// The tick of the last kill quip; taken from the tick at the first pass.
bool s_quipClockSet = false;
uint64_t s_lastQuipMs = 0;

void kill(Enemy& enemy)
{
    // Unlike a shot, the flames reach the dead too: only the death of a
    // living enemy plays the quip, and only a living end boss's counts for
    // the level's end (never in deathmatch, where it comes straight back).
    const bool wasAlive = enemy.alive;
    const uint64_t now = platform::tickMs();
    if (wasAlive && now - s_lastQuipMs > kKillQuipMs) {
        if (Quip* quip = g_effectsHooks.killQuip)
            quip->play();
        s_lastQuipMs = now;
    }
    setEnemyDead(enemy, AnimKey::kDeath);
    if (enemy.type == EnemyType::kEndBoss && wasAlive && !g_settings.deathmatchMode)
        g_settings.bossKilled = true;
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
            enemy.brain.state = BrainState::kChase;
            enemy.setAnimation(AnimKey::kRun);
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
