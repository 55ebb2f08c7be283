// Firing: the table the game starts with, ammunition before the launch, the
// alert of idle enemies by the current weapon's radius (also with a full
// pool), the enemies' 60-unit check, the lowest free slot, and directions
// that give no velocity.
#include "ShotsFixture.h"

#include <cmath>
#include <limits>

using namespace shotstest;

namespace {

TEST(WeaponTable, StartsWithTheHandgunAndMachineGunAndNeverTheEnemiesWeapon)
{
    WeaponSystem w;
    // These values are set before init to show that init clears the enemies' weapon: owned[6]
    // becomes false and ammo[6] becomes 0.
    w.owned[6] = true;
    w.ammo[6] = 99;
    w.init();
    const float damage[] = {10, 10, 50, 50, 100, 50, 1000};
    const float speed[] = {30, 60, 60, 50, 40, 25, 50};
    const int trail[] = {0, 0, 1, 2, 3, 0, 4};
    const float refire[] = {1200, 40, 200, 500, 0, 90, 500};
    const float alert[] = {1400, 1400, 100, 3000, 200, 9000, 3000};
    const bool owned[] = {true, true, false, false, false, false, false};
    for (int i = 0; i < kWeaponCount; ++i) {
        EXPECT_EQ(w.damage[i], damage[i]) << i;
        EXPECT_EQ(w.speed[i], speed[i]) << i;
        EXPECT_EQ(w.trailType[i], trail[i]) << i;
        EXPECT_EQ(w.refireInterval[i], refire[i]) << i;
        EXPECT_EQ(w.alertRadius[i], alert[i]) << i;
        EXPECT_EQ(w.owned[i], owned[i]) << i;
        EXPECT_EQ(w.ammo[i], 0) << i;
    }
}

TEST_F(ShotsTest, TheLastUnitLaunchesAndTheNextAttemptDoesNothingAtAll)
{
    // The enemy is about 141 units from the player, well within the handgun's alert radius of
    // 1400.
    placeEnemies({{0, Vector3(100, 0, 0)}});
    player.position = Vector3(0, 100, 0);
    weapons.ammo[0] = 1;
    weapons.firePlayer(player.position, Vector3(0, 0, -1), 0);
    EXPECT_EQ(weapons.ammo[0], 0);
    ASSERT_TRUE(weapons.projectiles[0].active);
    const Projectile& p = weapons.projectiles[0];
    // The velocity is the unit direction times the handgun's speed of 30.
    expectNear(p.velocity, Vector3(0, 0, -30), 1e-4f, "velocity: direction scaled to speed");
    EXPECT_EQ(p.damage, 10);
    EXPECT_EQ(p.weapon, 0);
    EXPECT_EQ(g_enemies[0].brain.state, 1);

    // Resetting the enemy to idle shows whether the failed second shot alerts it again.
    g_enemies[0].brain.state = 0;
    weapons.firePlayer(player.position, Vector3(0, 0, -1), 0);
    // With no ammunition, firing leaves the count at 0 and launches no projectile.
    EXPECT_EQ(weapons.ammo[0], 0);
    EXPECT_EQ(liveProjectiles(), 1);
    EXPECT_EQ(g_enemies[0].brain.state, 0) << "no ammunition: no alert either";
}

TEST_F(ShotsTest, AlertReachesIdleEnemiesBelowTheCurrentWeaponsRadiusEvenWithAFullPool)
{
    player.position = Vector3(0, 100, 0);
    player.weapon = 0; // the handgun's radius 1400, whatever is fired
    placeEnemies({{0, Vector3(1399.9f, 100, 0)},
                  {0, Vector3(0, 100, -1400.5f)},
                  {1, Vector3(10, 100, 0)},
                  {2, Vector3(-20, 100, 0)}});
    g_enemies[2].brain.state = 7; // not idle: left alone
    for (Projectile& p : weapons.projectiles)
        p.active = true; // a full pool
    weapons.ammo[2] = 5;
    // Weapon 2's own radius of 100 would alert only enemy 3. The alert uses player.weapon's 1400
    // instead, and the ammunition is spent even though the pool is full and the shot is lost.
    weapons.firePlayer(player.position, Vector3(1, 0, 0), 2); // the ASR's own radius is 100
    EXPECT_EQ(weapons.ammo[2], 4);
    EXPECT_EQ(g_enemies[0].brain.state, 1) << "1399.9";
    EXPECT_EQ(g_enemies[1].brain.state, 0) << "1400.5";
    EXPECT_EQ(g_enemies[2].brain.state, 7);
    EXPECT_EQ(g_enemies[3].brain.state, 1);
}

TEST_F(ShotsTest, LaunchTakesTheLowestFreeSlotAndAFullPoolLosesTheShot)
{
    for (int i = 0; i < 5; ++i)
        weapons.projectiles[i].active = true;
    weapons.projectiles[2].active = false;
    EXPECT_EQ(weapons.launch(Vector3(0, 100, 0), Vector3(1, 0, 0), 1), 2);
    // Slots above 4 were left inactive by init, so after slot 2 is taken the lowest free slot is
    // 5.
    EXPECT_EQ(weapons.launch(Vector3(0, 100, 0), Vector3(1, 0, 0), 1), 5);
    for (Projectile& p : weapons.projectiles)
        p.active = true;
    EXPECT_EQ(weapons.launch(Vector3(0, 100, 0), Vector3(1, 0, 0), 1), -1);
}

TEST_F(ShotsTest, EnemyShotIntoAWallWithinSixtyUnitsIsDropped)
{
    // The wall at x = 300: 40 units ahead is dropped, 80 units ahead flies.
    weapons.fireEnemy(Vector3(260, 100, 0), Vector3(1, 0, 0), 6);
    EXPECT_EQ(liveProjectiles(), 0);
    // 80 units ahead of the wall is past the 60-unit check, so the shot is launched at weapon 6's
    // speed of 50.
    weapons.fireEnemy(Vector3(220, 100, 0), Vector3(1, 0, 0), 6);
    ASSERT_EQ(liveProjectiles(), 1);
    expectNear(weapons.projectiles[0].velocity, Vector3(50, 0, 0), 1e-4f, "weapon 6 speed");
    EXPECT_EQ(weapons.projectiles[0].trailType, 4);
}

TEST_F(ShotsTest, DirectionsWithoutAVelocityLaunchNothing)
{
    // An enemy standing at the player's exact position aims along a zero vector.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A zero, NaN or infinite direction gives no usable velocity, so neither firing path launches
    // anything.
    for (const Vector3& d : {Vector3(0, 0, 0), Vector3(nan, 0, 0), Vector3(inf, 1, 0)}) {
        weapons.fireEnemy(Vector3(0, 100, 0), d, 3);
        weapons.ammo[1] = 1;
        weapons.firePlayer(Vector3(0, 100, 0), d, 1);
        EXPECT_EQ(weapons.ammo[1], 0) << "the ammunition goes first, as with a full pool";
    }
    EXPECT_EQ(liveProjectiles(), 0);
    // -1 and 7 fall outside the seven-entry weapon table, and both firing paths ignore them.
    for (int w : {-1, 7}) {
        weapons.fireEnemy(Vector3(0, 100, 0), Vector3(1, 0, 0), w);
        weapons.firePlayer(Vector3(0, 100, 0), Vector3(1, 0, 0), w);
    }
    EXPECT_EQ(liveProjectiles(), 0) << "no such weapon";
}

TEST_F(ShotsTest, ThePlayerCannotFireTheEnemiesWeapon)
{
    // Weapon 6 is never owned after init, so the player's shot is refused.
    weapons.firePlayer(Vector3(0, 100, 0), Vector3(1, 0, 0), 6);
    EXPECT_FALSE(weapons.owned[6]);
    EXPECT_EQ(liveProjectiles(), 0);
}

} // namespace
