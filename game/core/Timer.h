// A stopwatch on the high-resolution performance counter; it runs from its
// construction and reports the seconds since its last start. A timer started
// on another clock (one built during static construction, before a test
// installs its fake clock) restarts on the current clock at its first reading.
#pragma once

#include <cstdint>

class Timer {
public:
    Timer();
    double elapsedSeconds() const;
    void reset();

    // Counts per second and the counter at the last start, on the clock the
    // timer last started on.
    mutable int64_t frequency;
    mutable int64_t start;

private:
    // Restarts the timer when the clock source changed since its start.
    void followClockSource() const;
    void restart() const;

    mutable uint64_t clockChanges;
};
