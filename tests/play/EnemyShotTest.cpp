// An enemy's shot through the game's own weapons: the shooting states fire
// through g_enemyShot into WeaponSystem::fireEnemy of the game object, so a
// type-2 enemy's weapon-6 projectile leaves from its position along its
// facing and the boss's launcher projectile from 80 units up at the player,
// each state's clock lets one shot out per 1200 ms, and a shot that the wall
// right ahead refuses launches nothing but still restarts the clock.
#include "EnemyAiFixture.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "core/Frustum.h"
#include "effects/DecalSystem.h"
#include "effects/ParticleSystem.h"
#include "play/EnemyUpdate.h"
#include "play/Game.h"

using enemytest::enemy;
using enemytest::kStand;

namespace {

Vector3 unit(Vector3 v)
{
    return v * (1.0f / v.length());
}

void expectNear(const Vector3& a, const Vector3& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A projectile that left, and the enemy as it stood when it fired.
struct Launch {
    uint64_t atMs; // since the first update
    Projectile shot;
    Vector3 enemyBefore;
    Vector3 facingAfter;
};

class EnemyShotTest : public EnemyAiTest {
protected:
    void SetUp() override
    {
        EnemyAiTest::SetUp();
        ASSERT_NE(g_game, nullptr);
        saved = std::make_unique<WeaponSystem>(g_game->weapons);
        g_game->weapons = WeaponSystem{};
        g_game->weapons.init();
        g_enemyShot = fireThroughGame; // the game's own path, not a recording
        // No particles or marks: the hits' effects are not looked at here.
        savedDecals = std::exchange(g_decals, nullptr);
        savedParticles = std::exchange(g_particles, nullptr);
        std::memcpy(savedPlanes, g_frustum.planes, sizeof savedPlanes);
        for (auto& plane : g_frustum.planes) {
            plane[0] = plane[1] = plane[2] = 0.0f;
            plane[3] = -1.0f; // nothing in view: traces descend by their start
        }
    }
    void TearDown() override
    {
        std::memcpy(g_frustum.planes, savedPlanes, sizeof savedPlanes);
        g_decals = savedDecals;
        g_particles = savedParticles;
        if (saved)
            g_game->weapons = *saved;
        EnemyAiTest::TearDown();
    }

    int live() const
    {
        int n = 0;
        for (const Projectile& p : g_game->weapons.projectiles)
            n += p.active ? 1 : 0;
        return n;
    }

    // Updates enemy 0 every 100 ms for `frames` frames (the projectiles are
    // left where they were launched) and returns what it launched.
    std::vector<Launch> run(int frames)
    {
        std::vector<Launch> out;
        const uint64_t start = platform::tickMs();
        for (int f = 0; f < frames; ++f) {
            Enemy& e = g_enemies[0];
            const Vector3 before = e.position;
            const int count = live();
            update(0);
            if (live() > count) {
                EXPECT_EQ(live(), count + 1) << "one shot a frame";
                out.push_back({platform::tickMs() - start, g_game->weapons.projectiles[count],
                               before, e.facing});
            }
            clock.advanceMs(100);
        }
        return out;
    }

    std::unique_ptr<WeaponSystem> saved;
    DecalSystem* savedDecals = nullptr;
    ParticleSystem* savedParticles = nullptr;
    float savedPlanes[6][4];
};

TEST_F(EnemyShotTest, ShootingStatesLaunchFromTheEnemyOncePer1200Ms)
{
    struct Row {
        const char* what;
        int type, health, state;
        int weapon;
        float muzzle; // height of the origin above the enemy's position
        float damage, speed;
        int trail;
    };
    const Row rows[] = {
        {"type 2 strafing fires weapon 6", 2, 100, 3, 6, 0, 1000, 50, 4},
        {"type 2 advancing fires weapon 6", 2, 60, 5, 6, 0, 1000, 50, 4},
        {"the boss advancing fires the launcher", 3, 250, 5, 3, 80, 50, 50, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        g_strafeFireClock = EnemyFireClock{};
        g_advanceFireClock = EnemyFireClock{};
        g_game->weapons.init();
        for (Projectile& p : g_game->weapons.projectiles)
            p.active = false;
        ASSERT_NO_FATAL_FAILURE(loadRoom({enemy(r.type, 0, kStand, 0, r.health)}));
        player.position = Vector3(30, kStand, -900); // ahead, a little to the right
        int ammo[kWeaponCount];
        std::copy(std::begin(g_game->weapons.ammo), std::end(g_game->weapons.ammo), ammo);
        const std::vector<Launch> launches = run(40);
        EXPECT_TRUE(std::equal(std::begin(ammo), std::end(ammo), g_game->weapons.ammo))
            << "enemies use no ammunition";
        EXPECT_EQ(g_enemies[0].brain.state, r.state);

        // The first update starts the clock; more than 1200 ms must pass
        // (at 1200 nothing leaves).
        std::vector<uint64_t> at;
        for (const Launch& l : launches)
            at.push_back(l.atMs);
        EXPECT_EQ(at, (std::vector<uint64_t>{1300, 2600, 3900}));
        for (const Launch& l : launches) {
            const Projectile& p = l.shot;
            EXPECT_EQ(p.weapon, r.weapon);
            EXPECT_EQ(p.damage, r.damage);
            EXPECT_EQ(p.speed, r.speed);
            EXPECT_EQ(p.trailType, r.trail);
            const Vector3 origin = l.enemyBefore + Vector3(0, r.muzzle, 0);
            expectNear(p.position, origin, 1e-4f, "from the enemy");
            EXPECT_NEAR(p.velocity.length(), r.speed, 1e-3f);
            expectNear(unit(p.velocity), unit(player.position - origin), 1e-4f, "at the player");
            if (r.type == 2)
                expectNear(unit(p.velocity), unit(l.facingAfter), 1e-4f, "along the facing");
        }
    }
}

TEST_F(EnemyShotTest, AShotTheWallRefusesStillRestartsTheClock)
{
    struct Row {
        const char* what;
        int type, health;
        float fromWall; // the enemy's distance to the wall's face, straight ahead
        std::vector<uint64_t> launched;
    };
    // The wall's face is at z = 8; the player beyond it, straight ahead.
    const Row rows[] = {
        {"weapon 6, wall 40 ahead", 2, 100, 40, {2600}},
        {"weapon 6, wall 80 ahead", 2, 100, 80, {1300, 2600}},
        {"the launcher, wall 40 ahead", 3, 250, 40, {2600}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        g_strafeFireClock = EnemyFireClock{};
        g_advanceFireClock = EnemyFireClock{};
        for (Projectile& p : g_game->weapons.projectiles)
            p.active = false;
        ASSERT_NO_FATAL_FAILURE(
            loadRoom({enemy(r.type, 0, kStand, 8 + r.fromWall, r.health)}, "E\n", true));
        player.position = Vector3(0, kStand, -600);

        // Up to the clock's first expiry at 1300 ms, by the wall.
        std::vector<Launch> launches = run(14);
        EXPECT_EQ(g_enemies[0].brain.state, r.type == 2 ? 3 : 5) << "it sees through the wall";
        // Then in the open (the wall 600 away): a clock left running would
        // let the next shot out at once.
        g_enemies[0].position = Vector3(0, kStand, 600);
        for (Launch& l : run(13)) {
            l.atMs += 1400;
            launches.push_back(l);
        }
        std::vector<uint64_t> at;
        for (const Launch& l : launches)
            at.push_back(l.atMs);
        EXPECT_EQ(at, r.launched);
    }
}

TEST_F(EnemyShotTest, TheEnemysProjectileFliesToTheWallAndEndsThere)
{
    ASSERT_NO_FATAL_FAILURE(loadRoom({enemy(2, 0, kStand, 400)}, "E\n", true));
    player.position = Vector3(0, kStand, -600);
    const std::vector<Launch> launches = run(14);
    ASSERT_EQ(launches.size(), 1u);
    for (int step = 1; step <= 20 && live() > 0; ++step) {
        g_game->weapons.updateProjectiles();
        if (live() == 0) {
            // 400 - 8 units to the wall at 50 a step: it ends in the eighth.
            EXPECT_EQ(step, 8);
        }
    }
    EXPECT_EQ(live(), 0) << "the wall ends it";
    EXPECT_NEAR(g_game->weapons.projectiles[0].position.z, 8.0f, 1e-3f) << "on the wall";
}

} // namespace
