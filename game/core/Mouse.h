// The mouse as polled state: motion and wheel since the previous read and
// four buttons (left, right, middle, fourth), bit 7 set while down. An
// exclusive mouse grabs the pointer. A mouse whose device could not be made
// answers like a missing one.
#pragma once

#include "platform/InputBackend.h"

class Mouse {
public:
    // Makes the device, acquires it and reads a first state.
    explicit Mouse(bool exclusive);
    ~Mouse();
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    // The same read, re-acquire and single retry as the keyboard's.
    bool update();
    bool acquire();
    bool unacquire();

    bool working() const { return device; }

    platform::MouseState state;

private:
    bool device = false;
};
