// The projectile update: the wall hit (dust, the mark in the wall's plane,
// or the launcher's sound, explosion and splash), the player hurt near the
// launcher's and the enemies' shots, the trails by weapon, and the drop of a
// projectile that left the level.
#include "ShotsFixture.h"

#include <cmath>
#include <cstdlib>

using namespace shotstest;

namespace {

const Vector3 kEast(1, 0, 0);

// Runs updates until the projectile in slot 0 is gone (at most `limit`).
int updatesUntilGone(WeaponSystem& w, int limit = 50)
{
    for (int n = 1; n <= limit; ++n) {
        w.updateProjectiles();
        if (!w.projectiles[0].active)
            return n;
    }
    return -1;
}

// Each case is launched with weapon 1 and must vanish on the first update. The east wall is 50
// units ahead, the floor 20 below and the slope 50 ahead (x + y reaches 200 at x = 100), each
// within one 59.9-unit step.
TEST_F(ShotsTest, WallHitThrowsDustAndMarksTheWallInItsPlane)
{
    // A 45-degree slope x + y = 200 in the room, facing (-1, -1, 0).
    std::vector<collisiontest::Triangle> room = collisiontest::boxRoom(kRoomLo, kRoomHi);
    // The quad spans z from -200 to 200, and its normal (-1, -1, 0) is passed unnormalised. The
    // expected frames below use unit vectors.
    collisiontest::addQuad(room, Vector3(200, 0, -200), Vector3(0, 200, -200), Vector3(0, 200, 200),
                           Vector3(200, 0, 200), Vector3(-1, -1, 0));
    buildRoom(room);
    // r is about 0.7071, so (-r, r, 0) is the unit direction along the slope's face in the
    // xy-plane.
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Vector3 from, direction;
        Vector3 tangent, bitangent;
    } cases[] = {
        {"east wall", Vector3(250, 300, 250), kEast, Vector3(0, 0, 1), Vector3(0, 1, 0)},
        {"floor", Vector3(-250, 20, 0), Vector3(0, -1, 0), Vector3(0, 0, -1), Vector3(-1, 0, 0)},
        // Not along an axis: the dominant axis (y wins the tie) crossed with n.
        {"slope", Vector3(50, 100, 0), kEast, Vector3(0, 0, 1), Vector3(-r, r, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effects.calls.clear();
        // The expected dust count is drawn with the same seed and formula as the update. Reseeding
        // to 7 then makes the update's own rand() return that same value, anywhere from 1 to 16.
        std::srand(7);
        const int dust = std::rand() % 16 + 1;
        std::srand(7);
        ASSERT_EQ(weapons.launch(c.from, c.direction, 1), 0);
        ASSERT_EQ(updatesUntilGone(weapons), 1);
        // Weapon 1 draws no trail, so the impact frame records only the dust and the mark.
        ASSERT_EQ(effects.calls.size(), 2u);
        const Effect& e = effects.calls[0];
        EXPECT_EQ(e.what, "emit");
        EXPECT_EQ(e.kind, 6);
        EXPECT_EQ(e.count, dust);
        EXPECT_GE(e.count, 1);
        EXPECT_LE(e.count, 16);
        const Effect& mark = effects.calls[1];
        ASSERT_EQ(mark.what, "decal");
        EXPECT_EQ(mark.kind, 0);
        // The position the projectile stopped at is the impact point that the mark is centred on.
        const Vector3 p = weapons.projectiles[0].position;
        const Vector3& T = c.tangent;
        const Vector3& B = c.bitangent;
        // The corners are p offset by 3 along plus or minus T and B, giving a 6-by-6 square. For
        // the east wall, c0 is p + (0, -3, -3).
        expectNear(mark.corners[0], p + (-T - B) * 3, 1e-3f, "c0");
        expectNear(mark.corners[1], p + (T - B) * 3, 1e-3f, "c1");
        expectNear(mark.corners[2], p + (T + B) * 3, 1e-3f, "c2");
        expectNear(mark.corners[3], p + (-T + B) * 3, 1e-3f, "c3");
    }
}

TEST_F(ShotsTest, LauncherAtAWallExplodesWithSoundAndSplashesEveryEnemyNearButKillsNone)
{
    // The launcher from (250, 100, 0) strikes the wall x = 300 at (300, 100, 0), and the enemies'
    // distances are measured from that point.
    placeEnemies({
        {1, Vector3(300, 100 + 149.9f, 0)}, // 149.9 from the impact
        {1, Vector3(300, 100, 150.2f)},     // 150.2: out of reach
        {1, Vector3(400, 100, 0)},          // behind the wall
        {1, Vector3(300, 100, -100)},       // dead
        {1, Vector3(300, 50, 0)},           // 30 health left
    });
    g_enemies[3].alive = false;
    g_enemies[4].health = 30;
    ASSERT_EQ(weapons.launch(Vector3(250, 100, 0), kEast, 3), 0);
    ASSERT_EQ(updatesUntilGone(weapons), 1);
    const Vector3 impact = weapons.projectiles[0].position;
    expectNear(impact, Vector3(300, 100, 0), 0.01f, "the wall's touched point");

    std::vector<std::string> order;
    for (const Effect& e : effects.calls)
        order.push_back(e.what);
    // The single emit before the sound is not checked here. It is followed by one gore emit per
    // splashed enemy.
    EXPECT_EQ(order, (std::vector<std::string>{"emit", "sound", "explosion", "emit", "emit", "emit",
                                               "emit"}));
    expectNear(effects.of("sound")[0].at, impact, 1e-4f, "sound placed at the impact");
    expectNear(effects.of("explosion")[0].at, impact, 1e-4f, "explosion at the impact");
    EXPECT_EQ(effects.count("decal"), 0);

    // Every splashed enemy loses 50, the launcher's damage, whatever its distance. Enemy 2 behind
    // the wall and enemy 3, already dead, are hit too, and enemy 4 goes from 30 to -20 without
    // being clamped.
    const float health[] = {50, 100, 50, 50, -20};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(g_enemies[i].health, health[i]) << "enemy " << i;
    const std::vector<Effect> gore = effects.of("emit");
    int next = 1;
    // The gore follows enemy index order and skips enemy 1, which is out of reach. That is why
    // gore[1] belongs to enemy 0.
    for (int i : {0, 2, 3, 4}) {
        expectNear(gore[next].at, g_enemies[i].sphereCentre[1], 1e-4f, "gore at sphere 1");
        EXPECT_EQ(gore[next].count, 40);
        EXPECT_EQ(gore[next].kind, 3);
        ++next;
    }
    EXPECT_TRUE(g_enemies[4].alive) << "splash alone never kills";
    EXPECT_FALSE(g_enemies[3].alive);
    EXPECT_EQ(g_enemies[4].brain.state, 0);
}

TEST_F(ShotsTest, LauncherAndEnemyShotsHurtThePlayerEveryFrameWithinThirty)
{
    player.position = Vector3(0, 100, 0);
    // One update starts the quip clocks, and the 5001 ms that follow let the first pain quip
    // through.
    startClocks();
    clock.advanceMs(5001);
    for (int weapon : {6, 3, 0}) {
        SCOPED_TRACE(weapon);
        player.health = 100;
        effects.calls.clear();
        ASSERT_EQ(weapons.launch(Vector3(-15, 100, 0), kEast, weapon), 0);
        // At 9.9 a step from x = -15, the shot reaches -5.1, 4.8, 14.7, 24.6, 34.5 and 44.4. Four
        // of these are within 30 of the player at x = 0.
        weapons.projectiles[0].velocity = Vector3(10, 0, 0); // 9.9 a step: 4 steps within 30
        int hurtFrames = 0;
        for (int frame = 0; frame < 6; ++frame) {
            const float before = player.health;
            weapons.updateProjectiles();
            ASSERT_TRUE(weapons.projectiles[0].active) << "it flies on";
            hurtFrames += player.health < before ? 1 : 0;
            // Both weapons' frames together span about 360 ms, so weapon 3's hurt comes well
            // within 5000 ms of weapon 6's quip.
            clock.advanceMs(30);
        }
        // Freeing slot 0 lets the next weapon's launch take slot 0 again.
        weapons.projectiles[0].active = false;
        if (weapon == 0) {
            EXPECT_EQ(player.health, 100) << "the handgun passes through";
            EXPECT_EQ(effects.count("directed"), 0);
            continue;
        }
        EXPECT_EQ(hurtFrames, 4);
        // Four frames take 100 down to 20, so each frame costs 20 for weapon 6 (damage 1000) and
        // weapon 3 (damage 50) alike.
        EXPECT_EQ(player.health, 20);
        const std::vector<Effect> blood = effects.of("directed");
        ASSERT_EQ(blood.size(), 4u);
        EXPECT_EQ(blood[0].kind, 2);
        expectNear(blood[0].velocity, Vector3(10, 0, 0), 1e-4f, "along the shot");
        expectNear(blood[0].at, player.position, 1e-4f, "at the player");
        EXPECT_GE(blood[0].count, 1);
        EXPECT_LE(blood[0].count, 5);
        for (const Effect& e : effects.of("emit")) {
            if (e.kind == 3) {
                EXPECT_GE(e.count, 10);
                EXPECT_LE(e.count, 39);
            }
        }
        // One pain quip for the first weapon's frames; the second weapon's
        // come within 5000 ms of it.
        EXPECT_EQ(effects.count("pain"), weapon == 6 ? 1 : 0);
    }
    clock.advanceMs(5001);
    effects.calls.clear();
    // The velocity is left at weapon 6's speed of 50, so the first 49.9 step carries the shot from
    // x = -40 to 9.9, within 30 of the player.
    ASSERT_EQ(weapons.launch(Vector3(-40, 100, 0), kEast, 6), 0);
    weapons.updateProjectiles();
    EXPECT_EQ(effects.count("pain"), 1) << "more than 5000 ms later";
}

TEST_F(ShotsTest, TrailsByWeapon)
{
    struct Burst {
        int kind, base, spread; // count = base + rand() % spread (spread 0: base)
    };
    // Indexed by weapon. Weapons 0, 1 and 5 draw nothing, matching their trail type of 0 in the
    // weapon table.
    const std::vector<std::vector<Burst>> table = {{},
                                                   {},
                                                   {{7, 5, 0}},
                                                   {{4, 10, 16}, {0, 5, 5}},
                                                   {{9, 5, 5}},
                                                   {},
                                                   {{10, 15, 15}, {11, 5, 5}, {5, 0, 10}}};
    for (int weapon = 0; weapon < kWeaponCount; ++weapon) {
        SCOPED_TRACE(weapon);
        effects.calls.clear();
        // Launched at y = 300, the first step of at most 60 units stays far from every wall, so
        // only trail bursts are recorded.
        ASSERT_EQ(weapons.launch(Vector3(0, 300, 0), kEast, weapon), 0);
        // Bursts with spread 0 draw no rand(), so the expected sequence stays in step with the
        // update's own draws after reseeding.
        std::srand(99 + weapon);
        std::vector<int> expected;
        for (const Burst& b : table[weapon])
            expected.push_back(b.spread ? b.base + std::rand() % b.spread : b.base);
        std::srand(99 + weapon);
        weapons.updateProjectiles();
        const Vector3 at = weapons.projectiles[0].position;
        ASSERT_EQ(effects.calls.size(), table[weapon].size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(effects.calls[i].what, "emit");
            EXPECT_EQ(effects.calls[i].kind, table[weapon][i].kind);
            EXPECT_EQ(effects.calls[i].count, expected[i]);
            expectNear(effects.calls[i].at, at, 1e-4f, "at the projectile");
        }
        weapons.projectiles[0].active = false;
    }
}

TEST_F(ShotsTest, AProjectileThatLeftTheLevelIsDroppedOneHundredUnitsOutside)
{
    // The room without its east wall; the root box ends at x = 600.
    std::vector<collisiontest::Triangle> open = collisiontest::boxRoom(kRoomLo, kRoomHi);
    // Triangles 6 and 7 are the east wall, so the shot flies on past x = 300 into empty space.
    open.erase(open.begin() + 6, open.begin() + 8);
    buildRoom(open);
    ASSERT_EQ(weapons.launch(Vector3(500, 100, 0), kEast, 1), 0); // 59.9 a step
    std::vector<float> flying;
    // The cap of 10 updates ends the loop if the projectile is never dropped.
    while (weapons.projectiles[0].active && flying.size() < 10) {
        weapons.updateProjectiles();
        if (weapons.projectiles[0].active)
            flying.push_back(weapons.projectiles[0].position.x);
    }
    ASSERT_FALSE(weapons.projectiles[0].active) << "it holds its slot for ever";
    ASSERT_FALSE(flying.empty());
    // From 500 at 59.9 a step, the shot passes 559.9, 619.8 and 679.7. The next position, 739.6,
    // is more than 100 beyond the box's 600, so the shot is dropped there.
    EXPECT_NEAR(flying.back(), 679.7f, 0.01f) << "still within 100 of the box";
    // The dropped slot keeps the position it was dropped at.
    EXPECT_GT(weapons.projectiles[0].position.x, 700.0f);
    EXPECT_EQ(effects.count("decal"), 0);
}

TEST_F(ShotsTest, AProjectileFliesOnThroughALevelChangeInsideTheNewLevelsBox)
{
    ASSERT_EQ(weapons.launch(Vector3(250, 100, 0), kEast, 1), 0);
    weapons.projectiles[0].position = Vector3(1000, 100, 0); // where the old level had nothing
    // The new root box of plus or minus 2000 contains x = 1000. Under the old box (600 plus 100)
    // the shot would have been dropped.
    buildRoom(collisiontest::boxRoom(kRoomLo, kRoomHi), Vector3(-2000, -2000, -2000),
              Vector3(2000, 2000, 2000));
    for (int i = 0; i < 5; ++i)
        weapons.updateProjectiles();
    EXPECT_TRUE(weapons.projectiles[0].active);
    // Five free steps of 59.9 take the shot from 1000 to 1299.5, since there are no triangles out
    // there.
    EXPECT_NEAR(weapons.projectiles[0].position.x, 1000 + 5 * 59.9f, 0.05f);
}

} // namespace
