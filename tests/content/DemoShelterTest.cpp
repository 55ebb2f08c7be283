// A respawn on the demo levels is no death loop: it puts only the player back
// at the level's start, and the enemies stay where the player led them,
// awake. So each start that has enemies on its level must be a shelter that
// no enemy reaches or sees into once the player has left it. Checked with
// the game's own enemy code on the levels as the game loads them (the AI
// path file included):
// - the player is led along the level's route (its route file, straight
//   from point to point at the walking speed) to one of its points (each
//   in turn, from a fresh load), where it stays while the enemies come,
//   as a player killed there would; at that point every enemy within the
//   AI's reach is set chasing (as a hit that does not kill sets it), the
//   worst case of what the fights leave awake;
// - then the player is put back at the start, and for 15 s (500 frames)
//   every frame runs the game's enemy gravity (moveEnemy with the gravity
//   step) and Enemy::update on each living enemy within 3000 units of the
//   player, in that order, as the game frame does;
// - meanwhile no enemy comes within touching reach of the player (the body
//   radius plus its first sphere's, where contact damage starts), and every
//   trace between an enemy's body spheres or its muzzle (80 above it, where
//   its launcher rounds start) and the player's body, or the chase camera's
//   height over it, is blocked by the level in both directions: its sight
//   and its shots stay out of the start.
// No game object is made, so the world's move rules stay empty: the enemies
// are not held 50 units off the player nor out of each other, which only
// lets them come nearer. Their shots are recorded, not fired.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "DemoLevelFixture.h"
#include "DemoRoutes.h"
#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "actors/Player.h"
#include "items/PowerupManager.h"
#include "play/EnemyUpdate.h"
#include "play/RunObjects.h"
#include "world/WorldCollision.h"

using namespace content_test;

namespace {

constexpr float kWalkStep = 20.0f;   // the walking speed, units a frame
constexpr int kWaitForEnemies = 300; // frames the player stays where it dies
constexpr int kAfterRespawn = 500;   // 15 s of 30 ms frames
constexpr int kTraceEvery = 5;       // frames between the sight traces
constexpr float kAiReach = 3000.0f;
constexpr float kBodyRadius = 30.0f;
constexpr float kChaseHeight = 80.0f;
constexpr float kMuzzleHeight = 80.0f;

std::vector<Vector3> g_shots; // origins of the enemies' shots, recorded

void recordShot(const Vector3& origin, const Vector3&, int)
{
    g_shots.push_back(origin);
}

int bodySpheres(const Enemy& enemy)
{
    return enemy.type == EnemyType::kShrike ? kEnemySpheres : 2;
}

class DemoShelter : public DemoLevelFixture {
protected:
    DemoShelter() : DemoLevelFixture(64, 48) {}

    void SetUp() override
    {
        DemoLevelFixture::SetUp();
        keptShot = g_enemyShot;
        g_enemyShot = recordShot;
        keptPlayer = g_player;
        g_player = &player;
        g_powerups.itemCount = 0; // enemies walk to no health pack
        std::srand(1);
    }
    void TearDown() override
    {
        g_enemyShot = keptShot;
        g_player = keptPlayer;
        g_currentEnemy = nullptr;
        DemoLevelFixture::TearDown();
    }

    // One game frame of the enemies: their gravity, then their AI.
    void enemyFrame()
    {
        for (int i = 0; i < g_enemyCount; ++i)
            if (player.position.distanceTo(g_enemies[i].position) < kAiReach)
                moveEnemy(world, g_enemies[i], i, g_gravity);
        for (int i = 0; i < g_enemyCount; ++i)
            if (player.position.distanceTo(g_enemies[i].position) < kAiReach)
                g_enemies[i].update(&player, &world, i);
    }

    // The player's body dropped from `start` onto the floor below it.
    Vector3 restingAt(const Vector3& start)
    {
        world.currentPacket = world.playerPacket;
        Vector3 p = start;
        for (int i = 0; i < 20; ++i)
            p = world.moveBody(p, g_gravity, 0);
        return p;
    }

    // Leads the player from where it stands to `to`, a walking step a frame.
    void walkTo(const Vector3& to)
    {
        while (player.position.distanceTo(to) > kWalkStep) {
            Vector3 d = to - player.position;
            d.normalize();
            player.position += d * kWalkStep;
            enemyFrame();
        }
        player.position = to;
        enemyFrame();
    }

    // The first trace between an enemy and the player that the level leaves
    // clear, as text; "" when every one is blocked.
    std::string clearSight(const Enemy& enemy)
    {
        std::vector<Vector3> parts(enemy.sphereCentre, enemy.sphereCentre + bodySpheres(enemy));
        parts.push_back(enemy.position + Vector3(0.0f, kMuzzleHeight, 0.0f));
        for (const Vector3& eye :
             {player.position, player.position + Vector3(0.0f, kChaseHeight, 0.0f)})
            for (const Vector3& part : parts)
                if (!traceBlocked(eye, part) || !traceBlocked(part, eye))
                    return "sees " + where(eye) + " from " + where(part);
        return "";
    }

    Player player;
    Player* keptPlayer = nullptr;
    EnemyShot keptShot = nullptr;
};

} // namespace

TEST_F(DemoShelter, NoEnemyReachesOrSeesTheStartAfterARespawn)
{
    int levels = 0;
    for (const LevelInfo& level : demoLevels()) {
        if (!hasRoute(level.file))
            continue;
        std::vector<Vector3> route;
        for (const auto& [name, point] : routePoints(level.file))
            route.push_back(point);
        ASSERT_GE(route.size(), 2u) << routeFile(level.file);
        for (size_t death = 0; death < route.size(); ++death) {
            SCOPED_TRACE(std::string(level.file) + ", killed at route point " +
                         std::to_string(death) + " " + where(route[death]));
            ASSERT_EQ(load(level), kLoadOk);
            if (g_enemyCount == 0)
                break; // the option menu
            levels += death == 0;
            g_shots.clear();
            const Vector3 start = restingAt(g_camera.getPosition());
            player.reset(start.x, start.y, start.z, 100.0f);
            for (size_t i = 0; i <= death; ++i)
                walkTo(route[i]);
            for (int e = 0; e < g_enemyCount; ++e)
                if (g_enemies[e].alive &&
                    g_enemies[e].position.distanceTo(player.position) < kAiReach)
                    g_enemies[e].brain.state = BrainState::kChase;
            for (int f = 0; f < kWaitForEnemies; ++f)
                enemyFrame();

            player.reset(start.x, start.y, start.z, 100.0f);
            g_shots.clear();
            float nearest = 1e30f;
            int failures = 0;
            for (int f = 0; f < kAfterRespawn && failures < 3; ++f) {
                enemyFrame();
                for (int e = 0; e < g_enemyCount && failures < 3; ++e) {
                    const Enemy& enemy = g_enemies[e];
                    if (!enemy.alive)
                        continue;
                    const float apart = enemy.position.distanceTo(player.position);
                    nearest = std::min(nearest, apart);
                    if (enemy.type != EnemyType::kEndBoss &&
                        apart < kBodyRadius + enemy.sphereRadius[0]) {
                        ++failures;
                        ADD_FAILURE() << "frame " << f << " after the respawn: the type-"
                                      << enemy.type << " enemy at " << where(enemy.position)
                                      << " touches the player at " << where(player.position);
                    }
                    if (f % kTraceEvery != 0)
                        continue;
                    const std::string seen = clearSight(enemy);
                    if (!seen.empty()) {
                        ++failures;
                        ADD_FAILURE()
                            << "frame " << f << " after the respawn: the type-" << enemy.type
                            << " enemy at " << where(enemy.position) << " " << seen;
                    }
                }
            }
            for (const Vector3& origin : g_shots)
                EXPECT_TRUE(traceBlocked(origin, player.position))
                    << "an enemy's shot from " << where(origin) << " has a clear way to the start";
            std::printf("%s, killed at route point %zu: the nearest enemy came %.0f units to the "
                        "respawned player, %zu shots\n",
                        level.file, death, nearest, g_shots.size());
        }
    }
    EXPECT_EQ(levels, 4) << "the four playing levels";
}
