// Bursts into the pool: the gore scaling, the lowest free slots first, the
// stop rules of the walk, kinds without a row, and the launched form.
#include "EffectsFixture.h"

#include "core/Camera.h"

namespace {

TEST_F(EffectsTest, GoreLevelScalesBloodAndGoreByTruncation)
{
    struct Case {
        float gore;
        int count, kind, expected;
    };
    // The count is scaled by gore and truncated: 5 × 1.5 = 7.5 gives 7 and 3 × 2.5 = 7.5 gives 7.
    // Smoke keeps its 3, a negative gore gives 0, and 1e30 is cut to the pool size.
    const Case cases[] = {
        {0.0f, 50, kBlood, 0},
        {0.0f, 50, kGore, 0},
        {1.5f, 5, kBlood, 7},
        {2.5f, 3, kGore, 7},
        {2.5f, 3, kSmoke, 3},
        {-1.0f, 5, kBlood, 0},
        {1e30f, 5, kBlood, kParticleSlots},
    };
    for (const Case& c : cases) {
        // A fresh system for each case keeps earlier bursts out of the count.
        ps = std::make_unique<ParticleSystem>();
        g_settings.goreLevel = c.gore;
        ps->emit(1.0f, 2.0f, 3.0f, c.count, c.kind, false);
        EXPECT_EQ(ps->liveCount, c.expected) << "gore " << c.gore << " kind " << c.kind;
        // The kept counter must agree with a scan of the slots.
        EXPECT_EQ(liveSlots(), c.expected);
    }
}

TEST_F(EffectsTest, EmptyCountsAndUnknownKindsChangeNothing)
{
    fill(3);
    const struct {
        int count, kind;
    } cases[] = {{0, kSmoke}, {-4, kSmoke}, {10, 14}, {10, -1}};
    for (const auto& c : cases) {
        ps->emit(0.0f, 0.0f, 0.0f, c.count, c.kind, false);
        ps->emitDirected(Vector3(0, 0, 0), Vector3(1, 0, 0), c.count, c.kind, false);
        ps->emit(0.0f, 0.0f, 0.0f, c.count, c.kind, true);
        EXPECT_EQ(ps->liveCount, 3) << c.count << " of kind " << c.kind;
        EXPECT_EQ(liveSlots(), 3);
    }
}

TEST_F(EffectsTest, NearlyFullPoolTakesOneAndFullPoolNone)
{
    fill(kParticleSlots - 1);
    // With one free slot, a burst of 10 takes just that last slot. The spark burst and the
    // explosion after it find no room and leave it smoke.
    ps->emit(5.0f, 5.0f, 5.0f, 10, kSmoke, false);
    EXPECT_EQ(ps->liveCount, kParticleSlots);
    EXPECT_EQ(ps->particles[kParticleSlots - 1].kind, kSmoke);
    ps->emit(5.0f, 5.0f, 5.0f, 10, kSpark, false);
    ps->spawnExplosion(Vector3(0, 0, 0));
    EXPECT_EQ(liveSlots(), kParticleSlots);
    EXPECT_EQ(ps->particles[kParticleSlots - 1].kind, kSmoke);
}

TEST_F(EffectsTest, LaunchedIntoFullPoolTouchesNoSlot)
{
    fill(kParticleSlots);
    // With every slot full, launched emits must neither mark a slot as the player's nor change any
    // kind.
    ps->emit(0.0f, 0.0f, 0.0f, 15, kFlame, true);
    ps->emitDirected(Vector3(0, 0, 0), Vector3(1, 0, 0), 15, kBlood, true);
    EXPECT_EQ(ps->liveCount, kParticleSlots);
    for (const Particle& p : ps->particles) {
        ASSERT_FALSE(p.fromPlayer);
        ASSERT_EQ(p.kind, kForceField);
    }
}

TEST_F(EffectsTest, FreedSlotsAreReusedLowestFirst)
{
    // Fills slots 0 to 9, so slot 10 is the first never used.
    ps->emit(0.0f, 0.0f, 0.0f, 10, kForceField, false);
    // Free slots 7, 2 and 5 by hand, as expiry does.
    for (int i : {7, 2, 5}) {
        ps->particles[i].life = 0.0f;
        ps->particles[i].age = 0.0f;
    }
    // The update frees the three slots, leaving 7 live. Later emits fill 2 and 5 first, and only
    // then 7 and the untouched 10.
    ps->update(0.01f);
    EXPECT_EQ(ps->liveCount, 7);
    ps->emit(0.0f, 0.0f, 0.0f, 2, kSpark, false);
    EXPECT_EQ(ps->particles[2].kind, kSpark);
    EXPECT_EQ(ps->particles[5].kind, kSpark);
    EXPECT_FALSE(ps->particles[7].isLive());
    ps->emit(0.0f, 0.0f, 0.0f, 2, kDust, false);
    EXPECT_EQ(ps->particles[7].kind, kDust);
    EXPECT_EQ(ps->particles[10].kind, kDust);
    EXPECT_EQ(ps->liveCount, 11);
    EXPECT_EQ(liveSlots(), 11);
}

TEST_F(EffectsTest, LaunchedEmitGivesExactlyOneFromTheEyeOrAboveThePlayer)
{
    g_camera.setPosition(10.0f, 20.0f, 30.0f);
    g_camera.setView(0.0f, 0.0f, 2.0f);
    player.position = Vector3(-5.0f, 0.0f, 4.0f);
    player.facing = Vector3(3.0f, 0.0f, 4.0f);
    struct Case {
        bool firstPerson;
        Vector3 position, velocity;
    } const cases[] = {
        {true, Vector3(10, 20, 30), Vector3(0, 0, 25)},
        {false, Vector3(-5, 10, 4), Vector3(15, 0, 20)},
    };
    for (const Case& c : cases) {
        ps = std::make_unique<ParticleSystem>();
        g_settings.firstPersonMode = c.firstPerson;
        // A launched emit adds one particle whatever the count, and ignores the given position.
        // Both cases give speed 25 along the unit direction. The view (0,0,2) normalises to
        // (0,0,1), giving (0,0,25). The facing (3,0,4)/5 × 25 gives (15,0,20). In third person the
        // start is the player raised 10 in y.
        ps->emit(100.0f, 100.0f, 100.0f, 15, kFlame, true);
        ASSERT_EQ(ps->liveCount, 1);
        const Particle& p = ps->particles[0];
        EXPECT_TRUE(p.fromPlayer);
        EXPECT_FLOAT_EQ(p.life, 0.8f);
        EXPECT_NEAR(p.position.x, c.position.x, 1e-4);
        EXPECT_NEAR(p.position.y, c.position.y, 1e-4);
        EXPECT_NEAR(p.position.z, c.position.z, 1e-4);
        EXPECT_NEAR(p.velocity.x, c.velocity.x, 1e-4);
        EXPECT_NEAR(p.velocity.y, c.velocity.y, 1e-4);
        EXPECT_NEAR(p.velocity.z, c.velocity.z, 1e-4);
    }
}

TEST_F(EffectsTest, LaunchedDirectedTakesItsOwnSpeedAndLife)
{
    g_camera.setView(1.0f, 0.0f, 0.0f);
    player.facing = Vector3(0.0f, 0.0f, -1.0f);
    for (bool firstPerson : {true, false}) {
        ps = std::make_unique<ParticleSystem>();
        g_settings.firstPersonMode = firstPerson;
        // A launched directed blood emit gives one particle. Its speed is 45 with life 10 in first
        // person, and 30 with life 3 otherwise.
        ps->emitDirected(Vector3(0, 0, 0), Vector3(0, 1, 0), 9, kBlood, true);
        ASSERT_EQ(ps->liveCount, 1);
        const Particle& p = ps->particles[0];
        EXPECT_TRUE(p.fromPlayer);
        EXPECT_NEAR(p.velocity.length(), firstPerson ? 45.0f : 30.0f, 1e-3);
        EXPECT_FLOAT_EQ(p.life, firstPerson ? 10.0f : 3.0f);
    }
}

TEST_F(EffectsTest, EveryEmitClearsTheTracingFlags)
{
    ps->emit(0.0f, 0.0f, 0.0f, 1, kFlame, true);
    ps->particles[0].life = 0.0f; // expires at the next update
    ps->update(0.01f);
    ASSERT_EQ(ps->liveCount, 0);
    // Slot 0, freed from the launched flame, is reused by plain smoke. Its player and collision
    // flags must come back false, while blood in the next slot sets collides.
    ps->emit(0.0f, 0.0f, 0.0f, 1, kSmoke, false);
    EXPECT_FALSE(ps->particles[0].fromPlayer);
    EXPECT_FALSE(ps->particles[0].collides);
    ps->emit(0.0f, 0.0f, 0.0f, 1, kBlood, false);
    EXPECT_TRUE(ps->particles[1].collides);
}

} // namespace
