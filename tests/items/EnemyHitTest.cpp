// A projectile's hit on an enemy: the damage and the head shot, the chase
// after a hit that does not kill, the kill with its quip at most every
// 5000 ms, the end boss's kill (and its return in deathmatch), the blood by
// weapon; and, through the update, one projectile hitting every enemy on
// its line.
#include "ShotsFixture.h"

#include <cstdint>
#include <cstdlib>

using namespace shotstest;
using projectilehits::hitEnemy;

namespace {

// Builds a shot at `at` that heads along -z. It uses weapon `weapon`'s entries in the damage,
// speed and trail tables, so each hit deals that weapon's damage.
Projectile shotOf(WeaponSystem& w, int weapon, Vector3 at = Vector3(0, 100, 0))
{
    return Projectile(at, Vector3(0, 0, -1), w.damage[weapon], w.speed[weapon], w.trailType[weapon],
                      weapon);
}

// Health 50 drops to 40, so weapon 1 deals 10. The enemy stays alive with brain state 7 and first
// frame 40.
TEST_F(ShotsTest, AHitThatDoesNotKillTurnsTheEnemyToTheChase)
{
    placeEnemies({{2, Vector3(0, 0, 0)}});
    Enemy& e = g_enemies[0];
    e.health = 50;
    hitEnemy(e, 1, shotOf(weapons, 1));
    EXPECT_EQ(e.health, 40);
    EXPECT_EQ(e.brain.state, 7);
    EXPECT_TRUE(e.alive);
    EXPECT_EQ(e.firstFrame, 40);
}

// Part 5 (the head) kills even at 100000 health, while a body hit kills only when the damage
// reaches the health. Every kill gives loop 0 and state 8. The head shot starts at frame 186 and
// the others at 178, and bossKilled stays false because none of these types is the end boss.
TEST_F(ShotsTest, KillsByDamageAndByHeadShot)
{
    struct Case {
        const char* name;
        int type;
        float health;
        int part;
        int weapon;
        int firstFrame;
    } cases[] = {
        {"head shot at any health", 0, 100000, 5, 0, 186},
        {"damage at the body", 0, 10, 1, 0, 178},
        {"the rekkar", 4, 5, 1, 2, 178},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeEnemies({{c.type, Vector3(0, 0, 0)}});
        Enemy& e = g_enemies[0];
        e.health = c.health;
        hitEnemy(e, c.part, shotOf(weapons, c.weapon));
        EXPECT_LE(e.health, 0);
        EXPECT_FALSE(e.alive);
        EXPECT_EQ(e.loop, 0);
        EXPECT_EQ(e.brain.state, 8);
        EXPECT_FALSE(g_settings.bossKilled);
        EXPECT_EQ(e.firstFrame, c.firstFrame);
    }
}

// Tracing the waits: the first kill comes 5001 ms after startClocks and quips. The second kill is
// 4990 ms after that quip, so it does not. The third is 5001 ms after it and quips. The fourth is
// exactly 5000 ms after the second quip and does not, so a new quip needs more than 5000 ms.
TEST_F(ShotsTest, KillQuipAtMostEveryFiveSecondsOnSixtyFourBitTicks)
{
    // Ticks past 2^33 ms: a 32-bit float clock could no longer tell 5000 ms apart.
    clock.nanoseconds = (int64_t{1} << 33) * 1000000 + 123456789;
    // startClocks must follow the clock setting so that the game clock starts from the large tick
    // count.
    startClocks();
    placeEnemies({{0, Vector3(0, 0, 0)},
                  {0, Vector3(0, 0, 100)},
                  {0, Vector3(0, 0, 200)},
                  {0, Vector3(0, 0, 300)}});
    const int64_t waits[] = {5001, 4990, 11, 5000};
    const int quips[] = {1, 1, 2, 2};
    for (int i = 0; i < 4; ++i) {
        clock.advanceMs(waits[i]);
        hitEnemy(g_enemies[i], 5, shotOf(weapons, 1));
        EXPECT_EQ(effects.count("kill"), quips[i]) << "kill " << i;
    }
}

// Health 30 ends at -20, so weapon 3 deals 50. In deathmatch the boss reappears at deathmatch
// start 0 with state 9, loop 1 and frame 40. Each pass allocates its own start array and deletes
// it, setting the pointer to null and the count to 0 so the fixture never holds a freed array.
TEST_F(ShotsTest, TheEndBossKillSetsBossKilledAndInDeathmatchItComesBackAtOnce)
{
    for (bool deathmatch : {false, true}) {
        SCOPED_TRACE(deathmatch);
        g_settings.deathmatchMode = deathmatch;
        g_settings.bossKilled = false;
        world->deathmatchStartCount = 1;
        world->deathmatchStarts = new DeathmatchStart[1];
        world->deathmatchStarts[0].position = Vector3(77, 5, -33);
        placeEnemies({{3, Vector3(0, 0, 0)}});
        Enemy& boss = g_enemies[0];
        boss.health = 30;
        hitEnemy(boss, 1, shotOf(weapons, 3));
        EXPECT_TRUE(g_settings.bossKilled);
        EXPECT_EQ(boss.health, -20) << "not restored";
        if (!deathmatch) {
            EXPECT_FALSE(boss.alive);
            EXPECT_EQ(boss.brain.state, 8);
            EXPECT_EQ(boss.loop, 0);
            EXPECT_EQ(boss.firstFrame, 184);
        } else {
            EXPECT_TRUE(boss.alive);
            EXPECT_EQ(boss.brain.state, 9);
            EXPECT_EQ(boss.loop, 1);
            expectNear(boss.position, Vector3(77, 5, -33), 0, "at the deathmatch start");
            EXPECT_EQ(boss.firstFrame, 40);
        }
        delete[] world->deathmatchStarts;
        world->deathmatchStarts = nullptr;
        world->deathmatchStartCount = 0;
    }
}

TEST_F(ShotsTest, BloodByWeapon)
{
    struct Case {
        int weapon;
        int base, spread; // gore count
        bool explosion;
        bool fixedSpeed; // the directed blood flies at 200
    } cases[] = {
        {0, 10, 20, false, false}, {1, 10, 10, false, false}, {2, 30, 100, false, true},
        {3, 50, 200, true, false}, {6, 10, 20, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        effects.calls.clear();
        placeEnemies({{0, Vector3(0, 0, 0)}});
        const Projectile shot = shotOf(weapons, c.weapon, Vector3(5, 60, 7));
        // The expected numbers are drawn from seed 1234 in the order hitEnemy must use: blood
        // speed 1..20, gore base + 0..spread-1, then drops 1..5. Reseeding before the hit makes
        // hitEnemy draw the same sequence, so any change in its order of rand calls fails here.
        std::srand(1234);
        const int speed = std::rand() % 20 + 1;
        const int gore = c.base + std::rand() % c.spread;
        const int drops = std::rand() % 5 + 1;
        std::srand(1234);
        hitEnemy(g_enemies[0], 2, shot);
        const std::vector<Effect> blood = effects.of("directed");
        const std::vector<Effect> splat = effects.of("emit");
        ASSERT_EQ(blood.size(), 1u);
        ASSERT_EQ(splat.size(), 1u);
        EXPECT_EQ(effects.count("explosion"), c.explosion ? 1 : 0);
        if (c.explosion)
            expectNear(effects.of("explosion")[0].at, shot.position, 0, "at the projectile");
        // The blood and the splat both start at sphere centre 2, the part passed to hitEnemy.
        EXPECT_EQ(blood[0].kind, 2);
        EXPECT_EQ(blood[0].count, drops);
        EXPECT_NEAR(blood[0].velocity.length(), c.fixedSpeed ? 200.0f : speed, 1e-3f);
        EXPECT_LT(blood[0].velocity.z, 0) << "along the shot";
        expectNear(blood[0].at, g_enemies[0].sphereCentre[2], 0, "at the part hit");
        EXPECT_EQ(splat[0].kind, 3);
        EXPECT_EQ(splat[0].count, gore);
        expectNear(splat[0].at, g_enemies[0].sphereCentre[2], 0, "at the part hit");
    }
}

// A single updateProjectiles call lets the weapon 1 shot pass both living striders and end
// inactive, taking 10 from each. The dead strider between them keeps its health, and each hit adds
// one directed blood effect.
TEST_F(ShotsTest, OneProjectileHitsEveryLivingEnemyOnItsLineAlsoBeyondAWall)
{
    // Two strider bodies (sphere 1 at height 30) on the line z = 0 ahead of
    // the shot, the second beyond the east wall, and a dead one between.
    placeEnemies({{1, Vector3(100, 70, 0)}, {1, Vector3(150, 70, 0)}, {1, Vector3(500, 70, 0)}});
    g_enemies[1].alive = false;
    ASSERT_EQ(weapons.launch(Vector3(-200, 100, 0), Vector3(1, 0, 0), 1), 0);
    weapons.updateProjectiles();
    EXPECT_FALSE(weapons.projectiles[0].active);
    EXPECT_EQ(g_enemies[0].health, 90);
    EXPECT_EQ(g_enemies[1].health, 100) << "the dead are not hit";
    EXPECT_EQ(g_enemies[2].health, 90);
    EXPECT_EQ(g_enemies[0].brain.state, 7);
    EXPECT_EQ(g_enemies[2].brain.state, 7);
    EXPECT_EQ(effects.count("directed"), 2);
}

// Weapon 3 hurts only the enemy near the shot: the one at x = 45 loses 50, and the one at x = 250
// is untouched. The shot gives one explosion and no decal.
TEST_F(ShotsTest, TheLauncherHitsByNearnessAndThrowsAnExplosionAsBlood)
{
    placeEnemies({{1, Vector3(45, 70, 0)}, {1, Vector3(250, 70, 0)}});
    ASSERT_EQ(weapons.launch(Vector3(0, 100, 0), Vector3(1, 0, 0), 3), 0); // 49.9 a step
    weapons.updateProjectiles();
    EXPECT_FALSE(weapons.projectiles[0].active);
    EXPECT_EQ(g_enemies[0].health, 50);
    EXPECT_EQ(g_enemies[1].health, 100) << "far ahead on the line: not near";
    EXPECT_EQ(effects.count("explosion"), 1);
    EXPECT_EQ(effects.count("decal"), 0);
}

} // namespace
