// The enemy AI in a loaded room: facing and yaw, the sight test through
// walls, the states' actions and steps (each through the enemy's own packet),
// the shared fire clocks and the shots, walking the AI path, and the
// direction rules of the waypoint choice and the steering.
#include "EnemyAiFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "items/PowerupManager.h"
#include "play/EnemyUpdate.h"
#include "world/WorldCollision.h"

using enemytest::enemy;
using enemytest::kStand;

namespace {

// Scales v to length one so tests can compare directions whatever their size, such as a requested
// step of 10 against a displacement that collide-and-slide left shorter.
Vector3 unit(Vector3 v)
{
    return v * (1.0f / v.length());
}

// Checks each component separately within the tolerance, 1e-3 unless a caller asks for less.
void expectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// True only when all three components are finite; used after the zero-direction cases, where a
// normalised zero vector would otherwise show up.
bool finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// Per the table, length does not matter ((3,0,0) gives the same yaw as (1,0,0)), facing -z is 90,
// +z is -90, (1,0,1) is -45, and the straight-up (0,2,0) gives 90; every facing must come out with
// length 1.
TEST_F(EnemyAiTest, FacingIsNormalisedAndGivesTheYaw)
{
    ASSERT_NO_FATAL_FAILURE(loadRoom({enemy(0, 0, kStand, 0)}));
    struct Row {
        Vector3 facing;
        float yaw;
    };
    const Row rows[] = {{{1, 0, 0}, 0}, {{0, 0, -1}, 90}, {{-1, 0, 0}, 180}, {{0, 0, 1}, -90},
                        {{3, 0, 0}, 0}, {{1, 0, 1}, -45}, {{1, 0, -1}, 45},  {{0, 2, 0}, 90}};
    player.position = Vector3(850, kStand, 300); // never in sight along these
    for (const Row& r : rows) {
        Enemy& e = g_enemies[0];
        e.facing = r.facing;
        update(0);
        EXPECT_NEAR(e.yaw, r.yaw, 1e-3f) << r.facing.x << " " << r.facing.z;
        EXPECT_NEAR(e.facing.length(), 1.0f, 1e-6f);
        // The player is never seen along these facings, so the enemy stays idle in state 0 through
        // every row.
        EXPECT_EQ(e.brain.state, 0);
    }
}

// Per the rows, a wall between does not block sight; the player must be ahead of the enemy, near
// its facing line (59 off is seen, 61 off is not) and farther away than the 40 units of the last
// row.
TEST_F(EnemyAiTest, SightIgnoresWallsButNeedsThePlayerAheadAndOutside60)
{
    struct Row {
        const char* what;
        Vector3 player;
        int state;
    };
    // The enemy stands at z = 300 facing -z; the wall across z = 0 lies between.
    const Row rows[] = {
        {"ahead behind a wall", {0, kStand, -300}, 7},
        {"ahead, 59 off the line", {59, kStand, -300}, 7},
        {"ahead, 61 off the line", {61, kStand, -300}, 0},
        {"behind the enemy", {0, kStand, 600}, 0},
        {"within 60", {0, kStand, 260}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The room is reloaded for each row, so the enemy starts again at z = 300 in state 0 with
        // no moves recorded from the row before.
        ASSERT_NO_FATAL_FAILURE(loadRoom({enemy(0, 0, kStand, 300)}, "E\n", true));
        player.position = r.player;
        update(0);
        EXPECT_EQ(g_enemies[0].brain.state, r.state);
        // A chaser steps towards the player (the wall is 290 away).
        ASSERT_EQ(moves.moves.size(), r.state == 7 ? 1u : 0u);
        if (r.state == 7) {
            // The chase step went towards the player, who lies along -z.
            EXPECT_LT(g_enemies[0].position.z, 300.0f);
        }
    }
}

// Each row sets a state directly and turns the enemy away so the sight test changes nothing; the
// row then gives the step that state asks for and its animation frames, for example 40 to 46 for
// the running chase of types 0 and 1 and 0 to 39 for the others.
TEST_F(EnemyAiTest, StatesStepTowardsOrAroundThePlayer)
{
    struct Row {
        const char* what;
        int type, health, state;
        Vector3 step;
        int firstFrame, lastFrame;
    };
    const Row rows[] = {
        {"type 2 strafes to its left", 2, 100, 3, {-10, 0, 0}, 0, 39},
        {"type 2 advances below 75", 2, 60, 5, {0, 0, -10}, 0, 39},
        {"type 0 chases running", 0, 100, 7, {0, 0, -10}, 40, 46},
        {"type 1 chases running", 1, 100, 7, {0, 0, -10}, 40, 46},
        {"type 4 chases standing", 4, 100, 7, {0, 0, -10}, 0, 39},
        {"the boss advances", 3, 250, 5, {0, 0, -10}, 0, 39},
        {"idle does nothing", 0, 100, 0, {0, 0, 0}, 0, 39},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NO_FATAL_FAILURE(loadRoom({enemy(r.type, 0, kStand, 0, r.health)}));
        player.position = Vector3(0, kStand, -500);
        Enemy& e = g_enemies[0];
        e.brain.state = r.state;
        e.facing = Vector3(1, 0, 0); // the player is not in sight
        update(0);
        EXPECT_EQ(e.brain.state, r.state);
        // Only the idle row has a zero step: it must leave no move and no displacement.
        if (r.step.isZero()) {
            EXPECT_TRUE(moves.moves.empty());
            expectNear(e.position, Vector3(0, kStand, 0));
        } else {
            // Asked for a step of 10; collide-and-slide stops a little short.
            ASSERT_EQ(moves.moves.size(), 1u);
            // The velocity handed to the move is the exact step, while the final position only has
            // to share its direction.
            expectNear(moves.moves[0].velocity, r.step);
            expectNear(unit(e.position - Vector3(0, kStand, 0)), unit(r.step));
        }
        EXPECT_EQ(e.firstFrame, r.firstFrame);
        EXPECT_EQ(e.lastFrame, r.lastFrame);
        // Every acting state, strafing included, turns the enemy to face the player along -z,
        // although the player was out of its sight.
        if (r.state != 0)
            expectNear(unit(e.facing), Vector3(0, 0, -1));
        EXPECT_TRUE(shots.empty()); // a fire clock's first use only starts it
    }
}

TEST_F(EnemyAiTest, ZeroDirectionsKeepTheFacingAndMoveNothing)
{
    struct Row {
        const char* what;
        int type, health, state;
        Vector3 player;
    };
    // The player sits on the enemy or straight above it, so each state's way towards the player
    // gives no move.
    const Row rows[] = {
        {"chasing onto the player", 0, 100, 7, {0, kStand, 0}},
        {"advancing onto the player", 2, 60, 5, {0, kStand, 0}},
        {"strafing under the player", 2, 100, 3, {0, kStand + 200, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NO_FATAL_FAILURE(loadRoom({enemy(r.type, 0, kStand, 0, r.health)}));
        player.position = r.player;
        Enemy& e = g_enemies[0];
        e.brain.state = r.state;
        // Three updates check that the kept facing stays usable on later frames too, not just on
        // the first.
        for (int frame = 0; frame < 3; ++frame)
            update(0);
        EXPECT_TRUE(moves.moves.empty());
        expectNear(e.position, Vector3(0, kStand, 0));
        EXPECT_TRUE(finite(e.facing));
        EXPECT_FALSE(e.facing.isZero());
        EXPECT_TRUE(std::isfinite(e.yaw));
    }
}

// Three chasers are updated by index, so each recorded move must point at the enemy being updated
// and use its own packet from the world.
TEST_F(EnemyAiTest, EachMoveUsesTheEnemysOwnPacketAndCurrentEnemy)
{
    ASSERT_NO_FATAL_FAILURE(
        loadRoom({enemy(0, -300, kStand, 0), enemy(0, 300, kStand, 0), enemy(0, 0, kStand, 300)}));
    player.position = Vector3(0, kStand, -500);
    // The dead enemy is given state 7 as well, to show that being dead alone keeps it from moving.
    g_enemies[2].alive = false; // dead: no move at all
    g_enemies[2].brain.state = 7;
    for (int i = 0; i < 3; ++i) {
        g_enemies[i].brain.state = 7;
        update(i);
    }
    // Only enemies 0 and 1 moved; enemy 2 is dead.
    ASSERT_EQ(moves.moves.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(moves.moves[i].current, &g_enemies[i]);
        EXPECT_EQ(moves.moves[i].packet, world.enemyPackets[i]);
        // A chase asks for a step of exactly 10 units.
        EXPECT_NEAR(moves.moves[i].velocity.length(), 10.0f, 1e-4f);
        // Moved by the world along the way to the player.
        const Vector3 way = unit(player.position - moves.moves[i].position);
        expectNear(unit(moves.moves[i].velocity), way);
        expectNear(unit(g_enemies[i].position - moves.moves[i].position), way);
    }
    // The spheres were placed at the start of the step, before the move.
    EXPECT_EQ(g_enemies[0].sphereCentre[5].y, kStand + 150);
    EXPECT_EQ(g_enemies[0].sphereCentre[5].x, -300.0f);
    // The dead enemy keeps both its position and its state.
    expectNear(g_enemies[2].position, Vector3(0, kStand, 300));
    EXPECT_EQ(g_enemies[2].brain.state, 7);
}

// For 30 seeds the expected outcome is worked out from the same rand() draws the wander state
// makes, then checked against one update.
TEST_F(EnemyAiTest, AlertedEnemiesWanderByTheRandomDraws)
{
    int turned = 0, walked = 0, stood = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        ASSERT_NO_FATAL_FAILURE(loadRoom({enemy(0, 0, kStand, 0)}));
        player.position = Vector3(0, kStand, 900); // behind: never in sight
        Enemy& e = g_enemies[0];
        e.brain.state = 1;
        // The draws in their order: turn?, by how much, step?
        std::srand(seed);
        // A turn happens for 15 of the 50 values (30 percent), by 1 to 20 degrees; the step is
        // taken for half of the values of the last draw.
        const bool turns = std::rand() % 50 < 15;
        const int degrees = turns ? std::rand() % 20 + 1 : 0;
        const bool steps = std::rand() % 100 < 50;
        // Reseeding makes the update draw the same sequence the prediction just used.
        std::srand(seed);
        update(0);
        // A spare Enemy is used only for its turn(), starting from the loaded enemy's facing of
        // -z, to get the expected facing.
        Enemy expected;
        expected.facing = Vector3(0, 0, -1);
        if (turns)
            expected.turn(static_cast<float>(degrees));
        expectNear(e.facing, expected.facing, 1e-5f);
        if (steps) {
            ASSERT_EQ(moves.moves.size(), 1u);
            expectNear(moves.moves[0].velocity, expected.facing * 10, 1e-3f);
        } else {
            EXPECT_TRUE(moves.moves.empty());
            expectNear(e.position, Vector3(0, kStand, 0));
        }
        // Wandering uses frames 162 to 169, whether or not it steps.
        EXPECT_EQ(e.firstFrame, 162);
        EXPECT_EQ(e.lastFrame, 169);
        EXPECT_EQ(e.brain.state, 1);
        turned += turns;
        walked += steps;
        stood += !steps;
    }
    // Each outcome must appear at least once over the 30 seeds, so draws that never vary would
    // fail here.
    EXPECT_GT(turned, 0);
    EXPECT_GT(walked, 0);
    EXPECT_GT(stood, 0);
}

TEST_F(EnemyAiTest, AWanderersTurnCanBringThePlayerIntoSight)
{
    // A seed whose first draw turns by at least 10 degrees.
    unsigned seed = 1;
    int degrees = 0;
    // Stops at the first seed whose first draw turns and whose turn is 10 degrees or more.
    for (;; ++seed) {
        std::srand(seed);
        if (std::rand() % 50 < 15 && (degrees = std::rand() % 20 + 1) >= 10)
            break;
    }
    ASSERT_NO_FATAL_FAILURE(loadRoom({enemy(0, 0, kStand, 0)}));
    Enemy turnedBy;
    turnedBy.facing = Vector3(0, 0, -1);
    turnedBy.turn(static_cast<float>(degrees));
    // The player is put 500 along the turned facing, so only the turn can bring it into sight.
    player.position = Vector3(0, kStand, 0) + turnedBy.facing * 500;
    Enemy& e = g_enemies[0];
    e.brain.state = 1;
    std::srand(seed);
    update(0);
    // Sight after the turn switches to the chase within the same update.
    EXPECT_EQ(e.brain.state, 7);
}

// Both health-60 enemies are in state 5 and share its clock; the health-30 enemy is in state 3
// with the other clock. A clock fires only after more than 1200 ms, so it fires at 1300 and
// restarts: 1300, 2600, 3900. Enemy 0 is updated first and takes each state-5 shot until it dies
// at 3000 ms.
TEST_F(EnemyAiTest, ShootingStatesShareOneClockEachAndShootInTurn)
{
    ASSERT_NO_FATAL_FAILURE(loadRoom({enemy(2, -300, kStand, 0, 60), enemy(2, 300, kStand, 0, 60),
                                      enemy(2, 0, kStand, 300, 30)}));
    player.position = Vector3(0, kStand, -900);
    for (int i = 0; i < 3; ++i)
        g_enemies[i].brain.state = 7;
    std::vector<std::vector<uint64_t>> fired(3);
    const uint64_t start = platform::tickMs();
    for (int frame = 0; frame < 50; ++frame) {
        if (frame == 30)
            g_enemies[0].alive = false; // the next state-5 shot is enemy 1's
        for (int i = 0; i < 3; ++i) {
            const Vector3 before = g_enemies[i].position;
            const size_t count = shots.size();
            update(i);
            if (shots.size() > count) {
                // At most one shot may leave in a single update.
                ASSERT_EQ(shots.size(), count + 1);
                const enemytest::Shot& s = shots.back();
                fired[i].push_back(s.tick - start);
                EXPECT_EQ(s.weapon, 6);
                // The shot leaves from where the enemy stood before its update.
                expectNear(s.origin, before);
                expectNear(unit(s.direction), unit(player.position - before));
            }
        }
        // The fake clock moves only after all three updates, so they see the same tick in a frame.
        clock.advanceMs(100);
    }
    EXPECT_EQ(g_enemies[0].brain.state, 5); // advancing until it died
    EXPECT_EQ(g_enemies[2].brain.state, 3);
    EXPECT_EQ(fired[0], (std::vector<uint64_t>{1300, 2600}));
    EXPECT_EQ(fired[1], (std::vector<uint64_t>{3900}));
    EXPECT_EQ(fired[2], (std::vector<uint64_t>{1300, 2600, 3900}));
}

// The boss fires weapon 3 from 80 above its position; the direction is the unnormalised vector
// from that muzzle to the player.
TEST_F(EnemyAiTest, TheBossFiresTheLauncherFrom80UpAtThePlayer)
{
    ASSERT_NO_FATAL_FAILURE(loadRoom({enemy(3, 0, kStand, 0, 250)}));
    player.position = Vector3(100, kStand, -900);
    g_enemies[0].brain.state = 7;
    Vector3 before;
    // 14 frames at 100 ms reach 1300 ms, the first tick past the 1200 ms wait; the loop stops at
    // the first shot.
    for (int frame = 0; frame < 14 && shots.empty(); ++frame) {
        // Kept each frame so it holds the position at the update that shot.
        before = g_enemies[0].position;
        update(0);
        clock.advanceMs(100);
    }
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].weapon, 3);
    expectNear(shots[0].origin, before + Vector3(0, 80, 0));
    expectNear(shots[0].direction, player.position - (before + Vector3(0, 80, 0)));
    // A boss with 250 health advances in state 5.
    EXPECT_EQ(g_enemies[0].brain.state, 5);
}

// The boss is given no health here; the room text adds two path nodes. Even with the player
// straight ahead it stays in state 9 for 60 frames, over 6000 ms, and fires nothing.
TEST_F(EnemyAiTest, ABossWithoutHealthRoamsAndNeverShoots)
{
    ASSERT_NO_FATAL_FAILURE(loadRoom({enemy(3, 0, kStand, 0)}, "0 0 -400\n400 0 0\nE\n"));
    player.position = Vector3(0, kStand, -900); // straight ahead
    for (int frame = 0; frame < 60; ++frame) {
        update(0);
        EXPECT_EQ(g_enemies[0].brain.state, 9);
        clock.advanceMs(100);
    }
    EXPECT_TRUE(shots.empty());
    // Roaming uses the frames that start at 40.
    EXPECT_EQ(g_enemies[0].firstFrame, 40);
    EXPECT_NE(g_enemies[0].position.z, 0.0f); // it walked the path
}

// The enemy is at x = 150 and node 0 at x = 200, so the first retreat step is (10, 0, 0).
TEST_F(EnemyAiTest, RetreatingAndRoamingWalkTheAiPath)
{
    // Node 0 is 50 away; after it, node 1 (node 0 visited).
    ASSERT_NO_FATAL_FAILURE(
        loadRoom({enemy(0, 150, kStand, 300)}, "// path\n200 -300 300\n-200 0 300\nE\n"));
    player.position = Vector3(0, kStand, 900); // behind, never in sight
    Enemy& e = g_enemies[0];
    e.brain.state = 2;
    update(0);
    EXPECT_TRUE(e.patrolStarted);
    EXPECT_EQ(e.waypoint, 0);
    // The chosen node is marked visited as it is picked.
    EXPECT_EQ(e.visitedNodes[0], 1);
    ASSERT_EQ(moves.moves.size(), 1u);
    expectNear(moves.moves[0].velocity, Vector3(10, 0, 0));
    expectNear(unit(e.facing), Vector3(1, 0, 0));
    EXPECT_EQ(e.firstFrame, 40);
    // Tracks the largest x reached, to show it came within 10 of node 0 before turning.
    float farthest = e.position.x;
    for (int frame = 0; frame < 8 && e.waypoint == 0; ++frame) {
        update(0);
        farthest = std::max(farthest, e.position.x);
    }
    // Within 10 of node 0 it turned to node 1 and walks back along -x.
    EXPECT_EQ(e.waypoint, 1);
    EXPECT_GT(farthest, 190.0f);
    // Picking node 1 left every node visited, so the marks were cleared and only the new choice is
    // marked.
    EXPECT_EQ(e.visitedNodes[0], 0); // all were visited: only node 1 stays marked
    EXPECT_EQ(e.visitedNodes[1], 1);
    // Picking moved node 1 from y = 0 to the enemy's height.
    EXPECT_EQ(g_aiNodes[1].position.y, e.position.y);
    expectNear(moves.moves.back().velocity, Vector3(-10, 0, 0));
}

// With no nodes, retreat and roam have nowhere to go: neither enemy moves and their waypoint stays
// -1, but sight still works.
TEST_F(EnemyAiTest, WithoutAiNodesPathStatesStandButStillSee)
{
    ASSERT_NO_FATAL_FAILURE(loadRoom({enemy(0, -300, kStand, 0), enemy(3, 300, kStand, 0)}, "E\n"));
    ASSERT_EQ(g_aiNodeCount, 0);
    player.position = Vector3(0, kStand, 900); // behind both
    g_enemies[0].brain.state = 2;
    for (int frame = 0; frame < 3; ++frame) {
        update(0);
        update(1);
    }
    EXPECT_TRUE(moves.moves.empty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g_enemies[i].waypoint, -1);
        expectNear(g_enemies[i].position, Vector3(i == 0 ? -300.0f : 300.0f, kStand, 0));
        EXPECT_TRUE(finite(g_enemies[i].facing));
    }
    // The boss falls to state 9 on its own, with no health given.
    EXPECT_EQ(g_enemies[1].brain.state, 9);
    // In sight: the type-0 enemy chases.
    player.position = Vector3(-300, kStand, -600);
    // The player is now 600 straight ahead of enemy 0, which faces -z.
    update(0);
    EXPECT_EQ(g_enemies[0].brain.state, 7);
    EXPECT_EQ(moves.moves.size(), 1u);
}

// The AI path nodes and pickups of one test, in place of the level's.
class EnemyPathTest : public ::testing::Test {
protected:
    // Empties the pickups so steer() finds no pack unless a test installs its own.
    void SetUp() override
    {
        savedNodes = g_aiNodes;
        savedCount = g_aiNodeCount;
        savedItems = g_powerups.items;
        savedItemCount = g_powerups.itemCount;
        g_powerups.items = nullptr;
        g_powerups.itemCount = 0;
    }
    // Puts back the level's nodes and items, including after a test that pointed them at local
    // arrays.
    void TearDown() override
    {
        g_aiNodes = savedNodes;
        g_aiNodeCount = savedCount;
        g_powerups.items = savedItems;
        g_powerups.itemCount = savedItemCount;
    }
    // Nodes at these points (of the 200 slots) and a set-up enemy at `at`
    // with one flag per node.
    void path(const std::vector<Vector3>& points, Vector3 at, std::vector<int> visited = {})
    {
        // All kMaxAiNodes slots are reset, so slots past the count stay unused at y = 0, as the
        // waypoint test checks.
        nodes.assign(kMaxAiNodes, AiNode());
        for (size_t i = 0; i < points.size(); ++i) {
            nodes[i].position = points[i];
            nodes[i].used = true;
        }
        // The global points into nodes, so a later call of path() replaces the storage it reads.
        g_aiNodes = nodes.data();
        g_aiNodeCount = static_cast<int>(points.size());
        e = std::make_unique<Enemy>();
        e->position = at;
        // The flag array is assigned after setup(), so the zeroed array made here is the one the
        // tests read.
        e->setup();
        // Value-initialised: one zero flag per node; the given flags then overwrite the first
        // ones.
        e->visitedNodes = new int[points.size()]();
        for (size_t i = 0; i < visited.size(); ++i)
            e->visitedNodes[i] = visited[i];
    }
    // Copies the g_aiNodeCount flags for comparing with a row.
    std::vector<int> flags() const
    {
        return std::vector<int>(e->visitedNodes, e->visitedNodes + g_aiNodeCount);
    }

    // Backing storage for g_aiNodes during one test.
    std::vector<AiNode> nodes;
    std::unique_ptr<Enemy> e;
    // The globals as SetUp found them, restored by TearDown.
    AiNode* savedNodes = nullptr;
    int savedCount = 0;
    Powerup* savedItems = nullptr;
    int savedItemCount = 0;
};

// The enemy stands at (0, 40, 0). Each node is lifted to that height first, so a node at y = -5000
// is only 100 away. Distances compare as whole numbers, so 100.7 and 100.2 tie and the earlier
// node wins. When every node is then visited, the marks are cleared and only the choice stays
// marked; with none within 9999, node 0 is chosen.
TEST_F(EnemyPathTest, PickNextWaypointChoosesTheNearestUnvisitedAtTheEnemysHeight)
{
    struct Row {
        const char* what;
        std::vector<Vector3> nodes;
        std::vector<int> visited;
        int excluded;
        int choice;
        std::vector<int> after;
    };
    const Row rows[] = {
        {"a node far below counts as near", {{300, 40, 0}, {100, -5000, 0}}, {}, -999, 1, {0, 1}},
        {"ties by whole distance keep the earlier",
         {{100.7f, 40, 0}, {100.2f, 40, 0}},
         {},
         -999,
         0,
         {1, 0}},
        {"the excluded node is passed over", {{100, 0, 0}, {200, 0, 0}}, {}, 0, 1, {0, 1}},
        {"visited nodes are passed over",
         {{100, 0, 0}, {200, 0, 0}, {300, 0, 0}},
         {1, 0, 0},
         -999,
         1,
         {1, 1, 0}},
        {"all visited: only the new choice stays marked",
         {{100, 0, 0}, {200, 0, 0}, {300, 0, 0}},
         {1, 1, 0},
         -999,
         2,
         {0, 0, 1}},
        {"one node is chosen again", {{100, 0, 0}}, {1}, -999, 0, {1}},
        {"none within 9999: node 0", {{20000, 0, 0}, {30000, 0, 0}}, {}, -999, 0, {1, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        path(r.nodes, Vector3(0, 40, 0), r.visited);
        EXPECT_EQ(e->pickNextWaypoint(r.excluded), r.choice);
        EXPECT_EQ(flags(), r.after);
        for (int i = 0; i < g_aiNodeCount; ++i)
            EXPECT_EQ(g_aiNodes[i].position.y, 40.0f); // moved to the enemy's height
        // The first slot past the count must be neither marked used nor lifted.
        EXPECT_FALSE(nodes[g_aiNodeCount].used);       // the unread slots are left alone
        EXPECT_EQ(nodes[g_aiNodeCount].position.y, 0.0f);
    }
}

// With no nodes, picking gives -1, and steer() gives a zero vector both for waypoint -1 and for an
// index past the count.
TEST_F(EnemyPathTest, NoNodesGiveNoWaypointAndNoDirection)
{
    path({}, Vector3(0, 40, 0));
    EXPECT_EQ(e->pickNextWaypoint(-999), -1);
    EXPECT_EQ(nodes[0].position.y, 0.0f);
    e->waypoint = -1;
    EXPECT_TRUE(e->steer().isZero());
    e->waypoint = 3; // not a read node
    EXPECT_TRUE(e->steer().isZero());
}

TEST_F(EnemyPathTest, SteerHeadsForTheWaypointOrANearerHealthPack)
{
    // The waypoint is 300 away along +x; packs in item order.
    Powerup items[5];
    // Builds a pickup with only its type, position and availability set.
    auto pack = [](int type, Vector3 at, bool available) {
        Powerup p;
        p.type = type;
        p.position = at;
        p.available = available;
        return p;
    };
    items[0] = pack(1004, Vector3(0, 0, 20), true);   // ammunition: ignored
    items[1] = pack(1005, Vector3(0, 0, 30), false);  // taken
    items[2] = pack(1006, Vector3(0, 0, 500), true);  // farther than the node
    items[3] = pack(1007, Vector3(0, 0, -200), true); // the first that counts
    items[4] = pack(1005, Vector3(0, 0, 100), true);  // nearer, but later
    // Points at the local array; the fixture's TearDown restores the real items.
    g_powerups.items = items;
    g_powerups.itemCount = 5;
    struct Row {
        const char* what;
        float health;
        Vector3 direction;
    };
    // At 39 health the enemy takes the first available non-ammunition pack, in item order, that is
    // nearer than its node: item 3 at 200, not the nearer item 4. The direction is the pack minus
    // the enemy, (0, -40, -200), while the node, lifted to y = 40, gives (300, 0, 0).
    const Row rows[] = {
        {"at 40 the node", 40, {300, 0, 0}},
        {"below 40 the first nearer pack", 39, {0, -40, -200}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        path({{300, 0, 0}, {0, 0, 800}}, Vector3(0, 40, 0));
        e->health = r.health;
        e->waypoint = 0;
        expectNear(e->steer(), r.direction);
        EXPECT_EQ(e->waypoint, 0);
    }
    // Without a pack nearer than the node, a hurt enemy keeps to the path.
    items[3].available = false;
    items[4].available = false;
    path({{300, 0, 0}, {0, 0, 800}}, Vector3(0, 40, 0));
    e->health = 10;
    e->waypoint = 0;
    expectNear(e->steer(), Vector3(300, 0, 0));
}

TEST_F(EnemyPathTest, SteerTakesTheNextNodeWithin10)
{
    // Node 0 is lifted to y = 40 and lies 9.9 away, under 10, so steer() moves on. Node 0 is
    // already marked, so it picks node 1, 400 away, over node 2, 900 away, and marks node 1.
    path({{9.9f, -100, 0}, {0, 0, 400}, {0, 0, -900}}, Vector3(0, 40, 0), {1, 0, 0});
    e->waypoint = 0;
    expectNear(e->steer(), Vector3(0, 0, 400));
    EXPECT_EQ(e->waypoint, 1);
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 0}));
    // Exactly 10 away is not reached.
    path({{10, 0, 0}, {0, 0, 400}}, Vector3(0, 40, 0));
    e->waypoint = 0;
    expectNear(e->steer(), Vector3(10, 0, 0));
    EXPECT_EQ(e->waypoint, 0);
}
