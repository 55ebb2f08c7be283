// Time sources of the platform layer: the high-resolution performance
// counter (monotonic, nanoseconds) and the millisecond tick (a 64-bit
// monotonic count). Tests install a FakeClock in place of the real one.
#pragma once

#include <cstdint>

namespace platform {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual int64_t counter() = 0;
    virtual int64_t frequency() = 0;
    virtual uint64_t tickMs() = 0;
};

// The performance counter and its counts per second.
int64_t performanceCounter();
int64_t performanceFrequency();
// Milliseconds since an arbitrary start; compare ticks by difference.
uint64_t tickMs();

// Installs a clock in place of the system's (nullptr restores the system's).
void setClockSource(ClockSource* source);

// A clock that moves only when told to, or by `stepNs` after every reading
// (so that code busy-waiting on it comes to an end).
class FakeClock : public ClockSource {
public:
    int64_t counter() override { return read(); }
    int64_t frequency() override { return 1000000000; }
    uint64_t tickMs() override { return static_cast<uint64_t>(read() / 1000000); }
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
