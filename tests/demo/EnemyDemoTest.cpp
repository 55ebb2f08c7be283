// An enemy of the demo level 1 in the real game under Xvfb: a type-0 enemy
// with the player ahead along its facing chases, halts within 50 of the
// player, its contact lowers the player's health and a pain quip is played
// on the game's sound device (a pass-through recording tap in front of it);
// seen in first person from 200 units, a shrike's generated skin shows in the
// middle band where it stands, and not once it has been moved away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "audio/SoundSystem.h"
#include "core/Camera.h"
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
        if (g_enemies[i].type == EnemyType::kShrike && g_enemies[i].alive)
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
        chased = chased || enemy.brain.state == BrainState::kChase;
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

// The shrike's skin: purple cells, lit or in shade (grey walls, the floor,
// the lights' tints and the black clear colour do not pass).
bool shrikeSkin(const unsigned char* p)
{
    return p[2] > p[1] + 20 && p[0] > p[1] + 10;
}

TEST_F(EnemyDemo, AShrikeSeenFrom200UnitsShowsItsSkinWhereItStands)
{
    std::srand(19);
    game->init();
    g_settings.levelChangeRequested = true;
    game->frame();
    ASSERT_EQ(g_levelCounter, 1);

    int index = -1;
    for (int i = 0; i < g_enemyCount && index < 0; ++i)
        if (g_enemies[i].type == EnemyType::kShrike && g_enemies[i].alive)
            index = i;
    ASSERT_GE(index, 0) << "level 1 has a type-0 enemy";
    for (int i = 0; i < g_enemyCount; ++i)
        if (i != index)
            g_enemies[i].position = Vector3(1e5f, 1e5f, 1e5f);
    Enemy& enemy = g_enemies[index];
    for (int f = 0; f < 20; ++f)
        game->frame(); // the enemy comes to rest on the floor
    const Vector3 stands = enemy.position;

    // An eye 200 units off to one side or behind it (never ahead, where it
    // would see the player and come), on a line that meets no wall.
    World& world = game->stage.world;
    const Vector3 ahead(enemy.facing.x, 0.0f, enemy.facing.z);
    const Vector3 side(-ahead.z, 0.0f, ahead.x);
    Vector3 away(0, 0, 0);
    for (const Vector3& d : {ahead * -1.0f, side, side * -1.0f}) {
        bool hit = false;
        Vector3 normal;
        world.currentPacket = world.playerPacket;
        world.traceSmall(stands, d * 260.0f, &hit, &normal);
        if (!hit) {
            away = d;
            break;
        }
    }
    ASSERT_FALSE(away.isZero()) << "no free line of 200 units beside the enemy";
    g_settings.firstPersonMode = true;
    g_camera.resetOrientation();
    g_camera.setPosition(stands.x + away.x * 200, stands.y, stands.z + away.z * 200);
    for (int f = 0; f < 10; ++f) {
        const Vector3 eye = g_camera.getPosition();
        g_camera.setView(stands.x - eye.x, stands.y - eye.y, stands.z - eye.z);
        game->frame(); // the eye settles on the floor
    }
    EXPECT_EQ(enemy.brain.state, 0) << "it never saw the player";
    EXPECT_LT((enemy.position - stands).length(), 1.0f);
    const Vector3 eye = g_camera.getPosition();
    g_camera.setView(stands.x - eye.x, stands.y - eye.y, stands.z - eye.z);
    EXPECT_NEAR((eye - stands).length(), 200.0f, 20.0f);

    // The middle band is window rows 75..524; the enemy stands at its centre.
    const render::CapturedFrame seen = capture();
    const int centre = count(seen, 320, 150, 480, 450, shrikeSkin);
    const int sides =
        count(seen, 0, 75, 150, 524, shrikeSkin) + count(seen, 650, 75, 799, 524, shrikeSkin);
    enemy.position = Vector3(1e5f, 1e5f, 1e5f);
    const render::CapturedFrame gone = capture();
    const int centreGone = count(gone, 320, 150, 480, 450, shrikeSkin);
    EXPECT_GT(centre, 800) << "the skin where the enemy stands";
    EXPECT_GT(centre, 10 * sides) << "and not beside it";
    EXPECT_LT(centreGone * 20, centre) << "the colour went with the enemy";
}

} // namespace
