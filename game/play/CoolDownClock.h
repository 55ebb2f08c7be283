// A millisecond time stamp of the system tick that starts at the tick of its
// first use: the cool-downs of contact damage, quips, gem touches, the
// player's fire and the camera-path dump. Ticks are 64-bit and compared by
// difference, so they neither lose precision nor wrap.
#pragma once

#include <cstdint>

struct CoolDownClock {
    // Takes `now` as the stamp when the clock has never been used.
    void startAt(uint64_t now)
    {
        if (!started) {
            started = true;
            stamp = now;
        }
    }
    // Milliseconds since the stamp (the clock must have started).
    uint64_t since(uint64_t now) const { return now - stamp; }
    void set(uint64_t now)
    {
        started = true;
        stamp = now;
    }

    bool started = false;
    uint64_t stamp = 0;
};
