// The kind tables over many draws: every colour, life, size, velocity and
// drift stays in its range and is fractional where the table divides; the
// directed table's own rows; the explosion's mix.
#include "EffectsFixture.h"

#include <cmath>
#include <string>

namespace {

// Inclusive bounds, checked with a 1e-5 tolerance.
struct Range {
    float lo, hi;
};

// The expected result of emitting one kind. It gives ranges for colour, life, size and each
// velocity axis, whether drift is set and its y, and which fields must show a non-integer value
// somewhere in a full burst.
struct KindRow {
    int kind;
    Range red, green, blue, life, size, vx, vy, vz;
    bool hasDrift;
    Vector3 drift;
    bool fractionalLife, fractionalSize, fractionalVelocity;
};

// Velocities of kinds 0, 9 and 11 come in fortieths. For example, kind 0's x runs from -5/40 =
// -0.125 to 4/40 = 0.1.
const float k = 1.0f / 40.0f;
// One row per kind, 0 to 13 in order. A range with equal ends means a fixed value. Rows 1 and 12
// reach below zero in life, so some of their particles start already expired.
const KindRow kRows[] = {
    {0,
     {255, 255},
     {100, 254},
     {40, 40},
     {0.1f, 0.1f},
     {-10, 43},
     {-5 * k, 4 * k},
     {-5 * k, 4 * k},
     {0, 19 * k},
     false,
     {0, 0, 0},
     false,
     false,
     true},
    {1,
     {255, 255},
     {255, 255},
     {255, 255},
     {-8, 7.2f},
     {-8, 7.2f},
     {-2.25f, 2.5f},
     {-2.25f, 2.5f},
     {-9.5f, 8.55f},
     false,
     {0, 0, 0},
     true,
     true,
     true},
    {2,
     {155, 155},
     {0, 0},
     {0, 0},
     {2, 2},
     {-1, 4.9f},
     {-0.5f, 0.4f},
     {0.5f, 2.4f},
     {0.1f, 1.0f},
     true,
     {0, -6, 0},
     false,
     true,
     true},
    {3,
     {78, 78},
     {3, 3},
     {3, 3},
     {1.4f, 1.4f},
     {10, 19},
     {-5 / 6.f, 4 / 6.f},
     {0, 19 / 6.f},
     {1 / 6.f, 10 / 6.f},
     true,
     {0, -5, 0},
     false,
     false,
     true},
    {4,
     {1, 155},
     {1, 155},
     {1, 155},
     {2, 2},
     {-5, 23.5f},
     {-0.5f, 0.45f},
     {-0.2f, 0},
     {0.05f, 0.5f},
     true,
     {0, 1, 0},
     false,
     true,
     true},
    {5,
     {250, 250},
     {0, 99},
     {0, 99},
     {1, 1},
     {-5, 18.5f},
     {-0.5f, 0.45f},
     {0.5f, 1.45f},
     {-0.5f, 0.45f},
     true,
     {0, 0.5f, 0},
     false,
     true,
     true},
    {6,
     {55, 55},
     {55, 55},
     {55, 55},
     {2, 2},
     {-1, 4.9f},
     {-0.5f, 0.4f},
     {0, 1.9f},
     {-0.5f, 0.4f},
     true,
     {0, -20, 0},
     false,
     true,
     true},
    {7,
     {0, 99},
     {0, 99},
     {255, 255},
     {1, 1},
     {-1, 4.9f},
     {-0.5f, 0.45f},
     {0.5f, 1.45f},
     {-0.5f, 0.45f},
     true,
     {0, 0.5f, 0},
     false,
     true,
     true},
    {8,
     {255, 255},
     {100, 254},
     {40, 40},
     {0.05f, 0.05f},
     {-10, 43},
     {0, 0},
     {0, 0},
     {0, 0},
     false,
     {0, 0, 0},
     false,
     false,
     false},
    {9,
     {255, 255},
     {100, 254},
     {40, 40},
     {0.8f, 0.8f},
     {0.05f, 0.05f},
     {-k, k},
     {-k, k},
     {0, 19 * k},
     false,
     {0, 0, 0},
     false,
     true,
     true},
    {10,
     {0, 99},
     {0, 99},
     {255, 255},
     {1.5f, 1.5f},
     {4, 11},
     {0.5f, 1.45f},
     {0.5f, 1.45f},
     {0.5f, 1.45f},
     true,
     {0, 0.6f, 0},
     false,
     false,
     true},
    {11,
     {0, 0},
     {0, 0},
     {255, 255},
     {0.1f, 0.1f},
     {10, 44},
     {5 * k, 24 * k},
     {5 * k, 24 * k},
     {5 * k, 24 * k},
     false,
     {0, 0, 0},
     false,
     false,
     true},
    {12,
     {250, 250},
     {0, 99},
     {0, 0},
     {-3, 3},
     {-64, 64},
     {-9, 9},
     {-9, 9},
     {-9, 9},
     false,
     {0, 0, 0},
     true,
     true,
     true},
    {13,
     {250, 250},
     {0, 99},
     {0, 99},
     {5, 5},
     {-5, 18.5f},
     {0, 0},
     {0, 0},
     {0, 0},
     true,
     {0, -9.5f, 0},
     false,
     true,
     false},
};

bool fractional(float v)
{
    // True when `v` has a fraction. For -0.5 the floor is -1, so it counts as fractional.
    return v != std::floor(v);
}

void expectIn(float v, Range r, const std::string& what)
{
    // The tolerance covers float rounding in bounds such as 19 × k.
    EXPECT_GE(v, r.lo - 1e-5f) << what;
    EXPECT_LE(v, r.hi + 1e-5f) << what;
}

TEST_F(EffectsTest, EveryKindStaysInItsRangesOverManyDraws)
{
    const Vector3 origin(100.0f, 200.0f, 300.0f);
    for (const KindRow& row : kRows) {
        ps = std::make_unique<ParticleSystem>();
        // The fixture sets gore to 1, so even blood and gore fill the whole pool in one emit.
        ps->emit(origin.x, origin.y, origin.z, kParticleSlots, row.kind, false);
        ASSERT_EQ(ps->liveCount, kParticleSlots);
        const std::string name = "kind " + std::to_string(row.kind);
        bool fracLife = false, fracSize = false, fracVelocity = false;
        float minLife = 1e9f, maxLife = -1e9f;
        for (const Particle& p : ps->particles) {
            ASSERT_EQ(p.kind, row.kind);
            EXPECT_EQ(p.age, 0.0f);
            EXPECT_EQ(p.alpha, 255.0f);
            EXPECT_FALSE(p.fromPlayer);
            EXPECT_EQ(p.collides, row.kind == kBlood) << name;
            expectIn(p.red, row.red, name + " red");
            expectIn(p.green, row.green, name + " green");
            expectIn(p.blue, row.blue, name + " blue");
            if (row.kind == kSmoke) {
                // Smoke must be grey, with one value in all three channels.
                EXPECT_EQ(p.red, p.green);
                EXPECT_EQ(p.green, p.blue);
            }
            expectIn(p.life, row.life, name + " life");
            expectIn(p.size, row.size, name + " size");
            expectIn(p.velocity.x, row.vx, name + " velocity x");
            expectIn(p.velocity.y, row.vy, name + " velocity y");
            expectIn(p.velocity.z, row.vz, name + " velocity z");
            ASSERT_EQ(p.hasDrift, row.hasDrift) << name;
            if (row.hasDrift) {
                EXPECT_FLOAT_EQ(p.drift.y, row.drift.y) << name;
                EXPECT_EQ(p.drift.x, 0.0f);
                EXPECT_EQ(p.drift.z, 0.0f);
            }
            const Vector3 off = p.position - origin;
            // Only fireballs scatter from the origin, by at most 1 on each axis. Every other kind
            // must start exactly at the origin.
            const float reach = row.kind == kFireball ? 1.0f : 0.0f;
            EXPECT_LE(std::fabs(off.x), reach + 1e-4f) << name;
            EXPECT_LE(std::fabs(off.y), reach + 1e-4f) << name;
            EXPECT_LE(std::fabs(off.z), reach + 1e-4f) << name;
            // Flags are ORed over the burst, so a single non-integer draw is enough.
            fracLife |= fractional(p.life);
            fracSize |= fractional(p.size);
            fracVelocity |=
                fractional(p.velocity.x) || fractional(p.velocity.y) || fractional(p.velocity.z);
            minLife = std::min(minLife, p.life);
            maxLife = std::max(maxLife, p.life);
        }
        // A row flag of false allows integer-only draws, so only rows marked true are checked.
        EXPECT_TRUE(fracLife || !row.fractionalLife) << name;
        EXPECT_TRUE(fracSize || !row.fractionalSize) << name;
        EXPECT_TRUE(fracVelocity || !row.fractionalVelocity) << name;
        // Where life is drawn, the draws cover both signs (about half of
        // the white bursts and fireballs die at their first update).
        if (row.life.lo < 0.0f) {
            EXPECT_LT(minLife, 0.0f) << name;
            EXPECT_GT(maxLife, 0.0f) << name;
        }
    }
}

TEST_F(EffectsTest, DirectedRowsTakeTheVelocity)
{
    const Vector3 origin(10.0f, 0.0f, 0.0f);
    // The length is 5, so the unit direction is (0.6, 0.8, 0).
    const Vector3 v(3.0f, 4.0f, 0.0f);

    ps->emitDirected(origin, v, 1, kFlash, false);
    ASSERT_EQ(ps->liveCount, 1);
    const Particle& flash = ps->particles[0];
    // The flash starts 16 along the unit direction, at (19.6, 12.8), moves at speed 16 and has
    // size 10.
    EXPECT_NEAR(flash.position.x, 10.0f + 16.0f * 0.6f, 1e-4);
    EXPECT_NEAR(flash.position.y, 16.0f * 0.8f, 1e-4);
    EXPECT_NEAR(flash.velocity.length(), 16.0f, 1e-4);
    EXPECT_FLOAT_EQ(flash.size, 10.0f);

    ps = std::make_unique<ParticleSystem>();
    ps->emitDirected(origin, v, 200, kGore, false);
    ASSERT_EQ(ps->liveCount, 200);
    bool fracY = false;
    for (int i = 0; i < 200; ++i) {
        const Particle& p = ps->particles[i];
        // Directed gore keeps a fixed colour and life 4. It takes v.x = 3 unchanged, draws y
        // between 0 and 3.6, and has drift y -2000.
        EXPECT_EQ(p.red, 155.0f);
        EXPECT_EQ(p.green, 0.0f);
        EXPECT_EQ(p.blue, 0.0f);
        EXPECT_FLOAT_EQ(p.life, 4.0f);
        EXPECT_EQ(p.velocity.x, 3.0f);
        EXPECT_GE(p.velocity.y, 0.0f);
        EXPECT_LE(p.velocity.y, 3.6f + 1e-5f);
        fracY |= fractional(p.velocity.y);
        EXPECT_FLOAT_EQ(p.drift.y, -2000.0f);
        EXPECT_FALSE(p.collides);
    }
    EXPECT_TRUE(fracY);

    ps = std::make_unique<ParticleSystem>();
    // Directed blood collides and lives 3.
    ps->emitDirected(origin, v, 5, kBlood, false);
    EXPECT_EQ(ps->liveCount, 5);
    EXPECT_TRUE(ps->particles[0].collides);
    EXPECT_FLOAT_EQ(ps->particles[0].life, 3.0f);

    // Flame, blue glow, fireball and force field have no directed row, so emitDirected adds none
    // of them.
    for (int kind : {kFlame, kBlueGlow, kFireball, kForceField}) {
        ps = std::make_unique<ParticleSystem>();
        ps->emitDirected(origin, v, 5, kind, false);
        EXPECT_EQ(ps->liveCount, 0) << "kind " << kind;
    }
}

TEST_F(EffectsTest, ExplosionFillsSixHundredAndItsShortFireballsGoAtOnce)
{
    // Sets the time base, so the later update advances by the difference between the two times.
    ps->update(1.0f);
    ps->spawnExplosion(Vector3(0, 500, 0));
    // The explosion holds 400 fireballs, then 100 smoke, then 100 flame, in slot order.
    ASSERT_EQ(ps->liveCount, 600);
    // `dt` is computed by the same float subtraction the update performs, so `life <= dt` picks
    // exactly the particles that expire. Note that 1.03f - 1.0f is not exactly 0.03.
    const float later = 1.0f + 0.03f;
    const float dt = later - 1.0f;
    std::vector<int> shortLived;
    for (int i = 0; i < 600; ++i) {
        const Particle& p = ps->particles[i];
        EXPECT_EQ(p.kind, i < 400 ? kFireball : i < 500 ? kSmoke : kFlame);
        if (p.life <= dt)
            shortLived.push_back(i);
    }
    // Between 100 and 300 of the 600 must die at once.
    EXPECT_GT(shortLived.size(), 100u);
    EXPECT_LT(shortLived.size(), 300u);
    ps->update(later);
    EXPECT_EQ(ps->liveCount, 600 - static_cast<int>(shortLived.size()));
    for (int i : shortLived)
        EXPECT_FALSE(ps->particles[i].isLive()) << i;
    // After expiry, the counter and the slot scan must still agree.
    EXPECT_EQ(liveSlots(), ps->liveCount);
}

} // namespace
