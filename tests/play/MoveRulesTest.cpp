// The rules of a move through the world: enemy contact damage with its
// cool-downs (first damage not before 600 ms, a pain quip at most every
// 5000 ms), the pickups (reach, one per move, the effects table), the gem
// touches and the puzzle check, the enemies' distance rule; a refused move
// returns the start exactly.
#include "PlayerFixture.h"

#include <cstdlib>
#include <memory>

#include "actors/Enemy.h"
#include "items/PowerupManager.h"
#include "play/GameSounds.h"
#include "world/WorldCollision.h"

namespace {

// The player stands in the air over the room; nothing of the level is in
// reach of a short move.
const Vector3 kAt(0.0f, 200.0f, 0.0f);

class MoveRulesTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        start({gamefix::enemy(0, 400, 40, 400), gamefix::enemy(3, -400, 40, 400)});
        ASSERT_EQ(g_enemyCount, 2);
        player().position = kAt;
        // The reach is 30 plus enemy 0's first sphere radius. The assert below needs that radius
        // to be positive. With a radius of 20, for example, the reach is 50, and the cases at 49.5
        // and 50.5 fall either side of it.
        enemyReach = 30.0f + g_enemies[0].sphereRadius[0];
        ASSERT_GT(g_enemies[0].sphereRadius[0], 0.0f);
        // The tests put stack arrays into g_powerups. TearDown puts these saved values back, so no
        // later test reads a pointer to a dead local array.
        savedItems = g_powerups.items;
        savedItemCount = g_powerups.itemCount;
    }
    void TearDown() override
    {
        // The pickups are restored before the base TearDown runs, the reverse of the order in
        // SetUp.
        g_powerups.items = savedItems;
        g_powerups.itemCount = savedItemCount;
        PlayerTest::TearDown();
    }
    // Enemy 0 at `d` along x from the point the player would reach.
    void enemyAt(float d, const Vector3& velocity)
    {
        // The distance is measured from the player's destination, kAt plus the velocity, not from
        // kAt.
        g_enemies[0].position = kAt + velocity + Vector3(d, 0, 0);
        // Enemy 1 goes back to its far spot, so only enemy 0 can be in reach.
        g_enemies[1].position = Vector3(-400, 40, 400);
    }
    // Sums the one-shot plays of every pain quip file over the whole recording, so each result is
    // a running total.
    int painQuips() const
    {
        int n = 0;
        for (const char* f : kPainQuipFiles)
            n += playsOnce(f);
        return n;
    }

    float enemyReach = 0.0f;
    Powerup* savedItems = nullptr;
    int savedItemCount = 0;
};

TEST_F(MoveRulesTest, AnEnemyWithinReachRefusesTheMoveUnlessDeadOrTheBoss)
{
    const Vector3 v(5, 0, 0);
    // Type 3 stands for the end boss; it and a dead enemy never refuse, even at distance 1.
    struct Case {
        const char* name;
        float distance;
        int type;
        bool alive;
        bool refused;
    } cases[] = {
        {"in reach", enemyReach - 0.5f, 0, true, true},
        {"just out of reach", enemyReach + 0.5f, 0, true, false},
        {"the end boss", 1.0f, 3, true, false},
        {"dead", 1.0f, 0, false, false},
    };
    // Each case sets both type and alive, so nothing carries over from the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemyAt(c.distance, v);
        g_enemies[0].type = c.type;
        g_enemies[0].alive = c.alive;
        const Vector3 r = move(kAt, v);
        EXPECT_EQ(sameVector(r, kAt), c.refused);
        if (!c.refused) {
            EXPECT_GT(r.x, kAt.x);
        }
    }
    // Walking, gravity and the chase camera's move are refused alike: the
    // reach is measured from the player whatever body moves.
    g_enemies[0].type = 0;
    // Enemy 0 goes back to a live type 0 standing on kAt, so every move below has it within reach.
    g_enemies[0].alive = true;
    g_enemies[0].position = kAt;
    const Vector3 camera(0, 300, -200);
    // move() always selects the player packet, so the camera's body is moved through moveBody
    // directly with the camera packet current.
    world().currentPacket = world().cameraPacket;
    EXPECT_TRUE(sameVector(world().moveBody(camera, Vector3(0, 0, 40), 0), camera));
    // move() switches back to the player packet; a fall and a step backwards are both refused.
    EXPECT_TRUE(sameVector(move(kAt, Vector3(0, -30, 0)), kAt));
    EXPECT_TRUE(sameVector(move(kAt, Vector3(-20, 0, 0)), kAt));
}

TEST_F(MoveRulesTest, ContactDamageComesEvery600MsAndAPainQuipAtMostEvery5000)
{
    // With zero velocity the destination is kAt, so the enemy stands exactly on the player.
    enemyAt(0.0f, Vector3(0, 0, 0));
    // A fixed seed makes any use of std::rand in the move rules repeat from run to run.
    std::srand(3);
    const float start = player().health;
    move(kAt, Vector3(0, 0, 0)); // the first look at an enemy starts both clocks
    // At exactly 600 ms nothing happens and at 601 the damage comes, so the cool-down needs
    // strictly more than 600 ms.
    clock.advanceMs(600);
    move(kAt, Vector3(0, 0, 0));
    EXPECT_EQ(player().health, start) << "no damage before more than 600 ms";
    clock.advanceMs(1);
    move(kAt, Vector3(0, 0, 0));
    const float first = start - player().health;
    EXPECT_GE(first, 1.0f);
    EXPECT_LE(first, 10.0f);
    EXPECT_EQ(painQuips(), 0) << "the pain clock also started at the first look";
    // Every move in reach; damage at most every 600 ms.
    int damages = 1;
    // damages already counts the hit at 601 ms.
    float health = player().health;
    // Over 200 moves of 30 ms (6000 ms), the next damage can come only at the first step past 600
    // ms, which is 21 steps or 630 ms. That gives 9 more hits, at 630 up to 5670 ms, because 10 ×
    // 630 = 6300 is too late, so 10 in all.
    for (int t = 0; t < 200; ++t) {
        clock.advanceMs(30);
        move(kAt, Vector3(0, 0, 0));
        if (player().health != health) {
            ++damages;
            EXPECT_LE(health - player().health, 10.0f);
            health = player().health;
        }
    }
    // 6000 ms more: damage at 630 ms steps (the first after 601).
    EXPECT_EQ(damages, 10);
    // The hits land at 601 + 630k ms. The ninth, at 5641 ms, is the first past 5000 and plays the
    // quip. A second quip would need more than 10641 ms, but the run ends at 6601.
    EXPECT_EQ(painQuips(), 1) << "one quip once 5000 ms had passed";
    EXPECT_LT(player().health, 100.0f);
}

TEST_F(MoveRulesTest, PickupsWithinFiftyOnePerMoveAndTheirEffects)
{
    // These stack items replace the global array, which TearDown restores.
    Powerup items[2];
    g_powerups.items = items;
    g_powerups.itemCount = 2;
    const Vector3 v(0, 0, 10);
    // Reach: the distance from the player's position plus the motion.
    for (float d : {49.9f, 50.0f}) {
        // 49.9 is picked up and 50.0 is not, so the reach is strictly under 50 from kAt plus v.
        items[0].position = kAt + v + Vector3(d, 0, 0);
        items[0].type = 1000;
        items[0].amount = 7;
        items[0].available = true;
        // items[1] is unavailable, so only items[0] can change ammo[0].
        items[1].available = false;
        const int ammo = game->weapons.ammo[0];
        move(kAt, v);
        EXPECT_EQ(items[0].available, d >= 50.0f) << d;
        EXPECT_EQ(game->weapons.ammo[0], ammo + (d < 50.0f ? 7 : 0)) << d;
    }
    // Two in reach: the first in array order, then the other.
    for (Powerup& p : items) {
        // Both items sit on the player. Each move takes only one, so two moves are needed.
        p.position = kAt;
        p.type = 1005;
        p.amount = 1;
        p.available = true;
    }
    move(kAt, Vector3(0, 0, 0));
    EXPECT_FALSE(items[0].available);
    EXPECT_TRUE(items[1].available);
    move(kAt, Vector3(0, 0, 0));
    EXPECT_FALSE(items[1].available);

    // From here only items[0] is looked at.
    g_powerups.itemCount = 1;
    struct Row {
        int type;
        int ammoWeapon;  // -1: none
        int ownedWeapon; // -1: none
        const char* sound;
        bool healthQuip;
        bool weaponQuip;
    } rows[] = {
        {1000, 0, -1, "sounds/Handgun/HandgunReload.wav", false, false},
        {1001, 1, -1, "sounds/machinegun/machinegunReload.wav", false, false},
        {1002, 2, -1, "sounds/ASR/ASRReload.wav", false, false},
        {1003, 4, -1, "sounds/Flamesleeve/FlamesleeveReload.wav", false, false},
        {1004, 3, -1, "sounds/AntiMatterLauncher/AntiMatterLauncherReload.wav", false, false},
        {1006, -1, -1, nullptr, true, false},
        {2, -1, 2, "sounds/ASR/ASRReload.wav", false, true},
        {3, -1, 3, "sounds/AntiMatterLauncher/AntiMatterLauncherReload.wav", false, true},
        {4, -1, 4, "sounds/Flamesleeve/FlamesleeveReload.wav", false, true},
        {5, -1, 5, nullptr, false, true},
        {0, -1, -1, nullptr, false, false},
        {1, -1, -1, nullptr, false, false},
        {77, -1, -1, nullptr, false, false},
    };
    // Starting at 95, the one health pickup (+25) ends at 120, above 100.
    player().health = 95.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // The item is reset to defaults so no field is left over from the previous row.
        items[0] = Powerup();
        items[0].position = kAt;
        items[0].type = row.type;
        items[0].amount = 25;
        items[0].available = true;
        // A copy of the whole weapon system lets every weapon's ammo and owned flag be checked.
        WeaponSystem before = game->weapons;
        const float health = player().health;
        // Taking the total of one-shot plays beforehand lets only this row's plays be counted.
        const int plays = static_cast<int>(device->recording->filesOf("play once").size());
        const int soundPlays = row.sound ? playsOnce(row.sound) : 0;
        move(kAt, Vector3(0, 0, 0));
        // Unknown types such as 0, 1 and 77 are still used up, yet give nothing.
        EXPECT_FALSE(items[0].available);
        for (int w = 0; w < kWeaponCount; ++w) {
            EXPECT_EQ(game->weapons.ammo[w], before.ammo[w] + (w == row.ammoWeapon ? 25 : 0));
            EXPECT_EQ(game->weapons.owned[w], before.owned[w] || w == row.ownedWeapon);
        }
        EXPECT_EQ(player().health, health + (row.healthQuip ? 25.0f : 0.0f));
        int quips = 0;
        for (const char* f : kHealthQuipFiles)
            quips += row.healthQuip ? playsOnce(f) : 0;
        for (const char* f : kWeaponQuipFiles)
            quips += row.weaponQuip ? playsOnce(f) : 0;
        const int newPlays =
            static_cast<int>(device->recording->filesOf("play once").size()) - plays;
        // Each pickup plays at most one sound plus at most one quip, and nothing else.
        EXPECT_EQ(newPlays, (row.sound ? 1 : 0) + (row.healthQuip || row.weaponQuip ? 1 : 0));
        if (row.sound) {
            EXPECT_EQ(playsOnce(row.sound), soundPlays + 1);
        }
        if (row.healthQuip || row.weaponQuip) {
            EXPECT_GE(quips, 1);
        }
    }
    EXPECT_EQ(player().health, 120.0f) << "no cap at 100";
}

TEST_F(MoveRulesTest, AnEnemyKeepsItsDistanceFromThePlayerAndFromOthers)
{
    Enemy& moved = g_enemies[0];
    Enemy& other = g_enemies[1];
    // g_currentEnemy and enemy 0's packet make moveBody apply the enemy's rules. Mode 1 is passed
    // below.
    g_currentEnemy = &moved;
    world().currentPacket = world().enemyPackets[0];
    const Vector3 v(10, 0, 0);
    struct Case {
        const char* name;
        Vector3 from;
        Vector3 otherAt;
        bool otherAlive;
        bool refused;
    } cases[] = {
        {"within 50 of the player, even moving away", kAt + Vector3(-49, 0, 0),
         Vector3(-400, 40, 400), true, true},
        {"50 from the player", kAt + Vector3(-50, 0, 0), Vector3(-400, 40, 400), true, false},
        {"into another's sphere", Vector3(300, 200, 0), Vector3(312, 200, 0), true, true},
        {"into a dead one's sphere", Vector3(300, 200, 0), Vector3(312, 200, 0), false, true},
        {"sharing the position of another", Vector3(300, 200, 0), Vector3(300, 200, 0), true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moved.position = c.from;
        other.position = c.otherAt;
        other.alive = c.otherAlive;
        // Starting at negative x, the body moves in -x, away from the player. Even so, 49 units
        // away is refused and 50 is allowed.
        const Vector3 r = world().moveBody(c.from, c.from.x < 0 ? -v : v, 1);
        EXPECT_EQ(sameVector(r, c.from), c.refused);
    }
    // Cleared so that later tests do not move bodies as this enemy.
    g_currentEnemy = nullptr;
}

} // namespace
