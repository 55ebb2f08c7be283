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
