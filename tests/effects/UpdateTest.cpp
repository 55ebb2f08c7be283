// The untraced update: expiry before motion, ageing in seconds but motion
// per frame, the flame's growth, drift by the fraction of life, the force
// field's kill, and the live count after a random soak.
#include "EffectsFixture.h"

namespace {

// A new system's clock starts at zero, so the first update's step is the whole 0.09 s; that is
// below the spark's life of 0.1, so it survives with exactly that age.
TEST_F(EffectsTest, FirstUpdateMeasuresFromClockZero)
{
    EXPECT_EQ(ps->lastTime, 0.0f);
    ps->emit(0.0f, 0.0f, 0.0f, 1, kSpark, false); // life 0.1
    ps->update(0.09f);
    EXPECT_TRUE(ps->particles[0].isLive());
    EXPECT_FLOAT_EQ(ps->particles[0].age, 0.09f);
    EXPECT_FLOAT_EQ(ps->lastTime, 0.09f);
}

TEST_F(EffectsTest, ExpiresUnmovedInTheUpdateThatReachesItsLife)
{
    ps->emit(0.0f, 0.0f, 0.0f, 1, kFlame, false); // life 0.8, untraced
    Particle& p = ps->particles[0];
    p.velocity = Vector3(1.0f, 0.0f, 0.0f);
    float now = 0.0f;
    int updates = 0;
    Vector3 before = p.position;
    while (p.isLive() && updates < 100) {
        before = p.position;
        now += 0.03f;
        ps->update(now);
        ++updates;
    }
    // age reaches 0.8 after 26.67 steps of 0.03: the 27th expires it.
    EXPECT_EQ(updates, 27);
    // The expiring update marks the slot dead with age -1 and skips motion, so x still equals the
    // value left by the 26th update.
    EXPECT_EQ(p.position.x, before.x);
    EXPECT_EQ(p.age, -1.0f);
    EXPECT_EQ(ps->liveCount, 0);
}

TEST_F(EffectsTest, FlameGrowsByThreeAndMotionIgnoresTheStep)
{
    ps->emit(0.0f, 0.0f, 0.0f, 1, kFlame, false);
    Particle& p = ps->particles[0];
    p.velocity = Vector3(0.5f, 0.0f, 0.0f);
    // Ten updates of different lengths, all well inside its life.
    const float steps[10] = {0.001f, 0.05f, 0.002f, 0.05f, 0.01f,
                             0.001f, 0.05f, 0.002f, 0.05f, 0.01f};
    float now = 0.0f;
    for (float s : steps) {
        now += s;
        ps->update(now);
    }
    EXPECT_NEAR(p.size, 30.05f, 1e-4);
    EXPECT_NEAR(p.position.x, 5.0f, 1e-4);
}

// Each update adds the drift scaled by age over life, not by the step: at 0.5 s that is 0.25 x -20
// = -5, and at 1.0 s a further 0.5 x -20 = -10, so y reaches -15.
TEST_F(EffectsTest, DriftGrowsWithTheFractionOfLifeUsed)
{
    ps->emit(0.0f, 0.0f, 0.0f, 1, kDust, false); // life 2, drift (0, -20, 0)
    Particle& p = ps->particles[0];
    p.velocity = Vector3(0.0f, 0.0f, 0.0f);
    ps->update(0.5f);
    EXPECT_NEAR(p.position.y, -20.0f * 0.25f, 1e-4);
    ps->update(1.0f);
    EXPECT_NEAR(p.position.y, -5.0f - 20.0f * 0.5f, 1e-4);
}

// The kill needs a distance strictly under 20, so 20.0 spares the player; with a life of 0.01 the
// update at 0.02 expires the particle yet still applies the kill, setting health to 0.
TEST_F(EffectsTest, ForceFieldKillsBelowTwentyAlsoOnItsLastUpdate)
{
    struct Case {
        float distance;
        bool lastUpdate;
        bool kills;
    } const cases[] = {
        {19.9f, false, true},
        {20.0f, false, false},
        {19.9f, true, true},
        {25.0f, true, false},
    };
    for (const Case& c : cases) {
        // A fresh system per case restarts its clock at zero and puts the new particle in slot 0.
        ps = std::make_unique<ParticleSystem>();
        player.health = 100.0f;
        player.position = Vector3(c.distance, 0.0f, 0.0f);
        ps->emit(0.0f, 0.0f, 0.0f, 1, kForceField, false);
        Particle& p = ps->particles[0];
        p.hasDrift = false;
        if (c.lastUpdate)
            p.life = 0.01f;
        ps->update(0.02f);
        EXPECT_EQ(player.health == 0.0f, c.kills) << c.distance << " last " << c.lastUpdate;
        EXPECT_EQ(p.isLive(), !c.lastUpdate);
    }
}

// Kinds include -1 and rows beyond the table, counts run from -20 to 279, steps may be zero, and
// an explosion comes every 97 frames from frame 0; after each update the live count must equal the
// live slots.
TEST_F(EffectsTest, LiveCountMatchesTheSlotsAfterARandomSoak)
{
    g_settings.goreLevel = 2.5f;
    float now = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        const int bursts = std::rand() % 6;
        for (int b = 0; b < bursts; ++b) {
            const int kind = std::rand() % 16 - 1; // -1..14: some without a row
            const int count = std::rand() % 300 - 20;
            if (std::rand() % 3 == 0)
                ps->emitDirected(Vector3(0, 0, 0), Vector3(1, 2, 3), count, kind,
                                 std::rand() % 7 == 0);
            else
                ps->emit(0.0f, 0.0f, 0.0f, count, kind, std::rand() % 7 == 0);
        }
        if (frame % 97 == 0)
            ps->spawnExplosion(Vector3(0, 0, 0));
        now += 0.001f * static_cast<float>(std::rand() % 60);
        ps->update(now);
        ASSERT_EQ(ps->liveCount, liveSlots()) << "frame " << frame;
        ASSERT_LE(ps->liveCount, kParticleSlots);
    }
}

} // namespace
