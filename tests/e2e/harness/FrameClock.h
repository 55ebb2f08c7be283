// The clock a whole-game run may put in place of the system's: the game's
// time moves only when the game waits for its next frame, by the 30 ms that
// the frame wait holds, however slowly the machine draws the frame. What the
// game times in its own milliseconds (a gem's 500 ms between toggles, a
// caption's 5 s, a countdown) then falls on the same frames on a loaded
// machine as on an idle one. With `realPace` each wait also sleeps until as
// much real time has passed since the start as game time, so the game never
// runs ahead of sound, which the device plays in real time: the written
// output holds the game's sounds at least as far apart as the game's clock.
#pragma once

#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace e2e {

class FrameClock : public platform::FakeClock {
public:
    bool realPace = false;

    void waitUntilTickMs(uint64_t tick) override
    {
        platform::FakeClock::waitUntilTickMs(tick);
        if (!realPace)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (!started_) {
            started_ = true;
            realStart_ = now;
            gameStart_ = nanoseconds;
            return;
        }
        std::this_thread::sleep_until(realStart_ +
                                      std::chrono::nanoseconds(nanoseconds - gameStart_));
    }

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point realStart_;
    int64_t gameStart_ = 0;
};

} // namespace e2e
