// Fixture for the weapon tests: a box room as the live world (its octree a
// single leaf, the view frustum cleared so traces descend by their start
// point), enemies placed by the test, the player, a fake clock, and a
// recorder in place of the shots' particles, marks, explosion sound and quips.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/Player.h"
#include "core/Frustum.h"
#include "core/Settings.h"
#include "items/ProjectileHits.h"
#include "items/ShotEffects.h"
#include "items/WeaponSystem.h"
#include "platform/Clock.h"
#include "support/GlobalsGuard.h"
#include "world/CollisionFixtures.h"
#include "world/World.h"

namespace shotstest {

// One call of the shots' effects.
struct Effect {
    std::string what; // "emit", "directed", "explosion", "decal", "sound", "pain", "kill"
    Vector3 at{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    int count = 0;
    int kind = 0;
    Vector3 corners[4] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

class RecordingEffects : public ShotEffects {
public:
    void emit(const Vector3& at, int count, int kind) override
    {
        calls.push_back({"emit", at, {0, 0, 0}, count, kind});
    }
    void emitDirected(const Vector3& at, const Vector3& velocity, int count, int kind) override
    {
        calls.push_back({"directed", at, velocity, count, kind});
    }
    void spawnExplosion(const Vector3& at) override { calls.push_back({"explosion", at}); }
    void addDecal(const Vector3& c0, const Vector3& c1, const Vector3& c2, const Vector3& c3,
                  int type) override
    {
        Effect e{"decal", c0, {0, 0, 0}, 0, type};
        e.corners[0] = c0;
        e.corners[1] = c1;
        e.corners[2] = c2;
        e.corners[3] = c3;
        calls.push_back(e);
    }
    void explosionSound(const Vector3& at) override { calls.push_back({"sound", at}); }
    bool painQuip() override
    {
        calls.push_back({"pain"});
        return true;
    }
    bool killQuip() override
    {
        calls.push_back({"kill"});
        return true;
    }

    std::vector<Effect> of(const std::string& what) const
    {
        std::vector<Effect> out;
        for (const Effect& e : calls)
            if (e.what == what)
                out.push_back(e);
        return out;
    }
    int count(const std::string& what) const { return static_cast<int>(of(what).size()); }

    std::vector<Effect> calls;
};

const Vector3 kRoomLo(-300, 0, -300), kRoomHi(300, 600, 300);
const Vector3 kRootLo(-600, -600, -600), kRootHi(600, 600, 600);

class ShotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(savedPlanes, g_frustum.planes, sizeof savedPlanes);
        for (auto& plane : g_frustum.planes) {
            plane[0] = plane[1] = plane[2] = 0.0f;
            plane[3] = -1.0f; // nothing in view: traces descend by their start
        }
        globals.emplace();
        g_settings.deathmatchMode = false;
        g_settings.bossKilled = false;
        platform::setClockSource(&clock);
        projectilehits::quipClocks() = {};
        setShotEffects(&effects);
        buildRoom(collisiontest::boxRoom(kRoomLo, kRoomHi));
        player.position = Vector3(0, -1000, 0); // out of every shot's way
        player.health = 100;
        g_player = &player;
        weapons.init();
    }

    void TearDown() override
    {
        setShotEffects(nullptr);
        globals.reset();
        std::memcpy(g_frustum.planes, savedPlanes, sizeof savedPlanes);
    }

    void buildRoom(const std::vector<collisiontest::Triangle>& triangles, Vector3 rootLo = kRootLo,
                   Vector3 rootHi = kRootHi)
    {
        world = std::make_unique<World>();
        collisiontest::setWorld(*world, triangles, rootLo, rootHi);
        g_world = world.get();
    }

    // Enemies of the given types at the given positions, set up and alive.
    void placeEnemies(const std::vector<std::pair<int, Vector3>>& placed)
    {
        enemies = std::make_unique<Enemy[]>(placed.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            enemies[i].type = placed[i].first;
            enemies[i].position = placed[i].second;
            enemies[i].setup();
        }
        g_enemies = enemies.get();
        g_enemyCount = static_cast<int>(placed.size());
    }

    int liveProjectiles() const
    {
        int n = 0;
        for (const Projectile& p : weapons.projectiles)
            n += p.active ? 1 : 0;
        return n;
    }

    // Starts the quip clocks at the current tick (the first update).
    void startClocks() { weapons.updateProjectiles(); }

    platform::FakeClock clock;
    RecordingEffects effects;
    std::unique_ptr<World> world;
    std::unique_ptr<Enemy[]> enemies;
    Player player;
    WeaponSystem weapons;
    std::optional<testsupport::GlobalsGuard> globals;
    float savedPlanes[6][4];
};

inline void expectNear(const Vector3& got, const Vector3& want, float tol, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

} // namespace shotstest
