// Timer over the platform's performance counter.
#include "core/Timer.h"

#include "platform/Clock.h"

Timer::Timer()
    : frequency(platform::performanceFrequency()), start(platform::performanceCounter()),
      clockChanges(platform::clockSourceChanges())
{}

double Timer::elapsedSeconds() const
{
    followClockSource();
    double seconds = static_cast<double>(platform::performanceCounter() - start) /
                     static_cast<double>(frequency);
    return seconds < 0.0 ? 0.0 : seconds;
}

void Timer::reset()
{
    restart();
}

void Timer::followClockSource() const
{
    // A start read from another clock means nothing on this one.
    if (clockChanges != platform::clockSourceChanges())
        restart();
}

void Timer::restart() const
{
    clockChanges = platform::clockSourceChanges();
    frequency = platform::performanceFrequency();
    start = platform::performanceCounter();
}
