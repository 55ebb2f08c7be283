// What a newcomer meets first in the demo levels that have a route
// ("content/maps/<level>.waypoints"), checked on the levels as the game
// loads them:
// - no enemy stands within sight of a place the player starts or respawns
//   (the level's start and its deathmatch starts), nor of the first point
//   of the level's way on (the route file's first point, where the start's
//   room opens on the way): every trace from the eye there (the start as
//   the game puts the player, and the chase camera's height above it) to
//   each of the enemy's body spheres is blocked by the level, in both
//   directions;
// - nor does an enemy's own sight test (the ray along its facing meets a
//   sphere of 60 around the player, through walls) take in such a place
//   with the facing every enemy is loaded with, which would start its chase
//   from the player's first frame there;
// - the level's nearest ammunition box or health pack lies nearer its start
//   than its nearest enemy;
// - behind each start lies the room the chase camera takes (120 units
//   behind the player and 80 above it, a body of radius 30): a start nearer
//   its back wall leaves the camera above the ceiling.
// The traces are the game's own small-body traces over the whole level
// (DemoLevelFixture::traceBlocked).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "DemoLevelFixture.h"
#include "DemoRoutes.h"
#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "actors/Player.h"
#include "core/CollisionMath.h"
#include "items/PowerupManager.h"

using namespace content_test;

namespace {

// The chase camera's height over the player and its distance behind it
// after a respawn.
constexpr float kChaseHeight = 80.0f;
constexpr float kChaseDistance = 120.0f;
// The radius of the enemies' sight test around the player.
constexpr double kSightRadius = 60.0;
// How far a player put at a start falls onto the floor (the start stands 48
// above it, the body rests 30 above it).
constexpr float kStartFall = 18.0f;

int bodySpheres(const Enemy& enemy)
{
    return enemy.type == EnemyType::kShrike ? kEnemySpheres : 2;
}

bool isAmmunitionOrHealth(int type)
{
    return type >= PickupType::kHandgunAmmo && type <= PickupType::kLargeHealth;
}

// The places of a level where the player starts or respawns.
std::vector<std::pair<std::string, Vector3>> respawnPoints(const World& world)
{
    std::vector<std::pair<std::string, Vector3>> points = {{"the start", g_camera.getPosition()}};
    for (int i = 0; i < world.deathmatchStartCount; ++i)
        points.push_back(
            {"deathmatch start " + std::to_string(i), world.deathmatchStarts[i].position});
    return points;
}

class DemoFirstEncounter : public DemoLevelFixture {
protected:
    DemoFirstEncounter() : DemoLevelFixture(64, 48) {}
};

} // namespace

TEST_F(DemoFirstEncounter, NoEnemyIsInSightOfAStartOrARespawnPoint)
{
    int checked = 0;
    for (const LevelInfo& level : demoLevels()) {
        if (!hasRoute(level.file))
            continue;
        SCOPED_TRACE(level.file);
        ASSERT_EQ(load(level), kLoadOk);
        ++checked;
        std::vector<std::pair<std::string, Vector3>> starts = respawnPoints(world);
        Vector3 door;
        ASSERT_TRUE(firstRoutePoint(level.file, door)) << routeFile(level.file);
        starts.push_back({"the way on's first point", door});
        int inSight = 0;
        for (const auto& [name, start] : starts)
            for (const Vector3& eye : {start, start + Vector3(0.0f, kChaseHeight, 0.0f)})
                for (int e = 0; e < g_enemyCount; ++e) {
                    const Enemy& enemy = g_enemies[e];
                    for (int s = 0; s < bodySpheres(enemy); ++s) {
                        const Vector3 part = enemy.sphereCentre[s];
                        if (traceBlocked(eye, part) && traceBlocked(part, eye))
                            continue;
                        ++inSight;
                        ADD_FAILURE()
                            << "the type-" << enemy.type << " enemy at " << where(enemy.position)
                            << " (sphere " << s << ") is in sight of " << name << " " << where(eye);
                        break;
                    }
                }
        std::printf("%s: %d enemies, %zu places, %d sightings\n", level.file, g_enemyCount,
                    starts.size(), inSight);
    }
    EXPECT_EQ(checked, 5) << "the option menu and the four playing levels have routes";
}

TEST_F(DemoFirstEncounter, NoEnemyFacesAStartOrARespawnPointAsItIsLoaded)
{
    for (const LevelInfo& level : demoLevels()) {
        if (!hasRoute(level.file))
            continue;
        SCOPED_TRACE(level.file);
        ASSERT_EQ(load(level), kLoadOk);
        for (const auto& [name, start] : respawnPoints(world))
            for (const Vector3& body : {start, start - Vector3(0.0f, kStartFall, 0.0f)})
                for (int e = 0; e < g_enemyCount; ++e) {
                    const Enemy& enemy = g_enemies[e];
                    Vector3 facing = enemy.facing;
                    facing.normalize();
                    const double t = intersectRaySphere(enemy.position, facing, body, kSightRadius);
                    EXPECT_FALSE(std::trunc(t) > 0.0)
                        << "the type-" << enemy.type << " enemy at " << where(enemy.position)
                        << " sees " << name << " " << where(body) << " along its facing";
                }
    }
}

TEST_F(DemoFirstEncounter, BehindEachStartLiesRoomForTheChaseCamera)
{
    Player player;
    player.reset(0.0f, 0.0f, 0.0f, 100.0f);
    Vector3 back(-player.facing.x, 0.0f, -player.facing.z);
    back.normalize();
    for (const LevelInfo& level : demoLevels()) {
        SCOPED_TRACE(level.file);
        ASSERT_EQ(load(level), kLoadOk);
        const Vector3 start = g_camera.getPosition();
        // The camera's place and a body radius beyond it, and the rise to it.
        const Vector3 camera = start + back * (kChaseDistance + 30.0f);
        const Vector3 above = start + Vector3(0.0f, kChaseHeight + 30.0f, 0.0f);
        EXPECT_FALSE(traceBlocked(start, camera)) << "a wall within 150 units behind the start";
        EXPECT_FALSE(traceBlocked(start, above)) << "a ceiling within 110 units over the start";
        EXPECT_FALSE(traceBlocked(above, above + back * (kChaseDistance + 30.0f)))
            << "no room behind the start at the chase camera's height";
    }
}

TEST_F(DemoFirstEncounter, EachLevelsFirstPickupLiesNearerItsStartThanItsFirstEnemy)
{
    for (const LevelInfo& level : demoLevels()) {
        if (!hasRoute(level.file))
            continue;
        SCOPED_TRACE(level.file);
        ASSERT_EQ(load(level), kLoadOk);
        if (g_enemyCount == 0)
            continue; // the option menu
        // The pickups as the game's level hand-over builds them from the
        // loaded entity table.
        g_powerups.itemCount = 0;
        g_powerups.entityCount = world.entityCount;
        g_powerups.entities = world.entities;
        g_powerups.buildFromEntities();
        g_powerups.entities = nullptr;
        g_powerups.entityCount = 0;
        const Vector3 start = g_camera.getPosition();
        float enemy = 1e30f, pickup = 1e30f;
        for (int e = 0; e < g_enemyCount; ++e)
            enemy = std::min(enemy, g_enemies[e].position.distanceTo(start));
        for (int i = 0; i < g_powerups.itemCount; ++i)
            if (isAmmunitionOrHealth(g_powerups.items[i].type))
                pickup = std::min(pickup, g_powerups.items[i].position.distanceTo(start));
        std::printf("%s: the nearest ammunition or health %.0f from the start, the nearest enemy "
                    "%.0f\n",
                    level.file, pickup, enemy);
        EXPECT_LT(pickup, enemy) << "an enemy comes before the first ammunition or health pack";
    }
}
