// Time sources of the platform layer: the high-resolution performance
// counter (monotonic, nanoseconds) and the millisecond tick (a 64-bit
// monotonic count, which a tick offset can start anywhere, for instance just
// before the 32-bit wrap). Tests install a FakeClock in place of the real one.
#pragma once

#include <cstdint>

namespace platform {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual int64_t counter() = 0;
    virtual int64_t frequency() = 0;
    virtual uint64_t tickMs() = 0;
    // Returns once tickMs() has reached `tick`; by default reads the tick
    // again and again without sleeping.
    virtual void waitUntilTickMs(uint64_t tick);
};

// The performance counter and its counts per second.
int64_t performanceCounter();
int64_t performanceFrequency();
// Milliseconds since an arbitrary start, plus the tick offset; compare ticks
// by difference.
uint64_t tickMs();
// Returns once tickMs() has reached `tick` (a busy wait on the system's
// clock; an installed source decides for itself).
void waitUntilTickMs(uint64_t tick);

// Added to every reading of the system's millisecond tick (0 at start), so a
// run can start its tick anywhere; installed sources are not affected.
void setTickOffsetMs(uint64_t offset);

// Installs a clock in place of the system's (nullptr restores the system's).
void setClockSource(ClockSource* source);
// Counts the calls of setClockSource: a reading taken under another count
// came from another clock.
uint64_t clockSourceChanges();

// A clock that moves only when told to, or by `stepNs` after every reading
// (so that code busy-waiting on it comes to an end). Waiting on it moves it
// straight to the end of the wait.
class FakeClock : public ClockSource {
public:
    int64_t counter() override { return read(); }
    int64_t frequency() override { return 1000000000; }
    uint64_t tickMs() override { return static_cast<uint64_t>(read() / 1000000); }
    void waitUntilTickMs(uint64_t tick) override
    {
        const int64_t end = static_cast<int64_t>(tick) * 1000000;
        if (nanoseconds < end)
            nanoseconds = end;
    }
    void advanceMs(int64_t ms) { nanoseconds += ms * 1000000; }
    void advanceNs(int64_t ns) { nanoseconds += ns; }

    int64_t nanoseconds = 1000000000;
    int64_t stepNs = 0;

private:
    int64_t read()
    {
        int64_t now = nanoseconds;
        nanoseconds += stepNs;
        return now;
    }
};

} // namespace platform
