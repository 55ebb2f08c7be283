// The damage of a launched flame in flight: the reach, the chase reaction,
// the kill with its own quip clock, dead enemies taking the kill branch
// again, and the end boss (the level's end in a campaign, a new start in
// deathmatch).
#include "EffectsFixture.h"

namespace {

int s_quips = 0;

// The game's kill quip, counted.
class CountedQuip : public Quip {
public:
    bool play() override
    {
        ++s_quips;
        return true;
    }
};

class FlameTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        s_quips = 0;
        g_effectsHooks.killQuip = &quip;
        for (Enemy& e : enemies) {
            e.setup();
            e.health = 100.0f;
            e.position = Vector3(0.0f, 0.0f, 0.0f);
        }
        g_enemies = enemies;
        g_enemyCount = 3;
    }
    // One launched flame that stays at `at` for one update.
    void burnOnceAt(Vector3 at)
    {
        ps = std::make_unique<ParticleSystem>();
        ps->emit(0.0f, 0.0f, 0.0f, 1, kFlame, true);
        Particle& p = ps->particles[0];
        p.position = at;
        p.velocity = Vector3(0.0f, 0.0f, 0.0f);
        ps->lastTime = 0.0f;
        ps->update(0.01f);
    }
    Enemy enemies[3];
    CountedQuip quip;
};

TEST_F(FlameTest, BurnsWithinOneHundredAndFifty)
{
    enemies[0].position = Vector3(149.9f, 0.0f, 0.0f);
    enemies[1].position = Vector3(0.0f, 150.2f, 0.0f);
    enemies[2].position = Vector3(0.0f, 0.0f, -150.0f);
    burnOnceAt(Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(enemies[0].health, 99.9f, 1e-4);
    EXPECT_EQ(enemies[0].brain.state, 7);
    EXPECT_EQ(enemies[1].health, 100.0f);
    EXPECT_EQ(enemies[2].health, 100.0f);
    EXPECT_EQ(enemies[1].brain.state, 0);
}

TEST_F(FlameTest, UntracedFlamesAndHitsDoNoDamage)
{
    ps->emit(0.0f, 0.0f, 0.0f, 5, kFlame, false);
    ps->update(0.01f);
    EXPECT_EQ(enemies[0].health, 100.0f);
}

TEST_F(FlameTest, KillsAndQuipsOnlyAfterFiveSeconds)
{
    g_enemyCount = 1;
    // From the start of the run, and from a tick just before the 32-bit
    // wrap, where a float tick would be off by hundreds of milliseconds.
    for (int64_t startMs : {int64_t{1000}, int64_t{4294967296LL - 3000}}) {
        clock.nanoseconds = startMs * 1000000;
        resetFlameQuipClock();
        s_quips = 0;
        enemies[0].setup();
        enemies[0].health = 0.05f;
        burnOnceAt(Vector3(0, 0, 0)); // the first pass starts the quip clock
        EXPECT_FALSE(enemies[0].alive);
        EXPECT_EQ(enemies[0].brain.state, 8);
        EXPECT_EQ(enemies[0].loop, 0);
        EXPECT_EQ(s_quips, 0);

        const struct {
            int64_t waitMs;
            int quips;
        } steps[] = {{5000, 0}, {1, 1}, {4000, 1}, {1001, 2}};
        for (const auto& step : steps) {
            clock.advanceMs(step.waitMs);
            enemies[0].setup();
            enemies[0].health = 0.05f;
            burnOnceAt(Vector3(0, 0, 0));
            EXPECT_FALSE(enemies[0].alive);
            EXPECT_EQ(s_quips, step.quips) << "after " << step.waitMs << " from " << startMs;
        }
    }
}

TEST_F(FlameTest, DeadEnemiesTakeTheKillBranchWithoutAQuip)
{
    g_enemyCount = 1;
    burnOnceAt(Vector3(0, 0, 0));
    clock.advanceMs(6000);
    enemies[0].alive = false;
    enemies[0].health = -3.0f;
    enemies[0].brain.state = 8;
    enemies[0].frame = 12;
    burnOnceAt(Vector3(0, 0, 0));
    EXPECT_EQ(s_quips, 0);
    EXPECT_FALSE(enemies[0].alive);
    EXPECT_EQ(enemies[0].brain.state, 8);
    EXPECT_NEAR(enemies[0].health, -3.1f, 1e-4);
    EXPECT_EQ(enemies[0].frame, 12); // the death animation goes on
}

TEST_F(FlameTest, EndBossKillEndsTheLevelOrMovesItInDeathmatch)
{
    g_enemyCount = 1;
    enemies[0].type = 3;
    enemies[0].health = 0.05f;
    burnOnceAt(Vector3(0, 0, 0));
    EXPECT_FALSE(enemies[0].alive);
    EXPECT_TRUE(g_settings.bossKilled);

    // Flames on the corpse do not start another countdown.
    g_settings.bossKilled = false;
    burnOnceAt(Vector3(0, 0, 0));
    EXPECT_FALSE(g_settings.bossKilled);

    // In deathmatch the boss is back at once, at a deathmatch start (a
    // level without one gives (1, 1, 1)).
    World world;
    g_world = &world;
    g_settings.deathmatchMode = true;
    enemies[0].setup();
    enemies[0].type = 3;
    enemies[0].health = 0.05f;
    burnOnceAt(Vector3(0, 0, 0));
    EXPECT_TRUE(enemies[0].alive);
    EXPECT_EQ(enemies[0].loop, 1);
    EXPECT_EQ(enemies[0].brain.state, 9);
    EXPECT_EQ(enemies[0].position.x, 1.0f);
    EXPECT_EQ(enemies[0].position.z, 1.0f);
    EXPECT_FALSE(g_settings.bossKilled);
    g_world = nullptr;
}

} // namespace
