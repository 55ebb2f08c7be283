// The enemies a level load sets up from its "Enemy" entities: type and
// health from the properties, the type's spheres and first state, the
// standing range, the facing and the visited flags per AI path node.
#include "WorldTestSupport.h"

using fixtures::floorQuad;
using fixtures::levelWith;
using fixtures::pointEntity;

TEST_F(WorldTest, LoadedEnemiesAreSetUpByType)
{
    // The AI path file for the level gives two node lines, and the loop below checks one visited
    // flag for each of them.
    writeFile("levels/Level1.ai", "100 0 0\n0 0 100\nE\n");
    levelfile::Level level = levelWith({floorQuad(-500, -500, 1000, 0)});
    // With no Type property, this enemy loads as type 0 with health 100, as the first row expects.
    level.entities.push_back(pointEntity("Enemy", 1, 40, 3));
    level.entities.push_back(pointEntity("Enemy", 4, 40, 6).property("Type", "3"));
    level.entities.push_back(pointEntity("Enemy", 7, 40, 9).property("Type", "2"));
    level.entities.push_back(
        pointEntity("Enemy", 0, 40, 0).property("Type", "4").property("health", "30"));
    // Type 7 has no body spheres, so its row expects radius 0, and the log line checked at the end
    // must appear.
    level.entities.push_back(pointEntity("Enemy", 0, 40, 0).property("Type", "7"));
    ASSERT_EQ(loadLevel(level), kLoadOk);
    ASSERT_EQ(g_enemyCount, 5);

    struct Row {
        int type;
        float health;
        int state;
        float radius1;
        float height1;
    };
    // Rows follow entity order: type, health, first state, radius of sphere 1, and that sphere's
    // lift above the entity's y of 40. Only type 3 starts in state 9, with sphere 1 raised by 30.
    const Row rows[] = {{0, 100, 0, 26, 0},
                        {3, 100, 9, 40, 30},
                        {2, 100, 0, 20, 0},
                        {4, 30, 0, 5, 0},
                        {7, 100, 0, 0, 0}};
    for (int i = 0; i < g_enemyCount; ++i) {
        SCOPED_TRACE(i);
        const Enemy& e = g_enemies[i];
        EXPECT_EQ(e.type, rows[i].type);
        EXPECT_EQ(e.health, rows[i].health);
        EXPECT_EQ(e.brain.state, rows[i].state);
        EXPECT_EQ(e.sphereRadius[1], rows[i].radius1);
        EXPECT_EQ(e.sphereCentre[1].y, 40.0f + rows[i].height1);
        EXPECT_TRUE(e.alive);
        EXPECT_EQ(e.firstFrame, 0);
        EXPECT_EQ(e.lastFrame, 39);
        EXPECT_EQ(e.frame, 0);
        // Every enemy starts facing -z, which goes with a yaw of 270.
        EXPECT_EQ(e.facing.z, -1.0f);
        EXPECT_EQ(e.yaw, 270.0f);
        EXPECT_EQ(e.waypoint, -1);
        ASSERT_NE(e.visitedNodes, nullptr);
        EXPECT_EQ(e.visitedNodes[0], 0);
        EXPECT_EQ(e.visitedNodes[1], 0);
    }
    // Sphere 5 of the type-0 enemy sits 150 above its height of 40, at 190.
    EXPECT_EQ(g_enemies[0].sphereRadius[5], 20.0f);
    EXPECT_EQ(g_enemies[0].sphereCentre[5].y, 190.0f);
    EXPECT_TRUE(logHas("Enemy Type 7 unknown: no body spheres"));
}
