// The enemy record on its own: the body spheres each type's set-up gives
// (and the log line of an unknown type), the animation keys, the state choice
// by type and health, turning, and the hit test of projectiles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "actors/Enemy.h"
#include "support/LogCapture.h"
#include "support/OwnTestFolder.h"

namespace {

// One expected body sphere: its part index, its height above the enemy's position and its radius.
struct SphereRow {
    int part;
    float height;
    float radius;
};

// A set-up enemy of the type at (x, y, z).
void setUp(Enemy& e, int type, Vector3 at = Vector3(10, 20, 30))
{
    // setup places the spheres from the position and type, so both are set before it runs.
    e.position = at;
    e.type = type;
    e.setup();
}

} // namespace

// Each row gives a type's spheres and its first brain state; parts not listed must have radius 0.
TEST(EnemySetup, EachTypeGetsItsBodySpheresAndFirstState)
{
    struct Row {
        int type;
        std::vector<SphereRow> spheres;
        int state;
    };
    const Row rows[] = {
        {0, {{0, 0, 50}, {1, 0, 26}, {2, 40, 26}, {3, 80, 26}, {4, 120, 26}, {5, 150, 20}}, 0},
        {1, {{0, 0, 40}, {1, 30, 20}}, 0},
        {2, {{0, 0, 40}, {1, 0, 20}}, 0},
        {3, {{0, 0, 40}, {1, 30, 40}}, 9},
        {4, {{0, 0, 5}, {1, 0, 5}}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        Enemy e;
        // Every field setup should reset starts elsewhere, so the checks below see setup write it:
        // state 7, facing +x, yaw 3, waypoint 4, a started patrol and animation key 40.
        e.brain.state = 7;
        e.facing = Vector3(1, 0, 0);
        e.yaw = 3;
        e.waypoint = 4;
        e.patrolStarted = true;
        e.setAnimation(40);
        setUp(e, row.type);
        EXPECT_TRUE(e.alive);
        EXPECT_EQ(e.brain.state, row.state);
        for (const SphereRow& s : row.spheres) {
            EXPECT_EQ(e.sphereRadius[s.part], s.radius) << "part " << s.part;
            EXPECT_EQ(e.sphereCentre[s.part].x, 10.0f);
            // Centres sit straight above the position by the part's height, e.g. type 0's part 5
            // at 20 + 150 = 170.
            EXPECT_EQ(e.sphereCentre[s.part].y, 20.0f + s.height) << "part " << s.part;
            EXPECT_EQ(e.sphereCentre[s.part].z, 30.0f);
        }
        for (size_t part = row.spheres.size(); part < kEnemySpheres; ++part)
            EXPECT_EQ(e.sphereRadius[part], 0.0f);
        EXPECT_EQ(e.firstFrame, 0);
        EXPECT_EQ(e.lastFrame, row.type == 4 ? 39 : 0); // type 4 sets its range itself
        EXPECT_EQ(e.frame, 0);
        EXPECT_EQ(e.nextFrame, 1);
        // Whatever it faced before, setup turns it to -z with yaw 270 and clears the waypoint and
        // the patrol.
        EXPECT_EQ(e.facing.z, -1.0f);
        EXPECT_EQ(e.facing.x, 0.0f);
        EXPECT_EQ(e.yaw, 270.0f);
        EXPECT_EQ(e.waypoint, -1);
        EXPECT_FALSE(e.patrolStarted);
    }
}

TEST(EnemySetup, UnknownTypeGetsSixZeroSpheresAtItsPositionAndALogLine)
{
    // The log line is captured while the test works in a folder of its own.
    testsupport::OwnTestFolder folder;
    testsupport::LogCapture log;
    for (int type : {7, -1}) {
        SCOPED_TRACE(type);
        Enemy e;
        setUp(e, type);
        EXPECT_TRUE(e.alive);
        EXPECT_EQ(e.brain.state, 0);
        for (int i = 0; i < kEnemySpheres; ++i) {
            EXPECT_EQ(e.sphereRadius[i], 0.0f);
            EXPECT_EQ(e.sphereCentre[i].y, 20.0f);
            EXPECT_EQ(e.sphereCentre[i].x, 10.0f);
        }
        // Neither a shot nor an explosion beside it hits anything.
        EXPECT_EQ(e.hitTest(Vector3(10, 21, 0), Vector3(0, 0, 1), 0), -1);
        // The ray passes 1 unit from the centres and the burst lies 2 units from them; with every
        // radius 0 both find nothing.
        EXPECT_EQ(e.hitTest(Vector3(10, 22, 30), Vector3(0, 0, 1), 3), -1);
    }
    // The message carries the type as given, negative ones included.
    EXPECT_TRUE(log.has("Enemy Type 7 unknown: no body spheres"));
    EXPECT_TRUE(log.has("Enemy Type -1 unknown: no body spheres"));
}

// placeSpheres recomputes the centres from the current position, so a moved enemy needs it again:
// part 5 lands at 100 + 150 = 250.
TEST(EnemySetup, SpheresFollowThePositionWhenPlacedAgain)
{
    Enemy e;
    setUp(e, 0);
    e.position = Vector3(-5, 100, 7);
    e.placeSpheres();
    EXPECT_EQ(e.sphereCentre[5].y, 250.0f);
    EXPECT_EQ(e.sphereCentre[0].x, -5.0f);
    EXPECT_EQ(e.sphereCentre[3].z, 7.0f);
}

TEST(EnemyAnimation, KeysSelectTheEnemiesOwnRanges)
{
    struct Row {
        int key, first, last;
    };
    // Keys outside the table (5, 250, -40) fall back to key 0's range 0..39; keys 184 and 186
    // start at their own frame and both end at 190.
    const Row rows[] = {{0, 0, 39},      {40, 40, 46},    {162, 162, 169}, {155, 155, 161},
                        {136, 136, 154}, {170, 170, 177}, {178, 178, 185}, {184, 184, 190},
                        {186, 186, 190}, {191, 191, 198}, {5, 0, 39},      {250, 0, 39},
                        {-40, 0, 39}};
    for (const Row& r : rows) {
        Enemy e;
        e.frame = 17;
        e.interpolation = 0.5f;
        e.setAnimation(r.key);
        EXPECT_EQ(e.firstFrame, r.first) << "key " << r.key;
        EXPECT_EQ(e.lastFrame, r.last) << "key " << r.key;
        EXPECT_EQ(e.frame, 17); // only the range changes
        EXPECT_EQ(e.interpolation, 0.5f);
    }
}

TEST(EnemyBrain, ChooseStateByTypeStateAndHealth)
{
    struct Row {
        int type, state;
        float health;
        int expected;
    };
    // Types 0 and 1 in state 7 drop to state 2 below 30 health (29.9 drops, 30 stays); type 2
    // picks by health from states 7, 1 and 5 but stays in 0; type 3 in state 7 goes to 9 at 150
    // and 50 health and to 5 at 250; types 4 and 7 keep their state.
    const Row rows[] = {
        {0, 7, 29, 2},  {0, 7, 30, 7},  {1, 7, 29.9f, 2}, {1, 7, 30, 7},  {0, 1, 10, 1},
        {2, 0, 10, 0},  {2, 7, 100, 3}, {2, 7, 50, 5},    {2, 7, 30, 3},  {2, 7, 10, 2},
        {2, 1, 100, 1}, {2, 1, 74, 5},  {2, 5, 39, 3},    {3, 7, 250, 5}, {3, 7, 150, 9},
        {3, 9, 250, 9}, {3, 9, 100, 9}, {3, 7, 50, 9},    {4, 7, 5, 7},   {4, 0, 5, 0},
        {7, 7, 1, 7},
    };
    for (const Row& r : rows) {
        EnemyBrain b;
        b.state = r.state;
        b.chooseState(r.health, r.type);
        EXPECT_EQ(b.state, r.expected)
            << "type " << r.type << " state " << r.state << " health " << r.health;
    }
}

TEST(EnemyBrain, BossBelow100HealthDrawsOneRandomNumber)
{
    for (float health : {99.0f, 100.0f}) {
        // Reseeding replays one sequence, so the value after chooseState shows how many numbers it
        // drew: the second value at 99 health means one draw, the first at 100 means none.
        std::srand(5);
        const int first = std::rand();
        const int second = std::rand();
        std::srand(5);
        EnemyBrain b;
        b.state = 9;
        b.chooseState(health, 3);
        EXPECT_EQ(b.state, 9);
        EXPECT_EQ(std::rand(), health < 100.0f ? second : first) << "health " << health;
    }
}

TEST(EnemyTurn, TurnsFacingAboutTheVerticalAxis)
{
    Enemy e;
    e.facing = Vector3(1, 0, 0);
    e.turn(90);
    // glRotatef's sense: +90 about +y takes +x to -z.
    EXPECT_NEAR(e.facing.x, 0.0f, 1e-6f);
    EXPECT_NEAR(e.facing.z, -1.0f, 1e-6f);
    e.facing = Vector3(0, 0.5f, 2);
    // A half turn negates x and z and leaves y, so (0, 0.5, 2) becomes (0, 0.5, -2).
    e.turn(180);
    EXPECT_NEAR(e.facing.z, -2.0f, 1e-6f);
    EXPECT_NEAR(e.facing.y, 0.5f, 1e-6f);
}

TEST(EnemyHitTest, PartsByWeapon)
{
    // Type 0 at the origin: parts 1..4 at heights 0, 40, 80, 120 (radius
    // 26), part 5 the head at 150 (radius 20), sphere 0 radius 50.
    struct Row {
        const char* what;
        int type;
        Vector3 origin;
        Vector3 direction;
        int weapon;
        int part;
    };
    // hitTest returns the part hit or -1. Weapon 3 ignores the direction and compares the origin's
    // distance to each centre, truncated to a whole number, with the radius: 26.9 counts against
    // 26, while (27, -1, 0) lies 27.02 from part 1 and misses. The other weapons cast a ray along
    // the normalised direction; pointing away, a part behind the origin or an origin inside the
    // part miss, and crossing several parts returns the lowest. Sphere 0 is never reported.
    const Row rows[] = {
        {"launcher at part 2's centre", 0, {0, 40, 0}, {0, 0, 1}, 3, 2},
        {"launcher 26.9 from part 1 counts (truncated)", 0, {26.9f, 0, 0}, {0, 0, 1}, 3, 1},
        {"launcher 27 from part 1 misses", 0, {27, -1, 0}, {0, 0, 1}, 3, -1},
        {"launcher in sphere 0 only misses", 0, {0, -40, 0}, {0, 0, 1}, 3, -1},
        {"launcher by the head", 0, {0, 165, 0}, {0, 0, 1}, 3, 5},
        {"launcher ignores the direction", 0, {0, 80, 10}, {0, 0, 0}, 3, 3},
        {"ray from 5000 ahead", 0, {0, 120, -5000}, {0, 0, 1}, 0, 4},
        {"ray direction is normalised", 0, {0, 120, -5000}, {0, 0, 40}, 1, 4},
        {"ray pointing away", 0, {0, 120, -5000}, {0, 0, -1}, 0, -1},
        {"ray behind the enemy", 0, {0, 120, 100}, {0, 0, 1}, 0, -1},
        {"ray through two parts takes the lower", 0, {0, -500, 0}, {0, 1, 0}, 2, 1},
        {"ray at head height", 0, {-900, 150, 0}, {1, 0, 0}, 0, 5},
        {"ray through sphere 0 only", 0, {-900, -45, 0}, {1, 0, 0}, 0, -1},
        {"ray starting inside a part", 0, {0, 0, 0}, {0, 0, 1}, 0, -1},
        {"type 2: part 1 only, at the position", 2, {0, 0, -300}, {0, 0, 1}, 0, 1},
        {"type 2: no part above 20", 2, {0, 25, -300}, {0, 0, 1}, 0, -1},
        {"type 1: part 1 at 30", 1, {0, 30, -300}, {0, 0, 1}, 6, 1},
        {"type 4: radius 5", 4, {0, 4, -300}, {0, 0, 1}, 0, 1},
        {"type 4: launcher beside", 4, {5.9f, 0, 0}, {0, 0, 1}, 3, 1},
        {"type 4: launcher beyond", 4, {6, 0, 0}, {0, 0, 1}, 3, -1},
        {"zero direction", 0, {0, 40, -300}, {0, 0, 0}, 0, -1},
    };
    for (const Row& r : rows) {
        Enemy e;
        // Each row gets a fresh enemy at the origin, so part heights equal the y coordinates.
        setUp(e, r.type, Vector3(0, 0, 0));
        EXPECT_EQ(e.hitTest(r.origin, r.direction, r.weapon), r.part) << r.what;
    }
}

TEST(EnemyHitTest, DeadEnemyAndFarOriginsGiveNoHit)
{
    Enemy e;
    setUp(e, 0, Vector3(0, 0, 0));
    // The same burst that finds part 2 here finds nothing once the enemy is dead.
    EXPECT_EQ(e.hitTest(Vector3(0, 40, 0), Vector3(0, 0, 1), 3), 2);
    // An origin 1e30 away misses for both the burst and the ray aimed back at the enemy.
    EXPECT_EQ(e.hitTest(Vector3(1e30f, 0, 0), Vector3(-1, 0, 0), 3), -1);
    EXPECT_EQ(e.hitTest(Vector3(1e30f, 0, 0), Vector3(-1, 0, 0), 0), -1);
    e.alive = false;
    EXPECT_EQ(e.hitTest(Vector3(0, 40, 0), Vector3(0, 0, 1), 3), -1);
    EXPECT_EQ(e.hitTest(Vector3(0, 40, -300), Vector3(0, 0, 1), 0), -1);
}
