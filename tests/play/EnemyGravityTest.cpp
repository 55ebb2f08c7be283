// The enemies' gravity in the controller's frame: every enemy within 3000 of
// the eye falls by a mode-1 move of its own packet, dead ones and in fly mode
// too; one farther away stays where it is.
#include "PlayerFixture.h"

#include "core/Settings.h"
#include "play/GameSounds.h"

namespace {

class EnemyGravity : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        start({gamefix::enemy(1, 200, 300, 200), gamefix::enemy(2, -200, 300, 200),
               gamefix::enemy(1, 4000, 300, 0)});
        ASSERT_EQ(g_enemyCount, 3);
        land(); // the enemies land too: each test lifts them again
        for (int i = 0; i < g_enemyCount; ++i)
            start_[i] = Vector3(g_enemies[i].position.x, 300.0f, g_enemies[i].position.z);
    }
    Vector3 start_[3];
};

TEST_F(EnemyGravity, EnemiesNearTheEyeFallDeadOrAliveAndFarOnesStay)
{
    g_enemies[1].alive = false;
    for (int i = 0; i < g_enemyCount; ++i)
        g_enemies[i].position = start_[i];
    ASSERT_LT(player().position.distanceTo(g_enemies[0].position), 3000.0f);
    ASSERT_GT(player().position.distanceTo(g_enemies[2].position), 3000.0f);

    control();

    EXPECT_LT(g_enemies[0].position.y, start_[0].y - 20.0f) << "a living enemy falls";
    EXPECT_LT(g_enemies[1].position.y, start_[1].y - 20.0f) << "a dead one too";
    EXPECT_EQ(g_enemies[2].position.y, start_[2].y) << "beyond 3000 of the eye";
    EXPECT_EQ(g_enemies[0].position.x, start_[0].x);

    // They come to rest on the floor and stay there.
    control(40);
    const float rested = g_enemies[0].position.y;
    EXPECT_GT(rested, 0.0f);
    control(3);
    EXPECT_EQ(g_enemies[0].position.y, rested);
}

TEST_F(EnemyGravity, InFlyModeTheEnemiesStillFall)
{
    g_settings.flyMode = true;
    g_enemies[0].position = start_[0];
    control();
    EXPECT_LT(g_enemies[0].position.y, start_[0].y - 20.0f);
    g_settings.flyMode = false;
}

} // namespace
