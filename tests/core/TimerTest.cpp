// The stopwatch on the performance counter: starts at construction, grows
// until reset and is never negative.
#include "core/Timer.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

class TimerFakeClock : public ::testing::Test {
protected:
    void SetUp() override { platform::setClockSource(&clock); }
    void TearDown() override { platform::setClockSource(nullptr); }
    platform::FakeClock clock;
};

TEST_F(TimerFakeClock, RunsFromConstructionUntilReset)
{
    Timer t;
    EXPECT_DOUBLE_EQ(t.elapsedSeconds(), 0.0);
    clock.advanceMs(1500);
    EXPECT_DOUBLE_EQ(t.elapsedSeconds(), 1.5);
    clock.advanceNs(250);
    EXPECT_DOUBLE_EQ(t.elapsedSeconds(), 1.50000025);
    t.reset();
    EXPECT_DOUBLE_EQ(t.elapsedSeconds(), 0.0);
    clock.advanceMs(20);
    EXPECT_DOUBLE_EQ(t.elapsedSeconds(), 0.02);
}

TEST_F(TimerFakeClock, NeverNegativeWhenCounterIsBehindStart)
{
    Timer t;
    clock.nanoseconds -= 5000000;
    EXPECT_EQ(t.elapsedSeconds(), 0.0);
}

TEST_F(TimerFakeClock, TickIsWholeMillisecondsOfTheCounter)
{
    clock.nanoseconds = 7999999;
    EXPECT_EQ(platform::tickMs(), 7u);
    // Far beyond what a 32-bit float holds exactly: differences stay exact.
    clock.nanoseconds = int64_t(1) << 60;
    uint64_t start = platform::tickMs();
    clock.advanceMs(30);
    EXPECT_EQ(platform::tickMs() - start, 30u);
}

TEST(TimerClockChange, ATimerBuiltBeforeAClockIsInstalledRunsOnIt)
{
    // As g_fpsTimer and the frame timer are, during static construction.
    Timer built;
    Timer reset;
    platform::FakeClock clock;
    clock.nanoseconds = 42;
    platform::setClockSource(&clock);
    reset.reset();
    EXPECT_EQ(built.elapsedSeconds(), 0.0) << "restarts on the new clock at its first reading";
    clock.advanceMs(2500);
    EXPECT_DOUBLE_EQ(built.elapsedSeconds(), 2.5);
    EXPECT_DOUBLE_EQ(reset.elapsedSeconds(), 2.5);

    // Back on the system clock: the readings start again from there.
    platform::setClockSource(nullptr);
    const double back = built.elapsedSeconds();
    EXPECT_GE(back, 0.0);
    EXPECT_LT(back, 1.0);

    // A second fake clock far ahead of the first.
    platform::FakeClock later;
    later.nanoseconds = int64_t(1) << 50;
    platform::setClockSource(&later);
    EXPECT_EQ(built.elapsedSeconds(), 0.0);
    later.advanceMs(30);
    EXPECT_DOUBLE_EQ(built.elapsedSeconds(), 0.03);
    platform::setClockSource(nullptr);
}

TEST(TickOffset, MovesTheSystemTickOnlyAndNotAnInstalledClock)
{
    platform::setTickOffsetMs(0);
    const uint64_t before = platform::tickMs();
    const uint64_t offset = (uint64_t(1) << 32) - 1000;
    platform::setTickOffsetMs(offset);
    const uint64_t shifted = platform::tickMs();
    EXPECT_GE(shifted, before + offset);
    EXPECT_LT(shifted - offset - before, 10000u);

    platform::FakeClock clock;
    clock.nanoseconds = 7 * 1000000;
    platform::setClockSource(&clock);
    EXPECT_EQ(platform::tickMs(), 7u);
    platform::setClockSource(nullptr);

    // The performance counter, and so every Timer, is not shifted.
    Timer t;
    EXPECT_LT(t.elapsedSeconds(), 1.0);
    platform::setTickOffsetMs(0);
    EXPECT_LT(platform::tickMs(), before + 10000);
}

TEST(TimerSystemClock, MonotonicAndNonNegative)
{
    Timer t;
    double previous = 0.0;
    for (int i = 0; i < 1000; ++i) {
        double now = t.elapsedSeconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
    uint64_t a = platform::tickMs();
    uint64_t b = platform::tickMs();
    EXPECT_GE(b, a);
}

} // namespace
