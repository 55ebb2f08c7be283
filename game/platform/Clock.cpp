// The system clock over POSIX CLOCK_MONOTONIC, with a replaceable source and
// an offset on the millisecond tick.
#include "platform/Clock.h"

#include <ctime>

namespace platform {
namespace {

// The installed clock, or null for the system's. Each public reading checks it on every call, so a
// swap takes effect at the next reading. Nothing here deletes it.
ClockSource* g_clockSource = nullptr;
uint64_t g_clockSourceChanges = 0;
uint64_t g_tickOffsetMs = 0;

int64_t monotonicNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Whole seconds and the nanosecond part add into one count; for example, 5 s and 250 ns give
    // 5000000250.
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

uint64_t systemTickMs()
{
    // The offset is added after dividing down to milliseconds. For example, 7,000,000,000 ns with
    // an offset of 1000 gives 8000. The unsigned sum wraps modulo 2^64.
    return static_cast<uint64_t>(monotonicNs() / 1000000) + g_tickOffsetMs;
}

} // namespace

void ClockSource::waitUntilTickMs(uint64_t tick)
{
    // Spins without sleeping, and returns at once when the tick has already been reached.
    while (tickMs() < tick) {
    }
}

int64_t performanceCounter()
{
    return g_clockSource ? g_clockSource->counter() : monotonicNs();
}

int64_t performanceFrequency()
{
    return g_clockSource ? g_clockSource->frequency() : 1000000000;
}

uint64_t tickMs()
{
    return g_clockSource ? g_clockSource->tickMs() : systemTickMs();
}

void waitUntilTickMs(uint64_t tick)
{
    if (g_clockSource) {
        g_clockSource->waitUntilTickMs(tick);
        return;
    }
    // Reads systemTickMs directly, so the tick offset applies here just as it does in tickMs.
    while (systemTickMs() < tick) {
    }
}

void setTickOffsetMs(uint64_t offset)
{
    g_tickOffsetMs = offset;
}

void setClockSource(ClockSource* source)
{
    g_clockSource = source;
    // Counts every call, including one that installs the same source again or passes nullptr.
    ++g_clockSourceChanges;
}

uint64_t clockSourceChanges()
{
    return g_clockSourceChanges;
}

} // namespace platform
