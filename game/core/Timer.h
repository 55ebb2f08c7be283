// A stopwatch on the high-resolution performance counter; it runs from its
// construction and reports the seconds since its last start.
#pragma once

#include <cstdint>

class Timer {
public:
    Timer();
    double elapsedSeconds() const;
    void reset();

    int64_t frequency;
    int64_t start;
};
