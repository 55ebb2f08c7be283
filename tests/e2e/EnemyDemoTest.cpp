// An enemy of the demo level 1 in the real game under Xvfb: a type-0 enemy
// with the player ahead along its facing chases, halts within 50 of the
// player, its contact lowers the player's health and a pain quip is played
// on the game's sound device (a pass-through recording tap in front of it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "actors/Enemy.h"
#include "audio/SoundSystem.h"
#include "platform/doubles/SoundTap.h"
#include "play/GameSounds.h" // before the fixture: its release reads g_enemyVoices
#include "support/DemoGameFixture.h"
#include "world/World.h"

namespace {

using EnemyDemo = testsupport::DemoGameFixture;

int pains(const platform::SoundTapDevice& tap)
{
    int n = 0;
    for (const auto& e : tap.log->events)
        n += e.action == "play once" && e.file.find("kivoisms/pain/") != std::string::npos;
    return n;
}

TEST_F(EnemyDemo, ATypeZeroEnemyChasesHaltsAndHurtsThePlayerWithAPainQuip)
{
    std::srand(19);
    ASSERT_TRUE(g_soundSystem.device) << "no sound device to tap";
    auto inner = g_soundSystem.device;
    auto tap = std::make_shared<platform::SoundTapDevice>(inner);
    g_soundSystem.device = tap;
    game->init();
    g_settings.levelChangeRequested = true;
    game->frame();
    ASSERT_EQ(g_levelCounter, 1);
    ASSERT_FALSE(g_settings.inMenu);

    int index = -1;
    for (int i = 0; i < g_enemyCount && index < 0; ++i)
        if (g_enemies[i].type == 0 && g_enemies[i].alive)
            index = i;
    ASSERT_GE(index, 0) << "level 1 has a type-0 enemy";
    Enemy& enemy = g_enemies[index];
    // Only this enemy takes part: the others are sent far away and killed.
    for (int i = 0; i < g_enemyCount; ++i)
        if (i != index) {
            g_enemies[i].alive = false;
            g_enemies[i].position = Vector3(1e5f, 1e5f, 1e5f);
        }
    Player& player = game->player;
    ASSERT_NEAR(enemy.facing.length(), 1.0f, 1e-3f);
    player.position = enemy.position + enemy.facing * 250.0f;
    player.facing = enemy.facing * -1.0f;
    player.health = 100.0f;
    const float start = (enemy.position - player.position).length();

    bool chased = false;
    float nearest = start;
    for (int f = 0; f < 400 && nearest > 50.0f; ++f) {
        game->frame();
        chased = chased || enemy.brain.state == 7;
        nearest = std::min(nearest, (enemy.position - player.position).length());
    }
    EXPECT_TRUE(chased) << "the enemy saw the player and chased";
    EXPECT_LT(nearest, start - 100.0f) << "the distance shrank";
    EXPECT_LT(nearest, 60.0f);

    // Halted: it stays where it stopped, and touches the player.
    const Vector3 halted = enemy.position;
    for (int f = 0; f < 120 && player.health >= 100.0f; ++f)
        game->frame();
    EXPECT_LT((enemy.position - halted).length(), 1.0f) << "the enemy stops closing";
    EXPECT_LT(player.health, 100.0f) << "contact damage";
    // A contact quip waits 5 s from the first contact test of the level.
    for (int f = 0; f < 2000 && pains(*tap) == 0; ++f) {
        game->frame();
        player.health = std::max(player.health, 50.0f);
    }
    EXPECT_GE(pains(*tap), 1) << "a pain quip reached the sound device";

    g_soundSystem.device = inner;
}

} // namespace
