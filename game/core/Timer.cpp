// Timer over the platform's performance counter.
#include "core/Timer.h"

#include "platform/Clock.h"

Timer::Timer() : frequency(platform::performanceFrequency()), start(platform::performanceCounter()) {}

double Timer::elapsedSeconds() const
{
    double seconds = static_cast<double>(platform::performanceCounter() - start) / static_cast<double>(frequency);
    return seconds < 0.0 ? 0.0 : seconds;
}

void Timer::reset()
{
    start = platform::performanceCounter();
}
