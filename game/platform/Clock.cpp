// The system clock over POSIX CLOCK_MONOTONIC, with a replaceable source.
#include "platform/Clock.h"

#include <ctime>

namespace platform {
namespace {

ClockSource* g_clockSource = nullptr;

int64_t monotonicNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

} // namespace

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
    return g_clockSource ? g_clockSource->tickMs() : static_cast<uint64_t>(monotonicNs() / 1000000);
}

void setClockSource(ClockSource* source)
{
    g_clockSource = source;
}

} // namespace platform
