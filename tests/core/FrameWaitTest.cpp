// The frame's wait: on a fake clock it ends exactly 30 ms after the frame's
// start, whatever the frame took and wherever the tick stands (also across
// the 32-bit wrap); on the system clock, with the tick started just before
// the wrap, it still holds the frame to 30 ms.
#include "core/FrameWait.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int64_t kNsPerMs = 1000000;
constexpr uint64_t kWrap = uint64_t(1) << 32;

class FrameWaitFakeClock : public ::testing::Test {
protected:
    void SetUp() override { platform::setClockSource(&clock); }
    void TearDown() override { platform::setClockSource(nullptr); }
    platform::FakeClock clock;
};

TEST_F(FrameWaitFakeClock, EndsExactlyThirtyMsAfterTheStart)
{
    struct Case {
        const char* name;
        int64_t startNs;  // where the clock stands at the frame's start
        int64_t workNs;   // what the frame took before its wait
        bool cutTo32Bits; // the start kept as a 32-bit tick
    };
    const Case cases[] = {
        {"an empty frame", 1000 * kNsPerMs, 0, false},
        {"a start inside a millisecond", 1000 * kNsPerMs + 700000, 0, false},
        {"a frame that took 12.5 ms", 5000 * kNsPerMs, 12500000, false},
        {"a frame that took 29 ms", 5000 * kNsPerMs, 29 * kNsPerMs, false},
        {"a start 10 ms before the 32-bit wrap", int64_t(kWrap - 10) * kNsPerMs, 3 * kNsPerMs,
         true},
        {"a 32-bit start beyond the wrap", int64_t(3 * kWrap + 7) * kNsPerMs, 4 * kNsPerMs, true},
        {"a 64-bit start beyond the wrap", int64_t(3 * kWrap + 7) * kNsPerMs, 4 * kNsPerMs, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.nanoseconds = c.startNs;
        const uint64_t start = platform::tickMs();
        clock.advanceNs(c.workNs);
        waitForFrameEnd(c.cutTo32Bits ? static_cast<uint32_t>(start) : start);
        EXPECT_EQ(platform::tickMs(), start + kFrameMs);
        EXPECT_EQ(clock.nanoseconds, static_cast<int64_t>(start + kFrameMs) * kNsPerMs);
    }
}

TEST_F(FrameWaitFakeClock, ALongFrameIsNotHeldFurther)
{
    for (int64_t took : {int64_t(30), int64_t(31), int64_t(500)}) {
        clock.nanoseconds = 2000 * kNsPerMs;
        const uint64_t start = platform::tickMs();
        clock.advanceMs(took);
        waitForFrameEnd(start);
        EXPECT_EQ(platform::tickMs() - start, static_cast<uint64_t>(took)) << took;
    }
}

TEST_F(FrameWaitFakeClock, AClockThatMovesAtEveryReadingStillEndsAtThirty)
{
    // The tick moves 1 ms at every reading, as in the shell tests: the wait
    // reads it once and then jumps to the end, so the frame is not longer.
    clock.stepNs = kNsPerMs;
    const uint64_t start = platform::tickMs();
    waitForFrameEnd(start);
    clock.stepNs = 0;
    EXPECT_EQ(platform::tickMs(), start + kFrameMs);
}

TEST(FrameWaitSystemClock, HoldsThirtyMsAcrossTheThirtyTwoBitWrap)
{
    // The tick offset starts the system's tick 15 ms before 2^32.
    platform::setTickOffsetMs(0);
    const uint64_t raw = platform::tickMs();
    platform::setTickOffsetMs(kWrap - 15 - raw);
    const uint32_t start = static_cast<uint32_t>(platform::tickMs());
    waitForFrameEnd(start);
    const uint64_t after = platform::tickMs();
    platform::setTickOffsetMs(0);

    const uint32_t passed = static_cast<uint32_t>(after) - start;
    EXPECT_GE(passed, kFrameMs);
    EXPECT_LT(passed, 10000u) << "the wait ended, and not only after a wrap of the difference";
    EXPECT_GE(after, kWrap) << "the tick ran past 2^32";
    EXPECT_LT(static_cast<uint32_t>(after), start) << "its low 32 bits wrapped during the wait";
    EXPECT_LT(platform::tickMs(), kWrap) << "the offset is gone again";
}

} // namespace
