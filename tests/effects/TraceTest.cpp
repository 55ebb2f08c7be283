// Traced particles in a closed room: blood stops on the floor it reaches and
// leaves a splat, a launched particle leaves a small mark of its kind, and
// the hit-decal tangents for the table of normals.
#include "EffectsFixture.h"

#include "world/CollisionFixtures.h"

#include <cmath>
#include <string>

namespace {

using namespace collisiontest;

class TracedParticleTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        setWorld(world, boxRoom(Vector3(-300, 0, -300), Vector3(300, 600, 300)),
                 Vector3(-600, -600, -600), Vector3(600, 600, 600));
        g_world = &world;
    }
    World world;
};

// The half edge of decal slot 0 along its first side.
float halfSize(const Decal& d)
{
    return (d.corners[1] - d.corners[0]).length() / 2.0f;
}

TEST_F(TracedParticleTest, BloodReachingTheFloorStopsMarksItAndExpiresNext)
{
    ps->emit(0.0f, 30.0f, 0.0f, 1, kBlood, false);
    Particle& p = ps->particles[0];
    p.velocity = Vector3(0.0f, -50.0f, 0.0f);
    p.hasDrift = true;
    p.drift = Vector3(0.0f, -6.0f, 0.0f);
    ps->update(0.03f);
    ASSERT_EQ(activeDecals(), 1);
    const Decal& d = decals.slot(0);
    EXPECT_EQ(d.type, kBlood);
    const float s = halfSize(d);
    EXPECT_GE(s, 5.0f);
    EXPECT_LE(s, 44.0f);
    EXPECT_NEAR(s, std::round(s), 1e-3); // a whole number
    // The mark lies flat on the floor, centred under the stop point.
    for (const Vector3& c : d.corners)
        EXPECT_NEAR(c.y, d.corners[0].y, 1e-3);
    const Vector3 centre = (d.corners[0] + d.corners[2]) * 0.5f;
    EXPECT_NEAR(centre.y, 0.0f, 1e-3); // the point where the trace met the floor
    // Drawn once more at the stop point plus the full drift (age = life + 1).
    EXPECT_TRUE(p.isLive());
    EXPECT_NEAR(p.position.x, centre.x, 1e-3);
    EXPECT_NEAR(p.position.y, centre.y - 6.0f * (3.0f / 2.0f), 1e-3);
    EXPECT_EQ(ps->liveCount, 1);
    ps->update(0.06f);
    EXPECT_FALSE(p.isLive());
    EXPECT_EQ(ps->liveCount, 0);
    EXPECT_EQ(activeDecals(), 1);
}

TEST_F(TracedParticleTest, BloodInFlightMovesByItsVelocityWithoutAMark)
{
    ps->emit(0.0f, 300.0f, 0.0f, 1, kBlood, false);
    Particle& p = ps->particles[0];
    p.velocity = Vector3(10.0f, 0.0f, 0.0f);
    p.hasDrift = false;
    ps->update(0.03f);
    EXPECT_EQ(activeDecals(), 0);
    EXPECT_NEAR(p.position.x, 10.0f, 0.2f);
    EXPECT_NEAR(p.position.y, 300.0f, 1e-3);
}

TEST_F(TracedParticleTest, LaunchedParticlesMarkWallsWithTheirKind)
{
    struct Case {
        int kind;
        float lo, hi;
    } const cases[] = {{kBlueTrail, 3, 3}, {kSmoke, 3, 3}, {kFlame, 10, 69}};
    player.position = Vector3(0.0f, 100.0f, 0.0f);
    player.facing = Vector3(1.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        decals.reset();
        ps = std::make_unique<ParticleSystem>();
        ps->emit(0.0f, 0.0f, 0.0f, 5, c.kind, true);
        ASSERT_EQ(ps->liveCount, 1);
        Particle& p = ps->particles[0];
        p.hasDrift = false;
        p.life = 100.0f;
        float now = 0.0f;
        for (int i = 0; i < 20 && activeDecals() == 0; ++i)
            ps->update(now += 0.01f);
        ASSERT_EQ(activeDecals(), 1) << "kind " << c.kind;
        const Decal& d = decals.slot(0);
        EXPECT_EQ(d.type, c.kind);
        EXPECT_GE(halfSize(d), c.lo - 1e-3f);
        EXPECT_LE(halfSize(d), c.hi + 1e-3f);
        // On the wall at x = 300, facing back into the room.
        for (const Vector3& corner : d.corners)
            EXPECT_NEAR(corner.x, 300.0f, 1e-3) << "kind " << c.kind;
    }
}

TEST(HitDecal, TangentsOfTheTableOfNormals)
{
    struct Case {
        Vector3 n, t1, t2;
    } const cases[] = {
        {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{0.6f, 0, 0.8f}, {0, 1, 0}, {-0.8f, 0, 0.6f}},
    };
    for (const Case& c : cases) {
        const HitTangents t = hitTangents(c.n);
        const std::string at =
            std::to_string(c.n.x) + " " + std::to_string(c.n.y) + " " + std::to_string(c.n.z);
        EXPECT_NEAR(t.t1.x, c.t1.x, 1e-5) << at;
        EXPECT_NEAR(t.t1.y, c.t1.y, 1e-5) << at;
        EXPECT_NEAR(t.t1.z, c.t1.z, 1e-5) << at;
        EXPECT_NEAR(t.t2.x, c.t2.x, 1e-5) << at;
        EXPECT_NEAR(t.t2.y, c.t2.y, 1e-5) << at;
        EXPECT_NEAR(t.t2.z, c.t2.z, 1e-5) << at;
        // The front face looks out of the surface.
        EXPECT_GT(t.t1.cross(t.t2).dot(c.n), 0.99f) << at;
    }
}

TEST(HitDecal, CornersRunRoundThePoint)
{
    Vector3 c[4];
    hitDecalCorners(Vector3(10, 0, 0), Vector3(0, 1, 0), 3.0f, c);
    // t1 = (0, 0, -1), t2 = (-1, 0, 0).
    const Vector3 expected[4] = {{13, 0, 3}, {13, 0, -3}, {7, 0, -3}, {7, 0, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].x, expected[i].x, 1e-5) << i;
        EXPECT_NEAR(c[i].y, expected[i].y, 1e-5) << i;
        EXPECT_NEAR(c[i].z, expected[i].z, 1e-5) << i;
    }
}

} // namespace
