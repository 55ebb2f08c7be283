// Soak test of the enemy AI: ten enemies of each type, of mixed health and
// states, in a closed room with an AI path and health packs, around a player
// who walks a circle, for 10,000 frames; every position stays a number and
// inside the room, every state one of the table's.
#include "EnemyAiFixture.h"

#include <cmath>
#include <set>

#include "items/PowerupManager.h"

using enemytest::kRoomHalf;
using enemytest::kRoomHeight;
using enemytest::kStand;

TEST_F(EnemyAiTest, SoakTenOfEachTypeStayInsideTheRoom)
{
    std::vector<levelfile::Entity> entities;
    const int healths[] = {100, 250, 60, 35, 15, 150, 10, 500, 45, 25};
    for (int type = 0; type < 5; ++type) {
        for (int k = 0; k < 10; ++k) {
            const float angle = static_cast<float>(type * 10 + k) * 0.37f;
            entities.push_back(enemytest::enemy(type, std::cos(angle) * (200.0f + 15.0f * k),
                                                kStand, std::sin(angle) * (200.0f + 15.0f * k),
                                                healths[k]));
        }
    }
    ASSERT_NO_FATAL_FAILURE(
        loadRoom(entities, "800 0 800\n-800 0 800\n-800 0 -800\n800 0 -800\n0 0 0\nE\n"));
    ASSERT_EQ(g_enemyCount, 50);
    Powerup packs[3];
    for (int i = 0; i < 3; ++i) {
        packs[i].type = 1005 + i;
        packs[i].available = true;
        packs[i].position = Vector3(-600.0f + 600.0f * i, 20, 500);
    }
    Powerup* savedItems = g_powerups.items;
    const int savedCount = g_powerups.itemCount;
    g_powerups.items = packs;
    g_powerups.itemCount = 3;
    for (int i = 0; i < g_enemyCount; ++i)
        g_enemies[i].brain.state = i % 3 == 0 ? 1 : g_enemies[i].brain.state;

    const std::set<int> states = {0, 1, 2, 3, 5, 7, 8, 9};
    int moved = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        const float a = static_cast<float>(frame) * 0.01f;
        player.position = Vector3(std::cos(a) * 500.0f, kStand, std::sin(a) * 500.0f);
        if (frame % 1000 == 999)
            g_enemies[frame / 1000].brain.state = 1; // gunfire alerts one
        for (int i = 0; i < g_enemyCount; ++i) {
            const Vector3 before = g_enemies[i].position;
            update(i);
            moved += !(before.x == g_enemies[i].position.x && before.z == g_enemies[i].position.z);
        }
        clock.advanceMs(30);
    }
    g_powerups.items = savedItems;
    g_powerups.itemCount = savedCount;

    EXPECT_GT(moved, 100000);
    EXPECT_GT(shots.size(), 100u);
    for (int i = 0; i < g_enemyCount; ++i) {
        SCOPED_TRACE(i);
        const Enemy& e = g_enemies[i];
        ASSERT_TRUE(std::isfinite(e.position.x) && std::isfinite(e.position.y) &&
                    std::isfinite(e.position.z));
        EXPECT_LT(std::fabs(e.position.x), kRoomHalf);
        EXPECT_LT(std::fabs(e.position.z), kRoomHalf);
        EXPECT_GT(e.position.y, 0.0f);
        EXPECT_LT(e.position.y, kRoomHeight);
        EXPECT_TRUE(std::isfinite(e.yaw));
        EXPECT_TRUE(states.count(e.brain.state)) << e.brain.state;
    }
}
