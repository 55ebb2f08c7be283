// World::moveBody: a move the rules refuse, and a move of no length, return
// the start exactly; a coordinate that the collision left alone comes back
// exactly as it went in, so a body resting on a floor reads as resting frame
// after frame while it walks.
#include "WorldTestSupport.h"

#include <cmath>
#include <random>

#include "world/WorldHooks.h"

namespace {

using fixtures::floorQuad;

// Refuses every move, or none, and counts the calls.
class FixedRules : public MoveRules {
public:
    explicit FixedRules(bool refuse) : refuse_(refuse) {}
    bool enemyContact(const Vector3&, const Vector3&) override { return ++calls, refuse_; }
    void pickups(const Vector3&, const Vector3&) override { ++calls; }
    void crystalPuzzle(World&, const Vector3&, const Vector3&) override { ++calls; }
    bool enemyDistance(const Vector3&, const Vector3&) override { return ++calls, refuse_; }
    int calls = 0;

private:
    bool refuse_;
};

class WorldMove : public WorldWithoutHooks {
protected:
    // A floor 4000 wide at the given height.
    void loadFloor(double height)
    {
        levelfile::Level level = fixtures::levelWith({floorQuad(-2000, -2000, 4000, height)});
        level.entities.push_back(fixtures::pointEntity("PlayerStart", 0, height + 100, 0));
        ASSERT_EQ(loadLevel(level), kLoadOk);
        world.currentPacket = world.playerPacket;
    }
};

// Positions whose coordinates do not survive a division by 30 and the
// multiplication back (most floats do not).
std::vector<Vector3> awkwardPositions()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-1500.0f, 1500.0f);
    std::vector<Vector3> out;
    while (out.size() < 200) {
        Vector3 p(spread(random), spread(random) * 0.1f + 700.0f, spread(random));
        if (p.divComponents(g_bodyRadius).mulComponents(g_bodyRadius).x != p.x)
            out.push_back(p);
    }
    return out;
}

TEST_F(WorldMove, RefusedAndNullMovesReturnTheStartExactly)
{
    ASSERT_NO_FATAL_FAILURE(loadFloor(0));
    FixedRules refuse(true);
    FixedRules allow(false);
    for (const Vector3& p : awkwardPositions()) {
        struct Case {
            MoveRules* rules;
            Vector3 velocity;
            int mode;
        } cases[] = {
            {&refuse, Vector3(20, 0, 0), 0},  // contact refuses
            {&refuse, Vector3(0, -30, 5), 1}, // an enemy's distance refuses
            {&allow, Vector3(0, 0, 0), 0},    // no motion at all
            {nullptr, Vector3(0, 0, 0), 1},
        };
        for (const Case& c : cases) {
            g_worldHooks.moveRules = c.rules;
            const Vector3 r = world.moveBody(p, c.velocity, c.mode);
            EXPECT_EQ(r.x, p.x);
            EXPECT_EQ(r.y, p.y);
            EXPECT_EQ(r.z, p.z);
        }
    }
    EXPECT_GT(refuse.calls, 0);
    EXPECT_GT(allow.calls, 0);
}

TEST_F(WorldMove, ACoordinateTheMoveLeavesAloneComesBackExactly)
{
    ASSERT_NO_FATAL_FAILURE(loadFloor(0));
    // Falling in open space: x and z are not touched.
    for (const Vector3& p : awkwardPositions()) {
        const Vector3 r = world.moveBody(p, Vector3(0, -30, 0), 0);
        EXPECT_EQ(r.x, p.x);
        EXPECT_EQ(r.z, p.z);
        EXPECT_LT(r.y, p.y);
    }
}

// A body walks round a circle on floors at several heights (each step followed by the
// gravity step, as the controller does); the gravity step must leave its
// height exactly as it was on every frame once it has landed, and the body
// never rises.
TEST_F(WorldMove, ABodyWalkingOnAFloorStaysOnTheGround)
{
    for (double height : {0.0, 13.0, 37.5, -101.0}) {
        SCOPED_TRACE(height);
        ASSERT_NO_FATAL_FAILURE(loadFloor(height));
        Vector3 p(3.3f, static_cast<float>(height) + 100.0f, -7.1f);
        for (int i = 0; i < 20; ++i)
            p = world.moveBody(p, Vector3(0, -30, 0), 0);
        const float rest = p.y;
        ASSERT_LT(std::fabs(rest - static_cast<float>(height) - 31.5f), 0.5f);
        int airborne = 0;
        for (int frame = 0; frame < 3000; ++frame) {
            // Round a circle of radius 400 (and so every direction).
            const float angle = 0.05f * static_cast<float>(frame);
            const Vector3 walk(std::cos(angle) * 20.0f, 0.0f, std::sin(angle) * 20.0f);
            p = world.moveBody(p, walk, 0);
            const float h = p.y;
            p = world.moveBody(p, Vector3(0, -30, 0), 0);
            if (p.y != h)
                ++airborne;
            ASSERT_LE(p.y, rest + 0.001f) << "frame " << frame;
        }
        EXPECT_EQ(airborne, 0);
    }
}

} // namespace
