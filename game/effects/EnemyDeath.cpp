// The death an enemy dies, by a shot or in the flames.
#include "effects/EnemyDeath.h"

#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "core/Settings.h"
#include "world/World.h"

void setEnemyDead(Enemy& enemy, int deathKey)
{
    const bool boss = enemy.type == EnemyType::kEndBoss;
    enemy.loop = 0;
    enemy.alive = false;
    // The end boss always gets its own death animation, whatever deathKey is passed.
    enemy.setAnimation(boss ? AnimKey::kBossDeath : deathKey);
    enemy.brain.state = BrainState::kDead;
    // Every enemy other than a deathmatch end boss stops here and stays dead.
    if (!boss || !g_settings.deathmatchMode)
        return;
    enemy.setAnimation(AnimKey::kRun);
    enemy.brain.state = BrainState::kRoam;
    // With no world, the boss revives at its current position.
    if (g_world)
        enemy.position = g_world->randomDeathmatchStart();
    enemy.loop = 1;
    enemy.alive = true;
}
